// The reference the Mach display is held to: a double's exact binary value
// rounded to two decimals, exact ties away from zero, as the Windows C
// runtime prints "%3.2f". Worked out in integers on the value's own bits,
// neither in floating point nor by any printf: it then holds whichever C
// runtime the bench is built with, and stays cheap where the Windows suites
// run emulated (a printf of every binary digit took most of those suites'
// time there).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace gaugehost {

// The decimal digits of significand × 2^shift, however far past 64 bits.
inline std::string WholeNumberDigits(uint64_t significand, int shift)
{
    constexpr uint32_t Base = 1'000'000'000;
    std::vector<uint32_t> limbs; // base 10^9, least significant first
    for (; significand != 0; significand /= Base)
        limbs.push_back(static_cast<uint32_t>(significand % Base));
    // 29 bits at a time keeps a limb's product within 64 bits.
    for (int step = std::min(shift, 29); shift > 0; shift -= step, step = std::min(shift, 29)) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs) {
            const uint64_t product = (uint64_t{limb} << step) + carry;
            limb = static_cast<uint32_t>(product % Base);
            carry = product / Base;
        }
        for (; carry != 0; carry /= Base)
            limbs.push_back(static_cast<uint32_t>(carry % Base));
    }
    if (limbs.empty()) return "0";
    std::string digits = std::to_string(limbs.back());
    for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
        const std::string part = std::to_string(*limb);
        digits += std::string(9 - part.size(), '0') + part;
    }
    return digits;
}

// For a finite value; the sign of -0.0 and of negatives that round to zero stays.
inline std::string ExactTwoDecimalText(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const int field = static_cast<int>(bits >> 52) & 0x7FF;
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    // |value| = significand × 2^exponent
    const uint64_t significand = field == 0 ? fraction : fraction | uint64_t{1} << 52;
    const int exponent = std::max(field, 1) - 1075;
    const std::string sign = (bits >> 63) != 0 ? "-" : "";
    if (exponent >= 0) return sign + WholeNumberDigits(significand, exponent) + ".00";

    // In hundredths: significand × 100 stays below 2^60, so that a shift of
    // 61 or more leaves less than half a hundredth, which rounds to zero.
    const uint64_t scaled = significand * 100;
    const int shift = -exponent;
    uint64_t hundredths = 0;
    if (shift <= 60) {
        hundredths = scaled >> shift;
        const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
        if (rest >= uint64_t{1} << (shift - 1)) ++hundredths; // a tie goes away from zero
    }
    const std::string cents = std::to_string(hundredths % 100);
    return sign + std::to_string(hundredths / 100) + "." + (cents.size() == 1 ? "0" : "") + cents;
}

} // namespace gaugehost
