// What a page is shown of the last frame, for either workbench: its picture
// in tiles, or why it could not be drawn, and how many draws there were, so
// that a page waiting for the next one knows when it has come.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/picture/picture_tiles.h"
#include "host/report/workbench_documents.h"
#include "host/text/outcome.h"

namespace gaugehost {

class DrawnFrame {
public:
    // `what` names what was drawn, for the error: "the gauge", "the window".
    void Update(Outcome<Picture> picture, const char* what);

    uint64_t Draws() const { return draws_; }
    // The whole picture's PNG; empty before the first.
    const std::string& Png() { return tiles_.Png(); }
    const std::string& DrawError() const { return drawError_; }
    // What a page that shows draw `since` needs to show the last.
    FramePictureDocument ChangesSince(uint64_t since);

private:
    PictureTiles tiles_;
    uint64_t draws_ = 0;
    std::string drawError_;
};

} // namespace gaugehost
