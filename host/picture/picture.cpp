#include "host/picture/picture.h"

#include <algorithm>

namespace gaugehost {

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

void Picture::DrawDibScaled(const Dib& dib, const PixelRect& target)
{
    const int64_t width = dib.Width, height = dib.Height < 0 ? -int64_t{dib.Height} : dib.Height;
    if (width <= 0 || height <= 0 || target.Empty()) return;
    const PixelRect visible = target.Intersect(Bounds());
    for (int y = visible.Y; y < visible.Y + visible.Height; ++y) {
        // The bitmap rows this row covers, at least one.
        const int64_t row = y - target.Y;
        const int top = static_cast<int>(row * height / target.Height);
        const int bottom =
            std::max(top + 1, static_cast<int>(((row + 1) * height + target.Height - 1) / target.Height));
        for (int x = visible.X; x < visible.X + visible.Width; ++x) {
            const int64_t column = x - target.X;
            const int left = static_cast<int>(column * width / target.Width);
            const int right =
                std::max(left + 1, static_cast<int>(((column + 1) * width + target.Width - 1) / target.Width));
            uint32_t sum[3] = {};
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    const uint32_t rgb = dib.Rgb(sx, sy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (rgb >> (16 - 8 * c)) & 0xFF;
                }
            }
            const uint32_t count = static_cast<uint32_t>((bottom - top) * (right - left));
            uint32_t mean = 0;
            for (int c = 0; c < 3; ++c)
                mean |= ((sum[c] + count / 2) / count) << (16 - 8 * c);
            Set(x, y, mean);
        }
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

} // namespace gaugehost
