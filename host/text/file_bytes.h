// A whole file read into memory, with why not in plain words: the standard
// stream's own failure text (its buffer's name and all) is not for users.
#pragma once

#include <optional>
#include <string>

namespace gaugehost {

// The file's bytes; null with `why` ("it is a folder", "No such file or
// directory") when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& why);

} // namespace gaugehost
