#include "spreadsheets/xlsx_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "spreadsheets/zip_fixture.h"

namespace sorvanta::xlsx {
namespace {

using testing::inlineRows;
using testing::oneSheetParts;
using testing::zipFixture;
using testing::zipParts;

std::string text(const Sheet& sheet, uint32_t row, uint32_t col) {
  return cellText(sheet, sheet.cell(row, col));
}

TEST(XlsxReader, ReadsEveryKindOfCellOfAHandMadeWorkbook) {
  const Workbook wb = readWorkbook(zipFixture("varied_cells"));
  ASSERT_EQ(wb.sheets.size(), 2u);
  EXPECT_EQ(wb.sheets[0].name(), "Products");
  EXPECT_EQ(wb.sheets[1].name(), "Sheet Two");
  const Sheet& s = wb.sheets[0];
  struct Case {
    uint32_t row, col;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "Name"},                       // shared
      {0, 1, "Price"},                      // rich runs joined, phonetic run left out
      {0, 2, "Stock"},                      // inline
      {0, 3, "Track Stock"},                // inline rich, no `r`: follows C1
      {1, 0, "Água & Gás \u2713"},          // entities and a character reference
      {1, 1, "25.5"},                       // real number
      {1, 2, "100"},                        // whole number
      {1, 3, "true"},                       // boolean
      {1, 4, "#DIV/0!"},                    // error
      {1, 5, "2024-03-05T14:30:00"},        // date as stored
      {1, 6, "Águax"},                      // a formula's cached text
      {1, 7, ""},                           // a styled cell without a value
      {4, 0, "Tab\there "},                 // escaped tab, spaces kept
      {4, 1, "100.0"},                      // a real number that is whole
      {4, 2, "-7"},
      {4, 3, "1e+21"},
      {4, 4, "0.1"},
      {2, 0, ""},                           // an empty row
      {9, 9, ""},                           // beyond the sheet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(s, c.row, c.col), c.text) << "row " << c.row << " col " << c.col;
  }
  // The row without `r` follows row 1; rows without cells count nowhere.
  EXPECT_EQ(s.rowCount(), 5u);
  EXPECT_EQ(s.rows().size(), 3u);
  EXPECT_EQ(s.cell(1, 7), nullptr);
  EXPECT_EQ(s.cell(1, 3)->kind, CellKind::kBoolean);
  EXPECT_EQ(text(wb.sheets[1], 0, 0), "second");
}

TEST(XlsxReader, ReadsStrictNamesPrefixesAndAbsoluteTargets) {
  const Workbook wb = readWorkbook(zipFixture("strict"));
  ASSERT_EQ(wb.sheets.size(), 1u);
  const Sheet* s = wb.sheet("Categories");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(text(*s, 0, 0), "Name");
  EXPECT_EQ(text(*s, 0, 1), "Color");
  EXPECT_EQ(text(*s, 1, 0), "Beverages");
  EXPECT_EQ(text(*s, 1, 1), "#2196F3");
  EXPECT_EQ(text(*s, 2, 0), "Snacks & <Sweets>");
  EXPECT_EQ(text(*s, 2, 1), "255");
}

TEST(XlsxReader, ReadsOnlyTheSheetsAskedFor) {
  const Workbook wb =
      readWorkbook(zipFixture("varied_cells"), [](std::string_view n) { return n == "Sheet Two"; });
  ASSERT_EQ(wb.sheets.size(), 2u);
  EXPECT_EQ(wb.sheets[0].rowCount(), 0u);
  EXPECT_EQ(text(wb.sheets[1], 0, 0), "second");
}

TEST(XlsxReader, RepeatedAndUnorderedRowsAndCellsKeepTheLastValue) {
  const std::string rows =
      "<row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>b3</t></is></c>"
      "<c r=\"A3\" t=\"inlineStr\"><is><t>a3</t></is></c></row>"
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
      "<row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>later</t></is></c></row>";
  const Workbook wb = readWorkbook(zipParts(oneSheetParts("S", rows)));
  const Sheet& s = wb.sheets[0];
  EXPECT_EQ(text(s, 0, 0), "1");
  EXPECT_EQ(text(s, 2, 0), "a3");
  EXPECT_EQ(text(s, 2, 1), "later");
  EXPECT_EQ(s.rows().size(), 2u);
}

TEST(RealNumberText, IsTheShortestRoundTripWithAPointWhenWhole) {
  const std::pair<double, const char*> cases[] = {
      {25.0, "25.0"},   {2.5, "2.5"},         {-0.001, "-0.001"}, {0.1, "0.1"},
      {1e20, "100000000000000000000.0"},      {1e21, "1e+21"},    {1.5e-7, "1.5e-7"},
      {1e-6, "0.000001"}, {123456.789, "123456.789"},             {0.0, "0.0"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(realNumberText(value), expected) << value;
}

// Each of these is refused as a whole: no sheet, no cell is given.
TEST(XlsxReader, RefusesHostileOrBrokenFiles) {
  ReadLimits small;
  small.maxCells = 3;
  small.zip.maxPartBytes = 64 * 1024;
  const std::string bigPart(100 * 1024, ' ');
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<x>";
  struct Case {
    const char* what;
    std::string bytes;
    ReadLimits limits;
  };
  auto sheet = [](const std::string& rows, const std::string& shared = "") {
    return zipParts(oneSheetParts("S", rows, shared));
  };
  auto withSheetXml = [](const std::string& xml) {
    testing::Parts parts = oneSheetParts("S", "");
    parts["xl/worksheets/sheet1.xml"] = xml;
    return zipParts(parts);
  };
  testing::Parts noWorkbook = oneSheetParts("S", "");
  noWorkbook.erase("xl/workbook.xml");
  testing::Parts noSheetPart = oneSheetParts("S", "");
  noSheetPart.erase("xl/worksheets/sheet1.xml");
  testing::Parts padded = oneSheetParts("S", "");
  padded["xl/worksheets/sheet1.xml"].insert(21, bigPart);

  const std::vector<Case> cases = {
      {"not a zip archive", "PK\x03\x04 this is no archive", {}},
      {"plain text", "Name,Price\nTea,2\n", {}},
      {"no workbook part", zipParts(noWorkbook), {}},
      {"no sheet part", zipParts(noSheetPart), {}},
      {"document type declaration",
       withSheetXml("<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">]>"
                    "<worksheet><sheetData/></worksheet>"),
       {}},
      {"undeclared entity", sheet("<row><c t=\"inlineStr\"><is><t>&lol;</t></is></c></row>"), {}},
      {"shared-string index out of range", sheet("<row><c t=\"s\"><v>1</v></c></row>", "<si><t>a</t></si>"), {}},
      {"negative shared-string index", sheet("<row><c t=\"s\"><v>-1</v></c></row>", "<si><t>a</t></si>"), {}},
      {"NaN number", sheet("<row><c><v>NaN</v></c></row>"), {}},
      {"infinite number", sheet("<row><c><v>inf</v></c></row>"), {}},
      {"number beyond double", sheet("<row><c><v>1e400</v></c></row>"), {}},
      {"bad boolean", sheet("<row><c t=\"b\"><v>2</v></c></row>"), {}},
      {"unknown cell type", sheet("<row><c t=\"zz\"><v>1</v></c></row>"), {}},
      {"row beyond the sheet", sheet("<row r=\"1048577\"><c><v>1</v></c></row>"), {}},
      {"column beyond XFD", sheet("<row><c r=\"XFE1\"><v>1</v></c></row>"), {}},
      {"rows without r beyond the sheet",
       sheet("<row r=\"1048576\"><c><v>1</v></c></row><row><c><v>1</v></c></row>"), {}},
      {"mismatched tags", withSheetXml("<worksheet><sheetData></worksheet></sheetData>"), {}},
      {"truncated XML", withSheetXml("<worksheet><sheetData><row>"), {}},
      {"nested too deep", withSheetXml("<worksheet>" + deep), {}},
      {"not UTF-8", sheet("<row><c t=\"inlineStr\"><is><t>\xC3\x28</t></is></c></row>"), {}},
      {"too many cells", sheet("<row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c><c><v>4</v></c></row>"), small},
      {"part inflating beyond its limit", zipParts(padded), small},
      {"file beyond its limit", zipParts(padded), ReadLimits{.maxFileBytes = 512}},
      {"parts together beyond the archive's limit", sheet("<row><c><v>1</v></c></row>"),
       ReadLimits{.zip = ZipLimits{.maxTotalBytes = 600}}},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(readWorkbook(c.bytes, {}, c.limits), WorkbookFormatError) << c.what;
  }
}

// The sheet and the shared strings, many times larger than a part may be
// when read whole, are read as they inflate: whatever falls across the
// chunks (tags with ">" in a value, comments, CDATA, characters of several
// bytes) reads as from a whole part. One piece longer than the limit fails.
TEST(XlsxReader, SheetsAndSharedStringsBeyondThePartLimitAreReadAsTheyInflate) {
  std::string shared;
  for (int i = 0; i < 5000; ++i) shared += "<si><t>s\xC3\xA9" + std::to_string(i) + "</t></si>";
  std::string rows;
  for (int r = 1; r <= 20000; ++r) {
    const std::string n = std::to_string(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\" note='a>b'><v>" +
            std::to_string(r % 5000) + "</v></c><!-- row > " + n + " --><c r=\"B" + n +
            "\" t=\"inlineStr\"><is><t><![CDATA[x<" + n + "]]>\xF0\x9F\x98\x80</t></is></c></row>";
  }
  const std::string bytes = zipParts(oneSheetParts("S", rows, shared));
  ASSERT_GT(rows.size(), 2u << 20);
  ReadLimits limits;
  limits.zip.maxPartBytes = 64 * 1024;
  const Workbook wb = readWorkbook(bytes, {}, limits);
  const Sheet& sheet = wb.sheets[0];
  ASSERT_EQ(sheet.rowCount(), 20000u);
  for (const uint32_t r : {0u, 1u, 4998u, 4999u, 12345u, 19999u}) {
    EXPECT_EQ(text(sheet, r, 0), "s\xC3\xA9" + std::to_string((r + 1) % 5000)) << r;
    EXPECT_EQ(text(sheet, r, 1), "x<" + std::to_string(r + 1) + "\xF0\x9F\x98\x80") << r;
  }

  testing::Parts longRun = oneSheetParts("S", "<row><c t=\"inlineStr\"><is><t>" +
                                                  std::string(70 * 1024, 'a') + "</t></is></c></row>");
  EXPECT_THROW(readWorkbook(zipParts(longRun), {}, limits), WorkbookFormatError);
}

// A part whose headers claim a few bytes but which inflates to much more is
// still counted as it comes and refused.
TEST(XlsxReader, NeverTrustsTheSizesTheArchiveClaims) {
  testing::Parts parts = oneSheetParts("S", "<row><c><v>1</v></c></row>");
  parts["xl/worksheets/sheet1.xml"].insert(21, std::string(200 * 1024, ' '));
  std::string bytes = zipParts(parts);
  // Rewrite every stated uncompressed size of that part to 100 bytes.
  const std::string name = "xl/worksheets/sheet1.xml";
  auto patch = [&](const std::string& signature, size_t sizeOffset, size_t nameOffset) {
    for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
      if (bytes.compare(at + nameOffset, name.size(), name) != 0) continue;
      bytes[at + sizeOffset] = 100;
      bytes[at + sizeOffset + 1] = bytes[at + sizeOffset + 2] = bytes[at + sizeOffset + 3] = 0;
    }
  };
  patch("PK\x03\x04", 22, 30);  // local header
  patch("PK\x01\x02", 24, 46);  // central directory
  ReadLimits limits;
  limits.zip.maxPartBytes = 64 * 1024;
  EXPECT_THROW(readWorkbook(bytes, {}, limits), WorkbookFormatError);
}

}  // namespace
}  // namespace sorvanta::xlsx
