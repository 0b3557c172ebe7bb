#include "spreadsheets/import_sheet.h"

#include <QTimer>

#include <QCoroTimer>
#include <algorithm>

#include "i18n/translate.h"
#include "spreadsheets/workbook_files.h"

namespace sorvanta {

QString normalizeHeader(const QString& header) {
  QString out;
  const QString lower = header.toLower();
  out.reserve(lower.size());
  for (const QChar c : lower) {
    if (c.isSpace() || c == QLatin1Char('_') || c == QLatin1Char('-')) continue;
    out += c;
  }
  return out;
}

xlsx::SheetFilter importSheetFilter(const ImportLayout& layout, const QString& language) {
  const std::string translated = translate(layout.sheetNameKey, language).toStdString();
  const std::string fallback = layout.defaultSheetName.toStdString();
  return [translated, fallback](std::string_view name) {
    return name == translated || name == fallback;
  };
}

ImportSheet::ImportSheet(const xlsx::Workbook& workbook, const ImportLayout& layout,
                         const QString& language)
    : booleans_(layout.booleanTexts) {
  sheet_ = workbook.sheet(translate(layout.sheetNameKey, language).toStdString());
  if (!sheet_) sheet_ = workbook.sheet(layout.defaultSheetName.toStdString());
  if (!sheet_ || sheet_->rowCount() == 0) throw WorkbookImportError(kSheetNotFound);

  std::map<QString, std::string> headers;
  for (const WorkbookColumn& c : layout.columns) {
    headers[normalizeHeader(QString::fromUtf8(c.englishHeader))] = c.fieldKey;
    headers[normalizeHeader(translate(QString::fromUtf8(c.headerKey), language))] = c.fieldKey;
  }
  for (const xlsx::Cell& cell : sheet_->row(0)) {
    const QString text = cellText(&cell);
    if (text.isEmpty()) continue;
    const auto it = headers.find(normalizeHeader(text));
    if (it != headers.end()) columns_[it->second] = cell.column;
  }
  for (const std::string& field : layout.required) {
    if (!columns_.count(field)) throw WorkbookImportError(layout.missingColumnsText.toStdString());
  }

  if (sheet_->rowCount() >= 2) {
    const QString name = cellText(sheet_->cell(1, columns_.at("name")));
    const QString lower = name.toLower();
    const bool marked = std::any_of(layout.firstRowMarkers.begin(), layout.firstRowMarkers.end(),
                                    [&](const QString& m) { return lower.contains(m); });
    if (marked || name == translate(layout.nameHintKey, language)) firstDataRow_ = 2;
  }
}

std::span<const xlsx::Row> ImportSheet::dataRows() const {
  const std::vector<xlsx::Row>& rows = sheet_->rows();
  auto first = std::lower_bound(rows.begin(), rows.end(), firstDataRow_,
                                [](const xlsx::Row& r, uint32_t i) { return r.index < i; });
  return std::span<const xlsx::Row>(first, rows.end());
}

QString ImportSheet::cellText(const xlsx::Cell* cell) const {
  if (cell && cell->kind == xlsx::CellKind::kBoolean && booleans_) {
    return cell->boolean ? booleans_->first : booleans_->second;
  }
  return QString::fromStdString(xlsx::cellText(*sheet_, cell));
}

bool ImportSheet::isEmpty(const xlsx::Row& row) const {
  return std::all_of(row.cells.begin(), row.cells.end(),
                     [&](const xlsx::Cell& c) { return cellText(&c).isEmpty(); });
}

const xlsx::Cell* ImportSheet::cellIn(const xlsx::Row& row, uint32_t column) const {
  auto it = std::lower_bound(row.cells.begin(), row.cells.end(), column,
                             [](const xlsx::Cell& c, uint32_t col) { return c.column < col; });
  return it != row.cells.end() && it->column == column ? &*it : nullptr;
}

QString ImportSheet::value(const xlsx::Row& row, const std::string& field) const {
  const auto it = columns_.find(field);
  if (it == columns_.end()) return {};
  return cellText(cellIn(row, it->second)).trimmed();
}

std::optional<uint32_t> ImportSheet::column(const std::string& field) const {
  const auto it = columns_.find(field);
  if (it == columns_.end()) return std::nullopt;
  return it->second;
}

QCoro::Task<void> yieldToEventLoop() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(0);
  co_await timer;
}

QCoro::Task<void> RowPacer::step() {
  if (++count_ < every_ && sinceTurn_.elapsed() < maxMs_) co_return;
  count_ = 0;
  co_await yieldToEventLoop();
  sinceTurn_.restart();
}

}  // namespace sorvanta
