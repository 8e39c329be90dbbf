// Writes a picture as a PNG file, or as PNG bytes for a web page.
#pragma once

#include <string>

#include "host/picture/picture.h"

namespace gaugehost {

// False with `error` set when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

// The PNG file's bytes; empty for an empty picture.
std::string EncodePng(const Picture& picture);

} // namespace gaugehost
