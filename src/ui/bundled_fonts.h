// The fonts that ship inside the program: the "Inter" family for every text
// and "Material Icons" for icon glyphs, so the window looks the same on
// every machine; "Sorvanta Symbols", "Noto Sans Bengali" and "Noto Sans
// Khmer" stand in for Inter where Inter has no glyph (the currency signs of
// AFN, AMD, BDT and KHR). Call once, after the QGuiApplication exists.
#ifndef SORVANTA_UI_BUNDLED_FONTS_H_
#define SORVANTA_UI_BUNDLED_FONTS_H_

namespace sorvanta {

// Loads every bundled font file; false when one could not be loaded.
bool loadBundledFonts();

}  // namespace sorvanta

#endif  // SORVANTA_UI_BUNDLED_FONTS_H_
