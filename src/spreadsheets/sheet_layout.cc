#include "spreadsheets/sheet_layout.h"

#include "i18n/translate.h"

namespace sorvanta {

std::string tr8(const char* key, const QString& language) {
  return translate(QString::fromUtf8(key), language).toStdString();
}

SheetTexts entitySheetTexts(const QString& sheetNameKey, std::span<const WorkbookColumn> columns,
                            const QString& language) {
  SheetTexts t;
  t.name = translate(sheetNameKey, language).toStdString();
  for (const WorkbookColumn& c : columns) {
    t.widths.push_back(c.width);
    t.headers.push_back(tr8(c.headerKey, language));
    t.hints.push_back(tr8(c.hintKey, language));
    t.examples.push_back(c.exampleIsKey ? tr8(c.example, language) : std::string(c.example));
  }
  return t;
}

void beginSheet(xlsx::XlsxWriter& writer, const SheetTexts& texts) {
  writer.addSheet(texts.name, texts.widths);
  writer.writeRow(xlsx::RowStyle::kHeader, texts.headers);
}

std::string templateWorkbook(const SheetTexts& texts) {
  xlsx::XlsxWriter writer;
  beginSheet(writer, texts);
  writer.writeRow(xlsx::RowStyle::kHint, texts.hints);
  writer.writeRow(xlsx::RowStyle::kExample, texts.examples);
  return writer.finish();
}

std::function<std::string()> templateBuilder(SheetTexts texts) {
  return [sheet = std::move(texts)] { return templateWorkbook(sheet); };
}

}  // namespace sorvanta
