// SalesHistoryController: the sales history page's list, its search and
// status filter, and what the rows offer: details, reprint, full and
// partial refund, and the workbook export. One instance per main layout.
//
// The list: with a search text (not trimmed), every sale whose number or
// cashier name holds it, whatever the status filter; else without a status
// filter the newest 100; else every sale of the status. A cashier sees his
// own sales only. Newest first; searched and filtered lists are read a page
// at a time as the view scrolls. A failed load keeps the list and is only
// logged; a load overtaken by a later one drops its result.
//
// Refunds decide from the stored sale (refunds.h); any refusal or failure
// says "common.error_occurred" and stores nothing.
#ifndef SORVANTA_SALES_SALES_HISTORY_CONTROLLER_H_
#define SORVANTA_SALES_SALES_HISTORY_CONTROLLER_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>
#include <vector>

#include "app/core/controller.h"
#include "app/core/debounce.h"
#include "app/core/page_feedback.h"
#include "app/core/workbook_actions.h"
#include "sales/partial_refund_form.h"
#include "sales/refunds.h"
#include "sales/sale_details.h"
#include "sales/sale_history_model.h"
#include "sales/sales_records.h"
#include "sales/sales_services.h"

namespace sorvanta {

class SessionController;

class SalesHistoryController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(sorvanta::SaleHistoryModel* sales READ salesModel CONSTANT)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
  Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
  // -1: all; otherwise a SaleStatus as an int.
  Q_PROPERTY(int statusFilter READ statusFilter NOTIFY statusFilterChanged)
  // The number of rows and "+" while more are to come: "100", "50+".
  Q_PROPERTY(QString countText READ countText NOTIFY countTextChanged)
  Q_PROPERTY(bool canRefund READ canRefund NOTIFY permissionsChanged)
  Q_PROPERTY(bool canExport READ canExport NOTIFY permissionsChanged)
  Q_PROPERTY(sorvanta::WorkbookActions* workbook READ workbook CONSTANT)
  // The dialogs' state, made when a row asks for them; null otherwise.
  Q_PROPERTY(sorvanta::SaleDetails* details READ details NOTIFY detailsChanged)
  Q_PROPERTY(sorvanta::PartialRefundForm* partialRefund READ partialRefund NOTIFY partialRefundChanged)

 public:
  SalesHistoryController(SessionController* session, SalesRecords records, PageFeedback feedback,
                         SalesServices services = {},
                         std::unique_ptr<DebounceTimer> searchTimer = nullptr,
                         QObject* parent = nullptr);

  void onStart() override;
  void onStop() override;

  // Loads the list as the search, the filter and the user say.
  QCoro::Task<void> loadSales();
  Q_INVOKABLE void reload();

  SaleHistoryModel* salesModel() const { return model_; }
  bool isLoading() const { return runningLoads_ > 0; }
  QString searchQuery() const { return searchQuery_; }
  // Reloads 300 ms after the last change.
  void setSearchQuery(const QString& text);
  int statusFilter() const { return statusFilter_ ? static_cast<int>(*statusFilter_) : -1; }
  // Sets the filter (-1: all) and reloads at once.
  Q_INVOKABLE void setStatusFilter(int status);
  QString countText() const;
  bool canRefund() const;
  bool canExport() const;
  WorkbookActions* workbook() const { return workbook_; }

  // The query the list shows now.
  HistoryQuery query() const;

  // Full refund of a row's sale after the confirmation.
  Q_INVOKABLE void refundRow(int row);
  QCoro::Task<void> refundSale(Sale sale);
  // Partial refund of `sale`; reports its outcome and reloads. True when
  // stored.
  QCoro::Task<bool> partialRefundOf(Sale sale, std::vector<RefundPick> picks);
  // The row's receipt again, without the drawer.
  Q_INVOKABLE void printRow(int row);
  Q_INVOKABLE void printDetails();

  SaleDetails* details() const { return details_; }
  Q_INVOKABLE bool openDetails(int row);
  Q_INVOKABLE void closeDetails();
  PartialRefundForm* partialRefund() const { return partialRefund_; }
  Q_INVOKABLE bool openPartialRefund(int row);
  Q_INVOKABLE void closePartialRefund();

 signals:
  void isLoadingChanged();
  void searchQueryChanged();
  void statusFilterChanged();
  void countTextChanged();
  void permissionsChanged();
  void detailsChanged();
  void partialRefundChanged();

 private:
  RefundContext refundContext() const;
  void print(Sale sale);
  void fail(const char* operation, const std::exception& error);

  SessionController* session_;
  SalesRecords records_;
  PageFeedback feedback_;
  SalesServices services_;
  SaleHistoryModel* model_;
  Debouncer* debouncer_;
  WorkbookActions* workbook_ = nullptr;
  SaleDetails* details_ = nullptr;
  PartialRefundForm* partialRefund_ = nullptr;
  QString searchQuery_;
  std::optional<SaleStatus> statusFilter_;
  int runningLoads_ = 0;
  bool stopped_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SALES_SALES_HISTORY_CONTROLLER_H_
