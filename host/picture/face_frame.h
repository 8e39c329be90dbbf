// The mark of a gauge shown by its face: a frame of dashes, so that no one
// takes the picture of a gauge that does not run for the gauge running.
#pragma once

#include <cstdint>

#include "host/picture/picture.h"

namespace gaugehost {

// Dashes of this colour and black, two pixels wide, inside the gauge's box.
inline constexpr uint32_t FaceFrameColour = 0xFFB000;
inline constexpr int FaceFrameDash = 4;

// Along each edge of `box`, counted from its top-left corner.
void DrawFaceFrame(const PixelRect& box, Picture& picture);

} // namespace gaugehost
