#include "display_text.h"

void WriteDisplayText(const StringElement& display, const char* text, int length)
{
    const int capacity = static_cast<int>(display.CharCount);
    char* const out = display.TextBuffer;

    while (length > capacity && text[length - 1] == ' ')
        --length;

    if (length < 0 || length > capacity) {
        for (int i = 0; i < capacity; ++i)
            out[i] = '-';
        out[capacity] = '\0';
        return;
    }
    for (int i = 0; i < length; ++i)
        out[i] = text[i];
    out[length] = '\0';
}
