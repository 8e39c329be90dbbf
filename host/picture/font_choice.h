// Which font file stands in for a Windows font request. Debian's Liberation
// Sans, Mono and Serif have the metrics of Arial, Courier New and Times New
// Roman, so a text lays out in the same width as on Windows; where they are
// missing (a Windows machine), the Windows fonts themselves serve.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gaugehost {

inline constexpr const char* LiberationFontDirectory = "/usr/share/fonts/truetype/liberation";

// A folder of fonts and the names its files have.
struct FontFolder {
    std::string Directory;
    bool WindowsNames = false; // "arial.ttf" rather than "LiberationSans-Regular.ttf"
};

// The Liberation fonts where they are installed (under Wine too, through drive
// Z:, so that gaugehost.exe draws the same pixels as the Linux gaugehost);
// otherwise, on Windows, the Windows font folder.
FontFolder DefaultFontFolder();

// The font file name, e.g. "LiberationMono-Regular.ttf" or "cour.ttf", for a
// face name as a module writes it (case does not matter, as on Windows) and a
// weight.
std::string FontFileFor(std::string_view face, uint32_t weight, bool windowsNames = false);

} // namespace gaugehost
