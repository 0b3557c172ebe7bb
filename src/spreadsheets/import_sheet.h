// The steps every import shares once a workbook is decoded: which sheet it
// reads, where each field's column is, from which row the data starts, and
// what each row holds, as texts.
//
//   - The sheet is the one named with the entity's sheet-name translation
//     in the interface language, else the one with the English default
//     name; none, or one without rows, is "Sheet not found or empty.".
//   - Row 0 is the header row: each header is normalised (lower-cased;
//     white space, "_" and "-" removed) and looked up among the entity's
//     English headers and the headers of the interface language; unknown
//     headers are ignored and a later column wins over an earlier one of
//     the same field. A required field without a column fails with the
//     entity's missing-column text.
//   - Data starts at row 1, or at row 2 when the sheet has at least two
//     rows and row 1's name cell (as written) contains one of the entity's
//     marker words in any letter case, or is exactly the name hint of the
//     interface language: the hint row of a template is passed over.
//   - A field's value in a row is its cell's text trimmed, "" without a
//     column or a cell.
//
// ImportSheet keeps a pointer to the workbook's sheet: the workbook must
// outlive it.
#ifndef SORVANTA_SPREADSHEETS_IMPORT_SHEET_H_
#define SORVANTA_SPREADSHEETS_IMPORT_SHEET_H_

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <QCoroTask>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheets/sheet_layout.h"
#include "spreadsheets/workbook.h"
#include "spreadsheets/xlsx_reader.h"

namespace sorvanta {

struct ImportLayout {
  QString sheetNameKey;       // "category.col.sheet_name"
  QString defaultSheetName;   // "Categories"
  QString nameHintKey;        // "category.col.hint.name"
  std::span<const WorkbookColumn> columns;
  std::vector<std::string> required;  // field keys
  QString missingColumnsText;
  QStringList firstRowMarkers;        // "required", "optional", ...
  // When set, a boolean cell reads as these texts (yes, no) rather than
  // "true" and "false".
  std::optional<std::pair<QString, QString>> booleanTexts;
};

// Lower-cased, with every white-space character, "_" and "-" removed.
QString normalizeHeader(const QString& header);

// The names of the sheets an import may read (for readWorkbook's filter).
xlsx::SheetFilter importSheetFilter(const ImportLayout& layout, const QString& language);

class ImportSheet {
 public:
  // Throws WorkbookImportError (sheet not found or empty, missing column).
  ImportSheet(const xlsx::Workbook& workbook, const ImportLayout& layout, const QString& language);

  // The rows that hold cells, from the first data row on, in order.
  std::span<const xlsx::Row> dataRows() const;
  uint32_t firstDataRow() const { return firstDataRow_; }

  // True when every cell of the row reads as "".
  bool isEmpty(const xlsx::Row& row) const;
  // The trimmed text of the field's cell in this row; "" without one.
  QString value(const xlsx::Row& row, const std::string& field) const;
  // The column of the field, or none.
  std::optional<uint32_t> column(const std::string& field) const;

 private:
  QString cellText(const xlsx::Cell* cell) const;
  const xlsx::Cell* cellIn(const xlsx::Row& row, uint32_t column) const;

  const xlsx::Sheet* sheet_ = nullptr;
  std::optional<std::pair<QString, QString>> booleans_;
  std::map<std::string, uint32_t> columns_;
  uint32_t firstDataRow_ = 1;
};

// Gives the event loop a turn every `every` calls of step(), or sooner
// once `maxMs` have passed since the last turn (a slow disk makes each save
// of a row take longer), so that the window keeps answering while a long
// import runs.
class RowPacer {
 public:
  explicit RowPacer(int every = 200, int maxMs = 20) : every_(every), maxMs_(maxMs) {
    sinceTurn_.start();
  }
  QCoro::Task<void> step();

 private:
  int every_;
  int maxMs_;
  int count_ = 0;
  QElapsedTimer sinceTurn_;
};

// One turn of the event loop: input and drawing that wait are served.
QCoro::Task<void> yieldToEventLoop();

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_IMPORT_SHEET_H_
