// ShiftController: the shifts page's data and every write to a shift
// (open, cash in/out, close the session's shift or another open one, the
// history). It reads sales but never writes them. One instance per main
// layout.
//
// The session owns the signed-in user's shift and terminal; opening a
// shift sets them, and finding the session's shift already closed clears
// them. The figures shown live (cashInTotal to expectedCash) are the
// session shift's ShiftSummary (data/shift_summary.h) over the records of
// the last load: the same rule as its details, its close and its report.
//
// A close computes from storage, never from what the page happens to hold:
// it re-reads the shift, its sales and its movements first, so a sale made
// after the page loaded still counts. A shift that is already closed is
// left alone, keeping the first count; a failed read writes nothing.
//
// Permissions are checked again inside each action, not only by hiding
// buttons: closing needs "shifts.close" (cashiers: their own shift only),
// movements need "shifts.cash_in" / "shifts.cash_out". A refusal writes
// nothing and is logged.
//
// reload() runs on show and, for a LAN client, on changes to shifts, sales
// or cash movements made elsewhere. Requests arriving during a reload
// collapse into a single follow-up reload.
#ifndef SORVANTA_SHIFTS_SHIFT_CONTROLLER_H_
#define SORVANTA_SHIFTS_SHIFT_CONTROLLER_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>
#include <string>
#include <vector>

#include "app/core/controller.h"
#include "app/core/page_feedback.h"
#include "app/core/workbook_actions.h"
#include "data/sales_records.h"
#include "shifts/cash_movement_form.h"
#include "shifts/close_shift_form.h"
#include "shifts/open_shift_form.h"
#include "shifts/shift_details.h"
#include "shifts/shift_figures.h"
#include "shifts/shift_list_models.h"
#include "shifts/shift_permissions.h"
#include "shifts/shift_records.h"
#include "shifts/shift_services.h"

namespace sorvanta {

class SessionController;

class ShiftController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
  // The history, newest opening first.
  Q_PROPERTY(sorvanta::ShiftHistoryModel* shifts READ shiftsModel CONSTANT)
  // The session shift's movements, newest first.
  Q_PROPERTY(sorvanta::CashMovementListModel* cashMovements READ movementsModel CONSTANT)
  Q_PROPERTY(bool hasShift READ hasShift NOTIFY figuresChanged)
  Q_PROPERTY(QString shiftUserName READ shiftUserName NOTIFY figuresChanged)
  // How long the session's shift has run, up to the instant of the last
  // load or change of the session's shift, the instant the history's rows
  // are timed to as well (it does not tick); empty without a shift.
  Q_PROPERTY(QString shiftDurationText READ shiftDurationText NOTIFY figuresChanged)
  Q_PROPERTY(double initialCash READ initialCash NOTIFY figuresChanged)
  Q_PROPERTY(double cashInTotal READ cashInTotal NOTIFY figuresChanged)
  Q_PROPERTY(double cashOutTotal READ cashOutTotal NOTIFY figuresChanged)
  Q_PROPERTY(double totalSales READ totalSales NOTIFY figuresChanged)
  Q_PROPERTY(double refundsTotal READ refundsTotal NOTIFY figuresChanged)
  Q_PROPERTY(double netSales READ netSales NOTIFY figuresChanged)
  Q_PROPERTY(double expectedCash READ expectedCash NOTIFY figuresChanged)
  Q_PROPERTY(int salesCount READ salesCount NOTIFY figuresChanged)
  Q_PROPERTY(bool canOpen READ canOpen NOTIFY controlsChanged)
  Q_PROPERTY(bool canClose READ canClose NOTIFY controlsChanged)
  Q_PROPERTY(bool canExport READ canExport NOTIFY controlsChanged)
  // The shifts export (exportToExcel) and its busy flag, for the export menu.
  Q_PROPERTY(sorvanta::WorkbookActions* workbook READ workbook CONSTANT)
  Q_PROPERTY(bool isExporting READ isExporting NOTIFY isExportingChanged)
  Q_PROPERTY(bool canCashIn READ canCashIn NOTIFY controlsChanged)
  Q_PROPERTY(bool canCashOut READ canCashOut NOTIFY controlsChanged)
  // The dialogs' forms, one of each; a dialog opens its form when shown.
  Q_PROPERTY(sorvanta::OpenShiftForm* openShiftForm READ openShiftForm CONSTANT)
  Q_PROPERTY(sorvanta::CashMovementForm* cashMovementForm READ cashMovementForm CONSTANT)
  Q_PROPERTY(sorvanta::CloseShiftForm* closeShiftForm READ closeShiftForm CONSTANT)
  // The details of the history row last asked for (openDetails), until
  // closeDetails; null when none.
  Q_PROPERTY(sorvanta::ShiftDetails* details READ details NOTIFY detailsChanged)

 public:
  // `session`: the signed-in user, store, shift and terminal; `records`:
  // the shifts' records (dataShiftRecords() in the application);
  // `feedback`: both parts set. `services`: what the dialogs and details
  // use of other features.
  ShiftController(SessionController* session, ShiftRecords records, PageFeedback feedback,
                  ShiftServices services = {}, QObject* parent = nullptr);
  ~ShiftController() override;

  // Starts loadAll.
  void onStart() override;
  // Loads still running, and reloads asked for, then change nothing.
  void onStop() override;

  // Reloads the history, the records of the session shift's figures and
  // its movements, all three at once. A failed history or sales read keeps
  // that list; a failed movement read empties it. Nothing is reported. A
  // load overtaken by a later one drops its results.
  QCoro::Task<void> loadAll();
  // loadAll now, or once the running one ends when one runs (however many
  // reloads are asked for meanwhile). Nothing after onStop.
  Q_INVOKABLE void reload();

  // Opens a shift with `initialCash` on the session's terminal for the
  // signed-in user and makes it the session's shift. Refused with
  // "shift.already_open" while the session holds a shift; a missing user,
  // store or terminal, or a failed write, reports "common.error_occurred".
  // The lists are not reloaded.
  QCoro::Task<void> openShift(double initialCash);

  // Records cash put in or taken out of the session's shift, then reloads
  // the movements. `amount` is taken as given (the dialog admits only
  // amounts above 0).
  QCoro::Task<void> addCashMovement(std::optional<std::string> comment, CashMovementType type,
                                    double amount);

  // Closes the session's shift against the counted cash. Gives the stored
  // closed copy, or none (refused, failed, or closed already).
  QCoro::Task<std::optional<CashRegister>> closeCurrentShift(std::optional<std::string> note,
                                                             double countedCash);
  // Closes `shift` (from its details) against the counted cash; the same
  // rules. When it is the session's shift, the session lets go of it too.
  QCoro::Task<std::optional<CashRegister>> closeShift(std::optional<std::string> note,
                                                      CashRegister shift, double countedCash);

  bool isLoading() const { return isLoading_; }
  ShiftHistoryModel* shiftsModel() const { return history_; }
  CashMovementListModel* movementsModel() const { return movements_; }
  const std::vector<CashRegister>& shifts() const { return history_->shifts(); }
  // The records the session shift's figures were last made from.
  const std::vector<Sale>& shiftMoney() const { return money_; }
  const std::vector<CashMovement>& cashMovements() const { return movements_->movements(); }

  // The live figures of the session's shift from the lists as loaded; all
  // 0 while the session holds no shift.
  const ShiftSummary& figures() const { return live_; }
  bool hasShift() const;
  QString shiftUserName() const;
  QString shiftDurationText() const;
  double initialCash() const { return figures().openingCash; }
  double cashInTotal() const { return figures().cashIn; }
  double cashOutTotal() const { return figures().cashOut; }
  double totalSales() const { return figures().salesTotal; }
  double refundsTotal() const { return figures().refundsTotal; }
  double netSales() const { return figures().netSales; }
  double expectedCash() const { return figures().expectedCash; }
  int salesCount() const { return static_cast<int>(figures().salesCount); }

  ShiftPageControls controls() const;
  bool canOpen() const { return controls().openButton; }
  bool canClose() const { return controls().closeButton; }
  bool canExport() const { return controls().exportMenu; }
  bool canCashIn() const { return controls().cashInButton; }
  bool canCashOut() const { return controls().cashOutButton; }

  WorkbookActions* workbook() const { return workbook_; }
  bool isExporting() const { return workbook_->isExporting(); }
  // Writes every stored shift, whatever the page shows, through the save
  // dialog: "shift.export.success" when written, "common.error_occurred"
  // on failure, nothing when the dialog is cancelled.
  Q_INVOKABLE void exportToExcel() { workbook_->exportToExcel(); }

  OpenShiftForm* openShiftForm() const { return openForm_; }
  CashMovementForm* cashMovementForm() const { return cashForm_; }
  CloseShiftForm* closeShiftForm() const { return closeForm_; }
  ShiftDetails* details() const { return details_; }

  // Makes the details of the history's `row` (the previous details go) and
  // starts their load; false outside the history.
  Q_INVOKABLE bool openDetails(int row);
  // The details go (their load or print, when running, drops its result).
  Q_INVOKABLE void closeDetails();

  SessionController* session() const { return session_; }
  const ShiftRecords& records() const { return records_; }
  const PageFeedback& feedback() const { return feedback_; }
  const ShiftServices& services() const { return services_; }

 signals:
  void isLoadingChanged();
  void figuresChanged();
  void controlsChanged();
  void detailsChanged();
  void isExportingChanged();

 private:
  QCoro::Task<std::optional<std::vector<CashRegister>>> fetchHistory();
  QCoro::Task<std::optional<std::vector<CashMovement>>> fetchMovements(
      std::optional<std::string> shiftId);
  QCoro::Task<std::optional<std::vector<Sale>>> fetchMoney(std::optional<std::string> shiftId);
  // Reads of a shift that changed between its read and its close.
  static constexpr int kMaxCloseAttempts = 4;
  QCoro::Task<std::optional<CashRegister>> closeStored(CashRegister shift,
                                                       std::optional<std::string> note,
                                                       double countedCash, const char* caller);
  void setLoading(bool loading);
  // Computes the live figures anew and tells figuresChanged.
  void refigure();
  // Times the card and the history's open rows anew, up to now.
  void restamp();
  void notify(SnackType type, const char* key);
  std::optional<std::string> sessionShiftId() const;

  SessionController* session_;
  ShiftRecords records_;
  PageFeedback feedback_;
  ShiftServices services_;
  ShiftHistoryModel* history_;
  CashMovementListModel* movements_;
  OpenShiftForm* openForm_;
  CashMovementForm* cashForm_;
  CloseShiftForm* closeForm_;
  WorkbookActions* workbook_ = nullptr;
  ShiftDetails* details_ = nullptr;
  std::vector<Sale> money_;
  ShiftSummary live_;
  // The one instant the open shifts' durations run to.
  Instant asOf_ = now();
  bool isLoading_ = false;
  bool stopped_ = false;
  int runningLoads_ = 0;
  quint64 loadSerial_ = 0;
  quint64 movementSerial_ = 0;
  bool reloadQueued_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_CONTROLLER_H_
