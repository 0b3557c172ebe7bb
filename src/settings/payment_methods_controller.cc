#include "settings/payment_methods_controller.h"

#include <QPointer>

#include <algorithm>
#include <stdexcept>

#include "app/core/log_name.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/record_id.h"
#include "data/setup_repositories.h"
#include "settings/payment_methods_form.h"
#include "settings/settings_log.h"
#include "ui/payment_methods_model.h"

namespace sorvanta {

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
                                                   PaymentMethodRecords records,
                                                   PageFeedback feedback, QObject* parent)
    : ListController(lcSettings(), std::move(feedback), parent),
      session_(session),
      records_(std::move(records)),
      model_(new PaymentMethodListModel(this)),
      form_(new PaymentMethodForm(this, this)) {
  watchForm(form_);
}

PaymentMethodsController::~PaymentMethodsController() = default;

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

bool PaymentMethodsController::changeable(const std::string& id, const char* operation) const {
  if (id != kBuiltInPaymentMethodId) return true;
  qCDebug(log()).noquote() << operationName(this, operation)
                           << "refused for the built-in cash method";
  return false;
}

QCoro::Task<std::vector<PaymentMethod>> PaymentMethodsController::readList(
    PaymentMethodRecords records, std::optional<PaymentMethod> builtIn) {
  if (!builtIn) throw std::runtime_error("no store in the session");
  std::vector<PaymentMethod> stored = co_await records.getAll();
  // Stable: methods equal in both keys keep the box's key order.
  std::stable_sort(stored.begin(), stored.end(), comparePaymentMethods);
  stored.insert(stored.begin(), std::move(*builtIn));
  co_return stored;
}

QCoro::Task<void> PaymentMethodsController::load() {
  std::optional<PaymentMethod> builtIn;
  if (session_ && session_->currentStore()) {
    builtIn = builtInCashMethod(session_->currentStore()->id,
                                uiText(QStringLiteral("common.cash")).toStdString());
  }
  std::optional<std::vector<PaymentMethod>> list =
      co_await read("load", readList(records_, std::move(builtIn)));
  if (list) model_->setMethods(std::move(*list));
}

QCoro::Task<bool> PaymentMethodsController::savePaymentMethod(
    std::optional<PaymentMethod> existing, bool isActive, QString name, PaymentType type) {
  if (existing && !changeable(existing->id, "savePaymentMethod")) co_return false;
  if (!session_ || !session_->currentStore()) {
    co_return co_await change("savePaymentMethod", refused("no store in the session"));
  }
  PaymentMethod method;
  method.id = existing ? existing->id : generateId();
  method.storeId = session_->currentStore()->id;
  method.type = type;
  method.name = name.toStdString();
  method.isActive = isActive;
  method.sortOrder = existing ? existing->sortOrder : static_cast<int64_t>(methods().size());
  method.synced = false;
  co_return co_await change("savePaymentMethod", records_.save(std::move(method)),
                            existing ? "payment_method.updated.success"
                                     : "payment_method.created.success");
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
    const std::optional<bool> saved = co_await guarded(
        this, [this] { return stopped(); }, log(), "reorder", records_.save(std::move(copy)));
    if (!self || stopped()) co_return;
    if (!saved) {
      notifyError();
      co_await load();
      co_return;
    }
  }
}

QCoro::Task<void> PaymentMethodsController::toggleActive(PaymentMethod method) {
  if (!changeable(method.id, "toggleActive")) co_return;
  co_await change("toggleActive", records_.save(method.copyWith({.isActive = !method.isActive})));
}

QCoro::Task<void> PaymentMethodsController::confirmDelete(PaymentMethod method) {
  if (!changeable(method.id, "confirmDelete")) co_return;
  const bool yes = co_await confirmed();
  if (yes) co_await deletePaymentMethod(method.id);
}

QCoro::Task<void> PaymentMethodsController::deletePaymentMethod(std::string id) {
  if (!changeable(id, "deletePaymentMethod")) co_return;
  co_await change("deletePaymentMethod", records_.remove(std::move(id)),
                  "payment_method.deleted.success");
}

void PaymentMethodsController::openCreate() {
  form_->openFor(std::nullopt);
  emit formRequested();
}

void PaymentMethodsController::openEdit(int row) {
  std::optional<PaymentMethod> method = model_->at(row);
  if (!method || method->id == kBuiltInPaymentMethodId) return;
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
