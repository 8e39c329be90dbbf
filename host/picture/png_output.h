// Writes a picture as a PNG file, or as PNG bytes for a web page.
#pragma once

#include <optional>
#include <string>

#include "host/picture/picture.h"

namespace gaugehost {

// False with `error` set when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

// The PNG file's bytes; empty for an empty picture.
std::string EncodePng(const Picture& picture);

// The PNG of the latest frame a page is shown. Most frames of a panel look
// like the one before, and encoding a large panel costs more than a frame's
// time, so a frame like the last is not encoded again.
class LatestPng {
public:
    void Update(Picture frame);
    const std::string& Bytes() const { return bytes_; }

private:
    std::optional<Picture> encoded_;
    std::string bytes_;
};

} // namespace gaugehost
