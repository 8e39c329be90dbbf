// A Windows bitmap file, as a panel's background comes: a 14-byte file
// header, then a bitmap in any form Windows reads (bmp_decoder.h).
#pragma once

#include <optional>
#include <string>

#include "host/resources/dib.h"

namespace gaugehost {

// The picture as a 24-bit top-down Dib, or null with `error` naming the file
// and the fault.
std::optional<Dib> ReadBmpFile(const std::string& path, std::string& error);

} // namespace gaugehost
