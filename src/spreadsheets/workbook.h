// The workbook as our reader gives it: its sheets in order, each a sparse
// set of cells by row and column (rows and columns counted from 0), every
// text held once in the workbook's text pool.
//
// A cell holds a value of one kind: a text (shared, inline or a formula's
// text result), a whole number (a number written with digits only), a real
// number (any other number), a boolean, an error ("#DIV/0!") or a date
// (ISO 8601 text as stored). A cell without a value is not kept: for every
// reader it is the same as no cell.
//
// Plain C++ values; safe to move between threads.
#ifndef SORVANTA_SPREADSHEETS_WORKBOOK_H_
#define SORVANTA_SPREADSHEETS_WORKBOOK_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvanta::xlsx {

enum class CellKind : uint8_t { kText, kWholeNumber, kRealNumber, kBoolean, kError, kDate };

// Every text of one workbook, each added once and found by its index.
class TextPool {
 public:
  uint32_t add(std::string_view text);
  std::string_view at(uint32_t index) const;
  size_t size() const { return spans_.size(); }

 private:
  std::string bytes_;
  std::vector<std::pair<uint32_t, uint32_t>> spans_;  // offset, length
};

struct Cell {
  uint32_t column = 0;
  CellKind kind = CellKind::kText;
  bool boolean = false;
  uint32_t text = 0;      // kText, kError, kDate: index in the text pool
  int64_t whole = 0;      // kWholeNumber
  double real = 0.0;      // kRealNumber (always finite)
};

struct Row {
  uint32_t index = 0;
  std::vector<Cell> cells;  // by column, one cell per column
};

class Sheet {
 public:
  Sheet(std::string name, std::shared_ptr<const TextPool> texts);

  const std::string& name() const { return name_; }
  // One more than the index of the last row that holds a cell; 0 for a
  // sheet without cells.
  uint32_t rowCount() const { return rows_.empty() ? 0 : rows_.back().index + 1; }
  // The rows that hold cells, in increasing index.
  const std::vector<Row>& rows() const { return rows_; }
  // The cells of row `index` (none for a row without cells).
  std::span<const Cell> row(uint32_t index) const;
  // The cell at (row, column), or null.
  const Cell* cell(uint32_t row, uint32_t column) const;

  // The text of a text, error or date cell.
  std::string_view textOf(const Cell& cell) const;

  // Used by the reader: rows sorted by index with cells sorted by column,
  // at most one row per index and one cell per column.
  void setRows(std::vector<Row> rows) { rows_ = std::move(rows); }

 private:
  std::string name_;
  std::shared_ptr<const TextPool> texts_;
  std::vector<Row> rows_;
};

struct Workbook {
  std::vector<Sheet> sheets;  // in the workbook's order

  // The first sheet of that exact name, or null.
  const Sheet* sheet(std::string_view name) const;
};

// The text of a cell as every importer reads it: "" for no cell; a text,
// error or date cell's text; a whole number in decimal digits ("-" when
// negative); a real number as realNumberText gives it; "true" or "false".
std::string cellText(const Sheet& sheet, const Cell* cell);

// A real number as text that parses back to exactly the same double, as
// short as possible. Whole values keep a ".0" so that a reader can tell a
// real from an integer cell ("25.0"); very large or very small magnitudes
// switch to exponent form ("1e+21", "1.5e-7") instead of long digit runs.
std::string realNumberText(double value);

}  // namespace sorvanta::xlsx

#endif  // SORVANTA_SPREADSHEETS_WORKBOOK_H_
