// The two ways the gauges decide whether a host variable is "zero". Which one
// a step uses is part of its behaviour, so both exist side by side.
#pragma once

#include "truncation.h"

// 0.0, -0.0 and a NaN are zero; every other value, however small, is not.
constexpr bool IsExactZero(double value) { return !(value < 0.0 || value > 0.0); }

// Zero once truncated toward zero: everything strictly between -1 and 1, and a NaN.
constexpr bool IsTruncatedZero(double value) { return TruncateToInt32(value) == 0; }
