// The two ways the gauges decide whether a host variable is "zero". Which one
// a step uses is part of its behaviour, so both exist side by side. Both read
// the bits of the double, as the truncation does, so no x87 setting of the
// host's can change an answer.
#pragma once

#include "truncation.h"

// 0.0, -0.0 and a NaN are zero; every other value, however small, is not.
constexpr bool IsExactZero(const double& value)
{
    return (std::bit_cast<uint64_t>(value) & ~double_bits::Sign) == 0 || IsNan(value);
}

// Zero once truncated toward zero: everything strictly between -1 and 1, and a NaN.
constexpr bool IsTruncatedZero(const double& value) { return TruncateToInt32(value) == 0; }
