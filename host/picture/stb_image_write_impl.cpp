// The one translation unit that holds Debian's stb_image_write code.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
