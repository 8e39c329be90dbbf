// Bitmaps drawn scaled through the kept ones: the same pixels as scaling
// each where it is drawn, whether found kept or not, for every bitmap of
// the same size but other contents, and at a place partly outside.
#include <gtest/gtest.h>

#include "host/picture/scaled_bitmaps.h"

namespace gaugehost {
namespace {

// A 24-bit bitmap, bottom-up, whose pixels depend on `seed`.
Dib Bitmap(int width, int height, int seed)
{
    Dib dib{.HeaderSize = 40,
            .Width = width,
            .Height = height,
            .Planes = 1,
            .BitCount = 24,
            .Compression = 0,
            .Palette = {},
            .Pixels = {}};
    const int stride = (width * 3 + 3) / 4 * 4;
    dib.Pixels.resize(static_cast<std::size_t>(stride * height));
    for (std::size_t i = 0; i < dib.Pixels.size(); ++i)
        dib.Pixels[i] = static_cast<uint8_t>(i * 7 + static_cast<std::size_t>(seed) * 31);
    return dib;
}

TEST(ScaledBitmaps, DrawTheSamePixelsAsScalingWhereDrawn)
{
    const Dib first = Bitmap(40, 30, 1), second = Bitmap(40, 30, 2); // same size, other pixels
    const struct Case {
        const Dib* Source;
        PixelRect Target;
    } cases[] = {
        {&first, {5, 5, 20, 15}},                                   // scaled down
        {&first, {5, 5, 20, 15}},                                   // again: found kept
        {&second, {5, 5, 20, 15}},                                  // the same size, but not the same bitmap
        {&first, {30, 20, 80, 60}},                                 // scaled up, partly outside
        {&first, {-10, -4, 20, 15}}, {&second, {200, 200, 10, 10}}, // wholly outside
    };
    ScaledBitmaps kept;
    Picture through(64, 48, 0x123456), direct(64, 48, 0x123456);
    for (const Case& c : cases) {
        kept.Draw(*c.Source, c.Target, through);
        direct.DrawDibScaled(*c.Source, c.Target);
        EXPECT_TRUE(through == direct) << "at " << c.Target.X << ", " << c.Target.Y << ", " << c.Target.Width << " x "
                                       << c.Target.Height;
    }
}

} // namespace
} // namespace gaugehost
