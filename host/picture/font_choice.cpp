#include "host/picture/font_choice.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "host/text/path_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

struct Family {
    std::string_view Face;
    std::string_view Liberation;
    std::string_view WindowsRegular, WindowsBold;
};

constexpr Family Families[] = {
    {"Arial", "LiberationSans", "arial.ttf", "arialbd.ttf"},
    {"Arial Narrow", "LiberationSansNarrow", "arialn.ttf", "arialnb.ttf"},
    {"Courier New", "LiberationMono", "cour.ttf", "courbd.ttf"},
    {"Times New Roman", "LiberationSerif", "times.ttf", "timesbd.ttf"},
};

} // namespace

FontFolder DefaultFontFolder()
{
#ifdef _WIN32
    // Wine maps drive Z: to the Linux root.
    const std::string underWine = std::string("Z:") + LiberationFontDirectory;
    std::error_code ignored;
    if (std::filesystem::exists(PathOf(underWine + "/LiberationSans-Regular.ttf"), ignored)) return {underWine};
    const char* windows = std::getenv("SystemRoot");
    return {std::string(windows != nullptr ? windows : "C:\\Windows") + "\\Fonts", true};
#else
    return {LiberationFontDirectory};
#endif
}

std::string FontFileFor(std::string_view face, uint32_t weight, bool windowsNames)
{
    // Windows' font mapper falls back to a sans-serif face for a name it lacks.
    const Family* family = &Families[0];
    for (const Family& known : Families) {
        if (SameWindowsName(face, known.Face)) family = &known;
    }
    // The mapper takes the family's nearest weight; these families have 400 and 700.
    const bool bold = weight > 550;
    if (windowsNames) return std::string(bold ? family->WindowsBold : family->WindowsRegular);
    return std::string(family->Liberation) + (bold ? "-Bold.ttf" : "-Regular.ttf");
}

} // namespace gaugehost
