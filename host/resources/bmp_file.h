// A Windows bitmap file, as a panel's background comes: a 14-byte file
// header, then the same bitmap a module carries as a resource.
#pragma once

#include <optional>
#include <string>

#include "host/resources/dib.h"

namespace bench {

// Null with `error` naming the file and the fault when it cannot be read or
// is not an uncompressed 8-bit or 24-bit bitmap.
std::optional<Dib> ReadBmpFile(const std::string& path, std::string& error);

} // namespace bench
