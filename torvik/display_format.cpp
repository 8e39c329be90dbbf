#include "display_format.h"

#include <bit>

#include "../frame/display_text.h"
#include "../frame/truncation.h"

namespace {
// A number as its text shows it: the sign, and the magnitude in units of the
// format's last decimal place.
struct Number {
    bool Negative;
    uint32_t Units;
};

// The longest text: a sign, ten digits, the point and the trailing space, or
// a width of up to 23 and the trailing space.
constexpr int TextCapacity = 24;

void Write(const StringElement& display, const NumberFormat& format, Number number)
{
    char digits[10];
    int count = 0;
    for (uint32_t rest = number.Units; rest != 0 || count <= format.Decimals; rest /= 10)
        digits[count++] = static_cast<char>('0' + rest % 10);

    const int length = (number.Negative ? 1 : 0) + count + (format.Decimals > 0 ? 1 : 0);
    const int padding = format.Width > length ? format.Width - length : 0;
    char text[TextCapacity];
    int at = 0;
    for (int i = 0; format.Fill == ' ' && i < padding; ++i)
        text[at++] = ' ';
    if (number.Negative) text[at++] = '-';
    for (int i = 0; format.Fill == '0' && i < padding; ++i)
        text[at++] = '0';
    for (; count > 0; --count) {
        if (count == format.Decimals) text[at++] = '.';
        text[at++] = digits[count - 1];
    }
    if (format.TrailingSpace) text[at++] = ' ';
    WriteDisplayText(display, text, at);
}

// The magnitude of the double with these bits, in units of 10^-decimals,
// rounded half away from zero. The value is exactly mantissa / 2^shift, so the
// scaled quotient and its remainder are exact integers whatever the x87 is set
// to. False for a NaN, an infinity or more units than 32 bits hold.
bool RoundToUnits(uint64_t bits, int32_t decimals, uint32_t& units)
{
    if ((bits & double_bits::Exponent) == double_bits::Exponent) return false;
    const int exponent = static_cast<int>((bits & double_bits::Exponent) >> 52);
    const uint64_t fraction = bits & double_bits::Fraction;
    // Denormals share the smallest normal exponent, without the leading 1.
    const uint64_t mantissa = exponent == 0 ? fraction : fraction | uint64_t{1} << 52;
    const int shift = double_bits::Bias + 52 - (exponent == 0 ? 1 : exponent);
    if (shift <= 0) return false; // at least 2^52

    uint32_t scale = 1;
    for (int32_t i = 0; i < decimals; ++i)
        scale *= 10;
    const uint64_t scaled = mantissa * scale; // below 2^63 for up to three decimals
    if (shift >= 64) {
        units = 0; // below 2^63 / 2^64: less than half a unit
        return true;
    }
    const uint64_t whole = scaled >> shift;
    const uint64_t remainder = scaled - (whole << shift);
    const uint64_t rounded = whole + (remainder >= uint64_t{1} << (shift - 1) ? 1 : 0);
    if (rounded > UINT32_MAX) return false;
    units = static_cast<uint32_t>(rounded);
    return true;
}
} // namespace

void WriteInteger(const StringElement& display, const NumberFormat& format, int32_t value)
{
    const uint32_t magnitude = static_cast<uint32_t>(value);
    Write(display, format, {.Negative = value < 0, .Units = value < 0 ? 0u - magnitude : magnitude});
}

void WriteDecimal(const StringElement& display, const NumberFormat& format, const double& value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    uint32_t units = 0;
    if (RoundToUnits(bits, format.Decimals, units)) {
        Write(display, format, {.Negative = (bits & double_bits::Sign) != 0, .Units = units});
    } else {
        WriteDisplayText(display, "", -1);
    }
}
