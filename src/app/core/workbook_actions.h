// The workbook actions of a page (import, export, template) as its
// controller runs them, and what the import and export menus of
// Sorvanta.Spreadsheets call.
//
// The work itself is done by the spreadsheets services, handed over by the
// composition root as WorkbookOperations (no feature includes another).
// WorkbookActions puts the page's rules around each operation:
//   - a busy flag while an import (isImporting) or an export (isExporting)
//     runs, cleared whatever happens; an operation asked for while the same
//     one runs is not started again;
//   - a cancelled file dialog shows nothing;
//   - success: "<entity>.template.success", "<entity>.export.success", or
//     after an import the page's reload and then "<entity>.import.success"
//     with the three counts (followed by " — " and
//     "<entity>.import.categories_created" when categories were created);
//   - failure: the page's error key for that operation, and a log line.
// The page's controller owns it (a child QObject) and exposes it to QML.
//
// Single-threaded, on the event loop.
#ifndef SORVANTA_APP_CORE_WORKBOOK_ACTIONS_H_
#define SORVANTA_APP_CORE_WORKBOOK_ACTIONS_H_

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/core/page_feedback.h"

namespace sorvanta {

// What an import did: records created, records changed, rows that changed
// nothing, and (products) categories created on the way.
struct ImportCounts {
  int64_t imported = 0;
  int64_t updated = 0;
  int64_t skipped = 0;
  int64_t categoriesCreated = 0;
  friend bool operator==(const ImportCounts&, const ImportCounts&) = default;
};

// The workbook operations of one kind of record. Each shows its own file
// dialog; an operation a page does not offer stays empty.
struct WorkbookOperations {
  // true when a file was written, false when the save dialog was
  // cancelled; throws on failure.
  std::function<QCoro::Task<bool>()> saveTemplate;
  std::function<QCoro::Task<bool>()> exportToFile;
  // The counts, or none when the open dialog was cancelled; throws when
  // the file is refused or the import cannot go on (rows saved before
  // stay saved).
  std::function<QCoro::Task<std::optional<ImportCounts>>(std::string storeId)> importFromFile;
};

class WorkbookActions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by a page controller")
  Q_PROPERTY(bool isImporting READ isImporting NOTIFY busyChanged)
  Q_PROPERTY(bool isExporting READ isExporting NOTIFY busyChanged)

 public:
  struct Setup {
    // First part of the success keys: "product", "category", "sale", ...
    QString entityKey{};
    QString templateErrorKey = QStringLiteral("common.error_occurred");
    QString exportErrorKey = QStringLiteral("common.error_occurred");
    QString importErrorKey = QStringLiteral("common.error_occurred");
    // The number of records an export writes; empty: the menu's export
    // entry gets no count.
    std::function<QCoro::Task<int64_t>()> count{};
    // The id of the session's current store; none fails an import.
    std::function<std::optional<std::string>()> storeId{};
    // Runs after an import that gave counts, before its message (the
    // page's reload).
    std::function<void()> afterImport{};
  };

  // `feedback` says the outcomes (PageFeedback::app() for the application's
  // snackbar).
  WorkbookActions(WorkbookOperations operations, Setup setup, PageFeedback feedback,
                  QObject* parent = nullptr);

  bool isImporting() const { return importing_; }
  bool isExporting() const { return exporting_; }

  // The operations, awaited from C++. Each reports its own outcome.
  QCoro::Task<void> runTemplate();
  QCoro::Task<void> runExport();
  QCoro::Task<void> runImport();

  // The same, started from QML (not awaited).
  Q_INVOKABLE void downloadTemplate();
  Q_INVOKABLE void exportToExcel();
  Q_INVOKABLE void importFromExcel();
  // Asks for the export's record count: countReady follows, or nothing
  // when counting failed (logged).
  Q_INVOKABLE void requestCount();

  // The import's success message for these counts, in the interface
  // language.
  QString importMessage(const ImportCounts& counts) const;

 signals:
  void busyChanged();
  void countReady(qint64 count);

 private:
  QCoro::Task<void> runWrite(std::function<QCoro::Task<bool>()> operation, const char* what,
                             QString successKey, QString errorKey, bool* flag);

  WorkbookOperations operations_;
  Setup setup_;
  PageFeedback feedback_;
  bool importing_ = false;
  bool exporting_ = false;
  bool templating_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_WORKBOOK_ACTIONS_H_
