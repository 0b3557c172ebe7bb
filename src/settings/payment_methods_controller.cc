#include "settings/payment_methods_controller.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/core/confirm_dialog_service.h"
#include "app/core/notification_center.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/record_id.h"
#include "data/setup_repositories.h"
#include "settings/payment_methods_form.h"
#include "ui/payment_methods_model.h"

namespace sorvanta {
namespace {

QString text(const char* key) { return uiText(QString::fromUtf8(key)); }

void reportError() { showNotification(SnackType::error, text("common.error_occurred")); }

void logRefusal(const char* operation) {
  qDebug().noquote() << "PaymentMethodsController." << operation
                     << "refused for the built-in cash method";
}

}  // namespace

PaymentMethodRecords dataPaymentMethodRecords() {
  PaymentMethodRecords records;
  records.getAll = [] { return PaymentMethodRepository::getAll(); };
  records.save = [](PaymentMethod method) {
    return PaymentMethodRepository::save(std::move(method));
  };
  records.remove = [](std::string id) { return PaymentMethodRepository::remove(std::move(id)); };
  return records;
}

PaymentMethod builtInCashMethod(std::string storeId, std::string name) {
  PaymentMethod method;
  method.id = kBuiltInPaymentMethodId;
  method.storeId = std::move(storeId);
  method.type = PaymentType::cash;
  method.name = std::move(name);
  method.isActive = true;
  method.sortOrder = 0;
  method.synced = false;
  return method;
}

bool comparePaymentMethods(const PaymentMethod& a, const PaymentMethod& b) {
  if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
  // Code-unit order of the texts as the interface holds them.
  return QString::fromStdString(a.name) < QString::fromStdString(b.name);
}

PaymentMethodsController::PaymentMethodsController(SessionController* session,
                                                   std::optional<PaymentMethodRecords> records,
                                                   QObject* parent)
    : Controller(parent),
      session_(session),
      records_(records ? std::move(*records) : dataPaymentMethodRecords()),
      model_(new PaymentMethodListModel(this)),
      form_(new PaymentMethodForm(this, this)) {}

PaymentMethodsController::~PaymentMethodsController() = default;

void PaymentMethodsController::onStart() { reload(); }

void PaymentMethodsController::onStop() {
  stopped_ = true;
  form_->closeForm();
}

const std::vector<PaymentMethod>& PaymentMethodsController::methods() const {
  return model_->methods();
}

std::vector<PaymentMethod> PaymentMethodsController::activeMethods() const {
  std::vector<PaymentMethod> active;
  for (const PaymentMethod& m : methods()) {
    if (m.isActive) active.push_back(m);
  }
  return active;
}

bool PaymentMethodsController::isBuiltIn(const std::string& id) const {
  return id == kBuiltInPaymentMethodId;
}

QCoro::Task<void> PaymentMethodsController::load() {
  QPointer<PaymentMethodsController> self(this);
  if (++runningLoads_ == 1) emit loadingChanged();
  try {
    if (!session_ || !session_->currentStore()) throw std::runtime_error("no store in the session");
    PaymentMethod builtIn =
        builtInCashMethod(session_->currentStore()->id, text("common.cash").toStdString());
    std::vector<PaymentMethod> stored = co_await records_.getAll();
    if (!self) co_return;
    if (alive()) {
      // Stable: methods equal in both keys keep the box's key order.
      std::stable_sort(stored.begin(), stored.end(), comparePaymentMethods);
      stored.insert(stored.begin(), std::move(builtIn));
      model_->setMethods(std::move(stored));
    }
  } catch (const std::exception& e) {
    if (!self) co_return;
    qDebug().noquote() << "PaymentMethodsController.load() -> error:" << e.what();
  }
  if (--runningLoads_ == 0) emit loadingChanged();
}

void PaymentMethodsController::reload() { load(); }

QCoro::Task<bool> PaymentMethodsController::savePaymentMethod(
    std::optional<PaymentMethod> existing, bool isActive, QString name, PaymentType type) {
  if (existing && isBuiltIn(existing->id)) {
    logRefusal("savePaymentMethod");
    co_return false;
  }
  QPointer<PaymentMethodsController> self(this);
  try {
    if (!session_ || !session_->currentStore()) throw std::runtime_error("no store in the session");
    PaymentMethod method;
    method.id = existing ? existing->id : generateId();
    method.storeId = session_->currentStore()->id;
    method.type = type;
    method.name = name.toStdString();
    method.isActive = isActive;
    method.sortOrder = existing ? existing->sortOrder : static_cast<int64_t>(methods().size());
    method.synced = false;
    co_await records_.save(std::move(method));
    if (!self || !alive()) co_return true;
    co_await load();
    if (!self || !alive()) co_return true;
    showNotification(SnackType::success, text(existing ? "payment_method.updated.success"
                                                       : "payment_method.created.success"));
    co_return true;
  } catch (const std::exception& e) {
    qDebug().noquote() << "PaymentMethodsController.savePaymentMethod() -> error:" << e.what();
  }
  if (self && alive()) reportError();
  co_return false;
}

QCoro::Task<void> PaymentMethodsController::reorder(int from, int to) {
  const int n = model_->count();
  if (from <= 0 || to <= 0 || from >= n || to >= n) co_return;
  QPointer<PaymentMethodsController> self(this);
  model_->moveRow(from, to);
  // The order the user made; a load during a save may replace the shown
  // list, so the renumbering works on this copy.
  const std::vector<PaymentMethod> order = model_->methods();
  for (size_t p = 1; p < order.size(); ++p) {
    const auto wanted = static_cast<int64_t>(p - 1);
    if (order[p].sortOrder == wanted) continue;
    PaymentMethod copy = order[p].copyWith({.sortOrder = wanted, .synced = false});
    const int row = static_cast<int>(p);
    if (const auto shown = model_->at(row); shown && shown->id == copy.id) {
      model_->replaceAt(row, copy);
    }
    bool failed = false;
    try {
      co_await records_.save(std::move(copy));
    } catch (const std::exception& e) {
      qDebug().noquote() << "PaymentMethodsController.reorder() -> error:" << e.what();
      failed = true;
    }
    if (!self || !alive()) co_return;
    if (failed) {
      reportError();
      co_await load();
      co_return;
    }
  }
}

QCoro::Task<void> PaymentMethodsController::toggleActive(PaymentMethod method) {
  if (isBuiltIn(method.id)) {
    logRefusal("toggleActive");
    co_return;
  }
  QPointer<PaymentMethodsController> self(this);
  try {
    co_await records_.save(method.copyWith({.isActive = !method.isActive}));
    if (!self || !alive()) co_return;
    co_await load();
    co_return;
  } catch (const std::exception& e) {
    qDebug().noquote() << "PaymentMethodsController.toggleActive() -> error:" << e.what();
  }
  if (self && alive()) reportError();
}

QCoro::Task<void> PaymentMethodsController::confirmDelete(PaymentMethod method) {
  if (isBuiltIn(method.id)) {
    logRefusal("confirmDelete");
    co_return;
  }
  QPointer<PaymentMethodsController> self(this);
  const std::optional<bool> confirmed = co_await showConfirmDialog(
      text("common.delete_confirm_title"), text("common.delete_confirm_message"),
      text("common.delete"));
  if (!self || !alive() || confirmed != true) co_return;
  co_await deletePaymentMethod(method.id);
}

QCoro::Task<void> PaymentMethodsController::deletePaymentMethod(std::string id) {
  if (isBuiltIn(id)) {
    logRefusal("deletePaymentMethod");
    co_return;
  }
  QPointer<PaymentMethodsController> self(this);
  try {
    co_await records_.remove(id);
    if (!self || !alive()) co_return;
    co_await load();
    if (!self || !alive()) co_return;
    showNotification(SnackType::success, text("payment_method.deleted.success"));
    co_return;
  } catch (const std::exception& e) {
    qDebug().noquote() << "PaymentMethodsController.deletePaymentMethod() -> error:" << e.what();
  }
  if (self && alive()) reportError();
}

void PaymentMethodsController::openCreate() {
  form_->openFor(std::nullopt);
  emit formRequested();
}

void PaymentMethodsController::openEdit(int row) {
  std::optional<PaymentMethod> method = model_->at(row);
  if (!method || isBuiltIn(method->id)) return;
  form_->openFor(std::move(method));
  emit formRequested();
}

void PaymentMethodsController::requestToggleActive(int row) {
  if (std::optional<PaymentMethod> method = model_->at(row)) toggleActive(std::move(*method));
}

void PaymentMethodsController::requestDelete(int row) {
  if (std::optional<PaymentMethod> method = model_->at(row)) confirmDelete(std::move(*method));
}

void PaymentMethodsController::requestReorder(int from, int to) { reorder(from, to); }

}  // namespace sorvanta
