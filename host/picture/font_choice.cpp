#include "host/picture/font_choice.h"

#include <algorithm>
#include <cctype>

namespace bench {
namespace {

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct Family {
    std::string_view Face;
    std::string_view File;
};

constexpr Family Families[] = {
    {"Arial", "LiberationSans"},
    {"Arial Narrow", "LiberationSansNarrow"},
    {"Courier New", "LiberationMono"},
    {"Times New Roman", "LiberationSerif"},
};

} // namespace

std::string FontFileFor(std::string_view face, uint32_t weight)
{
    // Windows' font mapper falls back to a sans-serif face for a name it lacks.
    std::string_view family = "LiberationSans";
    for (const Family& known : Families) {
        if (SameName(face, known.Face)) family = known.File;
    }
    // The mapper takes the family's nearest weight; these families have 400 and 700.
    const bool bold = weight > 550;
    return std::string(family) + (bold ? "-Bold.ttf" : "-Regular.ttf");
}

} // namespace bench
