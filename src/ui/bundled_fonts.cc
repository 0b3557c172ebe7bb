#include "ui/bundled_fonts.h"

#include <QDebug>
#include <QFontDatabase>

namespace sorvanta {

bool loadBundledFonts() {
  static const char* const kFiles[] = {
      ":/assets/fonts/Inter-Light.otf",    ":/assets/fonts/Inter-Regular.otf",
      ":/assets/fonts/Inter-Medium.otf",   ":/assets/fonts/Inter-SemiBold.otf",
      ":/assets/fonts/Inter-Bold.otf",     ":/assets/fonts/Inter-ExtraBold.otf",
      ":/assets/fonts/MaterialIcons-Regular.ttf",
  };
  bool all = true;
  for (const char* file : kFiles) {
    if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) {
      qWarning().noquote() << "Fonts: cannot load" << file;
      all = false;
    }
  }
  return all;
}

}  // namespace sorvanta
