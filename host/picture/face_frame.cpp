/*
 * Draws two nested one-pixel rings just inside a box, both taking their dash pattern from the
 * distance to the box's corner, so that the dashes of the rings line up.
 */
#include "host/picture/face_frame.h"

namespace gaugehost {

void DrawFaceFrame(const PixelRect& box, Picture& picture)
{
    // With dashes of 4, pixels 0 to 3 are coloured, 4 to 7 black, and 8 starts again with colour.
    const auto dash = [](int along) { return (along / FaceFrameDash) % 2 == 0 ? FaceFrameColour : 0x000000u; };
    for (int ring = 0; ring < 2; ++ring) {
        const int left = box.X + ring, top = box.Y + ring;
        const int right = box.X + box.Width - 1 - ring, bottom = box.Y + box.Height - 1 - ring;
        for (int x = left; x <= right; ++x) {
            picture.Set(x, top, dash(x - box.X));
            picture.Set(x, bottom, dash(x - box.X));
        }
        for (int y = top; y <= bottom; ++y) {
            picture.Set(left, y, dash(y - box.Y));
            picture.Set(right, y, dash(y - box.Y));
        }
    }
}

} // namespace gaugehost
