#include "customers/customers_controller.h"

#include <QPointer>

#include "app/core/guarded_task.h"
#include "app/core/session_controller.h"
#include "customers/customers_log.h"
#include "data/record_id.h"
#include "ui/amount_text.h"

namespace sorvanta {

CustomersController::CustomersController(SessionController* session, CustomerAccess access,
                                         PageFeedback feedback, WorkbookOperations workbooks,
                                         std::unique_ptr<DebounceTimer> timer, QObject* parent)
    : ListController(lcCustomers(), feedback, parent),
      session_(session),
      access_(std::move(access)),
      rows_(new CustomerListModel(this)),
      form_(new CustomerForm(this, this)),
      details_(new CustomerDetails([this](double amount) { return money(amount); }, this)) {
  watchForm(form_);
  search_ = debounceObservable(
      this, &CustomersController::searchTextChanged, [this](const QString&) { reload(); },
      std::move(timer));
  WorkbookActions::Setup setup;
  setup.entityKey = QStringLiteral("customer");
  setup.exportErrorKey = QStringLiteral("customer.export.error");
  setup.importErrorKey = QStringLiteral("customer.import.invalid_file");
  setup.templateErrorKey = QStringLiteral("customer.template.error");
  setup.count = [this] { return access_.count(); };
  setup.storeId = [this]() -> std::optional<std::string> {
    if (!session_ || !session_->currentStore()) return std::nullopt;
    return session_->currentStore()->id;
  };
  setup.afterImport = [this] { reload(); };
  workbook_ = new WorkbookActions(std::move(workbooks), std::move(setup), std::move(feedback), this);
}

CustomersController::~CustomersController() = default;

bool CustomersController::allowed(const QString& key) const {
  if (!session_ || !session_->currentUser()) return false;
  return session_->currentUser()->hasPermission(key.toStdString());
}

void CustomersController::onStop() {
  search_->cancel();
  ListController::onStop();
}

QString CustomersController::money(double amount) const {
  CurrencyFormat currency;
  if (session_ && session_->currentStore()) {
    currency = {session_->currentStore()->currencyCode, session_->currentStore()->currencySymbol};
  }
  return QString::fromStdString(formatMoneyText(amount, currency));
}

void CustomersController::setSearchQuery(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  emit searchTextChanged(text);
}

QCoro::Task<std::vector<Customer>> CustomersController::fetchCustomers() {
  // The text as typed: a lone blank is a search for customers holding one.
  const std::string text = searchText_.toStdString();
  // Copied: the controller may go while the read waits.
  const CustomerAccess access = access_;
  if (text.empty()) co_return co_await access.latest();
  co_return co_await access.search(text);
}

QCoro::Task<void> CustomersController::load() {
  QPointer<CustomersController> self(this);
  const quint64 serial = ++loads_;
  std::optional<std::vector<Customer>> found = co_await read("load", fetchCustomers());
  if (!found || !self || serial != loads_) co_return;
  rows_->setCustomers(std::move(*found));
  emit customersChanged();
}

QCoro::Task<CustomersController::SaveOutcome> CustomersController::saveCustomer(
    CustomerValues values, std::optional<Customer> existing) {
  QPointer<CustomersController> self(this);
  if (values.phone) {
    const std::string phone = *values.phone;
    GuardedResult<std::optional<Customer>> holder = co_await guarded(
        this, [this] { return stopped(); }, log(), "saveCustomer", access_.findByPhone(phone));
    if (!self || stopped()) co_return SaveOutcome::failed;
    if (!holder) {
      notifyError();
      co_return SaveOutcome::failed;
    }
    const bool taken = holder->has_value() && (!existing || (*holder)->id != existing->id);
    if (taken) co_return SaveOutcome::phoneTaken;
  }
  if (!session_ || !session_->currentStore()) {
    co_await change("saveCustomer", refused("no store in the session"));
    co_return SaveOutcome::failed;
  }
  const Instant at = now();
  Customer customer;
  customer.id = existing ? existing->id : generateId();
  customer.storeId = session_->currentStore()->id;
  customer.name = std::move(values.name);
  customer.email = std::move(values.email);
  customer.phone = std::move(values.phone);
  customer.address = std::move(values.address);
  customer.city = std::move(values.city);
  customer.notes = std::move(values.notes);
  if (existing) {
    customer.state = existing->state;
    customer.country = existing->country;
    customer.postalCode = existing->postalCode;
  }
  customer.synced = false;
  customer.createdAt = existing ? existing->createdAt : at;
  customer.updatedAt = at;
  const char* success = existing ? "customer.updated.success" : "customer.created.success";
  const bool stored = co_await change("saveCustomer", access_.save(std::move(customer)), success);
  co_return stored ? SaveOutcome::stored : SaveOutcome::failed;
}

QCoro::Task<void> CustomersController::confirmDelete(std::string id) {
  const bool yes = co_await confirmed();
  if (yes) co_await deleteCustomer(std::move(id));
}

QCoro::Task<void> CustomersController::deleteCustomer(std::string id) {
  co_await change("deleteCustomer", access_.remove(std::move(id)), "customer.deleted.success");
}

QCoro::Task<void> CustomersController::loadPurchaseHistory(Customer customer) {
  QPointer<CustomersController> self(this);
  const quint64 serial = ++historyLoads_;
  const std::string id = customer.id;
  details_->begin(std::move(customer));
  std::optional<std::vector<Sale>> sales = co_await guarded(
      this, [this] { return stopped(); }, log(), "loadPurchaseHistory", access_.salesOf(id));
  if (!self || stopped() || serial != historyLoads_) co_return;
  details_->finish(sales ? std::move(*sales) : std::vector<Sale>{});
}

void CustomersController::openCreate() {
  if (!allowed(QStringLiteral("customers.create"))) return;
  form_->openFor(std::nullopt);
  emit formRequested();
}

void CustomersController::openEdit(int row) {
  std::optional<Customer> customer = rows_->at(row);
  if (!customer || !allowed(QStringLiteral("customers.update"))) return;
  form_->openFor(std::move(customer));
  emit formRequested();
}

void CustomersController::openDetails(int row) {
  std::optional<Customer> customer = rows_->at(row);
  if (!customer) return;
  loadPurchaseHistory(std::move(*customer));
  emit detailsRequested();
}

void CustomersController::requestDelete(int row) {
  std::optional<Customer> customer = rows_->at(row);
  if (!customer || !allowed(QStringLiteral("customers.delete"))) return;
  confirmDelete(customer->id);
}

}  // namespace sorvanta
