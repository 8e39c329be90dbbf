#include "host/picture/scaled_bitmaps.h"

namespace gaugehost {
namespace {

// What is kept at most, in pixels of the scaled bitmaps (4 bytes each, and
// their sources beside them); past it all is dropped, and kept anew.
constexpr int64_t MostKeptPixels = 16 << 20;
// A bitmap drawn larger than this is scaled where it is drawn, never kept.
constexpr int64_t MostPixelsOfOne = 4 << 20;

} // namespace

void ScaledBitmaps::Draw(const Dib& dib, const PixelRect& target, Picture& picture)
{
    const int64_t pixels = int64_t{target.Width} * target.Height;
    if (target.Empty() || pixels > MostPixelsOfOne || target.Intersect(picture.Bounds()).Empty())
        return picture.DrawDibScaled(dib, target);
    for (const Scaled& scaled : kept_) {
        if (scaled.Pixels.Width() == target.Width && scaled.Pixels.Height() == target.Height && scaled.Source == dib)
            return picture.DrawPicture(scaled.Pixels, target.X, target.Y);
    }
    if (keptPixels_ + pixels > MostKeptPixels) {
        kept_.clear();
        keptPixels_ = 0;
    }
    Picture scaled(target.Width, target.Height);
    scaled.DrawDibScaled(dib, scaled.Bounds());
    picture.DrawPicture(scaled, target.X, target.Y);
    kept_.push_back({dib, std::move(scaled)});
    keptPixels_ += pixels;
}

} // namespace gaugehost
