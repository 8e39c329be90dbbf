/*
 * Holds pixels in one row-major array and draws into it, clipping each operation to the picture's
 * bounds. Single-pixel drawing goes through Set, which does the clipping itself; the block
 * operations first intersect their rectangle with Bounds and then work on whole rows. Part and
 * SameIn read rectangles back out, and RgbBytes flattens the array to bytes.
 */
#include "host/picture/picture.h"

#include <algorithm>

namespace gaugehost {

// Rectangles that do not meet give a size of 0, never a negative one: columns 0 to 9 and 8 to 17
// share X 8 and Width 2, while 0 to 9 and 20 to 24 give Width 0.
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

void Picture::DrawPicture(const Picture& part, int x, int y)
{
    const PixelRect inside = PixelRect{x, y, part.width_, part.height_}.Intersect(Bounds());
    for (int row = inside.Y; row < inside.Y + inside.Height; ++row) {
        // `inside` is in this picture's pixels, and taking off x and y turns it into the part's. A
        // part 10 wide at x = -3 is copied from its column 3 on, 7 pixels a row.
        const auto from = part.pixels_.begin() + part.Index(inside.X - x, row - y);
        std::copy(from, from + inside.Width, pixels_.begin() + Index(inside.X, row));
    }
}

// The result can be smaller than `rect`, and its (0, 0) is the corner of the clipped rectangle.
Picture Picture::Part(const PixelRect& rect) const
{
    const PixelRect inside = rect.Intersect(Bounds());
    Picture part(inside.Width, inside.Height);
    for (int y = 0; y < inside.Height; ++y) {
        const auto from = pixels_.begin() + Index(inside.X, inside.Y + y);
        std::copy(from, from + inside.Width, part.pixels_.begin() + part.Index(0, y));
    }
    return part;
}

bool Picture::SameIn(const Picture& other, const PixelRect& rect) const
{
    // Equal sizes let one index serve both pixel arrays below. Whatever part of `rect` lies
    // outside the picture is not compared.
    if (other.width_ != width_ || other.height_ != height_) return false;
    const PixelRect inside = rect.Intersect(Bounds());
    for (int y = 0; y < inside.Height; ++y) {
        const auto from = pixels_.begin() + Index(inside.X, inside.Y + y);
        if (!std::equal(from, from + inside.Width, other.pixels_.begin() + Index(inside.X, inside.Y + y))) return false;
    }
    return true;
}

void Picture::Set(int x, int y, uint32_t rgb)
{
    if (!Bounds().Contains(x, y)) return;
    // The top byte is cleared because SameIn compares whole words, where a stray high byte would
    // count as a different colour.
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
        // Adding 127 rounds to the nearest value: 255 over 0 at coverage 128 gives 32767 / 255 =
        // 128. Full coverage gives exactly the top colour.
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
    // Widened to 64 bits so that the products in `covered` do not overflow int.
    const int64_t width = dib.Width, height = dib.Height < 0 ? -int64_t{dib.Height} : dib.Height;
    if (width <= 0 || height <= 0 || target.Empty()) return;
    const PixelRect visible = target.Intersect(Bounds());
    if (visible.Empty()) return;
    const std::vector<uint32_t> source = dib.RgbPixels();
    if (source.empty()) return;
    // The bitmap's columns under each visible column, at least one; the same
    // for every row.
    struct Span {
        int First, End;
    };
    // The start rounds down and the end rounds up, so a bitmap pixel on a border counts in both
    // neighbours: 10 columns on 4 give 0 to 2, then 2 to 4. When enlarging, 2 on 4, each span is a
    // single column. The last end is exactly the bitmap's size, so no read goes past it.
    const auto covered = [](int64_t at, int64_t bitmapSize, int targetSize) {
        const int first = static_cast<int>(at * bitmapSize / targetSize);
        return Span{first,
                    std::max(first + 1, static_cast<int>(((at + 1) * bitmapSize + targetSize - 1) / targetSize))};
    };
    std::vector<Span> columns(static_cast<std::size_t>(visible.Width));
    // Measured from the target's own edge, not the visible one, so a target partly outside the
    // picture keeps the same scaling as a whole one.
    for (int x = 0; x < visible.Width; ++x)
        columns[static_cast<std::size_t>(x)] = covered(visible.X + x - target.X, width, target.Width);
    for (int y = visible.Y; y < visible.Y + visible.Height; ++y) {
        const Span rows = covered(y - target.Y, height, target.Height);
        // Written without Set, as `visible` already lies within the picture.
        uint32_t* out = &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
        for (int x = 0; x < visible.Width; ++x) {
            const Span span = columns[static_cast<std::size_t>(x)];
            uint32_t sum[3] = {};
            for (int sy = rows.First; sy < rows.End; ++sy) {
                const uint32_t* row = &source[static_cast<std::size_t>(sy) * static_cast<std::size_t>(width)];
                for (int sx = span.First; sx < span.End; ++sx) {
                    const uint32_t rgb = row[sx];
                    sum[0] += (rgb >> 16) & 0xFF;
                    sum[1] += (rgb >> 8) & 0xFF;
                    sum[2] += rgb & 0xFF;
                }
            }
            const uint32_t count = static_cast<uint32_t>((rows.End - rows.First) * (span.End - span.First));
            // Half the count is added to round to the nearest value: a sum of 5 over 2 pixels
            // gives 3.
            out[visible.X + x] = ((sum[0] + count / 2) / count) << 16 | ((sum[1] + count / 2) / count) << 8 |
                                 ((sum[2] + count / 2) / count);
        }
    }
}

void Picture::Outline(const PixelRect& rect, uint32_t rgb)
{
    if (rect.Empty()) return;
    // The right and bottom edges are the last pixels inside the rectangle, so the outline does not
    // grow it. Set drops whatever falls outside the picture.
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
        // The cast keeps the low byte of each shift: 0xFFB000 becomes FF, B0, 00.
        bytes.push_back(static_cast<uint8_t>(pixel >> 16));
        bytes.push_back(static_cast<uint8_t>(pixel >> 8));
        bytes.push_back(static_cast<uint8_t>(pixel));
    }
    return bytes;
}

} // namespace gaugehost
