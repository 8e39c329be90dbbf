/*
 * Turns DrawText flags and a line's measured size into a pen start, a baseline row and a clip
 * rectangle.
 */
#include "host/picture/text_layout.h"

#include <limits>

namespace gaugehost {

TextPlacement PlaceLine(const PixelRect& box, const LineMetrics& line, uint32_t layout)
{
    TextPlacement placement;
    if (layout & text_layout::Centre) {
        // A line wider than the box overhangs both sides: width 14 in a box of 10 starts 2 pixels
        // left of it.
        placement.X = box.X + (box.Width - line.Width) / 2;
    } else if (layout & text_layout::Right) {
        placement.X = box.X + box.Width - line.Width;
    } else {
        placement.X = box.X;
    }

    // DrawText honours the vertical flags only for a single line.
    const int lineHeight = line.Ascent + line.Descent;
    int top = box.Y;
    if (layout & text_layout::SingleLine) {
        if (layout & text_layout::VerticalCentre) {
            top = box.Y + (box.Height - lineHeight) / 2;
        } else if (layout & text_layout::Bottom) {
            top = box.Y + box.Height - lineHeight;
        }
    }
    placement.Baseline = top + line.Ascent;

    // A quarter of the int range, so that X + Width in PixelRect::Contains cannot overflow.
    constexpr int far = std::numeric_limits<int>::max() / 4;
    placement.Clip = (layout & text_layout::NoClip) ? PixelRect{-far, -far, 2 * far, 2 * far} : box;
    return placement;
}

} // namespace gaugehost
