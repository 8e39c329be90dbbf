#include "host/loader/stand_ins/windows_stand_ins.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/loader/module_text.h"
#include "host/panel/module_fault.h"

namespace bench {
namespace {

// Called from module code, which keeps the stack only 4-byte aligned.
#define STAND_IN extern "C" __attribute__((cdecl, force_align_arg_pointer))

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

// Formats with the C library after checking every conversion against what
// USER32's formatter supports: no floating point.
std::string Format(const char* format, va_list arguments)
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
            ReportModuleFault("wsprintfA: unsupported format " + ModuleText(format));
        }
        switch (conversion.Type) {
        case 's': Append(text, conversion.Text, va_arg(arguments, const char*)); break;
        default: {
            // The C library's own size letters mean other widths: every
            // integer the modules pass is 32 bits.
            std::string plain = conversion.Text;
            if (conversion.Size != 0) plain.erase(plain.size() - 2, 1);
            const int32_t value = va_arg(arguments, int32_t);
            if (value < 0) plain = SignInPrecision(plain);
            Append(text, plain, value);
        }
        }
    }
    return text;
}

// USER32's formatter: no floating point, and never more than 1024 bytes
// including the terminating zero.
STAND_IN int WsprintfA(char* out, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = Format(format, arguments);
    va_end(arguments);
    constexpr std::size_t limit = 1023;
    if (text.size() > limit) text.resize(limit);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

const StandIn standIns[] = {
    {"USER32.dll", "wsprintfA", reinterpret_cast<const void*>(&WsprintfA)},
};

} // namespace

std::span<const StandIn> WindowsStandIns() { return standIns; }

} // namespace bench
