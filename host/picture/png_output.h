// Writes a picture as a PNG file.
#pragma once

#include <string>

#include "host/picture/picture.h"

namespace bench {

// False with `error` set when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

} // namespace bench
