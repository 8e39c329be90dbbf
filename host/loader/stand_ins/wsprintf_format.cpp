#include "host/loader/stand_ins/wsprintf_format.h"

#include <cstdio>
#include <cstring>

namespace gaugehost {
namespace {

// One conversion of a format: flags, width, precision, size, type.
struct Conversion {
    std::string Text; // the text from '%' to the type, for the C library
    char Size = 0;    // 'h' or 'l' or 0
    char Type = 0;
};

// Reads the conversion that starts at format[at] == '%'; advances `at` past it.
bool ReadConversion(const char* format, std::size_t& at, Conversion& out)
{
    const std::size_t start = at++;
    while (std::strchr("-+ #0", format[at]) != nullptr && format[at] != '\0')
        ++at;
    while (format[at] >= '0' && format[at] <= '9')
        ++at;
    if (format[at] == '.') {
        ++at;
        while (format[at] >= '0' && format[at] <= '9')
            ++at;
    }
    if (format[at] == 'h' || format[at] == 'l') out.Size = format[at++];
    out.Type = format[at];
    if (out.Type == '\0') return false;
    ++at;
    out.Text.assign(format + start, at - start);
    return true;
}

// One conversion, as wide as it comes out.
template <typename T>
void Append(std::string& text, const std::string& conversion, T value)
{
    const int length = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (length <= 0) return;
    const std::size_t at = text.size();
    text.resize(at + static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data() + at, static_cast<std::size_t>(length) + 1, conversion.c_str(), value);
    text.resize(at + static_cast<std::size_t>(length));
}

// USER32's formatter counts a minus sign among the digits a precision asks
// for: "%.3d" of -5 is "-05" there, "-005" in the C library. The C library's
// conversion one digit shorter gives the same text.
std::string SignInPrecision(const std::string& conversion)
{
    const std::size_t point = conversion.find('.');
    if (point == std::string::npos || (conversion.back() != 'd' && conversion.back() != 'i')) return conversion;
    std::size_t end = point + 1;
    int precision = 0;
    while (conversion[end] >= '0' && conversion[end] <= '9')
        precision = precision * 10 + (conversion[end++] - '0');
    if (precision == 0) return conversion;
    return conversion.substr(0, point + 1) + std::to_string(precision - 1) + conversion.substr(end);
}

} // namespace

std::optional<std::string> FormatLikeWsprintf(const char* format, const WsprintfArguments& arguments)
{
    std::string text;
    for (std::size_t at = 0; format[at] != '\0';) {
        if (format[at] != '%') {
            text += format[at++];
            continue;
        }
        if (format[at + 1] == '%') {
            text += '%';
            at += 2;
            continue;
        }
        Conversion conversion;
        if (!ReadConversion(format, at, conversion) || std::strchr("diuxXcs", conversion.Type) == nullptr) {
            return std::nullopt;
        }
        if (conversion.Type == 's') {
            Append(text, conversion.Text, arguments.TextAt(arguments.NextWord()).c_str());
            continue;
        }
        // The C library's own size letters mean other widths: every integer
        // the modules pass is 32 bits.
        std::string plain = conversion.Text;
        if (conversion.Size != 0) plain.erase(plain.size() - 2, 1);
        const auto value = static_cast<int32_t>(arguments.NextWord());
        if (value < 0) plain = SignInPrecision(plain);
        Append(text, plain, value);
    }
    constexpr std::size_t limit = 1023;
    if (text.size() > limit) text.resize(limit);
    return text;
}

} // namespace gaugehost
