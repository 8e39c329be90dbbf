// The bitmaps a window's file= may name in the workbench: the BMP files
// beside the panel.cfg, as the simulator finds them, whatever their case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gaugehost {

struct FolderBitmap {
    std::string Name; // the file's name, UTF-8, as file= writes it
    std::string Path; // to open it
};

// The folder of the panel.cfg at `panelPath`, where its bitmaps are.
std::string PanelFolderOf(const std::string& panelPath);

// Every *.bmp file of `folder`, in the order of their names whatever their case.
std::vector<FolderBitmap> BitmapsIn(const std::string& folder);
// The one of them named `name` (UTF-8), whatever its case; null for none.
std::optional<FolderBitmap> BitmapNamed(const std::string& folder, std::string_view name);

} // namespace gaugehost
