// WorkbookInspector: for tests, the look of a workbook our writer made
// rather than its texts: sheet names, column widths, the type mark of each
// cell and its style (bold, italic, font and fill colours), read from the
// XML inside the archive at the names our writer gives it.
#ifndef SORVANTA_TESTS_SPREADSHEETS_WORKBOOK_INSPECTOR_H_
#define SORVANTA_TESTS_SPREADSHEETS_WORKBOOK_INSPECTOR_H_

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheets/xml_reader.h"
#include "spreadsheets/zip_entries.h"

namespace sorvanta::testing {

struct CellStyle {
  bool bold = false;
  bool italic = false;
  std::string fontColor{};  // ARGB hex as stored, "" when none
  std::string fillColor{};  // the solid fill's ARGB, "" when none
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

class WorkbookInspector {
 public:
  explicit WorkbookInspector(std::string bytes) : bytes_(std::move(bytes)), zip_(bytes_) {
    readStyles();
    const std::string workbook = file("xl/workbook.xml");
    xlsx::XmlReader wb(workbook);
    for (auto e = wb.next(); e != xlsx::XmlReader::Event::kEof; e = wb.next()) {
      if (e == xlsx::XmlReader::Event::kStart && wb.name() == "sheet") {
        names_.push_back(wb.attribute("name")->value);
      }
    }
    for (size_t i = 0; i < names_.size(); ++i) readSheet(i);
  }

  const std::vector<std::string>& sheetNames() const { return names_; }
  // The widths as stored: a width of w characters is kept as the spreadsheet
  // stores it, w plus the cell padding (storedWidth).
  const std::vector<double>& widths(size_t sheet) const { return sheets_.at(sheet).widths; }
  static double storedWidth(double characters) {
    return static_cast<int>((characters * 7 + 5) / 7 * 256) / 256.0;
  }
  // The t attribute of every cell written ("" when absent), in file order.
  const std::vector<std::string>& cellTypes(size_t sheet) const { return sheets_.at(sheet).types; }
  // The style of the cell at (row, column), counted from 0; none when the
  // file holds no such cell.
  std::optional<CellStyle> style(size_t sheet, int row, int column) const {
    const auto& cells = sheets_.at(sheet).styles;
    auto it = cells.find({row, column});
    if (it == cells.end()) return std::nullopt;
    return xfs_.at(static_cast<size_t>(it->second));
  }
  bool hasFile(const std::string& name) { return zip_.read(name).has_value(); }

 private:
  struct SheetInfo {
    std::vector<double> widths;
    std::vector<std::string> types;
    std::map<std::pair<int, int>, int> styles;
  };

  std::string file(const std::string& name) {
    std::optional<std::string> p = zip_.read(name);
    return p ? *p : std::string();
  }

  void readStyles() {
    std::vector<CellStyle> fonts;
    std::vector<std::string> fills;
    const std::string styles = file("xl/styles.xml");
    xlsx::XmlReader r(styles);
    std::string group;
    for (auto e = r.next(); e != xlsx::XmlReader::Event::kEof; e = r.next()) {
      if (e != xlsx::XmlReader::Event::kStart) continue;
      const std::string_view n = r.name();
      if (n == "fonts" || n == "fills" || n == "cellXfs" || n == "cellStyleXfs") {
        group = std::string(n);
      } else if (group == "fonts" && n == "font") {
        fonts.emplace_back();
      } else if (group == "fonts" && n == "b") {
        fonts.back().bold = true;
      } else if (group == "fonts" && n == "i") {
        fonts.back().italic = true;
      } else if (group == "fonts" && n == "color" && r.attribute("rgb")) {
        fonts.back().fontColor = r.attribute("rgb")->value;
      } else if (group == "fills" && n == "fill") {
        fills.emplace_back();
      } else if (group == "fills" && n == "fgColor" && r.attribute("rgb")) {
        fills.back() = r.attribute("rgb")->value;
      } else if (group == "cellXfs" && n == "xf") {
        CellStyle s = fonts.at(std::stoul(r.attribute("fontId")->value));
        s.fillColor = fills.at(std::stoul(r.attribute("fillId")->value));
        xfs_.push_back(s);
      }
    }
  }

  void readSheet(size_t index) {
    SheetInfo info;
    const std::string xml = file("xl/worksheets/sheet" + std::to_string(index + 1) + ".xml");
    xlsx::XmlReader r(xml);
    int row = -1;
    for (auto e = r.next(); e != xlsx::XmlReader::Event::kEof; e = r.next()) {
      if (e != xlsx::XmlReader::Event::kStart) continue;
      if (r.name() == "col") {
        const size_t min = std::stoul(r.attribute("min")->value);
        const size_t max = std::stoul(r.attribute("max")->value);
        if (info.widths.size() < max) info.widths.resize(max, 0.0);
        for (size_t c = min; c <= max; ++c) info.widths[c - 1] = std::stod(r.attribute("width")->value);
      } else if (r.name() == "row") {
        row = std::stoi(r.attribute("r")->value) - 1;
      } else if (r.name() == "c") {
        const std::string ref = r.attribute("r")->value;
        int col = 0;
        for (char ch : ref) {
          if (ch < 'A' || ch > 'Z') break;
          col = col * 26 + (ch - 'A' + 1);
        }
        info.types.push_back(r.attribute("t") ? r.attribute("t")->value : "");
        info.styles[{row, col - 1}] = r.attribute("s") ? std::stoi(r.attribute("s")->value) : 0;
      }
    }
    sheets_.push_back(std::move(info));
  }

  std::string bytes_;
  xlsx::ZipEntries zip_;
  std::vector<std::string> names_;
  std::vector<CellStyle> xfs_;
  std::vector<SheetInfo> sheets_;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_SPREADSHEETS_WORKBOOK_INSPECTOR_H_
