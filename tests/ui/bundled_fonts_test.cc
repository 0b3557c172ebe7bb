// Every currency sign the country list offers is drawn from a bundled font
// in the interface's "Inter" family, never as an empty box and never left
// to whatever fonts the machine happens to have.
#include "ui/bundled_fonts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>

namespace sorvanta {
namespace {

QGuiApplication& guiApp() {
  static int argc = 1;
  static char name[] = "bundled_fonts_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  return *app;
}

TEST(BundledFonts, CurrencySignsComeFromTheBundledFonts) {
  guiApp();
  ASSERT_TRUE(loadBundledFonts());
  // The four signs Inter lacks (AFN, AMD, BDT, KHR), and some it has.
  const QString signs[] = {QStringLiteral("\u060B"), QStringLiteral("\u058F"),
                           QStringLiteral("\u09F3"), QStringLiteral("\u17DB"),
                           QStringLiteral("R$"),     QStringLiteral("\u20AC"),
                           QStringLiteral("MT"),     QStringLiteral("\u20B9")};
  for (const QFont::Weight weight : {QFont::Normal, QFont::DemiBold, QFont::Bold}) {
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(16);
    font.setWeight(weight);
    for (const QString& sign : signs) {
      QTextLayout layout(sign + QStringLiteral(" 12,50"), font);
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      const QList<QGlyphRun> runs = layout.glyphRuns();
      ASSERT_FALSE(runs.isEmpty()) << sign.toStdString();
      for (const QGlyphRun& run : runs) {
        const QString family = run.rawFont().familyName().toLower();
        EXPECT_TRUE(family == QLatin1String("inter") || family == QLatin1String("sorvanta symbols") ||
                    family == QLatin1String("noto sans bengali") ||
                    family == QLatin1String("noto sans khmer"))
            << sign.toStdString() << " drawn with " << family.toStdString();
        for (quint32 glyph : run.glyphIndexes()) {
          EXPECT_NE(glyph, 0u) << sign.toStdString() << " has no glyph in " << family.toStdString();
        }
      }
    }
  }
}

}  // namespace
}  // namespace sorvanta
