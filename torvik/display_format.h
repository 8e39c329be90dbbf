// torvik writes its own numbers: the C conversions its displays use, as the
// Windows C runtime prints them, without importing that runtime, which
// first-release Windows 95 lacks. Every text then goes through the shared
// display writer, which decides what fits.
//
// Nothing here touches the x87: the host owns its precision and rounding
// control, and no text may change with them.
#pragma once

#include "../frame/records.h"

// The C conversion "%[0]<Width>d" or "%[0]<Width>.<Decimals>f", optionally
// followed by one space.
struct NumberFormat {
    int32_t Width;
    char Fill; // ' ' pads before the sign, '0' after it
    int32_t Decimals;
    bool TrailingSpace;
};

// "%3d"
inline constexpr NumberFormat IasFormat = {.Width = 3, .Fill = ' ', .Decimals = 0, .TrailingSpace = false};
// "%03d "
inline constexpr NumberFormat HeadingFormat = {.Width = 3, .Fill = '0', .Decimals = 0, .TrailingSpace = true};
// "%5d "
inline constexpr NumberFormat VerticalSpeedFormat = {.Width = 5, .Fill = ' ', .Decimals = 0, .TrailingSpace = true};
inline constexpr NumberFormat AltitudeFormat = VerticalSpeedFormat;
// "%3.2f"
inline constexpr NumberFormat MachFormat = {.Width = 3, .Fill = ' ', .Decimals = 2, .TrailingSpace = false};

// The text of a number, its sign and its magnitude in units of the format's
// last decimal place, as the format prints it.
IN_REGISTERS void WriteNumber(const StringElement& display, const NumberFormat& format, uint32_t units, bool negative);

// An integer format (Decimals 0) applied to a 32-bit integer.
[[gnu::always_inline]] inline void WriteInteger(const StringElement& display, const NumberFormat& format, int32_t value)
{
    const uint32_t magnitude = static_cast<uint32_t>(value);
    WriteNumber(display, format, value < 0 ? 0u - magnitude : magnitude, value < 0);
}

// A decimal format (Decimals 1 to 3) applied to a 64-bit float: the exact
// binary value rounded to Decimals places, exact ties away from zero, as the
// Windows C runtime rounds; -0.0 and negatives that round to zero keep their
// sign. A NaN or an infinity shows as "does not fit", never as the runtime's
// "1.#INF"-style text.
IN_REGISTERS void WriteDecimal(const StringElement& display, const NumberFormat& format, const double& value);
