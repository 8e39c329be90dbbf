// The one translation unit that holds Debian's stb_image code, for reading
// pictures back.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
