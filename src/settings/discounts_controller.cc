#include "settings/discounts_controller.h"

#include "app/core/session_controller.h"
#include "data/record_id.h"
#include "data/setup_repositories.h"
#include "settings/discounts_form.h"
#include "settings/settings_log.h"
#include "ui/discounts_model.h"

namespace sorvanta {

DiscountRecords dataDiscountRecords() {
  DiscountRecords records;
  records.getAll = [] { return DiscountRepository::getAll(); };
  records.save = [](Discount preset) { return DiscountRepository::save(std::move(preset)); };
  records.remove = [](std::string id) { return DiscountRepository::remove(std::move(id)); };
  return records;
}

DiscountsController::DiscountsController(SessionController* session, DiscountRecords records,
                                         PageFeedback feedback, QObject* parent)
    : ListController(lcSettings(), std::move(feedback), parent),
      session_(session),
      records_(std::move(records)),
      model_(new DiscountListModel(this)),
      form_(new DiscountForm(this, this)) {
  watchForm(form_);
  followStoreCurrency();
  if (session_) {
    connect(session_, &SessionController::currentStoreChanged, this,
            &DiscountsController::followStoreCurrency);
  }
}

DiscountsController::~DiscountsController() = default;

const std::vector<Discount>& DiscountsController::presets() const { return model_->presets(); }

CurrencyFormat DiscountsController::currency() const {
  if (!session_ || !session_->currentStore()) return {};
  const Store& store = *session_->currentStore();
  return {store.currencyCode, store.currencySymbol};
}

void DiscountsController::followStoreCurrency() { model_->setCurrency(currency()); }

QCoro::Task<void> DiscountsController::load() {
  std::optional<std::vector<Discount>> stored = co_await read("load", records_.getAll());
  if (stored) model_->setPresets(std::move(*stored));
}

QCoro::Task<bool> DiscountsController::saveDiscount(std::optional<Discount> existing, QString name,
                                                    DiscountType type, double value) {
  if (!session_ || !session_->currentStore()) {
    co_return co_await change("saveDiscount", refused("no store in the session"));
  }
  Discount preset;
  preset.id = existing ? existing->id : generateId();
  preset.storeId = session_->currentStore()->id;
  preset.name = name.toStdString();
  preset.value = value;
  preset.type = type;
  co_return co_await change("saveDiscount", records_.save(std::move(preset)),
                            existing ? "discount.updated.success" : "discount.created.success");
}

QCoro::Task<void> DiscountsController::confirmDelete(Discount preset) {
  const bool yes = co_await confirmed();
  if (yes) co_await deleteDiscount(preset.id);
}

QCoro::Task<void> DiscountsController::deleteDiscount(std::string id) {
  co_await change("deleteDiscount", records_.remove(std::move(id)), "discount.deleted.success");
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
