// DiscountsController: the store's discount presets, for the settings tab.
// Registered by the main layout for its lifetime; it loads when it starts,
// after each change made here and when the tab is shown, and follows no LAN
// change events. The list holds every stored preset in the box's key order
// (the order of creation), unsorted. The cart discount dialog reads the
// presets itself and does not use this controller.
#ifndef SORVANTA_SETTINGS_DISCOUNTS_CONTROLLER_H_
#define SORVANTA_SETTINGS_DISCOUNTS_CONTROLLER_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/list_controller.h"
#include "data/store_records.h"
#include "settings/discounts_form.h"
#include "ui/amount_text.h"
#include "ui/discounts_model.h"

namespace sorvanta {

class SessionController;

// The record operations on the box "discounts". A failing one throws.
struct DiscountRecords {
  // Every stored preset, in key order.
  std::function<QCoro::Task<std::vector<Discount>>()> getAll;
  // Stores the preset under its id, replacing one with the same id.
  std::function<QCoro::Task<void>(Discount preset)> save;
  std::function<QCoro::Task<void>(std::string id)> remove;
};

// The operations over the typed record access (DiscountRepository).
DiscountRecords dataDiscountRecords();

class DiscountsController : public sorvanta::ListController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(sorvanta::DiscountListModel* presets READ model CONSTANT)
  Q_PROPERTY(sorvanta::DiscountForm* form READ form CONSTANT)

 public:
  // `session`: the store whose presets these are.
  DiscountsController(SessionController* session, DiscountRecords records, PageFeedback feedback,
                      QObject* parent = nullptr);
  ~DiscountsController() override;

  DiscountListModel* model() const { return model_; }
  DiscountForm* form() const { return form_; }
  const std::vector<Discount>& presets() const;
  // The session store's currency; empty code and symbol without a store.
  CurrencyFormat currency() const;

  // Replaces the list with every stored preset. A failure keeps the
  // previous list and is not reported.
  QCoro::Task<void> load() override;

  // Saves a new preset (`existing` none) or the existing one with the given
  // values, reloads and reports "discount.created.success" or
  // "discount.updated.success". A failure (no store in the session
  // included) reports "common.error_occurred". Returns whether the preset
  // was stored. The form has validated the values.
  QCoro::Task<bool> saveDiscount(std::optional<Discount> existing, QString name,
                                 DiscountType type, double value);

  // Asks "common.delete_confirm_message"; deletes only on confirmation.
  QCoro::Task<void> confirmDelete(Discount preset);
  // Deletes the preset, reloads and reports "discount.deleted.success"; a
  // failure reports "common.error_occurred".
  QCoro::Task<void> deleteDiscount(std::string id);

  // The tab's actions, by list position.
  Q_INVOKABLE void openCreate();
  Q_INVOKABLE void openEdit(int row);
  Q_INVOKABLE void requestDelete(int row);

 private:
  void followStoreCurrency();

  SessionController* session_;
  DiscountRecords records_;
  DiscountListModel* model_;
  DiscountForm* form_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_DISCOUNTS_CONTROLLER_H_
