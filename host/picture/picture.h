// An RGB picture of a gauge, in gauge pixels, drawn the way the simulator's
// panel system composes one: opaque bitmaps, then text blended by coverage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/resources/dib.h"

namespace gaugehost {

struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool Contains(int x, int y) const { return x >= X && y >= Y && x < X + Width && y < Y + Height; }
    PixelRect Intersect(const PixelRect& other) const;
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

class Picture {
public:
    Picture(int width, int height, uint32_t rgb = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelRect Bounds() const { return {0, 0, width_, height_}; }

    // Colours are 0x00RRGGBB; a pixel outside the picture reads as 0 and
    // ignores writes, so that drawing near an edge never needs checks.
    uint32_t At(int x, int y) const;
    void Set(int x, int y, uint32_t rgb);
    // Mixes `rgb` over the pixel by `coverage` (0 none, 255 full), only inside `clip`.
    void Blend(int x, int y, uint32_t rgb, uint8_t coverage, const PixelRect& clip);

    void DrawDib(const Dib& dib, int x, int y);
    // The bitmap scaled to fill `target`, each pixel the mean of the bitmap's
    // pixels under it; at the bitmap's own size, the same as DrawDib.
    void DrawDibScaled(const Dib& dib, const PixelRect& target);
    void Outline(const PixelRect& rect, uint32_t rgb);
    // `part`'s pixels with its top left corner at (x, y), as far as they fall inside.
    void DrawPicture(const Picture& part, int x, int y);

    // The pixels inside `rect` (clipped to the picture), as a picture of their own.
    Picture Part(const PixelRect& rect) const;
    // Whether `other`, of the same size, has the same pixels inside `rect`.
    bool SameIn(const Picture& other, const PixelRect& rect) const;

    // Rows top-down, three bytes a pixel in R, G, B order.
    std::vector<uint8_t> RgbBytes() const;

    bool operator==(const Picture&) const = default;

private:
    std::ptrdiff_t Index(int x, int y) const { return std::ptrdiff_t{y} * width_ + x; }

    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

// A Windows COLORREF (0x00BBGGRR) as 0x00RRGGBB.
inline uint32_t RgbOfColorRef(uint32_t colorRef)
{
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

} // namespace gaugehost
