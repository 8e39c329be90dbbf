// Writes selvane's only bitmap: the course readout's plain dark ground, 50 x 20
// pixels, 8 bits per pixel, every pixel palette entry 1, the colour (8, 8, 8).
//
//   course-ground OUTFILE
#include <cstdio>

#include "plain_dib.hpp"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: course-ground OUTFILE\n");
        return 2;
    }
    PlainImage8 ground(50, 20, 1);
    ground.palette[1] = 0x080808; // the rest black
    return writePlainFile(argv[1], encodePlainDib8(ground)) ? 0 : 1;
}
