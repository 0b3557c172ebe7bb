#include "spreadsheets/xlsx_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheets/workbook_inspector.h"
#include "spreadsheets/xlsx_reader.h"
#include "spreadsheets/zip_entries.h"

namespace sorvanta::xlsx {
namespace {

using testing::CellStyle;
using testing::WorkbookInspector;

TEST(XlsxWriter, WritesStyledTextSheetsThatOurReaderReadsBack) {
  XlsxWriter writer;
  const std::vector<double> widths = {30, 20};
  writer.addSheet("Categorias", widths);
  writer.writeRow(RowStyle::kHeader, std::vector<std::string>{"Nome", "Cor"});
  writer.writeRow(RowStyle::kHint, std::vector<std::string>{"Obrigatório", "Opcional"});
  writer.writeRow(RowStyle::kExample, std::vector<std::string>{"Bebidas", ""});
  writer.addSheet("Second", std::vector<double>{8});
  // Texts that look like numbers, formulas and escapes stay texts.
  const std::vector<std::string> tricky = {"25.00", "=1+1", "a\tb\x01" "c", "_x0041_ & <x>", "2024-01-01"};
  writer.writeRow(RowStyle::kRecord, tricky);
  const std::string bytes = writer.finish();

  const Workbook wb = readWorkbook(bytes);
  ASSERT_EQ(wb.sheets.size(), 2u);  // no default sheet
  EXPECT_EQ(wb.sheets[0].name(), "Categorias");
  EXPECT_EQ(cellText(wb.sheets[0], wb.sheets[0].cell(0, 0)), "Nome");
  EXPECT_EQ(cellText(wb.sheets[0], wb.sheets[0].cell(1, 0)), "Obrigatório");
  EXPECT_EQ(cellText(wb.sheets[0], wb.sheets[0].cell(2, 0)), "Bebidas");
  EXPECT_EQ(wb.sheets[0].rowCount(), 3u);
  for (size_t col = 0; col < tricky.size(); ++col) {
    const Cell* cell = wb.sheets[1].cell(0, static_cast<uint32_t>(col));
    ASSERT_NE(cell, nullptr) << col;
    EXPECT_EQ(cell->kind, CellKind::kText);
    EXPECT_EQ(cellText(wb.sheets[1], cell), tricky[col]);
  }

  WorkbookInspector file(bytes);
  EXPECT_EQ(file.sheetNames(), (std::vector<std::string>{"Categorias", "Second"}));
  EXPECT_EQ(file.widths(0), (std::vector<double>{WorkbookInspector::storedWidth(30),
                                                 WorkbookInspector::storedWidth(20)}));
  EXPECT_EQ(file.widths(1), (std::vector<double>{WorkbookInspector::storedWidth(8)}));
  EXPECT_DOUBLE_EQ(WorkbookInspector::storedWidth(30), 30.7109375);
  const CellStyle header{.bold = true, .fontColor = "FFFFFFFF", .fillColor = "FF0A5AFF"};
  const CellStyle hint{.italic = true, .fontColor = "FF888888", .fillColor = ""};
  const CellStyle example{.fontColor = "", .fillColor = "FFF5F5F5"};
  EXPECT_EQ(file.style(0, 0, 1), header);
  EXPECT_EQ(file.style(0, 1, 0), hint);
  EXPECT_EQ(file.style(0, 2, 1), example);  // the empty example cell keeps its fill
  EXPECT_FALSE(file.style(1, 0, 0)->bold);
  EXPECT_EQ(file.style(1, 0, 0)->fillColor, "");
  for (const std::string& t : file.cellTypes(1)) EXPECT_EQ(t, "inlineStr");
}

// Record rows are written apart from the library and put into their sheet
// at the end: every text, its place (columns past Z, empty cells between)
// and the sheet's dimension must come out as if the library wrote them.
TEST(XlsxWriter, RecordRowsKeepEveryTextAndPlace) {
  const std::vector<std::string> texts = {
      " leading", "trailing ", "\n", "cr\r\nlf", "tab\t", "\x1F\x7F", "&amp; \"q\" 'a'",
      "_x005F_x0041_", "\xC3\xA9\xF0\x9F\x98\x80", "a\xFF"};
  XlsxWriter writer;
  writer.addSheet("Styled", {});
  writer.writeRow(RowStyle::kHeader, std::vector<std::string>{"H"});
  writer.addSheet("Records", {});
  writer.writeRow(RowStyle::kHeader, std::vector<std::string>{"A", "B"});
  std::vector<std::string> wide(30);
  wide[1] = "b";
  wide[26] = "aa";
  wide[29] = "ad";
  for (int r = 0; r < 3; ++r) writer.writeRow(RowStyle::kRecord, texts);
  writer.writeRow(RowStyle::kRecord, wide);
  EXPECT_THROW(writer.writeRow(RowStyle::kHint, std::vector<std::string>{"late"}), WorkbookWriteError);
  const std::string bytes = writer.finish();

  const Workbook wb = readWorkbook(bytes);
  ASSERT_EQ(wb.sheets.size(), 2u);
  const Sheet& sheet = wb.sheets[1];
  EXPECT_EQ(sheet.rowCount(), 5u);
  EXPECT_EQ(cellText(sheet, sheet.cell(0, 1)), "B");
  for (uint32_t r = 1; r <= 3; ++r) {
    for (size_t col = 0; col < texts.size(); ++col) {
      const std::string want = col + 1 == texts.size() ? "a\xEF\xBF\xBD" : texts[col];
      EXPECT_EQ(cellText(sheet, sheet.cell(r, static_cast<uint32_t>(col))), want) << r << " " << col;
    }
  }
  EXPECT_EQ(sheet.row(4).size(), 3u);  // empty texts leave no cell
  EXPECT_EQ(cellText(sheet, sheet.cell(4, 26)), "aa");
  EXPECT_EQ(cellText(sheet, sheet.cell(4, 29)), "ad");
  ZipEntries zip(bytes);
  EXPECT_NE(zip.read("xl/worksheets/sheet2.xml")->find("<dimension ref=\"A1:AD5\"/>"), std::string::npos);
  EXPECT_NE(zip.read("xl/worksheets/sheet1.xml")->find("<dimension ref=\"A1\"/>"), std::string::npos);
}

// Texts with characters XML 1.0 cannot carry (U+FFFE, U+FFFF, controls)
// or that look like escapes: the file holds every one of them escaped,
// never raw, in styled rows and in record rows, and reads back as written.
TEST(XlsxWriter, CharactersXmlCannotCarryAreWrittenEscaped) {
  const std::vector<std::string> texts = {
      "Cola\xEF\xBF\xBF",           "\xEF\xBF\xBE" "Tea",  "bell\x07" "and\x1B" "esc",
      "nul\x01\x0B\x0C\x1F",        "_xFFFF_",               "_x0041_\xEF\xBF\xBF_x",
      "_x\xEF\xBF\xBF" "0041_",      "cr\rlf\n",              "\xEF\xBF\xBD replacement stays"};
  XlsxWriter writer;
  writer.addSheet("S", {});
  writer.writeRow(RowStyle::kHeader, texts);
  writer.writeRow(RowStyle::kRecord, texts);
  const std::string bytes = writer.finish();

  ZipEntries zip(bytes);
  const std::string xml = *zip.read("xl/worksheets/sheet1.xml");
  EXPECT_EQ(xml.find("\xEF\xBF\xBF"), std::string::npos);
  EXPECT_EQ(xml.find("\xEF\xBF\xBE"), std::string::npos);
  for (const char c : xml) {
    const auto u = static_cast<unsigned char>(c);
    EXPECT_FALSE(u < 0x20 && c != '\t' && c != '\n') << static_cast<int>(u);
  }
  const Workbook wb = readWorkbook(bytes);
  const Sheet& sheet = wb.sheets[0];
  for (uint32_t r = 0; r < 2; ++r) {
    for (size_t c = 0; c < texts.size(); ++c)
      EXPECT_EQ(cellText(sheet, sheet.cell(r, static_cast<uint32_t>(c))), texts[c]) << r << " " << c;
  }
}

TEST(XlsxWriter, RefusesSheetNamesTheFormatForbids) {
  XlsxWriter writer;
  EXPECT_THROW(writer.addSheet("a/b", {}), WorkbookWriteError);
  EXPECT_THROW(writer.addSheet(std::string(32, 'x'), {}), WorkbookWriteError);
  writer.addSheet("ok", {});
  EXPECT_THROW(writer.addSheet("ok", {}), WorkbookWriteError);
}

TEST(CellSafeText, CutsLongTextsAtACharacterAndMendsBadBytes) {
  EXPECT_EQ(cellSafeText("plain"), "plain");
  EXPECT_EQ(cellSafeText("a\xFF" "b\xC3"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  const std::string longText(40000, 'x');
  EXPECT_EQ(cellSafeText(longText).size(), XlsxWriter::kMaxCellChars);
  // An emoji takes two UTF-16 units: one that would straddle the limit goes.
  const std::string emoji = "\xF0\x9F\x98\x80";
  std::string nearLimit(XlsxWriter::kMaxCellChars - 1, 'y');
  EXPECT_EQ(cellSafeText(nearLimit + emoji), nearLimit);
  // Written, a long text reads back cut, not as an error.
  XlsxWriter writer;
  writer.addSheet("S", {});
  writer.writeRow(RowStyle::kRecord, std::vector<std::string>{longText});
  const Workbook wb = readWorkbook(writer.finish());
  EXPECT_EQ(cellText(wb.sheets[0], wb.sheets[0].cell(0, 0)), std::string(32767, 'x'));
}

}  // namespace
}  // namespace sorvanta::xlsx
