// How the sheets of category, customer and product workbooks are laid out:
// their columns, and the header, hint and example rows in one interface
// language. The texts are looked up on the event loop (SheetTexts) and then
// written on a worker thread as plain values.
//
// Rows of a sheet: 0 the header; in a template 1 the hints and 2 the
// example; in an export the records from row 1 on.
//
// The services build their workbooks through functions such as
// templateBuilder, made outside their coroutines: gcc 12 lets a lambda
// written inside a coroutine reach the caller's argument in place of the
// coroutine's own copy of a parameter.
#ifndef SORVANTA_SPREADSHEETS_SHEET_LAYOUT_H_
#define SORVANTA_SPREADSHEETS_SHEET_LAYOUT_H_

#include <QString>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "spreadsheets/xlsx_writer.h"

namespace sorvanta {

// One column of an entity's sheet.
struct WorkbookColumn {
  const char* fieldKey;       // "name", the importer's key for the column
  const char* headerKey;      // "category.col.name"
  const char* englishHeader;  // "Name"
  const char* hintKey;        // "category.col.hint.name"
  const char* example;        // the example row's text, or its translation key
  bool exampleIsKey;          // whether `example` is a translation key
  double width;               // in characters of the default font
};

// A sheet's name, widths and the texts of its first rows in one language.
struct SheetTexts {
  std::string name;
  std::vector<double> widths;
  std::vector<std::string> headers;
  std::vector<std::string> hints;     // templates only
  std::vector<std::string> examples;  // templates only
};

// The texts of an entity's sheet (name from `sheetNameKey`) in `language`.
SheetTexts entitySheetTexts(const QString& sheetNameKey, std::span<const WorkbookColumn> columns,
                            const QString& language);

// Adds the sheet to `writer` and writes its header row.
void beginSheet(xlsx::XlsxWriter& writer, const SheetTexts& texts);

// The template: the header, hint and example rows, nothing more.
std::string templateWorkbook(const SheetTexts& texts);
// templateWorkbook of these texts, to run later (on a worker).
std::function<std::string()> templateBuilder(SheetTexts texts);

// The translation of `key` in `language` as UTF-8.
std::string tr8(const char* key, const QString& language);

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_SHEET_LAYOUT_H_
