#include "display_format.h"

#include "../frame/display_text.h"
#include "../frame/truncation.h"

namespace {
// The longest text: a sign, ten digits, the point and the trailing space, or
// a width of up to 23 and the trailing space.
constexpr int TextCapacity = 24;

constexpr uint32_t PowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// "00" to "99", two characters each.
constexpr char DigitPairs[] = "0001020304050607080910111213141516171819"
                              "2021222324252627282930313233343536373839"
                              "4041424344454647484950515253545556575859"
                              "6061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

// Writes the digits of `units` backwards from `end`, at least one, and
// returns where they start: two digits for each division, by a hundred,
// since a 486 divides in 40 clocks and copies a pair of characters in one.
// Kept apart, so its loop has the registers to itself.
[[gnu::noinline]] IN_REGISTERS char* WriteDigits(char* end, uint32_t units)
{
    for (; units >= 100; units /= 100) {
        end -= 2;
        __builtin_memcpy(end, DigitPairs + 2 * (units % 100), 2);
    }
    if (units >= 10) {
        end -= 2;
        __builtin_memcpy(end, DigitPairs + 2 * units, 2);
    } else {
        *--end = static_cast<char>('0' + units);
    }
    return end;
}

} // namespace

// The text of a number: the sign, and the magnitude in units of the format's
// last decimal place. Built from its end, so each digit is written once,
// where it stays: one division by ten a digit gives both the digit and the
// rest. A number with more digits than its display holds could only show as
// dashes, so it gets those at once, without its digits being worked out.
IN_REGISTERS void WriteNumber(const StringElement& display, const NumberFormat& format, uint32_t units, bool negative)
{
    const int decimals = format.Decimals;
    const int room = static_cast<int>(display.CharCount) - (negative ? 1 : 0) - (decimals != 0 ? 1 : 0);
    if (room <= decimals || (room < 10 && units >= PowersOfTen[room])) {
        WriteDisplayText(display, "", -1);
        return;
    }
    char text[TextCapacity];
    char* const end = text + TextCapacity;
    char* at = end;
    if (format.TrailingSpace) *--at = ' ';
    char* const numberEnd = at;
    // The last `decimals` digits come from the remainder plus 10^decimals,
    // whose leading 1 is where the point goes.
    if (decimals != 0) {
        const uint32_t scale = PowersOfTen[decimals];
        at = WriteDigits(at, units % scale + scale);
        *at = '.';
        units /= scale;
    }
    at = WriteDigits(at, units);

    // Zeros go between the sign and the digits, spaces before the sign.
    int padding = format.Width - static_cast<int>(numberEnd - at) - (negative ? 1 : 0);
    if (format.Fill == '0') {
        for (; padding > 0; --padding)
            *--at = '0';
    }
    if (negative) *--at = '-';
    for (; padding > 0; --padding)
        *--at = ' ';
    WriteDisplayText(display, at, static_cast<int>(end - at));
}

// The magnitude in units of 10^-decimals, rounded half away from zero. The
// value is exactly mantissa / 2^shift, so the scaled sum and its shift are
// exact integers whatever the x87 is set to.
IN_REGISTERS void WriteDecimal(const StringElement& display, const NumberFormat& format, const double& value)
{
    using namespace double_bits;
    const Words words = WordsOf(value);
    const uint32_t biased = BiasedExponent(words);
    // 2^32 or more has more units than 32 bits hold; that takes in the
    // infinities and NaNs, which show as "does not fit" too.
    if (biased >= Bias + 32) {
        WriteDisplayText(display, "", -1);
        return;
    }
    // Below 2^-11, a value is less than half of a thousandth: no unit at all.
    // That leaves denormals out of the sum below.
    uint32_t units = 0;
    if (biased >= Bias - 11) {
        const uint64_t mantissa = uint64_t{(words.High & HighFraction) | (HighFraction + 1)} << 32 | words.Low;
        // The units are the scaled mantissa shifted right by 21 to 63 places,
        // rounded: shifted one place less, plus one, halved.
        const uint32_t shift = Bias + 52 - biased;
        const uint64_t rounded = ((mantissa * PowersOfTen[format.Decimals] >> (shift - 1)) + 1) >> 1;
        if (rounded > UINT32_MAX) {
            WriteDisplayText(display, "", -1);
            return;
        }
        units = static_cast<uint32_t>(rounded);
    }
    WriteNumber(display, format, units, (words.High & Sign) != 0);
}
