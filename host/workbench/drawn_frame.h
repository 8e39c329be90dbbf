// What a page is shown of the last frame: its picture, or why it could not be
// drawn, for either workbench.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "host/picture/png_output.h"

namespace gaugehost {

class DrawnFrame {
public:
    // `what` names what was drawn, for the error: "the gauge", "the window".
    void Update(std::optional<Picture> picture, const char* what, const std::string& error)
    {
        if (picture) {
            png_.Update(std::move(*picture));
            drawError_.clear();
        } else {
            drawError_ = std::string("cannot draw ") + what + ": " + error;
        }
    }
    const std::string& Png() const { return png_.Bytes(); }
    const std::string& DrawError() const { return drawError_; }

private:
    LatestPng png_;
    std::string drawError_;
};

} // namespace gaugehost
