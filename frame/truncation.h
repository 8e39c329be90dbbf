// Host variables are 64-bit floats that may hold anything, while the integer
// displays and the truncating test need a 32-bit integer. A plain conversion
// of an out-of-range value or a NaN is undefined, and the x87 answers it with
// the "integer indefinite" 0x80000000, which would show as a bogus number.
#pragma once

#include <cstdint>

constexpr int32_t TruncateToInt32(double value)
{
    if (value != value) return 0;
    if (value >= 2147483648.0) return INT32_MAX;
    if (value <= -2147483649.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}
