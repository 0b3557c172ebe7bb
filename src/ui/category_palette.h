// The fixed palette of category colours, in the order of the editor's
// swatches; the first is the application's primary colour and a
// category's default. Workbook imports colour the categories they create
// from it, in turn.
//
// Colours are stored as 32-bit ARGB held in a non-negative integer
// (colorInt of Category and Item): all 15 are opaque, so each lies between
// 0xFF000000 and 0xFFFFFFFF.
//
// Plain C++.
#ifndef SORVANTA_UI_CATEGORY_PALETTE_H_
#define SORVANTA_UI_CATEGORY_PALETTE_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace sorvanta {

inline constexpr std::array<int64_t, 15> kCategoryPalette = {
    0xFF0A5AFF, 0xFFFE9901, 0xFF4CAF50, 0xFFE91E63, 0xFF9C27B0,
    0xFF00BCD4, 0xFFFF5722, 0xFF795548, 0xFF607D8B, 0xFF3F51B5,
    0xFF009688, 0xFFCDDC39, 0xFFB71C1C, 0xFF212121, 0xFF616161,
};

// The palette colour at position n, counting on from the start again after
// the last one.
constexpr int64_t categoryPaletteColor(size_t n) { return kCategoryPalette[n % kCategoryPalette.size()]; }

}  // namespace sorvanta

#endif  // SORVANTA_UI_CATEGORY_PALETTE_H_
