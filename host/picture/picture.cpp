#include "host/picture/picture.h"

#include <algorithm>

namespace bench {

PixelRect PixelRect::Intersect(const PixelRect& other) const
{
    const int left = std::max(X, other.X);
    const int top = std::max(Y, other.Y);
    const int right = std::min(X + Width, other.X + other.Width);
    const int bottom = std::min(Y + Height, other.Y + other.Height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Picture::Picture(int width, int height, uint32_t rgb)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), rgb)
{
}

uint32_t Picture::At(int x, int y) const
{
    if (!Bounds().Contains(x, y)) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Picture::Set(int x, int y, uint32_t rgb)
{
    if (!Bounds().Contains(x, y)) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        rgb & 0xFFFFFF;
}

void Picture::Blend(int x, int y, uint32_t rgb, uint8_t coverage, const PixelRect& clip)
{
    if (coverage == 0 || !clip.Contains(x, y) || !Bounds().Contains(x, y)) return;
    const uint32_t under = At(x, y);
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t top = (rgb >> shift) & 0xFF;
        const uint32_t bottom = (under >> shift) & 0xFF;
        const uint32_t channel = (top * coverage + bottom * (255u - coverage) + 127u) / 255u;
        mixed |= channel << shift;
    }
    Set(x, y, mixed);
}

void Picture::DrawDib(const Dib& dib, int x, int y)
{
    const int height = dib.Height < 0 ? -dib.Height : dib.Height;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < dib.Width; ++column)
            Set(x + column, y + row, dib.Rgb(column, row));
    }
}

void Picture::Outline(const PixelRect& rect, uint32_t rgb)
{
    if (rect.Empty()) return;
    const int right = rect.X + rect.Width - 1;
    const int bottom = rect.Y + rect.Height - 1;
    for (int x = rect.X; x <= right; ++x) {
        Set(x, rect.Y, rgb);
        Set(x, bottom, rgb);
    }
    for (int y = rect.Y; y <= bottom; ++y) {
        Set(rect.X, y, rgb);
        Set(right, y, rgb);
    }
}

std::vector<uint8_t> Picture::RgbBytes() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * 3);
    for (uint32_t pixel : pixels_) {
        bytes.push_back(static_cast<uint8_t>(pixel >> 16));
        bytes.push_back(static_cast<uint8_t>(pixel >> 8));
        bytes.push_back(static_cast<uint8_t>(pixel));
    }
    return bytes;
}

} // namespace bench
