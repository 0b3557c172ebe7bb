// The workbooks we write open in another spreadsheet reader: openpyxl
// (Debian's python3-openpyxl) reads each template and export, and finds the
// sheet names and first rows we wrote.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "data/time_zone.h"
#include "spreadsheets/category_workbook.h"
#include "spreadsheets/customer_workbook.h"
#include "spreadsheets/product_workbook.h"
#include "spreadsheets/sales_export.h"
#include "spreadsheets/sheet_texts.h"
#include "spreadsheets/xlsx_reader.h"
#include "spreadsheets/xlsx_writer.h"

namespace sorvanta {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

bool openpyxlInstalled() {
  QProcess p;
  p.start(kPython, {"-c", "import openpyxl"});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(OpenpyxlCheck, ReadsEveryTemplateAndExportWeWrite) {
  if (!openpyxlInstalled()) GTEST_SKIP() << "python3-openpyxl is not installed (scripts/deps.sh installs it)";
  FixedOffsetTimeZone utc(std::chrono::seconds(0));
  ScopedTimeZone zone(utc);
  Sale sale;
  sale.saleNumber = "260305-ABC";
  sale.userName = "Ana";
  sale.total = 19;
  sale.items = {SaleItem{.id = "l", .productId = "p", .itemName = "Soap", .price = 10, .quantity = 2,
                         .discountAmount = 1}};
  CashRegister shift{.id = "s", .posName = "Terminal 1", .userName = "Ana"};
  const std::vector<std::pair<std::string, std::string>> books = {
      {"category_template", templateWorkbook(CategoryImportExportService::sheetTexts("pt"))},
      {"category_export", CategoryImportExportService::exportWorkbook(
                              {Category{.id = "1", .name = "Chá", .colorInt = 0xFF2196F3}},
                              CategoryImportExportService::sheetTexts("pt"))},
      {"customer_template", templateWorkbook(CustomerImportExportService::sheetTexts("en"))},
      {"customer_export", CustomerImportExportService::exportWorkbook(
                              {Customer{.id = "1", .name = "Ana", .phone = "555"}},
                              CustomerImportExportService::sheetTexts("en"))},
      {"product_template", templateWorkbook(ProductImportExportService::sheetTexts("en"))},
      {"product_export", ProductImportExportService::exportWorkbook(
                             {Item{.id = "1", .name = "Tea", .price = 2.5}}, {},
                             ProductImportExportService::sheetTexts("en"),
                             ProductImportExportService::yesNoTexts("en"))},
      {"sales_export", SalesExportService::exportWorkbook({sale}, "Vendas", "Itens da Venda",
                                                          ExportFormat{"pt", "BRL", "R$"})},
      {"shifts_export", ShiftsExportService::exportWorkbook({shift}, "Shifts",
                                                            ExportFormat{"en", "USD", "$"}, Instant{})},
  };
  QTemporaryDir dir;
  QStringList paths;
  for (const auto& [name, bytes] : books) {
    const QString path = dir.filePath(QString::fromStdString(name) + ".xlsx");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    paths << path;
  }
  QProcess python;
  python.start(kPython, QStringList{SORVANTA_OPENPYXL_SCRIPT} + paths);
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();

  // What openpyxl read must be what our own reader reads: names and rows.
  for (size_t i = 0; i < books.size(); ++i) {
    const QJsonObject book = read.value(paths[static_cast<int>(i)]).toObject();
    const xlsx::Workbook ours = xlsx::readWorkbook(books[i].second);
    const QJsonArray names = book.value("sheets").toArray();
    ASSERT_EQ(static_cast<size_t>(names.size()), ours.sheets.size()) << books[i].first;
    for (size_t s = 0; s < ours.sheets.size(); ++s) {
      const xlsx::Sheet& sheet = ours.sheets[s];
      EXPECT_EQ(names[static_cast<int>(s)].toString().toStdString(), sheet.name()) << books[i].first;
      const QJsonArray rows = book.value("rows").toObject().value(QString::fromStdString(sheet.name())).toArray();
      ASSERT_EQ(static_cast<uint32_t>(rows.size()), std::min<uint32_t>(sheet.rowCount(), 4)) << books[i].first;
      for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray cells = rows[r].toArray();
        for (int c = 0; c < cells.size(); ++c) {
          EXPECT_EQ(cells[c].toString().toStdString(),
                    xlsx::cellText(sheet, sheet.cell(static_cast<uint32_t>(r), static_cast<uint32_t>(c))))
              << books[i].first << " row " << r << " col " << c;
        }
      }
    }
  }
  // And a few values spelled out, so the comparison above is not empty.
  const QJsonObject sales = read.value(paths[6]).toObject();
  EXPECT_EQ(sales.value("sheets").toArray(), (QJsonArray{"Vendas", "Itens da Venda"}));
  EXPECT_EQ(sales.value("rows").toObject().value("Itens da Venda").toArray()[1].toArray()[8].toString(),
            "R$19.00");
  EXPECT_EQ(read.value(paths[1]).toObject().value("rows").toObject().value("Categorias").toArray()[1],
            (QJsonArray{"Chá", "#2196F3"}));
}

// A product export whose names hold characters XML 1.0 cannot carry
// (U+FFFE, U+FFFF, controls) and texts that look like escapes opens; each
// name reads as itself, or, for a reader that leaves escapes as they are
// (openpyxl 3.0), as the escaped text in the file.
TEST(OpenpyxlCheck, OpensAnExportOfNamesXmlCannotCarry) {
  if (!openpyxlInstalled()) GTEST_SKIP() << "python3-openpyxl is not installed (scripts/deps.sh installs it)";
  const std::vector<std::string> names = {"Cola\xEF\xBF\xBF \xEF\xBF\xBE", "bell\x07 cr\r tab\t",
                                          "_xFFFF_ and _x0041_"};
  std::vector<Item> items;
  for (const std::string& name : names) items.push_back(Item{.id = name, .name = name, .price = 1});
  const std::string bytes = ProductImportExportService::exportWorkbook(
      items, {}, ProductImportExportService::sheetTexts("en"), ProductImportExportService::yesNoTexts("en"));
  QTemporaryDir dir;
  const QString path = dir.filePath("names.xlsx");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  f.close();
  QProcess python;
  python.start(kPython, {SORVANTA_OPENPYXL_SCRIPT, path});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput())
                              .object().value(path).toObject().value("rows").toObject()
                              .value("Products").toArray();
  ASSERT_EQ(rows.size(), 4);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string read = rows[static_cast<int>(i) + 1].toArray()[0].toString().toStdString();
    EXPECT_TRUE(read == names[i] || read == xlsx::cellFileText(names[i])) << i << ": " << read;
  }
  const xlsx::Workbook ours = xlsx::readWorkbook(bytes);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(xlsx::cellText(ours.sheets[0], ours.sheets[0].cell(static_cast<uint32_t>(i) + 1, 0)), names[i]);
}

}  // namespace
}  // namespace sorvanta
