#include "sales/sales_history_controller.h"

#include <QPointer>

#include "app/core/log_name.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "sales/sales_log.h"

namespace sorvanta {

SalesHistoryController::SalesHistoryController(SessionController* session, SalesRecords records,
                                               PageFeedback feedback, SalesServices services,
                                               std::unique_ptr<DebounceTimer> searchTimer,
                                               QObject* parent)
    : Controller(parent),
      session_(session),
      records_(std::move(records)),
      feedback_(std::move(feedback)),
      services_(std::move(services)),
      model_(new SaleHistoryModel(this)) {
  debouncer_ = new Debouncer([this](const QString&) { reload(); }, std::move(searchTimer), this);
  WorkbookActions::Setup setup;
  setup.entityKey = QStringLiteral("sale");
  const auto count = records_.count;
  if (count) setup.count = [count] { return count(); };
  workbook_ = new WorkbookActions(services_.workbook, std::move(setup), feedback_, this);
  connect(model_, &RowListModel::countChanged, this, &SalesHistoryController::countTextChanged);
  connect(model_, &SaleHistoryModel::atEndChanged, this, &SalesHistoryController::countTextChanged);
  if (session_) {
    connect(session_, &SessionController::currentUserChanged, this,
            &SalesHistoryController::permissionsChanged);
  }
}

void SalesHistoryController::onStart() { reload(); }

void SalesHistoryController::onStop() {
  stopped_ = true;
  debouncer_->cancel();
  closeDetails();
  closePartialRefund();
}

HistoryQuery SalesHistoryController::query() const {
  HistoryQuery q;
  q.text = searchQuery_.toStdString();
  q.status = statusFilter_;
  if (session_ && session_->currentUser() && session_->currentUser()->role == UserRole::cashier) {
    q.userId = session_->currentUser()->id;
  }
  return q;
}

QCoro::Task<void> SalesHistoryController::loadSales() {
  if (stopped_) co_return;
  QPointer<SalesHistoryController> self(this);
  const HistoryQuery q = query();
  const auto history = records_.history;
  SaleHistoryModel::PageReader reader = [history, q](int64_t offset, int64_t n) {
    return history(q, offset, n);
  };
  const bool whole = isNewestHundred(q);
  ++runningLoads_;
  if (runningLoads_ == 1) emit isLoadingChanged();
  try {
    co_await model_->setSource(std::move(reader), whole);
  } catch (const std::exception& e) {
    if (self) qCWarning(lcSales).noquote() << QStringLiteral("Failed to load sales: ") << e.what();
  }
  if (!self) co_return;
  if (--runningLoads_ == 0) emit isLoadingChanged();
}

void SalesHistoryController::reload() {
  [](QPointer<SalesHistoryController> self) -> QCoro::Task<void> {
    co_await self->loadSales();
  }(QPointer<SalesHistoryController>(this));
}

void SalesHistoryController::setSearchQuery(const QString& text) {
  if (text == searchQuery_) return;
  searchQuery_ = text;
  emit searchQueryChanged();
  debouncer_->changed(text);
}

void SalesHistoryController::setStatusFilter(int status) {
  std::optional<SaleStatus> next;
  if (status >= 0 && status <= static_cast<int>(SaleStatus::partialRefunded)) {
    next = static_cast<SaleStatus>(status);
  }
  if (next != statusFilter_) {
    statusFilter_ = next;
    emit statusFilterChanged();
  }
  reload();
}

QString SalesHistoryController::countText() const {
  return QString::number(model_->count()) + (model_->atEnd() ? QString() : QStringLiteral("+"));
}

bool SalesHistoryController::canRefund() const {
  return session_ && session_->currentUser() && session_->currentUser()->hasPermission("sales.refund");
}

bool SalesHistoryController::canExport() const {
  return session_ && session_->currentUser() && session_->currentUser()->hasPermission("sales.export");
}

RefundContext SalesHistoryController::refundContext() const {
  RefundContext c;
  if (session_) {
    c.user = session_->currentUser();
    c.store = session_->currentStore();
    c.device = session_->currentDevice();
    if (session_->currentShift()) c.shiftId = session_->currentShift()->id;
  }
  c.newNumber = services_.newSaleNumber;
  return c;
}

void SalesHistoryController::fail(const char* operation, const std::exception& error) {
  qCWarning(lcSales).noquote() << operationName(this, operation) << error.what();
  feedback_.notify(SnackType::error, uiText(QStringLiteral("common.error_occurred")));
}

void SalesHistoryController::refundRow(int row) {
  const std::optional<Sale> sale = model_->at(row);
  if (!sale) return;
  [](QPointer<SalesHistoryController> self, Sale sale) -> QCoro::Task<void> {
    const QString title = uiText(QStringLiteral("sale.refund"));
    const QString message = uiText(QStringLiteral("sale.refund_confirm"));
    std::optional<bool> yes = co_await self->feedback_.confirm(title, message, title);
    if (!self || !yes.value_or(false)) co_return;
    co_await self->refundSale(std::move(sale));
  }(QPointer<SalesHistoryController>(this), *sale);
}

QCoro::Task<void> SalesHistoryController::refundSale(Sale sale) {
  QPointer<SalesHistoryController> self(this);
  Refunds refunds(records_);
  const RefundContext context = refundContext();
  try {
    co_await refunds.refundSale(sale.id, context);
  } catch (const std::exception& e) {
    if (self) fail("refundSale", e);
    co_return;
  }
  if (!self) co_return;
  co_await loadSales();
  if (!self) co_return;
  feedback_.notify(SnackType::success, uiText(QStringLiteral("sale.refund.success")));
}

QCoro::Task<bool> SalesHistoryController::partialRefundOf(Sale sale, std::vector<RefundPick> picks) {
  QPointer<SalesHistoryController> self(this);
  Refunds refunds(records_);
  const RefundContext context = refundContext();
  try {
    co_await refunds.partialRefund(sale.id, std::move(picks), context);
  } catch (const std::exception& e) {
    if (self) fail("partialRefund", e);
    co_return false;
  }
  if (!self) co_return true;
  co_await loadSales();
  if (!self) co_return true;
  feedback_.notify(SnackType::success, uiText(QStringLiteral("sale.partial_refund.success")));
  co_return true;
}

void SalesHistoryController::print(Sale sale) {
  if (!services_.reprint) return;
  [](auto reprint, Sale sale) -> QCoro::Task<void> {
    try {
      co_await reprint(std::move(sale));
    } catch (const std::exception& e) {
      qCWarning(lcSales).noquote() << QStringLiteral("reprint failed:") << e.what();
    }
  }(services_.reprint, std::move(sale));
}

void SalesHistoryController::printRow(int row) {
  if (std::optional<Sale> sale = model_->at(row)) print(std::move(*sale));
}

void SalesHistoryController::printDetails() {
  if (details_) print(details_->sale());
}

bool SalesHistoryController::openDetails(int row) {
  const std::optional<Sale> sale = model_->at(row);
  if (!sale) return false;
  closeDetails();
  details_ = new SaleDetails(*sale, session_ ? session_->currentStore() : std::nullopt, this);
  emit detailsChanged();
  return true;
}

void SalesHistoryController::closeDetails() {
  if (!details_) return;
  details_->deleteLater();
  details_ = nullptr;
  emit detailsChanged();
}

bool SalesHistoryController::openPartialRefund(int row) {
  const std::optional<Sale> sale = model_->at(row);
  if (!sale) return false;
  closePartialRefund();
  QPointer<SalesHistoryController> self(this);
  const Sale copy = *sale;
  PartialRefundForm::RefundRunner run = [self, copy](std::vector<RefundPick> picks) -> QCoro::Task<bool> {
    if (!self) co_return false;
    co_return co_await self->partialRefundOf(copy, std::move(picks));
  };
  partialRefund_ = new PartialRefundForm(*sale, session_ ? session_->currentStore() : std::nullopt,
                                         records_.refundsOf, std::move(run), feedback_, this);
  emit partialRefundChanged();
  [](QPointer<PartialRefundForm> form) -> QCoro::Task<void> {
    co_await form->load();
  }(QPointer<PartialRefundForm>(partialRefund_));
  return true;
}

void SalesHistoryController::closePartialRefund() {
  if (!partialRefund_) return;
  partialRefund_->deleteLater();
  partialRefund_ = nullptr;
  emit partialRefundChanged();
}

}  // namespace sorvanta
