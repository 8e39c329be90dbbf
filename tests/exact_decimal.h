// The reference the Mach display is held to: a double's exact binary value
// rounded to two decimals, exact ties away from zero, as the Windows C
// runtime prints "%3.2f". Worked out on decimal digits, not in floating point:
// glibc prints a double's exact value when asked for as many places as the
// value has binary fraction digits, so the rounding below sees every digit.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace gaugehost {

// For a finite value; the sign of -0.0 and of negatives that round to zero stays.
inline std::string ExactTwoDecimalText(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const int exponent = static_cast<int>(bits >> 52) & 0x7FF;
    const int places = std::max(3, 1075 - std::max(exponent, 1));
    const double magnitude = std::fabs(value);
    std::string exact(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", places, magnitude)), '\0');
    std::snprintf(exact.data(), exact.size() + 1, "%.*f", places, magnitude);

    const std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, 2);
    if (exact[point + 3] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    const std::string sign = (bits >> 63) != 0 ? "-" : "";
    return sign + digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

} // namespace gaugehost
