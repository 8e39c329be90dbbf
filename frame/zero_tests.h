// The two ways the gauges decide whether a host variable is "zero". Which one
// a step uses is part of its behaviour, so both exist side by side. Both read
// the bits of the double, as the truncation does, so no x87 setting of the
// host's can change an answer.
#pragma once

#include "truncation.h"

// 0.0, -0.0 and a NaN are zero; every other value, however small, is not.
// The magnitude's high word, less one when the low word is zero, reaches
// Infinity's high word exactly for both zeros (it wraps) and every NaN, and
// stays below it for every other value, denormals and infinities too: one
// subtraction with borrow and one comparison.
[[gnu::always_inline]] constexpr bool IsExactZero(const double& value)
{
    const double_bits::Words words = double_bits::WordsOf(value);
    return (words.High & double_bits::Magnitude) - (words.Low == 0 ? 1u : 0u) >= double_bits::Infinity;
}

// Zero once truncated toward zero (TruncateToInt32 gives 0): everything
// strictly between -1 and 1, and a NaN, since larger values saturate. The
// NaN test adds the low word's "not zero" to the magnitude's high word, which
// a 486 does in a compare and a subtract with borrow, rather than setting a
// bit it would first have to form.
[[gnu::always_inline]] constexpr bool IsTruncatedZero(const double& value)
{
    using namespace double_bits;
    const Words words = WordsOf(value);
    return BiasedExponent(words) < Bias || (words.High & Magnitude) + (words.Low != 0 ? 1u : 0u) > Infinity;
}
