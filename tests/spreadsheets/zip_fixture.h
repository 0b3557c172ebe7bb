// Test workbooks made by hand: parts of XML zipped in memory, from a map of
// part names to texts or from a folder under tests/spreadsheets/fixtures.
#ifndef SORVANTA_TESTS_SPREADSHEETS_ZIP_FIXTURE_H_
#define SORVANTA_TESTS_SPREADSHEETS_ZIP_FIXTURE_H_

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvanta::testing {

using Parts = std::map<std::string, std::string>;

// The parts as a ZIP archive (deflated), in name order.
inline std::string zipParts(const Parts& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip_open_from_source");
  for (const auto& [name, text] : parts) {
    zip_source_t* data = zip_source_buffer(archive, text.data(), text.size(), 0);
    if (zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
      throw std::runtime_error("zip_file_add " + name);
    }
  }
  if (zip_close(archive) < 0) throw std::runtime_error("zip_close");
  std::string out;
  if (zip_source_open(buffer) == 0) {
    char chunk[8192];
    zip_int64_t n;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) {
      out.append(chunk, static_cast<size_t>(n));
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return out;
}

inline std::string readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file under the fixture folder, named by its path inside it.
inline Parts fixtureParts(const std::string& name) {
  const std::filesystem::path root = std::filesystem::path(SORVANTA_WORKBOOK_FIXTURES) / name;
  Parts parts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    parts[std::filesystem::relative(entry.path(), root).generic_string()] =
        readFileBytes(entry.path());
  }
  if (parts.empty()) throw std::runtime_error("no fixture " + name);
  return parts;
}

inline std::string zipFixture(const std::string& name) { return zipParts(fixtureParts(name)); }

// A one-sheet workbook whose sheet holds `sheetData` (the rows, as XML), with
// optional shared strings (the <si> items).
inline Parts oneSheetParts(const std::string& sheetName, const std::string& sheetData,
                           const std::string& sharedItems = "") {
  const std::string ns = "http://schemas.openxmlformats.org/";
  Parts parts;
  parts["_rels/.rels"] =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"" + ns +
      "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns +
      "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  parts["xl/workbook.xml"] =
      "<?xml version=\"1.0\"?><workbook xmlns=\"" + ns + "spreadsheetml/2006/main\" xmlns:r=\"" +
      ns + "officeDocument/2006/relationships\"><sheets><sheet name=\"" + sheetName +
      "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  std::string rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"" + ns +
                     "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns +
                     "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  if (!sharedItems.empty()) {
    rels += "<Relationship Id=\"rId2\" Type=\"" + ns +
            "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts["xl/sharedStrings.xml"] = "<?xml version=\"1.0\"?><sst xmlns=\"" + ns +
                                    "spreadsheetml/2006/main\">" + sharedItems + "</sst>";
  }
  parts["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
  parts["xl/worksheets/sheet1.xml"] = "<?xml version=\"1.0\"?><worksheet xmlns=\"" + ns +
                                      "spreadsheetml/2006/main\"><sheetData>" + sheetData +
                                      "</sheetData></worksheet>";
  return parts;
}

// Rows of inline-string cells without `r` attributes: one <row> per inner
// vector; an empty text leaves its cell out (the next cell still moves on).
inline std::string inlineRows(const std::vector<std::vector<std::string>>& rows) {
  std::string xml;
  for (const auto& row : rows) {
    xml += "<row>";
    int gap = 0;
    for (const std::string& text : row) {
      if (text.empty()) {
        ++gap;
        continue;
      }
      // A skipped cell breaks the "next column" chain, so name the column.
      xml += "<c t=\"inlineStr\"";
      if (gap > 0) {
        const size_t col = static_cast<size_t>(&text - row.data());
        std::string ref;
        for (size_t c = col + 1; c > 0; c = (c - 1) / 26) ref.insert(ref.begin(), char('A' + (c - 1) % 26));
        xml += " r=\"" + ref + "1\"";
        gap = 0;
      }
      xml += "><is><t xml:space=\"preserve\">";
      for (char ch : text) {
        if (ch == '&') xml += "&amp;";
        else if (ch == '<') xml += "&lt;";
        else xml += ch;
      }
      xml += "</t></is></c>";
    }
    xml += "</row>";
  }
  return xml;
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_SPREADSHEETS_ZIP_FIXTURE_H_
