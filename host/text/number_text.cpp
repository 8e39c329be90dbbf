/*
 * Names NaN and the infinities itself and leaves finite values to to_chars, whose shortest form
 * fits well within 32 characters.
 */
#include "host/text/number_text.h"

#include <charconv>
#include <cmath>

namespace gaugehost {

std::string NumberText(double value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace gaugehost
