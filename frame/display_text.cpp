#include "display_text.h"

// Both loops run from the end down, in four instructions a character.
IN_REGISTERS void WriteDisplayText(const StringElement& display, const char* text, int length)
{
    const int capacity = static_cast<int>(display.CharCount);
    char* const out = display.TextBuffer;

    while (length > capacity && text[length - 1] == ' ')
        --length;

    if (length < 0 || length > capacity) {
        out[capacity] = '\0';
        for (int i = capacity - 1; i >= 0; --i)
            out[i] = '-';
        return;
    }
    out[length] = '\0';
    if (length == 0) return;
    int i = length - 1;
    do {
        out[i] = text[i];
    } while (--i >= 0);
}
