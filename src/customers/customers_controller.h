// CustomersController: the customers page's list, its search, the customer
// editor's save, the delete, the details of one customer with the
// customer's sales, and the workbook actions. Registered by the main
// layout for its lifetime; it loads when it starts and when its page is
// shown, and in LAN client mode for every change event of "customers" or
// "sales" (the page table's reloadBoxes).
//
// Without a search text the list holds the 100 newest customers, newest
// first; with one, every customer whose name, e-mail or phone contains the
// text as typed (blanks kept, case folded), in stored order. The search
// reloads 300 ms after the text last changed, and only the load started
// last shows its result.
//
// A phone belongs to one customer only: a save whose phone another
// customer holds (exact text) is refused with
// "customer.validation.phone_duplicate" and stores nothing.
#ifndef SORVANTA_CUSTOMERS_CUSTOMERS_CONTROLLER_H_
#define SORVANTA_CUSTOMERS_CUSTOMERS_CONTROLLER_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/debounce.h"
#include "app/core/list_controller.h"
#include "app/core/workbook_actions.h"
#include "customers/customer_access.h"
#include "customers/customer_details.h"
#include "customers/customer_form.h"
#include "customers/customer_values.h"
#include "ui/customer_list_model.h"

namespace sorvanta {

class SessionController;

class CustomersController : public sorvanta::ListController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(int count READ count NOTIFY customersChanged)
  Q_PROPERTY(sorvanta::CustomerListModel* rows READ rows CONSTANT)
  Q_PROPERTY(sorvanta::CustomerForm* form READ form CONSTANT)
  Q_PROPERTY(sorvanta::CustomerDetails* details READ details CONSTANT)
  Q_PROPERTY(sorvanta::WorkbookActions* workbook READ workbook CONSTANT)
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchQuery NOTIFY searchTextChanged)

 public:
  // `session`: the signed-in user (the page's keys) and the store;
  // `workbooks`: the customer workbook operations (empty ones are not
  // offered); `timer`: the search's wait (the event loop's when null).
  CustomersController(SessionController* session, CustomerAccess access, PageFeedback feedback,
                      WorkbookOperations workbooks = {},
                      std::unique_ptr<DebounceTimer> timer = nullptr, QObject* parent = nullptr);
  ~CustomersController() override;

  int count() const { return rows_->count(); }
  const std::vector<Customer>& customers() const { return rows_->customers(); }
  CustomerListModel* rows() const { return rows_; }
  CustomerForm* form() const { return form_; }
  CustomerDetails* details() const { return details_; }
  WorkbookActions* workbook() const { return workbook_; }
  const QString& searchText() const { return searchText_; }

  Q_INVOKABLE bool allowed(const QString& key) const;

  // Drops a pending search reload as well.
  void onStop() override;

  // Sets the search text as typed; the list reloads 300 ms after its last
  // change.
  void setSearchQuery(const QString& text);

  // The newest customers, or the search's matches. A failure keeps the
  // list and is not reported.
  QCoro::Task<void> load() override;

  // What saveCustomer did.
  enum class SaveOutcome { stored, phoneTaken, failed };

  // Stores a new customer (`existing` none) or the edited one with the
  // given values, keeping the edited one's state, country, postal code and
  // createdAt; reloads and reports "customer.created.success" or
  // "customer.updated.success". A phone held by another customer stores
  // nothing and gives phoneTaken, reported by the editor on its phone
  // field; any other failure (no store included) reports
  // "common.error_occurred".
  QCoro::Task<SaveOutcome> saveCustomer(CustomerValues values, std::optional<Customer> existing);

  // Asks for confirmation; deletes only when confirmed.
  QCoro::Task<void> confirmDelete(std::string id);
  // Deletes the record only (its sales keep its id and name), reloads and
  // reports "customer.deleted.success"; a failure "common.error_occurred".
  QCoro::Task<void> deleteCustomer(std::string id);

  // Shows `customer` in the details and loads its sales, newest first,
  // without limit; a failed load shows an empty history. Only the load
  // started last fills the details.
  QCoro::Task<void> loadPurchaseHistory(Customer customer);

  // The page's actions, by row.
  Q_INVOKABLE void openCreate();
  Q_INVOKABLE void openEdit(int row);
  Q_INVOKABLE void openDetails(int row);
  Q_INVOKABLE void requestDelete(int row);

 signals:
  void customersChanged();
  void searchTextChanged(const QString& text);
  // The page should show the details dialog.
  void detailsRequested();

 private:
  QCoro::Task<std::vector<Customer>> fetchCustomers();
  QCoro::Task<bool> phoneTaken(std::optional<std::string> phone, std::optional<std::string> ownId);
  QString money(double amount) const;

  SessionController* session_;
  CustomerAccess access_;
  CustomerListModel* rows_;
  CustomerForm* form_;
  CustomerDetails* details_;
  WorkbookActions* workbook_;
  Debouncer* search_;
  QString searchText_;
  quint64 loads_ = 0;          // list loads started; only the latest shows
  quint64 historyLoads_ = 0;   // history loads started; only the latest shows
};

}  // namespace sorvanta

#endif  // SORVANTA_CUSTOMERS_CUSTOMERS_CONTROLLER_H_
