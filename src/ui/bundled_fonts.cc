#include "ui/bundled_fonts.h"

#include <QDebug>
#include <QFont>
#include <QFontDatabase>

namespace sorvanta {

bool loadBundledFonts() {
  static const char* const kFiles[] = {
      ":/assets/fonts/Inter-Light.otf",    ":/assets/fonts/Inter-Regular.otf",
      ":/assets/fonts/Inter-Medium.otf",   ":/assets/fonts/Inter-SemiBold.otf",
      ":/assets/fonts/Inter-Bold.otf",     ":/assets/fonts/Inter-ExtraBold.otf",
      ":/assets/fonts/MaterialIcons-Regular.ttf",
      ":/assets/fonts/SorvantaSymbols-Regular.ttf", ":/assets/fonts/SorvantaSymbols-Bold.ttf",
      ":/assets/fonts/NotoSansBengali-Regular.ttf", ":/assets/fonts/NotoSansBengali-Bold.ttf",
      ":/assets/fonts/NotoSansKhmer-Regular.ttf",   ":/assets/fonts/NotoSansKhmer-Bold.ttf",
  };
  bool all = true;
  for (const char* file : kFiles) {
    if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) {
      qWarning().noquote() << "Fonts: cannot load" << file;
      all = false;
    }
  }
  // The currency signs Inter lacks come from these fonts before any font of
  // the system is tried, so they never show as empty boxes. Bengali and
  // Khmer are scripts that Qt draws only from a font that declares them
  // whole, hence the two complete fonts beside the four signs.
  QFont::insertSubstitutions(QStringLiteral("Inter"),
                             {QStringLiteral("Sorvanta Symbols"), QStringLiteral("Noto Sans Bengali"),
                              QStringLiteral("Noto Sans Khmer")});
  return all;
}

}  // namespace sorvanta
