#include "display_format.h"

#include "../frame/display_text.h"

extern "C" __declspec(dllimport) int __cdecl _snprintf(char* out, unsigned count, const char* format, ...);

namespace {
// _snprintf returns -1 when the text is longer than `count`, and leaves the
// buffer unterminated when it is exactly `count` long; both count as "does
// not fit" for the writer.
int Checked(int length) { return length < FormattedTextCapacity - 1 ? length : -1; }
} // namespace

void WriteInteger(const StringElement& display, const char* format, int32_t value)
{
    char text[FormattedTextCapacity];
    WriteDisplayText(display, text, Checked(_snprintf(text, FormattedTextCapacity - 1, format, value)));
}

void WriteDecimal(const StringElement& display, const char* format, double value)
{
    char text[FormattedTextCapacity];
    const bool finite = value == value && value - value == 0.0;
    WriteDisplayText(display, text, finite ? Checked(_snprintf(text, FormattedTextCapacity - 1, format, value)) : -1);
}
