// What stops gaugehost before it hands a path to the loader: a folder, or a
// file it cannot read.
#pragma once

#include <string>

namespace gaugehost {

// "" when the path names a readable file, else a message that says why not.
std::string UnreadableModuleFile(const std::string& path);

} // namespace gaugehost
