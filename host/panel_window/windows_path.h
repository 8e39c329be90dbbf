// Files as Windows finds them, for panels copied from a Windows machine: a
// name matches whatever its case (GAUGES for Gauges, PANEL.BMP for panel.bmp)
// and a path inside a folder may use either separator (Bitmaps\panel.bmp).
#pragma once

#include <optional>
#include <string>

namespace gaugehost {

// The file at `path` below `folder`, each part found whatever its case, or
// null with `error` naming the part that is not there.
std::optional<std::string> FindFileNamed(const std::string& folder, const std::string& path, std::string& error);

// The folder of that name in `folder`, whatever its case; null when there is none.
std::optional<std::string> FindFolderNamed(const std::string& folder, const std::string& name);

} // namespace gaugehost
