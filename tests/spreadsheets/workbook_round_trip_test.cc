// Every template and export written and read back by our reader: sheet
// names, every cell's text, widths and row styles as the file stores them.
#include <gtest/gtest.h>

#include <chrono>

#include "data/time_zone.h"
#include "spreadsheets/category_workbook.h"
#include "spreadsheets/customer_workbook.h"
#include "spreadsheets/product_workbook.h"
#include "spreadsheets/sales_export.h"
#include "spreadsheets/sheet_texts.h"
#include "spreadsheets/workbook_inspector.h"
#include "spreadsheets/xlsx_reader.h"

namespace sorvanta {
namespace {

using testing::CellStyle;
using testing::sheetTable;
using testing::Table;
using testing::WorkbookInspector;
using namespace std::chrono;

const CellStyle kHeaderStyle{
    .bold = true, .italic = false, .fontColor = "FFFFFFFF", .fillColor = "FF0A5AFF"};
const CellStyle kHintStyle{.bold = false, .italic = true, .fontColor = "FF888888", .fillColor = ""};
const CellStyle kExampleStyle{
    .bold = false, .italic = false, .fontColor = "", .fillColor = "FFF5F5F5"};
const CellStyle kRecordStyle{};

std::vector<double> stored(std::initializer_list<double> widths) {
  std::vector<double> out;
  for (double w : widths) out.push_back(WorkbookInspector::storedWidth(w));
  return out;
}

// Every cell of each row has the row's style.
void expectRowStyles(const WorkbookInspector& file, size_t sheet, size_t columns,
                     std::initializer_list<CellStyle> rows) {
  int r = 0;
  for (const CellStyle& style : rows) {
    for (size_t c = 0; c < columns; ++c) {
      const std::optional<CellStyle> got = file.style(sheet, r, static_cast<int>(c));
      if (style == kRecordStyle && !got) continue;  // an empty record cell is not written
      ASSERT_TRUE(got) << "row " << r << " col " << c;
      EXPECT_EQ(*got, style) << "row " << r << " col " << c;
    }
    ++r;
  }
}

Instant at(int year, int month, int day, int hour, int minute) {
  return Instant(sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute));
}

class WorkbookRoundTrip : public ::testing::Test {
 protected:
  FixedOffsetTimeZone utc_{seconds(0)};
  ScopedTimeZone zone_{utc_};
};

TEST_F(WorkbookRoundTrip, CategoryTemplateInBothLanguages) {
  for (const char* language : {"pt", "en"}) {
    const std::string bytes =
        templateWorkbook(CategoryImportExportService::sheetTexts(QString::fromLatin1(language)));
    const xlsx::Workbook wb = xlsx::readWorkbook(bytes);
    ASSERT_EQ(wb.sheets.size(), 1u);
    WorkbookInspector file(bytes);
    EXPECT_EQ(file.widths(0), stored({30, 20}));
    expectRowStyles(file, 0, 2, {kHeaderStyle, kHintStyle, kExampleStyle});
    const bool pt = std::string(language) == "pt";
    EXPECT_EQ(wb.sheets[0].name(), pt ? "Categorias" : "Categories");
    const Table expected =
        pt ? Table{{"Nome", "Cor"}, {"Obrigatório", "Opcional — cor hexadecimal, ex: #2196F3"}, {"Bebidas", "#2196F3"}}
           : Table{{"Name", "Color"}, {"Required", "Optional — hex color e.g. #2196F3"}, {"Beverages", "#2196F3"}};
    EXPECT_EQ(sheetTable(wb.sheets[0], 2), expected);
  }
}

TEST_F(WorkbookRoundTrip, CategoryExportOrdersByNameAndWritesColoursWithoutAlpha) {
  auto category = [](const char* name, std::optional<int64_t> color) {
    return Category{.id = name, .storeId = "s", .name = name, .colorInt = color};
  };
  const std::string bytes = CategoryImportExportService::exportWorkbook(
      {category("cherry", std::nullopt), category("apple", 0x802196F3), category("Banana", 0xFF2196F3)},
      CategoryImportExportService::sheetTexts("en"));
  const xlsx::Workbook wb = xlsx::readWorkbook(bytes);
  EXPECT_EQ(sheetTable(wb.sheets[0], 2),
            (Table{{"Name", "Color"}, {"Banana", "#2196F3"}, {"apple", "#2196F3"}, {"cherry", ""}}));
  WorkbookInspector file(bytes);
  expectRowStyles(file, 0, 2, {kHeaderStyle, kRecordStyle, kRecordStyle, kRecordStyle});
  for (const std::string& t : file.cellTypes(0)) EXPECT_EQ(t, "inlineStr");
}

TEST_F(WorkbookRoundTrip, CustomerTemplateAndExport) {
  const std::string tpl = templateWorkbook(CustomerImportExportService::sheetTexts("en"));
  const xlsx::Workbook t = xlsx::readWorkbook(tpl);
  EXPECT_EQ(t.sheets[0].name(), "Customers");
  EXPECT_EQ(sheetTable(t.sheets[0], 6),
            (Table{{"Name", "Phone", "Email", "Address", "City", "Notes"},
                   {"Required", "Optional — used for duplicate detection", "Optional", "Optional",
                    "Optional", "Optional"},
                   {"Maria Santos", "84 123 4567", "maria.santos@email.com", "123 Main Street",
                    "New York", "VIP customer"}}));
  WorkbookInspector tplFile(tpl);
  EXPECT_EQ(tplFile.widths(0), stored({28, 18, 28, 30, 16, 30}));
  expectRowStyles(tplFile, 0, 6, {kHeaderStyle, kHintStyle, kExampleStyle});

  const Customer full{.id = "1", .storeId = "s", .name = "Ana", .email = "a@x.com", .phone = "555",
                      .address = "Rua 1", .city = "Lisboa", .state = "SP", .country = "BR",
                      .postalCode = "01000", .notes = "VIP"};
  const Customer bare{.id = "2", .storeId = "s", .name = "Bo"};
  const std::string bytes = CustomerImportExportService::exportWorkbook(
      {full, bare}, CustomerImportExportService::sheetTexts("pt"));
  const xlsx::Workbook wb = xlsx::readWorkbook(bytes);
  EXPECT_EQ(wb.sheets[0].name(), "Clientes");
  // In the data layer's order; no state, country or postal code.
  EXPECT_EQ(sheetTable(wb.sheets[0], 7),
            (Table{{"Nome", "Telefone", "E-mail", "Endereço", "Cidade", "Observações", ""},
                   {"Ana", "555", "a@x.com", "Rua 1", "Lisboa", "VIP", ""},
                   {"Bo", "", "", "", "", "", ""}}));
}

TEST_F(WorkbookRoundTrip, ProductTemplateAndExport) {
  const std::string tpl = templateWorkbook(ProductImportExportService::sheetTexts("pt"));
  const xlsx::Workbook t = xlsx::readWorkbook(tpl);
  EXPECT_EQ(t.sheets[0].name(), "Produtos");
  const Table table = sheetTable(t.sheets[0], 11);
  EXPECT_EQ(table[0], (std::vector<std::string>{"Nome", "Preço", "Custo", "Estoque", "Controlar Estoque",
                                                "Categoria", "Fração", "Unidade", "Código de Barras",
                                                "SKU", "Descrição"}));
  EXPECT_EQ(table[1][3], "Unidades base para fração (ex: 1500 = 1.5kg)");
  EXPECT_EQ(table[2], (std::vector<std::string>{"Coca-Cola 350ml", "25.00", "15.00", "100", "S", "Bebidas",
                                                "N", "", "123456789", "CC350",
                                                "Refrigerante em lata de 350ml"}));
  WorkbookInspector tplFile(tpl);
  EXPECT_EQ(tplFile.widths(0), stored({28, 12, 12, 10, 14, 20, 10, 8, 16, 14, 30}));
  expectRowStyles(tplFile, 0, 11, {kHeaderStyle, kHintStyle, kExampleStyle});

  Item cheese{.id = "i1", .storeId = "s", .name = "Cheese", .categoryId = "c1", .description = "Aged",
              .sku = "CH", .barcode = "789", .price = 12.5, .cost = 0.125, .stock = 1500,
              .trackStock = true, .soldBy = SoldBy::fraction, .unitDisplay = UnitDisplay::kg};
  Item pen{.id = "i2", .storeId = "s", .name = "Pen", .categoryId = "gone", .price = 3, .cost = -1,
           .stock = -4, .trackStock = false, .isActive = false};
  const std::string bytes = ProductImportExportService::exportWorkbook(
      {cheese, pen}, {Category{.id = "c1", .storeId = "s", .name = "Dairy"}},
      ProductImportExportService::sheetTexts("en"), ProductImportExportService::yesNoTexts("en"));
  const xlsx::Workbook wb = xlsx::readWorkbook(bytes);
  const Table rows = sheetTable(wb.sheets[0], 11);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Cheese", "12.50", "0.13", "1500", "Y", "Dairy", "Y", "kg",
                                               "789", "CH", "Aged"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"Pen", "3.00", "-1.00", "-4", "N", "", "N", "", "", "", ""}));
}

Sale saleAt(const char* number, Instant when, std::vector<SaleItem> lines,
            std::vector<PaymentSummary> payments) {
  Sale s;
  s.id = number;
  s.saleNumber = number;
  s.userName = "Ana";
  s.items = std::move(lines);
  s.payments = std::move(payments);
  s.createdAt = when;
  return s;
}

TEST_F(WorkbookRoundTrip, SalesExportHasASaleSheetAndALineSheetOldestFirst) {
  const SaleItem line{.id = "l1", .productId = "p", .itemName = "Soap", .price = 10, .quantity = 2,
                      .discountAmount = 1, .taxAmount = 0.5, .comment = "gift"};
  const SaleItem weighed{.id = "l2", .productId = "p2", .itemName = "Cheese", .price = 18, .quantity = 1,
                         .fractionQty = 1.5};
  const SaleItem whole{.id = "l3", .productId = "p3", .itemName = "Rice", .price = 4, .quantity = 1,
                       .fractionQty = 2.0};
  Sale later = saleAt("260305-ABC", at(2026, 3, 5, 15, 7), {line, weighed, whole},
                      {{"cash", "Cash", 20}, {"card", "Card", 5.5}});
  later.subtotal = 41;
  later.total = 41;
  later.customerName = "Bia";
  later.notes = "n";
  Sale earlier = saleAt("260301-XYZ", at(2026, 3, 1, 9, 0), {}, {});
  earlier.status = SaleStatus::partialRefunded;
  Sale refund = saleAt("260306-RRR", at(2026, 3, 6, 0, 5), {}, {{"cash", "Cash", -3}});
  refund.status = SaleStatus::refunded;
  refund.originalSaleNumber = "260305-ABC";
  refund.total = 3;

  const std::string bytes = SalesExportService::exportWorkbook(
      {later, refund, earlier}, "Sales", "Sale Items", ExportFormat{"en", "USD", "$"});
  const xlsx::Workbook wb = xlsx::readWorkbook(bytes);
  ASSERT_EQ(wb.sheets.size(), 2u);
  EXPECT_EQ(wb.sheets[0].name(), "Sales");
  EXPECT_EQ(wb.sheets[1].name(), "Sale Items");
  const Table sales = sheetTable(wb.sheets[0], 17);
  EXPECT_EQ(sales[0], (std::vector<std::string>{"Sale #", "Original Sale #", "Date", "Customer", "Cashier",
                                                "Status", "Items", "Subtotal", "Discount", "Tax", "Total",
                                                "Received", "Change", "Payments", "Notes", "Refunded",
                                                "Net Total"}));
  EXPECT_EQ(sales[1][0], "260301-XYZ");
  EXPECT_EQ(sales[1][5], "Partial Refund");
  EXPECT_EQ(sales[1][13], "");  // no payments
  // What was given back for each sale and what it kept; none for a refund
  // record, which is no sale.
  EXPECT_EQ(sales[1][15], "$0.00");
  EXPECT_EQ(sales[2], (std::vector<std::string>{"260305-ABC", "", "Mar 5, 2026 3:07 PM", "Bia", "Ana", "Paid",
                                                "3", "$41.00", "$0.00", "$0.00", "$41.00", "$0.00", "$0.00",
                                                "Cash: $20.00 / Card: $5.50", "n", "$3.00", "$38.00"}));
  EXPECT_EQ(sales[3][1], "260305-ABC");
  EXPECT_EQ(sales[3][5], "Refunded");
  EXPECT_EQ(sales[3][10], "$3.00");
  EXPECT_EQ(sales[3][13], "Cash: -$3.00");
  EXPECT_EQ(sales[3][15], "");
  EXPECT_EQ(sales[3][16], "");

  const Table lines = sheetTable(wb.sheets[1], 10);
  ASSERT_EQ(lines.size(), 4u);  // header and the three lines of the one sale that has lines
  EXPECT_EQ(lines[0], (std::vector<std::string>{"Sale #", "Date", "Product", "Qty", "Fraction Qty",
                                                "Unit Price", "Discount", "Tax", "Line Total", "Comment"}));
  EXPECT_EQ(lines[1], (std::vector<std::string>{"260305-ABC", "Mar 5, 2026 3:07 PM", "Soap", "2", "",
                                                "$10.00", "$1.00", "$0.50", "$19.00", "gift"}));
  EXPECT_EQ(lines[2][4], "1.5");
  EXPECT_EQ(lines[2][8], "$18.00");
  EXPECT_EQ(lines[3][4], "2.0");

  WorkbookInspector file(bytes);
  EXPECT_EQ(file.widths(0),
            stored({14, 16, 20, 22, 18, 16, 8, 12, 12, 10, 14, 14, 12, 30, 24, 14, 14}));
  EXPECT_EQ(file.widths(1), stored({14, 20, 28, 8, 12, 14, 12, 10, 14, 24}));
  expectRowStyles(file, 0, 17, {kHeaderStyle, kRecordStyle});
  expectRowStyles(file, 1, 10, {kHeaderStyle, kRecordStyle});
}

TEST_F(WorkbookRoundTrip, SalesExportFollowsTheLanguageAndCurrencyButNotInHeaders) {
  Sale s = saleAt("1", at(2026, 3, 5, 15, 7), {}, {});
  s.total = 1234.5;
  const std::string bytes =
      SalesExportService::exportWorkbook({s}, "Vendas", "Itens da Venda", ExportFormat{"pt", "SEK", "kr"});
  const Table t = sheetTable(xlsx::readWorkbook(bytes).sheets[0], 17);
  EXPECT_EQ(t[0][0], "Sale #");
  EXPECT_EQ(t[1][2], "5 de mar. de 2026 15:07");
  EXPECT_EQ(t[1][10], "1,234.50 kr");
}

TEST_F(WorkbookRoundTrip, ShiftsExportShowsOpenAndClosedShifts) {
  CashRegister open{.id = "a", .storeId = "s", .posId = "t", .posName = "Terminal 1", .userId = "u",
                    .userName = "Ana", .initialCash = 100, .openedAt = at(2026, 3, 5, 10, 0)};
  CashRegister closed = open;
  closed.id = "b";
  closed.status = ShiftStatus::closed;
  closed.openedAt = at(2026, 3, 4, 8, 0);
  closed.closedAt = at(2026, 3, 4, 10, 5);
  closed.closedByUserName = "Bo";
  closed.totalSales = 250;
  closed.salesCount = 7;
  closed.actualCash = 340;
  closed.difference = -10;
  closed.expectedCash = 350;
  closed.payments = {{"cash", "Cash", 250}};
  closed.closeNote = "ok";
  closed.refundsCount = 1;
  closed.refundsTotal = 20.5;
  const std::string bytes = ShiftsExportService::exportWorkbook(
      {open, closed}, "Shifts", ExportFormat{"en", "USD", "$"}, at(2026, 3, 5, 10, 45));
  const xlsx::Workbook wb = xlsx::readWorkbook(bytes);
  ASSERT_EQ(wb.sheets.size(), 1u);
  EXPECT_EQ(wb.sheets[0].name(), "Shifts");
  const Table t = sheetTable(wb.sheets[0], 20);
  EXPECT_EQ(t[0], (std::vector<std::string>{"Status", "Terminal", "Opened By", "Opened At", "Closed By",
                                            "Closed At", "Duration", "Initial Cash", "Total Sales",
                                            "Sales Count", "Total Discounts", "Cash In", "Cash Out",
                                            "Expected Cash", "Actual Cash", "Difference", "Payments",
                                            "Close Note", "Refunds", "Net Sales"}));
  EXPECT_EQ(t[1], (std::vector<std::string>{"Closed", "Terminal 1", "Ana", "Mar 4, 2026 8:00 AM", "Bo",
                                            "Mar 4, 2026 10:05 AM", "2h 5m", "$100.00", "$250.00", "7",
                                            "$0.00", "$0.00", "$0.00", "$350.00", "$340.00", "-$10.00",
                                            "Cash: $250.00", "ok", "$20.50", "$229.50"}));
  // The open shift runs to the time of the export.
  EXPECT_EQ(t[2], (std::vector<std::string>{"Open", "Terminal 1", "Ana", "Mar 5, 2026 10:00 AM", "", "",
                                            "45m", "$100.00", "$0.00", "0", "$0.00", "$0.00", "$0.00",
                                            "$0.00", "", "", "", "", "$0.00", "$0.00"}));
  WorkbookInspector file(bytes);
  EXPECT_EQ(file.widths(0), stored({10, 16, 18, 20, 18, 20, 12, 14, 14, 12, 16, 12, 12, 16, 14,
                                    14, 32, 24, 14, 14}));
  expectRowStyles(file, 0, 20, {kHeaderStyle, kRecordStyle, kRecordStyle});
}

}  // namespace
}  // namespace sorvanta
