// Host variables are 64-bit floats that may hold anything, while the integer
// displays and the truncating test need a 32-bit integer. A plain conversion
// of an out-of-range value or a NaN is undefined, and the x87 answers it with
// the "integer indefinite" 0x80000000, which would show as a bogus number.
//
// The conversion works on the bits of the double, never on the x87: the host
// owns the x87's precision and rounding control, and a Direct3D host runs it
// at 24-bit precision, so nothing the gauges decide may pass through it.
#pragma once

#include <bit>
#include <cstdint>

namespace double_bits {
inline constexpr uint64_t Sign = uint64_t{1} << 63;
inline constexpr uint64_t Exponent = uint64_t{0x7FF} << 52;
inline constexpr uint64_t Fraction = (uint64_t{1} << 52) - 1;
inline constexpr int Bias = 1023;
} // namespace double_bits

constexpr bool IsNan(const double& value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    return (bits & double_bits::Exponent) == double_bits::Exponent && (bits & double_bits::Fraction) != 0;
}

// Toward zero; a NaN gives 0, and values beyond the range saturate.
constexpr int32_t TruncateToInt32(const double& value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    if (IsNan(value)) return 0;
    const bool negative = (bits & double_bits::Sign) != 0;
    const int exponent = static_cast<int>((bits & double_bits::Exponent) >> 52) - double_bits::Bias;
    if (exponent < 0) return 0;                                  // below 1 in magnitude
    if (exponent >= 31) return negative ? INT32_MIN : INT32_MAX; // 2^31 or more, infinities too
    const uint64_t mantissa = (bits & double_bits::Fraction) | uint64_t{1} << 52;
    const auto magnitude = static_cast<int32_t>(mantissa >> (52 - exponent));
    return negative ? -magnitude : magnitude;
}
