#include "spreadsheets/product_workbook.h"

#include <QRegularExpression>

#include <exception>
#include <map>
#include <unordered_map>
#include <utility>

#include "data/catalog_repositories.h"
#include "data/clock.h"
#include "data/record_access.h"
#include "data/record_id.h"
#include "i18n/translate.h"
#include "spreadsheets/cell_numbers.h"
#include "spreadsheets/import_rows.h"
#include "app/core/worker.h"
#include "ui/amount_text.h"
#include "ui/category_palette.h"
#include "ui/units.h"

namespace sorvanta {

namespace {

constexpr WorkbookColumn kProductColumns[] = {
    {"name", "product.col.name", "Name", "product.col.hint.name", "Coca-Cola 350ml", false, 28},
    {"price", "product.col.price", "Price", "product.col.hint.price", "25.00", false, 12},
    {"cost", "product.col.cost", "Cost", "product.col.hint.cost", "15.00", false, 12},
    {"stock", "product.col.stock", "Stock", "product.col.hint.stock", "100", false, 10},
    {"trackstock", "product.col.track_stock", "Track Stock", "product.col.hint.track_stock",
     "product.col.value.yes", true, 14},
    {"category", "product.col.category", "Category", "product.col.hint.category",
     "product.col.value.cat_example", true, 20},
    {"fraction", "product.col.fraction", "Fraction", "product.col.hint.fraction",
     "product.col.value.no", true, 10},
    {"unitdisplay", "product.col.unit_display", "Unit", "product.col.hint.unit_display", "", false,
     8},
    {"barcode", "product.col.barcode", "Barcode", "product.col.hint.barcode", "123456789", false,
     16},
    {"sku", "product.col.sku", "SKU", "product.col.hint.sku", "CC350", false, 14},
    {"description", "product.col.description", "Description", "product.col.hint.description",
     "product.col.value.desc_example", true, 30},
};

std::u16string key(const QString& text) { return text.toLower().toStdU16String(); }

// A text that spells a number no amount may be: NaN, infinity, or a
// decimal beyond what a double holds.
bool isNonFiniteNumber(const QString& text) {
  QString t = text.toLower();
  if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) t.remove(0, 1);
  if (t == QLatin1String("nan") || t == QLatin1String("inf") || t == QLatin1String("infinity")) {
    return true;
  }
  // Well-formed but out of range: only digits, points and an exponent.
  static const QRegularExpression decimal(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)(e[+-]?\\d+)?$"));
  return decimal.match(t).hasMatch() && !xlsx::readDecimalText(t.toStdString());
}

std::function<std::string()> exportBuilder(std::vector<Item> items, std::vector<Category> categories,
                                           SheetTexts texts, ProductImportExportService::YesNo yesNo) {
  return [records = std::move(items), named = std::move(categories), sheet = std::move(texts),
          flags = std::move(yesNo)]() mutable {
    return ProductImportExportService::exportWorkbook(std::move(records), std::move(named),
                                                      std::move(sheet), std::move(flags));
  };
}

const EntityFiles kProductFiles{QStringLiteral("product"), QStringLiteral("products")};

}  // namespace

ProductWorkbookRecords ProductWorkbookRecords::data() {
  return {[] { return record_access::getAll<Item>("items"); }, &CategoryRepository::getAll,
          &ItemRepository::save, &CategoryRepository::save, &ItemRepository::saveAll};
}

SheetTexts ProductImportExportService::sheetTexts(const QString& language) {
  return entitySheetTexts(QStringLiteral("product.col.sheet_name"), kProductColumns, language);
}

ProductImportExportService::YesNo ProductImportExportService::yesNoTexts(const QString& language) {
  return {tr8("product.col.value.yes", language), tr8("product.col.value.no", language)};
}

const ImportLayout& ProductImportExportService::layout(const QString& language) {
  // One layout per language: the yes and no texts differ.
  static std::map<QString, ImportLayout> layouts;
  auto it = layouts.find(language);
  if (it == layouts.end()) {
    ImportLayout l{
        QStringLiteral("product.col.sheet_name"),
        QStringLiteral("Products"),
        QStringLiteral("product.col.hint.name"),
        kProductColumns,
        {"name", "price"},
        QStringLiteral("Missing required columns \"Name\" and/or \"Price\" in the file."),
        {QStringLiteral("required"), QStringLiteral("optional"), QStringLiteral("base units")},
        std::make_pair(translate(QStringLiteral("product.col.value.yes"), language),
                       translate(QStringLiteral("product.col.value.no"), language)),
    };
    it = layouts.emplace(language, std::move(l)).first;
  }
  return it->second;
}

bool ProductImportExportService::parseYesNo(const QString& text, bool fallback, const QString& yes,
                                            const QString& no) {
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("y") || t == QLatin1String("yes") || t == QLatin1String("true") ||
      t == QLatin1String("1") || t == yes.toLower()) {
    return true;
  }
  if (t == QLatin1String("n") || t == QLatin1String("no") || t == QLatin1String("false") ||
      t == QLatin1String("0") || t == no.toLower()) {
    return false;
  }
  return fallback;
}

UnitDisplay ProductImportExportService::parseUnit(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t.isEmpty()) return UnitDisplay::kg;
  const std::pair<UnitDisplay, const char*> units[] = {{UnitDisplay::kg, "kg"},
                                                        {UnitDisplay::meter, "meter"},
                                                        {UnitDisplay::liter, "liter"},
                                                        {UnitDisplay::unit, "unit"}};
  for (const auto& [unit, name] : units) {
    const QString suffix = QString::fromLatin1(unitSuffix(unit).data(),
                                               static_cast<qsizetype>(unitSuffix(unit).size()));
    if (t == suffix.toLower() || t == QLatin1String(name)) return unit;
  }
  return UnitDisplay::kg;
}

std::string ProductImportExportService::exportWorkbook(std::vector<Item> items,
                                                       std::vector<Category> categories,
                                                       SheetTexts texts, YesNo yesNo) {
  std::unordered_map<std::string, std::string> categoryNames;
  for (Category& c : categories) categoryNames[c.id] = std::move(c.name);
  auto text = [](const std::optional<std::string>& v) { return v ? *v : std::string(); };
  xlsx::XlsxWriter writer;
  beginSheet(writer, texts);
  std::vector<std::string> row(11);
  for (const Item& item : items) {
    std::string category;
    if (item.categoryId) {
      if (auto it = categoryNames.find(*item.categoryId); it != categoryNames.end()) category = it->second;
    }
    row = {item.name,
           fixedDecimalsText(item.price, 2),
           fixedDecimalsText(item.cost, 2),
           std::to_string(item.stock),
           item.trackStock ? yesNo.yes : yesNo.no,
           std::move(category),
           item.soldBy == SoldBy::fraction ? yesNo.yes : yesNo.no,
           std::string(unitSuffix(item.unitDisplay)),
           text(item.barcode),
           text(item.sku),
           text(item.description)};
    writer.writeRow(xlsx::RowStyle::kRecord, row);
  }
  return writer.finish();
}

QCoro::Task<bool> ProductImportExportService::saveTemplate(WorkbookContext context) {
  return kProductFiles.saveTemplate(context, templateBuilder(sheetTexts(context.language)));
}

QCoro::Task<bool> ProductImportExportService::exportToFile(WorkbookContext context,
                                                           ProductWorkbookRecords records) {
  std::vector<Item> items = co_await records.getAllItems();
  std::vector<Category> categories = co_await records.getAllCategories();
  co_return co_await kProductFiles.saveExport(
      context, exportBuilder(std::move(items), std::move(categories), sheetTexts(context.language),
                             yesNoTexts(context.language)));
}

QCoro::Task<std::optional<ProductImportResult>> ProductImportExportService::importFromFile(
    WorkbookContext context, std::string storeId, ProductWorkbookRecords records) {
  std::optional<xlsx::Workbook> workbook = co_await kProductFiles.pick(
      context, importSheetFilter(layout(context.language), context.language));
  if (!workbook) co_return std::nullopt;
  co_return co_await importWorkbook(std::move(*workbook), std::move(storeId), context.language,
                                    std::move(records));
}

QCoro::Task<ProductImportResult> ProductImportExportService::importWorkbook(
    xlsx::Workbook workbook, std::string storeId, QString language, ProductWorkbookRecords records) {
  const ImportLayout& layout = ProductImportExportService::layout(language);
  const ImportSheet sheet(workbook, layout, language);
  const QString yes = layout.booleanTexts->first;
  const QString no = layout.booleanTexts->second;

  std::unordered_map<std::u16string, std::string> categoryIds;
  for (const Category& c : co_await records.getAllCategories()) {
    categoryIds[key(QString::fromStdString(c.name))] = c.id;
  }
  MatchIndex<Item> index(&Item::barcode, &Item::sku);
  for (Item& item : co_await records.getAllItems()) index.add(std::move(item));

  ProductImportResult result;
  // A new product that is not stored leaves the index: no later row
  // updates it.
  ImportBatch<Item> batch(records.saveItem, records.saveItems, "ProductImportExportService", &result,
                          [&index](const Item& lost) { index.remove(lost); });
  RowPacer pacer;
  for (const xlsx::Row& row : sheet.dataRows()) {
    co_await pacer.step();
    if (sheet.isEmpty(row)) continue;
    const QString name = sheet.value(row, "name");
    const QString priceText = sheet.value(row, "price");
    const QString costText = sheet.value(row, "cost");
    const std::optional<double> price = xlsx::readDecimalText(priceText.toStdString());
    if (name.isEmpty() || !price || *price < 0 || isNonFiniteNumber(costText)) {
      ++result.skipped;
      continue;
    }
    const double cost = xlsx::readDecimalText(costText.toStdString()).value_or(0.0);
    const int64_t stock = xlsx::readWholeText(sheet.value(row, "stock").toStdString()).value_or(0);
    const bool trackStock = parseYesNo(sheet.value(row, "trackstock"), true, yes, no);

    std::optional<std::string> categoryId;
    const QString categoryName = sheet.value(row, "category");
    if (!categoryName.isEmpty()) {
      const std::u16string categoryKey = key(categoryName);
      if (auto it = categoryIds.find(categoryKey); it != categoryIds.end()) {
        categoryId = it->second;
      } else {
        Category created{.id = RecordId::create().toHexString(),
                         .storeId = storeId,
                         .name = categoryName.toStdString(),
                         .colorInt = categoryPaletteColor(categoryIds.size()),
                         .imagePath = std::nullopt,
                         .sortOrder = 0,
                         .synced = false,
                         .createdAt = now(),
                         .updatedAt = std::nullopt};
        // A failed category save ends the whole import; the rows before
        // it are stored first.
        std::exception_ptr failed;
        try {
          co_await records.saveCategory(created);
        } catch (...) {
          failed = std::current_exception();
        }
        if (failed) {
          co_await batch.flush();
          std::rethrow_exception(failed);
        }
        categoryIds.emplace(categoryKey, created.id);
        categoryId = created.id;
        ++result.categoriesCreated;
      }
    }

    const QString fractionText = sheet.value(row, "fraction");
    const bool fraction = !fractionText.isEmpty() && parseYesNo(fractionText, false, yes, no);
    const std::optional<UnitDisplay> unit =
        fraction ? std::optional<UnitDisplay>(parseUnit(sheet.value(row, "unitdisplay")))
                 : std::nullopt;
    const QString barcode = sheet.value(row, "barcode");
    const QString sku = sheet.value(row, "sku");
    const QString description = sheet.value(row, "description");

    const Item* match = index.match(barcode, sku, name);
    if (match && batch.holdsNew(match->id)) {
      // Whether this row updates a product made by an earlier row depends
      // on that product being stored.
      co_await batch.flush();
      match = index.match(barcode, sku, name);
    }
    Item item;
    if (match) {
      item = *match;
      item.barcode = barcode.isEmpty() ? match->barcode : barcode.toStdString();
      item.sku = sku.isEmpty() ? match->sku : sku.toStdString();
      item.description = description.isEmpty() ? match->description : description.toStdString();
      item.categoryId = categoryId ? categoryId : match->categoryId;
      item.unitDisplay = fraction ? unit : match->unitDisplay;
      item.updatedAt = now();
    } else {
      item.id = RecordId::create().toHexString();
      item.storeId = storeId;
      item.categoryId = categoryId;
      item.description = given(description);
      item.sku = given(sku);
      item.barcode = given(barcode);
      item.unitDisplay = unit;
      item.isActive = true;
      item.isFavorite = false;
      item.createdAt = now();
    }
    item.name = name.toStdString();
    item.price = *price;
    item.cost = cost;
    item.stock = stock;
    item.trackStock = trackStock;
    item.soldBy = fraction ? SoldBy::fraction : SoldBy::each;
    item.synced = false;
    // A new product is matched by the rows after it from now on, until
    // its save fails.
    if (!match) index.add(item);
    co_await batch.add(std::move(item), row.index + 1, !match);
  }
  co_await batch.flush();
  co_return result;
}

}  // namespace sorvanta
