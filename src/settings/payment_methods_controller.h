// PaymentMethodsController: the payment methods a sale can be paid with,
// for the settings tab and the payment dialog. Registered by the main
// layout for its lifetime; it loads when it starts, after each change made
// here and when the tab is shown, and follows no LAN change events.
//
// The list always starts with the built-in cash method: made afresh at
// every load (id "default", named after "common.cash" in the interface
// language), never stored, never edited, deactivated, deleted or moved;
// the operations here refuse it. The stored methods follow, active or not,
// in comparePaymentMethods order.
#ifndef SORVANTA_SETTINGS_PAYMENT_METHODS_CONTROLLER_H_
#define SORVANTA_SETTINGS_PAYMENT_METHODS_CONTROLLER_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/list_controller.h"
#include "data/store_records.h"
#include "settings/payment_methods_form.h"
#include "ui/payment_methods_model.h"

namespace sorvanta {

class SessionController;

// The record operations on the box "payment_methods". A failing one throws.
struct PaymentMethodRecords {
  // Every stored method, in key order.
  std::function<QCoro::Task<std::vector<PaymentMethod>>()> getAll;
  // Stores the method under its id, replacing one with the same id.
  std::function<QCoro::Task<void>(PaymentMethod method)> save;
  std::function<QCoro::Task<void>(std::string id)> remove;
};

// The operations over the typed record access (PaymentMethodRepository).
PaymentMethodRecords dataPaymentMethodRecords();

// The id of the built-in cash method.
inline constexpr char kBuiltInPaymentMethodId[] = "default";

// The built-in cash method of `storeId`, named `name`: active, sortOrder 0,
// not synced.
PaymentMethod builtInCashMethod(std::string storeId, std::string name);

// The order of the stored methods: sortOrder ascending, then the name in
// plain character-code order (upper case before lower case, no collation).
bool comparePaymentMethods(const PaymentMethod& a, const PaymentMethod& b);

class PaymentMethodsController : public sorvanta::ListController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(sorvanta::PaymentMethodListModel* methods READ model CONSTANT)
  Q_PROPERTY(sorvanta::PaymentMethodForm* form READ form CONSTANT)

 public:
  // `session`: the store whose methods these are.
  PaymentMethodsController(SessionController* session, PaymentMethodRecords records,
                           PageFeedback feedback, QObject* parent = nullptr);
  ~PaymentMethodsController() override;

  PaymentMethodListModel* model() const { return model_; }
  PaymentMethodForm* form() const { return form_; }
  const std::vector<PaymentMethod>& methods() const;

  // The active methods in list order: the built-in cash method first.
  std::vector<PaymentMethod> activeMethods() const;

  // Rebuilds the list: the built-in method, then every stored method in
  // comparePaymentMethods order. A failure (no store in the session
  // included) keeps the previous list and is not reported.
  QCoro::Task<void> load() override;

  // Saves a new method (`existing` none) or the existing one with the given
  // values, reloads and reports "payment_method.created.success" or
  // "payment_method.updated.success". A new method's sortOrder is the
  // number of list entries, the built-in included; an existing one keeps
  // its own. A failure reports "common.error_occurred" and does not reload.
  // Returns whether the method was stored.
  QCoro::Task<bool> savePaymentMethod(std::optional<PaymentMethod> existing, bool isActive,
                                      QString name, PaymentType type);

  // Moves the entry at `from` to `to` (positions in the list, as the grid
  // reports them) and renumbers the stored methods to their position minus
  // 1, saving one at a time those whose sortOrder changes. Nothing happens
  // when either position is 0 or out of range. The first failing save
  // reports "common.error_occurred" and reloads; earlier saves stay.
  QCoro::Task<void> reorder(int from, int to);

  // Stores the method with isActive inverted and reloads; a failure reports
  // "common.error_occurred".
  QCoro::Task<void> toggleActive(PaymentMethod method);

  // Asks "common.delete_confirm_message"; deletes only on confirmation.
  QCoro::Task<void> confirmDelete(PaymentMethod method);
  // Deletes the stored method, reloads and reports
  // "payment_method.deleted.success"; a failure reports
  // "common.error_occurred" and does not reload.
  QCoro::Task<void> deletePaymentMethod(std::string id);

  // The tab's actions, by list position.
  Q_INVOKABLE void openCreate();
  Q_INVOKABLE void openEdit(int row);
  Q_INVOKABLE void requestToggleActive(int row);
  Q_INVOKABLE void requestDelete(int row);
  Q_INVOKABLE void requestReorder(int from, int to);

 private:
  // False, and the refusal logged, for the built-in method's id.
  bool changeable(const std::string& id, const char* operation) const;
  // The built-in method, then the stored ones in order.
  // Throws without a store.
  static QCoro::Task<std::vector<PaymentMethod>> readList(
      PaymentMethodRecords records, std::optional<PaymentMethod> builtIn);

  SessionController* session_;
  PaymentMethodRecords records_;
  PaymentMethodListModel* model_;
  PaymentMethodForm* form_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_PAYMENT_METHODS_CONTROLLER_H_
