#include "spreadsheets/category_workbook.h"


#include <algorithm>
#include <cstdio>
#include <exception>
#include <unordered_map>
#include <utility>

#include "data/catalog_repositories.h"
#include "data/clock.h"
#include "data/record_id.h"
#include "i18n/translate.h"
#include "spreadsheets/import_rows.h"
#include "app/core/worker.h"

namespace sorvanta {

namespace {

constexpr WorkbookColumn kCategoryColumns[] = {
    {"name", "category.col.name", "Name", "category.col.hint.name",
     "category.col.value.name_example", true, 30},
    {"color", "category.col.color", "Color", "category.col.hint.color",
     "category.col.value.color_example", true, 20},
};

std::function<std::string()> exportBuilder(std::vector<Category> categories, SheetTexts texts) {
  return [records = std::move(categories), sheet = std::move(texts)]() mutable {
    return CategoryImportExportService::exportWorkbook(std::move(records), std::move(sheet));
  };
}

const EntityFiles kCategoryFiles{QStringLiteral("category"), QStringLiteral("categories")};

}  // namespace

CategoryWorkbookRecords CategoryWorkbookRecords::data() {
  return {&CategoryRepository::getAll, &CategoryRepository::save};
}

SheetTexts CategoryImportExportService::sheetTexts(const QString& language) {
  return entitySheetTexts(QStringLiteral("category.col.sheet_name"), kCategoryColumns, language);
}

const ImportLayout& CategoryImportExportService::layout() {
  static const ImportLayout l{
      QStringLiteral("category.col.sheet_name"),
      QStringLiteral("Categories"),
      QStringLiteral("category.col.hint.name"),
      kCategoryColumns,
      {"name"},
      QStringLiteral("Missing required column \"Name\" in the file."),
      {QStringLiteral("required"), QStringLiteral("optional")},
      std::nullopt,
  };
  return l;
}

std::string CategoryImportExportService::colorText(std::optional<int64_t> colorInt) {
  if (!colorInt) return {};
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(*colorInt & 0xFFFFFF));
  return buf;
}

std::optional<int64_t> CategoryImportExportService::parseHexColor(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  QString digits = text.trimmed();
  digits.remove(QLatin1Char('#'));
  digits.remove(QStringLiteral("0x"));
  digits.remove(QStringLiteral("0X"));
  if (digits.isEmpty()) return std::nullopt;
  uint64_t value = 0;
  for (const QChar c : digits) {
    const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                  : (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ? c.unicode() - 'a' + 10
                  : (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ? c.unicode() - 'A' + 10
                                                                      : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(d);
    if (value > 0xFFFFFFFFull) return std::nullopt;  // no colour above 32 bits
  }
  if (digits.size() <= 6) value |= 0xFF000000ull;
  return static_cast<int64_t>(value);
}

std::string CategoryImportExportService::exportWorkbook(std::vector<Category> categories,
                                                        SheetTexts texts) {
  // Names compared in UTF-16 code units.
  std::vector<std::pair<QString, const Category*>> order;
  order.reserve(categories.size());
  for (const Category& c : categories) order.emplace_back(QString::fromStdString(c.name), &c);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  xlsx::XlsxWriter writer;
  beginSheet(writer, texts);
  std::vector<std::string> row(2);
  for (const auto& [name, c] : order) {
    row[0] = c->name;
    row[1] = colorText(c->colorInt);
    writer.writeRow(xlsx::RowStyle::kRecord, row);
  }
  return writer.finish();
}

QCoro::Task<bool> CategoryImportExportService::saveTemplate(WorkbookContext context) {
  return kCategoryFiles.saveTemplate(context, templateBuilder(sheetTexts(context.language)));
}

QCoro::Task<bool> CategoryImportExportService::exportToFile(WorkbookContext context,
                                                            CategoryWorkbookRecords records) {
  std::vector<Category> categories = co_await records.getAll();
  co_return co_await kCategoryFiles.saveExport(
      context, exportBuilder(std::move(categories), sheetTexts(context.language)));
}

QCoro::Task<std::optional<CategoryImportResult>> CategoryImportExportService::importFromFile(
    WorkbookContext context, std::string storeId, CategoryWorkbookRecords records) {
  std::optional<xlsx::Workbook> workbook =
      co_await kCategoryFiles.pick(context, importSheetFilter(layout(), context.language));
  if (!workbook) co_return std::nullopt;
  co_return co_await importWorkbook(std::move(*workbook), std::move(storeId), context.language,
                                    std::move(records));
}

QCoro::Task<CategoryImportResult> CategoryImportExportService::importWorkbook(
    xlsx::Workbook workbook, std::string storeId, QString language, CategoryWorkbookRecords records) {
  const ImportSheet sheet(workbook, layout(), language);
  std::unordered_map<std::u16string, Category> byName;
  for (Category& c : co_await records.getAll()) {
    byName[QString::fromStdString(c.name).toLower().toStdU16String()] = std::move(c);
  }
  CategoryImportResult result;
  RowPacer pacer;
  for (const xlsx::Row& row : sheet.dataRows()) {
    co_await pacer.step();
    if (sheet.isEmpty(row)) continue;
    const QString name = sheet.value(row, "name");
    if (name.isEmpty()) {
      ++result.skipped;
      continue;
    }
    const std::optional<int64_t> color = parseHexColor(sheet.value(row, "color"));
    const std::u16string key = name.toLower().toStdU16String();
    const auto match = byName.find(key);
    Category category;
    const bool update = match != byName.end();
    if (update) {
      const Category& old = match->second;
      category = Category{.id = old.id,
                          .storeId = old.storeId,
                          .name = name.toStdString(),
                          .colorInt = color ? color : old.colorInt,
                          .imagePath = old.imagePath,
                          .sortOrder = old.sortOrder,
                          .synced = false,
                          .createdAt = old.createdAt,
                          .updatedAt = now()};
    } else {
      category = Category{.id = RecordId::create().toHexString(),
                          .storeId = storeId,
                          .name = name.toStdString(),
                          .colorInt = color,
                          .imagePath = std::nullopt,
                          .sortOrder = 0,
                          .synced = false,
                          .createdAt = now(),
                          .updatedAt = std::nullopt};
    }
    if (!co_await saveImportedRow(records.save, category, "CategoryImportExportService",
                                  row.index + 1, &result)) {
      continue;
    }
    if (update) {
      match->second = category;  // a later row of this name updates what this row saved
      ++result.updated;
    } else {
      byName.emplace(key, std::move(category));
      ++result.imported;
    }
  }
  co_return result;
}

}  // namespace sorvanta
