// torvik formats its numbers with the Windows runtime's _snprintf, then hands
// the text to the shared display writer, which decides what fits.
#pragma once

#include "../frame/records.h"

void WriteInteger(const StringElement& display, const char* format, int32_t value);
// A NaN or an infinity is no number the display can show: it shows as "does
// not fit" rather than as the runtime's "1.#INF"-style text.
void WriteDecimal(const StringElement& display, const char* format, double value);
