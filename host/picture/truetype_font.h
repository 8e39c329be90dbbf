// A TrueType font file, measured and drawn the way GDI draws a line of text
// from a font made with a positive height: the height is the cell (ascent plus
// descent), each glyph sits on a whole pixel and advances by a whole number of
// pixels, without kerning.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/picture/picture.h"
#include "host/picture/text_layout.h"

struct stbtt_fontinfo;

namespace gaugehost {

class TrueTypeFont {
public:
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // Null with `error` set when the file cannot be read or is not a font.
    static std::unique_ptr<TrueTypeFont> LoadFile(const std::string& path, std::string& error);

    // `text` is in the Windows ANSI code page, as a module writes it.
    LineMetrics Measure(std::string_view text, int cellHeight) const;
    void DrawLine(Picture& picture, std::string_view text, int cellHeight, int x, int baseline, uint32_t rgb,
                  const PixelRect& clip) const;

private:
    TrueTypeFont();
    float Scale(int cellHeight) const;
    int Advance(char32_t codepoint, float scale) const;

    std::vector<uint8_t> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
};

// A byte of Windows-1252 text as a Unicode code point.
char32_t CodepointOfAnsi(uint8_t byte);

} // namespace gaugehost
