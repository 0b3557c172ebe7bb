#include "settings/discounts_controller.h"

#include <QDebug>
#include <QPointer>

#include <exception>
#include <stdexcept>

#include "app/core/confirm_dialog_service.h"
#include "app/core/notification_center.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/record_id.h"
#include "data/setup_repositories.h"
#include "settings/discounts_form.h"
#include "ui/discounts_model.h"

namespace sorvanta {
namespace {

QString text(const char* key) { return uiText(QString::fromUtf8(key)); }

void reportError() { showNotification(SnackType::error, text("common.error_occurred")); }

}  // namespace

DiscountRecords dataDiscountRecords() {
  DiscountRecords records;
  records.getAll = [] { return DiscountRepository::getAll(); };
  records.save = [](Discount preset) { return DiscountRepository::save(std::move(preset)); };
  records.remove = [](std::string id) { return DiscountRepository::remove(std::move(id)); };
  return records;
}

DiscountsController::DiscountsController(SessionController* session,
                                         std::optional<DiscountRecords> records, QObject* parent)
    : Controller(parent),
      session_(session),
      records_(records ? std::move(*records) : dataDiscountRecords()),
      model_(new DiscountListModel(this)),
      form_(new DiscountForm(this, this)) {
  followStoreCurrency();
  if (session_) {
    connect(session_, &SessionController::currentStoreChanged, this,
            &DiscountsController::followStoreCurrency);
  }
}

DiscountsController::~DiscountsController() = default;

void DiscountsController::onStart() { reload(); }

void DiscountsController::onStop() {
  stopped_ = true;
  form_->closeForm();
}

const std::vector<Discount>& DiscountsController::presets() const { return model_->presets(); }

CurrencyFormat DiscountsController::currency() const {
  if (!session_ || !session_->currentStore()) return {};
  const Store& store = *session_->currentStore();
  return {store.currencyCode, store.currencySymbol};
}

void DiscountsController::followStoreCurrency() { model_->setCurrency(currency()); }

QCoro::Task<void> DiscountsController::load() {
  QPointer<DiscountsController> self(this);
  if (++runningLoads_ == 1) emit loadingChanged();
  try {
    std::vector<Discount> stored = co_await records_.getAll();
    if (!self) co_return;
    if (alive()) model_->setPresets(std::move(stored));
  } catch (const std::exception& e) {
    if (!self) co_return;
    qDebug().noquote() << "DiscountsController.load() -> error:" << e.what();
  }
  if (--runningLoads_ == 0) emit loadingChanged();
}

void DiscountsController::reload() { load(); }

QCoro::Task<bool> DiscountsController::saveDiscount(std::optional<Discount> existing, QString name,
                                                    DiscountType type, double value) {
  QPointer<DiscountsController> self(this);
  try {
    if (!session_ || !session_->currentStore()) throw std::runtime_error("no store in the session");
    Discount preset;
    preset.id = existing ? existing->id : generateId();
    preset.storeId = session_->currentStore()->id;
    preset.name = name.toStdString();
    preset.value = value;
    preset.type = type;
    co_await records_.save(std::move(preset));
    if (!self || !alive()) co_return true;
    co_await load();
    if (!self || !alive()) co_return true;
    showNotification(SnackType::success,
                     text(existing ? "discount.updated.success" : "discount.created.success"));
    co_return true;
  } catch (const std::exception& e) {
    qDebug().noquote() << "DiscountsController.saveDiscount() -> error:" << e.what();
  }
  if (self && alive()) reportError();
  co_return false;
}

QCoro::Task<void> DiscountsController::confirmDelete(Discount preset) {
  QPointer<DiscountsController> self(this);
  const std::optional<bool> confirmed = co_await showConfirmDialog(
      text("common.delete_confirm_title"), text("common.delete_confirm_message"),
      text("common.delete"));
  if (!self || !alive() || confirmed != true) co_return;
  co_await deleteDiscount(preset.id);
}

QCoro::Task<void> DiscountsController::deleteDiscount(std::string id) {
  QPointer<DiscountsController> self(this);
  try {
    co_await records_.remove(id);
    if (!self || !alive()) co_return;
    co_await load();
    if (!self || !alive()) co_return;
    showNotification(SnackType::success, text("discount.deleted.success"));
    co_return;
  } catch (const std::exception& e) {
    qDebug().noquote() << "DiscountsController.deleteDiscount() -> error:" << e.what();
  }
  if (self && alive()) reportError();
}

void DiscountsController::openCreate() {
  form_->openFor(std::nullopt);
  emit formRequested();
}

void DiscountsController::openEdit(int row) {
  std::optional<Discount> preset = model_->at(row);
  if (!preset) return;
  form_->openFor(std::move(preset));
  emit formRequested();
}

void DiscountsController::requestDelete(int row) {
  if (std::optional<Discount> preset = model_->at(row)) confirmDelete(std::move(*preset));
}

}  // namespace sorvanta
