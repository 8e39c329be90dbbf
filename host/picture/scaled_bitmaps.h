// Bitmaps scaled to the sizes they are drawn at, kept between frames: most
// of a panel's bitmaps are drawn at the same size every frame, and scaling
// one costs many times more than finding it scaled already. A bitmap is
// found by its contents, which the module's resources hand out afresh each
// time.
#pragma once

#include <cstdint>
#include <vector>

#include "host/picture/picture.h"
#include "host/resources/dib.h"

namespace gaugehost {

class ScaledBitmaps {
public:
    // Draws `dib` scaled to fill `target` into `picture`, pixel for pixel
    // as Picture::DrawDibScaled does.
    void Draw(const Dib& dib, const PixelRect& target, Picture& picture);

private:
    struct Scaled {
        Dib Source;
        Picture Pixels;
    };
    std::vector<Scaled> kept_;
    int64_t keptPixels_ = 0;
};

} // namespace gaugehost
