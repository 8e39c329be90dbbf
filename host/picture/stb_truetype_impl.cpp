// The one translation unit that holds Debian's stb_truetype code.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
