#include "shifts/shift_controller.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/core/log_name.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/record_id.h"
#include "shifts/shift_texts.h"
#include "shifts/shifts_log.h"
#include "ui/money.h"

namespace sorvanta {
namespace {

QString text(const char* key) { return uiText(QString::fromUtf8(key)); }

// Written after waits, when the controller may be gone: named by its class.
void logError(const char* operation, const std::exception& e) {
  qCDebug(lcShifts).noquote() << operationName(ShiftController::staticMetaObject, operation)
                              << "-> error:" << e.what();
}

// The session lets go of `shiftId` (and of its terminal) when it holds it.
bool releaseFromSession(SessionController* session, const std::string& shiftId) {
  if (!session || !session->currentShift() || session->currentShift()->id != shiftId) {
    return false;
  }
  session->setCurrentShift(std::nullopt);
  session->setCurrentDevice(std::nullopt);
  return true;
}

// The currency the session's store keeps its money in ("" without a store:
// two decimals).
std::string storeCurrency(const SessionController* session) {
  return session && session->currentStore() ? session->currentStore()->currencyCode
                                            : std::string();
}

}  // namespace

ShiftController::ShiftController(SessionController* session, ShiftRecords records,
                                 PageFeedback feedback, ShiftServices services,
                                 QObject* parent)
    : Controller(parent),
      session_(session),
      records_(std::move(records)),
      feedback_(std::move(feedback)),
      services_(std::move(services)),
      history_(new ShiftHistoryModel(this)),
      movements_(new CashMovementListModel(this)),
      openForm_(new OpenShiftForm(this, this)),
      cashForm_(new CashMovementForm(this, this)),
      closeForm_(new CloseShiftForm(this, this)) {
  WorkbookOperations exportOnly;
  exportOnly.exportToFile = services_.exportShifts;
  WorkbookActions::Setup setup;
  setup.entityKey = QStringLiteral("shift");
  workbook_ = new WorkbookActions(std::move(exportOnly), std::move(setup), feedback_, this);
  connect(workbook_, &WorkbookActions::busyChanged, this, &ShiftController::isExportingChanged);
  if (session_) {
    connect(session_, &SessionController::currentShiftChanged, this, [this] {
      restamp();
      refigure();
      emit controlsChanged();
    });
    connect(session_, &SessionController::currentUserChanged, this,
            &ShiftController::controlsChanged);
  }
  refigure();
}

ShiftController::~ShiftController() = default;

bool ShiftController::openDetails(int row) {
  const CashRegister* shift = history_->at(row);
  if (!shift) return false;
  closeDetails();
  details_ = new ShiftDetails(this, *shift, {}, this);
  details_->load();
  emit detailsChanged();
  return true;
}

void ShiftController::closeDetails() {
  if (!details_) return;
  details_->deleteLater();
  details_ = nullptr;
  emit detailsChanged();
}

void ShiftController::onStart() { loadAll(); }

void ShiftController::onStop() {
  stopped_ = true;
  reloadQueued_ = false;
}

void ShiftController::reload() {
  if (stopped_) return;
  if (runningLoads_ > 0) {
    reloadQueued_ = true;
    return;
  }
  loadAll();
}

void ShiftController::setLoading(bool loading) {
  if (loading == isLoading_) return;
  isLoading_ = loading;
  emit isLoadingChanged();
}

void ShiftController::notify(SnackType type, const char* key) {
  feedback_.notify(type, text(key));
}

std::optional<std::string> ShiftController::sessionShiftId() const {
  if (!session_ || !session_->currentShift()) return std::nullopt;
  return session_->currentShift()->id;
}

bool ShiftController::hasShift() const { return session_ && session_->currentShift(); }

QString ShiftController::shiftUserName() const {
  return hasShift() ? QString::fromStdString(session_->currentShift()->userName) : QString();
}

QString ShiftController::shiftDurationText() const {
  return hasShift() ? sorvanta::shiftDurationText(*session_->currentShift(), asOf_) : QString();
}

void ShiftController::restamp() {
  asOf_ = now();
  history_->setShifts(history_->shifts(), asOf_);
}

void ShiftController::refigure() {
  live_ = {};
  if (hasShift()) {
    const CashRegister& shift = *session_->currentShift();
    live_ = computeShiftSummary(shift.id, money_, movements_->movements(), shift.initialCash,
                                storeDecimals(session_));
  }
  emit figuresChanged();
}

ShiftPageControls ShiftController::controls() const {
  if (!session_ || !session_->currentUser()) return {};
  const std::optional<CashRegister>& shift = session_->currentShift();
  return shiftPageControls(&*session_->currentUser(), shift ? &*shift : nullptr);
}

// ---- Loads ----

// The fetches copy the record operations: only locals are touched once a
// read has started, so a controller deleted meanwhile is never reached.

QCoro::Task<std::optional<std::vector<CashRegister>>> ShiftController::fetchHistory() {
  const ShiftRecords records = records_;
  try {
    if (!session_ || !session_->currentUser()) co_return std::nullopt;
    const User& user = *session_->currentUser();
    QCoro::Task<std::vector<CashRegister>> read = user.role == UserRole::cashier
                                                      ? records.shiftsOfUser(user.id)
                                                      : records.latestShifts();
    std::vector<CashRegister> shifts = co_await std::move(read);
    std::stable_sort(shifts.begin(), shifts.end(),
                     [](const CashRegister& a, const CashRegister& b) {
                       return a.openedAt > b.openedAt;
                     });
    co_return shifts;
  } catch (const std::exception& e) {
    logError("loadAll(history)", e);
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<std::vector<Sale>>> ShiftController::fetchMoney(
    std::optional<std::string> shiftId) {
  if (!shiftId) co_return std::vector<Sale>{};
  const ShiftRecords records = records_;
  try {
    co_return co_await records.moneyOfShift(*shiftId);
  } catch (const std::exception& e) {
    logError("loadAll(sales)", e);
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<std::vector<CashMovement>>> ShiftController::fetchMovements(
    std::optional<std::string> shiftId) {
  if (!shiftId) co_return std::vector<CashMovement>{};
  const ShiftRecords records = records_;
  try {
    co_return co_await records.movementsOfShift(*shiftId);
  } catch (const std::exception& e) {
    logError("loadAll(movements)", e);
  }
  co_return std::nullopt;
}

QCoro::Task<void> ShiftController::loadAll() {
  if (stopped_) co_return;
  QPointer<ShiftController> self(this);
  const quint64 serial = ++loadSerial_;
  const quint64 movementSerial = ++movementSerial_;
  ++runningLoads_;
  setLoading(true);
  const std::optional<std::string> shiftId = sessionShiftId();
  auto history = fetchHistory();
  auto sales = fetchMoney(shiftId);
  auto movements = fetchMovements(shiftId);
  std::optional<std::vector<CashRegister>> shifts = co_await history;
  std::optional<std::vector<Sale>> shiftSales = co_await sales;
  std::optional<std::vector<CashMovement>> shiftMovements = co_await movements;
  if (!self) co_return;
  --runningLoads_;
  if (!stopped_) {
    bool figuresMoved = false;
    if (serial == loadSerial_) {
      // One clock for the history rows and the active card: both show
      // durations up to this instant.
      asOf_ = now();
      history_->setShifts(shifts ? std::move(*shifts) : history_->shifts(), asOf_);
      if (shiftSales) {
        money_ = std::move(*shiftSales);
        figuresMoved = true;
      }
    }
    if (movementSerial == movementSerial_) {
      movements_->setMovements(shiftMovements ? std::move(*shiftMovements)
                                              : std::vector<CashMovement>{});
      figuresMoved = true;
    }
    if (figuresMoved) refigure();
  }
  if (runningLoads_ > 0) co_return;
  setLoading(false);
  if (reloadQueued_ && !stopped_) {
    reloadQueued_ = false;
    loadAll();
  }
}

// ---- Opening and cash ----

QCoro::Task<void> ShiftController::openShift(double initialCash) {
  if (hasShift()) {
    notify(SnackType::info, "shift.already_open");
    co_return;
  }
  QPointer<ShiftController> self(this);
  QPointer<SessionController> session(session_);
  const ShiftRecords records = records_;
  try {
    if (!session || !session->currentUser() || !session->currentStore() ||
        !session->currentDevice()) {
      throw std::runtime_error("no user, store or terminal in the session");
    }
    const User user = *session->currentUser();
    const POSDevice& device = *session->currentDevice();
    CashRegister shift{.id = generateId(),
                       .storeId = session->currentStore()->id,
                       .posId = device.id,
                       .posName = device.name,
                       .userId = user.id,
                       .userName = user.name,
                       .initialCash =
                           roundToCurrency(initialCash, session->currentStore()->currencyCode),
                       .closedByUserId = "",
                       .closedByUserName = "",
                       .payments = {},
                       .status = ShiftStatus::open,
                       .synced = false,
                       .openedAt = now()};
    co_await records.saveShift(shift);
    // The shift is stored: the session takes it unless someone else has
    // signed in, or a shift was opened, while it was being written.
    if (session && session->currentUser() && session->currentUser()->id == user.id &&
        !session->currentShift()) {
      session->setCurrentShift(std::move(shift));
    }
    if (self && !stopped_) notify(SnackType::success, "shift.opened.success");
    co_return;
  } catch (const std::exception& e) {
    logError("openShift", e);
  }
  if (self && !stopped_) notify(SnackType::error, "common.error_occurred");
}

QCoro::Task<void> ShiftController::addCashMovement(std::optional<std::string> comment,
                                                   CashMovementType type, double amount) {
  const std::optional<std::string> shiftId = sessionShiftId();
  if (!shiftId) {
    notify(SnackType::error, "shift.no_open_shift");
    co_return;
  }
  if (session_->currentUser() && !mayRecordCash(*session_->currentUser(), type)) {
    qCDebug(lcShifts).noquote() << className(this) + QStringLiteral(": refused")
                                << enumName(type).data() << "for"
                                << QString::fromStdString(session_->currentUser()->id);
    co_return;
  }
  QPointer<ShiftController> self(this);
  const ShiftRecords records = records_;
  try {
    if (!session_->currentUser()) throw std::runtime_error("no user in the session");
    const User& user = *session_->currentUser();
    // Built apart: gcc 12 destroys an aggregate temporary inside a
    // co_await expression twice.
    CashMovement movement{.id = generateId(),
                          .shiftId = *shiftId,
                          .type = type,
                          .amount = amount,
                          .comment = std::move(comment),
                          .userId = user.id,
                          .userName = user.name,
                          .synced = false,
                          .createdAt = now()};
    co_await records.saveMovement(std::move(movement));
  } catch (const std::exception& e) {
    logError("addCashMovement", e);
    if (self && !stopped_) notify(SnackType::error, "common.error_occurred");
    co_return;
  }
  if (!self || stopped_) co_return;
  const quint64 serial = ++movementSerial_;
  std::optional<std::vector<CashMovement>> movements = co_await fetchMovements(shiftId);
  if (!self || stopped_) co_return;
  if (serial == movementSerial_) {
    movements_->setMovements(movements ? std::move(*movements) : std::vector<CashMovement>{});
    refigure();
  }
  feedback_.notify(SnackType::success,
                   text(type == CashMovementType::cashIn ? "shift.cash_in" : "shift.cash_out") +
                       QLatin1Char(' ') + text("common.success").toLower());
}

// ---- Closing ----

QCoro::Task<std::optional<CashRegister>> ShiftController::closeCurrentShift(
    std::optional<std::string> note, double countedCash) {
  if (!hasShift()) {
    notify(SnackType::info, "shift.no_open_shift");
    co_return std::nullopt;
  }
  co_return co_await closeStored(*session_->currentShift(), std::move(note), countedCash,
                                 "closeCurrentShift");
}

QCoro::Task<std::optional<CashRegister>> ShiftController::closeShift(
    std::optional<std::string> note, CashRegister shift, double countedCash) {
  co_return co_await closeStored(std::move(shift), std::move(note), countedCash, "closeShift");
}

QCoro::Task<std::optional<CashRegister>> ShiftController::closeStored(
    CashRegister shift, std::optional<std::string> note, double countedCash,
    const char* caller) {
  QPointer<ShiftController> self(this);
  QPointer<SessionController> session(session_);
  const ShiftRecords records = records_;
  const auto report = [&](SnackType type, const char* key) {
    if (self && !stopped_) notify(type, key);
  };
  if (!session || !session->currentUser()) {
    report(SnackType::error, "common.error_occurred");
    co_return std::nullopt;
  }
  const User closer = *session->currentUser();
  if (!mayCloseShift(closer, shift)) {
    qCDebug(lcShifts).noquote() << className(this) + QStringLiteral(": refused") << caller
                                << "of" << QString::fromStdString(shift.id) << "for"
                                << QString::fromStdString(closer.id);
    co_return std::nullopt;
  }
  CashRegister closed;
  try {
    // The close is stored only while the shift is still the open one read
    // here: of two PCs closing it at once, one count is stored and the
    // other finds it closed. Any other change meanwhile: read again.
    for (int attempt = 1;; ++attempt) {
      const std::optional<vorn::Map> read = co_await records.findShift(shift.id);
      if (!read) throw std::runtime_error("the shift is not stored");
      const CashRegister stored = CashRegister::fromJson(*read);
      if (stored.status == ShiftStatus::closed) {
        // Closed meanwhile (on another PC, or from its details): its first
        // count stays.
        report(SnackType::info, "shift.no_open_shift");
        if (releaseFromSession(session, stored.id) && self && !stopped_) loadAll();
        co_return std::nullopt;
      }
      const std::vector<Sale> money = co_await records.moneyOfShift(stored.id);
      const std::vector<CashMovement> movements = co_await records.movementsOfShift(stored.id);
      const ShiftSummary figures = computeShiftSummary(stored.id, money, movements,
                                                       stored.initialCash, storeDecimals(session));
      closed = stored.copyWith(
          closingOf(figures, countedCash, note, closer, now(), storeCurrency(session)));
      try {
        co_await records.replaceShift(closed, *read);
        break;
      } catch (const WriteConflict&) {
        if (attempt >= kMaxCloseAttempts) throw;
      }
    }
  } catch (const std::exception& e) {
    logError(caller, e);
    report(SnackType::error, "common.error_occurred");
    co_return std::nullopt;
  }
  releaseFromSession(session, closed.id);
  if (self && !stopped_) {
    loadAll();
    notify(SnackType::success, "shift.closed.success");
  }
  co_return closed;
}

}  // namespace sorvanta
