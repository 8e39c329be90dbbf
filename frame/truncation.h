// Host variables are 64-bit floats that may hold anything, while the integer
// displays and the truncating test need a 32-bit integer. A plain conversion
// of an out-of-range value or a NaN is undefined, and the x87 answers it with
// the "integer indefinite" 0x80000000, which would show as a bogus number.
//
// The conversion works on the bits of the double, never on the x87: the host
// owns the x87's precision and rounding control, and a Direct3D host runs it
// at 24-bit precision, so nothing the gauges decide may pass through it. It
// works on the double's two 32-bit words, which a 486 handles in a register
// each, rather than on one 64-bit integer, which costs it pairs of them.
#pragma once

#include <bit>
#include <cstdint>

namespace double_bits {
// The double as it lies in memory on x86: the low word first.
struct Words {
    uint32_t Low;
    uint32_t High; // sign, 11 exponent bits, the top 20 bits of the fraction
};
inline constexpr uint32_t Sign = 0x80000000;
inline constexpr uint32_t Magnitude = ~Sign;
inline constexpr uint32_t Infinity = 0x7FF00000; // the high word of +infinity
inline constexpr int ExponentShift = 20;
inline constexpr uint32_t ExponentMask = 0x7FF;
inline constexpr uint32_t HighFraction = (uint32_t{1} << ExponentShift) - 1;
inline constexpr int Bias = 1023;

[[gnu::always_inline]] constexpr Words WordsOf(const double& value) { return std::bit_cast<Words>(value); }
[[gnu::always_inline]] constexpr uint32_t BiasedExponent(const Words& words)
{
    return (words.High >> ExponentShift) & ExponentMask;
}
// The magnitude's high word, with its lowest bit set when the low word is
// not zero: above Infinity's high word exactly for a NaN.
[[gnu::always_inline]] constexpr uint32_t MagnitudeKey(const Words& words)
{
    return (words.High & Magnitude) | (words.Low != 0 ? 1 : 0);
}
} // namespace double_bits

[[gnu::always_inline]] constexpr bool IsNan(const double& value)
{
    return double_bits::MagnitudeKey(double_bits::WordsOf(value)) > double_bits::Infinity;
}

// Toward zero; a NaN gives 0, and values beyond the range saturate.
[[gnu::always_inline]] constexpr int32_t TruncateToInt32(const double& value)
{
    using namespace double_bits;
    const Words words = WordsOf(value);
    const uint32_t biased = BiasedExponent(words);
    if (biased < Bias) return 0; // below 1 in magnitude
    const bool negative = (words.High & Sign) != 0;
    if (biased >= Bias + 31) { // 2^31 or more, infinities and NaNs too
        if (IsNan(value)) return 0;
        return negative ? INT32_MIN : INT32_MAX;
    }
    // The 32 leading bits of the mantissa, its leading 1 at the top.
    const uint32_t leading = Sign | words.High << (32 - ExponentShift - 1) | words.Low >> (ExponentShift + 1);
    const uint32_t magnitude = leading >> (Bias + 31 - biased);
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}
