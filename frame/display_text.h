// Every display text reaches the host's buffer through here. The host's
// buffer behind TextBuffer holds CharCount characters and a zero byte, no
// more, while a formatted number can be far longer; this is the one place that
// decides what fits.
#pragma once

#include "records.h"

// Writes `text` (`length` characters; negative if the formatter reported that
// it did not fit) into the element's buffer. Trailing padding spaces that do
// not fit are dropped; a number that still does not fit is shown as CharCount
// '-' characters rather than cut into a different number. Always terminated.
IN_REGISTERS void WriteDisplayText(const StringElement& display, const char* text, int length);
