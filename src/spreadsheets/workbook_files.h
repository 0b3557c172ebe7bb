// The ground every workbook service stands on: the file dialogs it asks,
// the interface language and currency it writes in, the file names it
// proposes, and the two roads of a workbook: built, then saved where the
// user says; or picked, then read and decoded.
#ifndef SORVANTA_SPREADSHEETS_WORKBOOK_FILES_H_
#define SORVANTA_SPREADSHEETS_WORKBOOK_FILES_H_

#include <QDate>
#include <QString>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "spreadsheets/xlsx_reader.h"

namespace sorvanta {

// The file dialogs, as the services see them: the chosen path, or none when
// cancelled. The offered file type is always "xlsx".
struct WorkbookDialogs {
  std::function<QCoro::Task<std::optional<QString>>(QString title, QString proposedName)> save;
  std::function<QCoro::Task<std::optional<QString>>(QString title)> open;

  // The window's dialogs (FileDialogService).
  static WorkbookDialogs app();
};

// What a service call writes in and asks through; read when the call starts.
struct WorkbookContext {
  QString language = QStringLiteral("pt");  // the interface language
  WorkbookDialogs dialogs;
  // The store's currency, for money texts (sales and shifts).
  QString currencyCode;
  QString currencySymbol;
};

// An error that ends an import; its text is one of the texts below or an
// entity's missing-column text.
class WorkbookImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kInvalidExcelFile = "Invalid Excel file.";
inline constexpr const char* kSheetNotFound = "Sheet not found or empty.";

// The date as "2026-03-05" (ASCII digits in every language).
QString dateStamp(const QDate& date);

// "sorvanta_<part>_template.xlsx" and "sorvanta_<part>_<dateStamp>.xlsx"
// (part: "products", "categories", ...).
QString templateFileName(const QString& part);
QString exportFileName(const QString& part, const QDate& date);

// Builds the workbook's bytes on a worker thread, then shows the save
// dialog (title, proposed name) and writes the bytes to the chosen path,
// replacing what was there (the old content stays whole when writing
// fails). true when written; false when the dialog was cancelled, in which
// case nothing is written. Errors of building, of the dialog and of
// writing pass to the caller.
QCoro::Task<bool> saveWorkbook(WorkbookDialogs dialogs, QString title, QString proposedName,
                               std::function<std::string()> build);

// Shows the open dialog, then reads the picked file and decodes it on a
// worker thread, reading the cells of the sheets `wanted` names. None when
// the dialog was cancelled or gave no file. A file that cannot be read or
// decoded, or one larger than the reader's limit, fails with
// WorkbookImportError("Invalid Excel file.").
QCoro::Task<std::optional<xlsx::Workbook>> pickWorkbook(WorkbookDialogs dialogs, QString title,
                                                        xlsx::SheetFilter wanted);

// The file side of one kind of record's workbooks: the first part of its
// translation keys ("category") and the plural in its file names
// ("categories"). Save dialogs are titled "<key>.template.save_dialog" or
// "<key>.export.save_dialog", open dialogs "<key>.import.pick_dialog".
struct EntityFiles {
  QString key;
  QString part;

  // saveWorkbook with the template's title and name.
  QCoro::Task<bool> saveTemplate(const WorkbookContext& context,
                                 std::function<std::string()> build) const;
  // saveWorkbook with the export's title and today's dated name.
  QCoro::Task<bool> saveExport(const WorkbookContext& context,
                               std::function<std::string()> build) const;
  // pickWorkbook with the import's title.
  QCoro::Task<std::optional<xlsx::Workbook>> pick(const WorkbookContext& context,
                                                  xlsx::SheetFilter wanted) const;
};

// Reads and decodes the file at `path` (on the calling thread); the same
// failures as pickWorkbook.
xlsx::Workbook readWorkbookFile(const QString& path, const xlsx::SheetFilter& wanted,
                                const xlsx::ReadLimits& limits = {});

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_WORKBOOK_FILES_H_
