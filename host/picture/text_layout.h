// Where a single line of text goes in its box under the Windows DrawText
// flags a module puts in TextLayout.
#pragma once

#include <cstdint>

#include "host/picture/picture.h"

namespace gaugehost {

namespace text_layout {
inline constexpr uint32_t Centre = 0x01;
inline constexpr uint32_t Right = 0x02;
inline constexpr uint32_t VerticalCentre = 0x04;
inline constexpr uint32_t Bottom = 0x08;
inline constexpr uint32_t SingleLine = 0x20;
inline constexpr uint32_t NoClip = 0x100;
} // namespace text_layout

struct LineMetrics {
    int Width = 0;   // sum of the advances, trailing spaces included as on Windows
    int Ascent = 0;  // pixels above the baseline
    int Descent = 0; // pixels below it
};

struct TextPlacement {
    int X = 0;        // where the first glyph's origin goes
    int Baseline = 0; // the baseline's row
    PixelRect Clip;   // the box, or everything with NoClip
};

TextPlacement PlaceLine(const PixelRect& box, const LineMetrics& line, uint32_t layout);

} // namespace gaugehost
