/*
 * Reads a TrueType file through stb_truetype, then measures and draws single lines of Windows-1252
 * text from it. LoadFile is the way in: it hands out a font only once the bytes are in memory and
 * stb_truetype has accepted them. Measure and DrawLine both turn each byte into a code point and
 * take its advance from the same scale and rounding, so the width measured is the distance the pen
 * travels for the same text and cell height.
 */
#include "host/picture/truetype_font.h"
#include "host/text/path_text.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace gaugehost {

char32_t CodepointOfAnsi(uint8_t byte)
{
    // Where Windows-1252 differs from Latin-1; zero marks the five unused bytes.
    static constexpr char32_t High[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    // 0x80 gives High[0], the euro sign 0x20AC; 0xE9 is outside the range and is its own code
    // point, as in Latin-1.
    if (byte >= 0x80 && byte < 0xA0) return High[byte - 0x80];
    return byte;
}

// Both are defined here because the unique_ptr needs the complete stbtt_fontinfo, which the header
// only declares.
TrueTypeFont::TrueTypeFont() : info_(std::make_unique<stbtt_fontinfo>()) {}
TrueTypeFont::~TrueTypeFont() = default;

std::unique_ptr<TrueTypeFont> TrueTypeFont::LoadFile(const std::string& path, std::string& error)
{
    std::ifstream in(PathOf(path), std::ios::binary);
    if (!in) {
        error = "cannot open the font " + path + " (Debian package fonts-liberation)";
        return nullptr;
    }
    std::unique_ptr<TrueTypeFont> font(new TrueTypeFont());
    // stb_truetype keeps a pointer into these bytes, not a copy, so data_ must stay unchanged for
    // as long as info_ is used.
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (font->data_.size() < 12 || offset < 0 || stbtt_InitFont(font->info_.get(), font->data_.data(), offset) == 0) {
        error = path + " is not a TrueType font";
        return nullptr;
    }
    return font;
}

float TrueTypeFont::Scale(int cellHeight) const
{
    // This scale fits ascent plus descent, not the em square, into the height, which is what makes
    // cellHeight the cell.
    return stbtt_ScaleForPixelHeight(info_.get(), static_cast<float>(cellHeight));
}

int TrueTypeFont::Advance(char32_t codepoint, float scale) const
{
    int advance = 0;
    int leftBearing = 0;
    stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(codepoint), &advance, &leftBearing);
    // Rounded for each glyph, not once for the line: ten glyphs of 7.4 pixels take 70 pixels, not
    // 74.
    return static_cast<int>(std::lround(static_cast<float>(advance) * scale));
}

LineMetrics TrueTypeFont::Measure(std::string_view text, int cellHeight) const
{
    const float scale = Scale(cellHeight);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &lineGap);
    LineMetrics line;
    line.Ascent = static_cast<int>(std::lround(static_cast<float>(ascent) * scale));
    // The remainder, not a rounding of its own, so that both add up to the cell: 15 split as 12.5
    // and 2.5 would round to 13 and 3, where this gives 13 and 2.
    line.Descent = cellHeight - line.Ascent;
    for (char byte : text)
        line.Width += Advance(CodepointOfAnsi(static_cast<uint8_t>(byte)), scale);
    return line;
}

void TrueTypeFont::DrawLine(Picture& picture, std::string_view text, int cellHeight, int x, int baseline, uint32_t rgb,
                            const PixelRect& clip) const
{
    const float scale = Scale(cellHeight);
    int pen = x;
    std::vector<uint8_t> coverage;
    for (char byte : text) {
        const char32_t codepoint = CodepointOfAnsi(static_cast<uint8_t>(byte));
        const int glyph = static_cast<int>(codepoint);
        int left = 0, top = 0, right = 0, bottom = 0;
        // The box is relative to the glyph's origin with y growing downwards, so top is negative
        // for what rises above the baseline.
        stbtt_GetCodepointBitmapBox(info_.get(), glyph, scale, scale, &left, &top, &right, &bottom);
        const int width = right - left;
        const int height = bottom - top;
        // A space has an empty box: nothing is drawn, but the pen still moves on below.
        if (width > 0 && height > 0) {
            coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
            stbtt_MakeCodepointBitmap(info_.get(), coverage.data(), width, height, width, scale, scale, glyph);
            for (int row = 0; row < height; ++row) {
                for (int column = 0; column < width; ++column) {
                    picture.Blend(pen + left + column, baseline + top + row, rgb,
                                  coverage[static_cast<std::size_t>(row * width + column)], clip);
                }
            }
        }
        pen += Advance(codepoint, scale);
    }
}

} // namespace gaugehost
