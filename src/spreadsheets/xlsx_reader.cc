#include "spreadsheets/xlsx_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheets/xml_reader.h"

namespace sorvanta::xlsx {

namespace {

[[noreturn]] void failRead(const std::string& what) { throw WorkbookFormatError(what); }

struct Relationship {
  std::string type;
  std::string target;  // a part name, resolved
};

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The folder of a part name ("xl/workbook.xml" -> "xl/"; "" at the root).
std::string folderOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// A relationship target as a part name: absolute ("/xl/...") from the
// package root, otherwise relative to the source part's folder; "." and ".."
// segments resolved (never above the root).
std::string resolveTarget(std::string_view base, std::string_view target) {
  std::string joined = !target.empty() && target.front() == '/' ? std::string(target.substr(1))
                                                                : folderOf(base) + std::string(target);
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t slash = joined.find('/', start);
    if (slash == std::string::npos) slash = joined.size();
    const std::string segment = joined.substr(start, slash - start);
    if (segment == "..") {
      if (segments.empty()) failRead("relationship target outside the package");
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = slash + 1;
  }
  std::string out;
  for (const std::string& s : segments) {
    if (!out.empty()) out += '/';
    out += s;
  }
  return out;
}

// The relationships part of a source part: "xl/_rels/workbook.xml.rels".
std::string relationshipsPartOf(std::string_view part) {
  const std::string folder = folderOf(part);
  return folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
}

std::map<std::string, Relationship> readRelationships(ZipEntries& zip, std::string_view source) {
  std::map<std::string, Relationship> out;
  const std::optional<std::string> xml = zip.read(relationshipsPartOf(source));
  if (!xml) return out;
  XmlReader reader(*xml);
  for (auto e = reader.next(); e != XmlReader::Event::kEof; e = reader.next()) {
    if (e != XmlReader::Event::kStart || reader.name() != "Relationship") continue;
    const XmlAttribute* id = reader.attribute("Id");
    const XmlAttribute* type = reader.attribute("Type");
    const XmlAttribute* target = reader.attribute("Target");
    const XmlAttribute* mode = reader.attribute("TargetMode");
    if (!id || !type || !target) failRead("relationship without Id, Type or Target");
    if (mode && mode->value == "External") continue;
    out[id->value] = Relationship{type->value, resolveTarget(source, target->value)};
  }
  return out;
}

// Decodes the "_xHHHH_" escapes of spreadsheet texts (UTF-16 code units,
// surrogate pairs joined; a lone surrogate or NUL becomes U+FFFD).
std::string unescapeText(std::string_view in) {
  if (in.find("_x") == std::string_view::npos) return std::string(in);
  auto hexUnit = [&](size_t at) -> std::optional<char32_t> {
    if (at + 7 > in.size() || in[at] != '_' || in[at + 1] != 'x' || in[at + 6] != '_') {
      return std::nullopt;
    }
    char32_t v = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
      const char c = in[i];
      v <<= 4;
      if (c >= '0' && c <= '9') {
        v |= static_cast<char32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        v |= static_cast<char32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        v |= static_cast<char32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return v;
  };
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const std::optional<char32_t> unit = hexUnit(i);
    if (!unit) {
      out += in[i++];
      continue;
    }
    i += 7;
    char32_t cp = *unit;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      const std::optional<char32_t> low = hexUnit(i);
      if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
        i += 7;
      } else {
        cp = 0xFFFD;
      }
    } else if ((cp >= 0xDC00 && cp <= 0xDFFF) || cp == 0) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  return out;
}

// The text of a string item (<si> or <is>), the reader on its start: the
// <t> runs, directly or in rich runs <r>, joined; phonetic runs left out.
std::string readStringItem(XmlReader& reader) {
  std::string out;
  const size_t level = reader.depth();
  while (true) {
    const auto e = reader.next();
    if (e == XmlReader::Event::kEof) failRead("unterminated string item");
    if (e == XmlReader::Event::kEnd && reader.depth() < level) break;
    if (e != XmlReader::Event::kStart) continue;
    if (reader.name() == "rPh" || reader.name() == "phoneticPr" || reader.name() == "rPr") {
      reader.skipElement();
    } else if (reader.name() == "t") {
      out += reader.readElementText();
    }
  }
  return unescapeText(out);
}

// A reader of the part as it inflates, holding at most maxPartBytes of it
// at a time; fails when the part is missing.
struct StreamedPart {
  StreamedPart(ZipEntries& zip, const std::string& part, const char* what, const ReadLimits& limits)
      : stream(zip.stream(part)),
        reader(
            [this, part, what](char* buffer, size_t capacity) -> size_t {
              if (!stream) failRead(std::string(what) + " part missing: " + part);
              return stream->read(buffer, capacity);
            },
            limits.zip.maxPartBytes) {}
  std::unique_ptr<ZipPartStream> stream;
  XmlReader reader;
};

void readSharedStrings(ZipEntries& zip, const std::string& part, TextPool& pool,
                       const ReadLimits& limits) {
  StreamedPart xml(zip, part, "shared strings", limits);
  XmlReader& reader = xml.reader;
  for (auto e = reader.next(); e != XmlReader::Event::kEof; e = reader.next()) {
    if (e != XmlReader::Event::kStart || reader.name() != "si") continue;
    if (pool.size() >= limits.maxSharedStrings) failRead("too many shared strings");
    pool.add(readStringItem(reader));
  }
}

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// A 1-based row number as written in `r`.
uint32_t parseRowNumber(std::string_view digits, const ReadLimits& limits) {
  uint64_t n = 0;
  if (digits.empty() || digits.size() > 10) failRead("bad row number");
  for (char c : digits) {
    if (c < '0' || c > '9') failRead("bad row number");
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n == 0 || n > limits.maxRows) failRead("row out of range");
  return static_cast<uint32_t>(n);
}

// The 0-based column of a cell reference such as "AB12".
uint32_t parseColumn(std::string_view ref, const ReadLimits& limits) {
  uint64_t col = 0;
  size_t i = 0;
  for (; i < ref.size() && i < 4; ++i) {
    char c = ref[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    col = col * 26 + static_cast<uint64_t>(c - 'A' + 1);
  }
  if (i == 0) failRead("bad cell reference");
  if (col > limits.maxColumns) failRead("column out of range");
  parseRowNumber(ref.substr(i), limits);
  return static_cast<uint32_t>(col - 1);
}

struct CellValue {
  bool present = false;
  Cell cell;
};

// The value of one <c>, the reader on its start.
CellValue readCell(XmlReader& reader, std::string_view type, uint32_t sharedCount, TextPool& pool) {
  std::optional<std::string> v;
  std::optional<std::string> inlineText;
  const size_t level = reader.depth();
  while (true) {
    const auto e = reader.next();
    if (e == XmlReader::Event::kEof) failRead("unterminated cell");
    if (e == XmlReader::Event::kEnd && reader.depth() < level) break;
    if (e != XmlReader::Event::kStart) continue;
    if (reader.name() == "v") {
      v = reader.readElementText();
    } else if (reader.name() == "is") {
      inlineText = readStringItem(reader);
    } else {
      reader.skipElement();
    }
  }
  CellValue out;
  Cell& cell = out.cell;
  auto text = [&](std::string_view t) {
    if (t.empty()) return;
    cell.kind = CellKind::kText;
    cell.text = pool.add(t);
    out.present = true;
  };
  if (type == "inlineStr") {
    if (inlineText) text(*inlineText);
    return out;
  }
  if (!v) return out;
  if (type == "s") {
    const std::string_view digits = trimSpaces(*v);
    uint32_t index = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
      failRead("bad shared-string index");
    }
    if (index >= sharedCount) failRead("shared-string index out of range");
    cell.kind = CellKind::kText;
    cell.text = index;
    out.present = !pool.at(index).empty();
  } else if (type == "str") {
    text(unescapeText(*v));
  } else if (type == "e" || type == "d") {
    if (v->empty()) return out;
    cell.kind = type == "e" ? CellKind::kError : CellKind::kDate;
    cell.text = pool.add(*v);
    out.present = true;
  } else if (type == "b") {
    const std::string_view b = trimSpaces(*v);
    if (b == "1" || b == "true") {
      cell.boolean = true;
    } else if (b != "0" && b != "false") {
      failRead("bad boolean cell");
    }
    cell.kind = CellKind::kBoolean;
    out.present = true;
  } else if (type.empty() || type == "n") {
    std::string_view n = trimSpaces(*v);
    if (n.empty()) return out;
    int64_t whole = 0;
    const auto [wend, wec] = std::from_chars(n.data(), n.data() + n.size(), whole);
    if (wec == std::errc() && wend == n.data() + n.size()) {
      cell.kind = CellKind::kWholeNumber;
      cell.whole = whole;
    } else {
      double real = 0;
      if (!n.empty() && n.front() == '+') n.remove_prefix(1);
      const auto [rend, rec] = std::from_chars(n.data(), n.data() + n.size(), real);
      if (rec != std::errc() || rend != n.data() + n.size() || !std::isfinite(real)) {
        failRead("bad number cell");
      }
      cell.kind = CellKind::kRealNumber;
      cell.real = real;
    }
    out.present = true;
  } else {
    failRead("unknown cell type");
  }
  return out;
}

// Cells in increasing column, one per column (a later one wins).
void normaliseCells(Row& row) {
  auto byColumn = [](const Cell& a, const Cell& b) { return a.column < b.column; };
  if (!std::is_sorted(row.cells.begin(), row.cells.end(), byColumn)) {
    std::stable_sort(row.cells.begin(), row.cells.end(), byColumn);
  }
  std::vector<Cell> kept;
  kept.reserve(row.cells.size());
  for (const Cell& c : row.cells) {
    if (!kept.empty() && kept.back().column == c.column) {
      kept.back() = c;
    } else {
      kept.push_back(c);
    }
  }
  row.cells = std::move(kept);
}

// Rows in increasing index, one per index (the cells of repeated rows
// joined, later ones winning).
void normalise(std::vector<Row>& rows) {
  auto byIndex = [](const Row& a, const Row& b) { return a.index < b.index; };
  if (!std::is_sorted(rows.begin(), rows.end(), byIndex)) {
    std::stable_sort(rows.begin(), rows.end(), byIndex);
  }
  std::vector<Row> merged;
  merged.reserve(rows.size());
  for (Row& r : rows) {
    if (!merged.empty() && merged.back().index == r.index) {
      std::vector<Cell>& cells = merged.back().cells;
      cells.insert(cells.end(), r.cells.begin(), r.cells.end());
    } else {
      merged.push_back(std::move(r));
    }
  }
  for (Row& r : merged) normaliseCells(r);
  rows = std::move(merged);
}

std::vector<Row> readSheetCells(ZipEntries& zip, const std::string& part, uint32_t sharedCount,
                                TextPool& pool, size_t& cellCount, const ReadLimits& limits) {
  StreamedPart xml(zip, part, "sheet", limits);
  XmlReader& reader = xml.reader;
  std::vector<Row> rows;
  bool inSheetData = false;
  int64_t lastRow = -1;
  int64_t lastColumn = -1;
  Row* current = nullptr;
  for (auto e = reader.next(); e != XmlReader::Event::kEof; e = reader.next()) {
    if (e == XmlReader::Event::kEnd) {
      if (reader.name() == "sheetData") inSheetData = false;
      if (reader.name() == "row") current = nullptr;
      continue;
    }
    if (e != XmlReader::Event::kStart) continue;
    const std::string_view name = reader.name();
    if (name == "sheetData") {
      inSheetData = true;
    } else if (!inSheetData) {
      continue;
    } else if (name == "row") {
      const XmlAttribute* r = reader.attribute("r");
      const int64_t index = r ? int64_t{parseRowNumber(r->value, limits)} - 1 : lastRow + 1;
      if (index >= int64_t{limits.maxRows}) failRead("row out of range");
      if (rows.size() >= limits.maxRows) failRead("too many rows");
      lastRow = index;
      lastColumn = -1;
      rows.push_back(Row{static_cast<uint32_t>(index), {}});
      current = &rows.back();
    } else if (name == "c") {
      if (!current) failRead("cell outside a row");
      const XmlAttribute* r = reader.attribute("r");
      const XmlAttribute* t = reader.attribute("t");
      const int64_t column = r ? int64_t{parseColumn(r->value, limits)} : lastColumn + 1;
      if (column >= int64_t{limits.maxColumns}) failRead("column out of range");
      lastColumn = column;
      const std::string type = t ? t->value : std::string();
      CellValue value = readCell(reader, type, sharedCount, pool);
      if (!value.present) continue;
      if (++cellCount > limits.maxCells) failRead("too many cells");
      value.cell.column = static_cast<uint32_t>(column);
      current->cells.push_back(value.cell);
    }
  }
  std::erase_if(rows, [](const Row& row) { return row.cells.empty(); });
  normalise(rows);
  return rows;
}

}  // namespace

Workbook readWorkbook(std::string_view bytes, const SheetFilter& wanted, const ReadLimits& limits) {
  if (bytes.size() > limits.maxFileBytes) failRead("file too large");
  try {
    ZipEntries zip(bytes, limits.zip);

    // The workbook part: the package's office document, else the usual name.
    std::string workbookPart = "xl/workbook.xml";
    for (const auto& [id, rel] : readRelationships(zip, "")) {
      if (endsWith(rel.type, "/officeDocument")) {
        workbookPart = rel.target;
        break;
      }
    }
    const std::optional<std::string> workbookXml = zip.read(workbookPart);
    if (!workbookXml) failRead("workbook part missing");
    const std::map<std::string, Relationship> rels = readRelationships(zip, workbookPart);

    struct SheetEntry {
      std::string name;
      std::string relId;
    };
    std::vector<SheetEntry> entries;
    {
      XmlReader reader(*workbookXml);
      for (auto e = reader.next(); e != XmlReader::Event::kEof; e = reader.next()) {
        if (e != XmlReader::Event::kStart || reader.name() != "sheet") continue;
        const XmlAttribute* name = reader.attribute("name");
        const XmlAttribute* id = nullptr;
        for (const XmlAttribute& a : reader.attributes()) {
          if (a.name == "id" && !a.prefix.empty()) id = &a;
        }
        if (!name || !id) failRead("sheet without name or relationship");
        if (entries.size() >= limits.maxSheets) failRead("too many sheets");
        entries.push_back({name->value, id->value});
      }
    }

    auto pool = std::make_shared<TextPool>();
    for (const auto& [id, rel] : rels) {
      if (endsWith(rel.type, "/sharedStrings")) {
        readSharedStrings(zip, rel.target, *pool, limits);
        break;
      }
    }
    const auto sharedCount = static_cast<uint32_t>(pool->size());

    Workbook workbook;
    size_t cellCount = 0;
    for (const SheetEntry& entry : entries) {
      Sheet sheet(entry.name, pool);
      const auto rel = rels.find(entry.relId);
      if (rel == rels.end()) failRead("sheet relationship missing: " + entry.relId);
      const bool isWorksheet = endsWith(rel->second.type, "/worksheet");
      if (isWorksheet && (!wanted || wanted(entry.name))) {
        sheet.setRows(readSheetCells(zip, rel->second.target, sharedCount, *pool, cellCount, limits));
      }
      workbook.sheets.push_back(std::move(sheet));
    }
    return workbook;
  } catch (const ZipError& e) {
    failRead(e.what());
  } catch (const XmlError& e) {
    failRead(e.what());
  } catch (const std::bad_alloc&) {
    failRead("out of memory");
  }
}

}  // namespace sorvanta::xlsx
