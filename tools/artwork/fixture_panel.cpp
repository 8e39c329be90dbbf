// Writes the background of the test panel that gaugehost's panel view is
// tried on: 400 x 160 pixels, 8 bits per pixel, a grey panel with a light
// frame, a dark glare shield along the top, a screw in each corner and a white
// placard line, so that a test can tell its parts and its scaling apart.
//
//   fixture-panel OUTFILE
#include <cstdio>

#include "plain_dib.hpp"

namespace {

enum : std::uint8_t { Panel = 1, Frame, GlareShield, Screw, Placard };

void fill(PlainImage8& image, int left, int top, int right, int bottom, std::uint8_t index)
{
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            image.at(x, y) = index;
    }
}

void screw(PlainImage8& image, int cx, int cy)
{
    for (int y = -3; y <= 3; ++y) {
        for (int x = -3; x <= 3; ++x) {
            if (x * x + y * y <= 9) image.at(cx + x, cy + y) = x == y ? Panel : Screw;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fixture-panel OUTFILE\n");
        return 2;
    }
    constexpr int Width = 400, Height = 160, Border = 3;
    PlainImage8 panel(Width, Height, Panel);
    panel.palette[Panel] = 0x3A3F45;
    panel.palette[Frame] = 0x6A717A;
    panel.palette[GlareShield] = 0x15181B;
    panel.palette[Screw] = 0x9AA0A8;
    panel.palette[Placard] = 0xD0D0D0;
    fill(panel, 0, 0, Width, Height, Frame);
    fill(panel, Border, Border, Width - Border, Height - Border, Panel);
    fill(panel, Border, Border, Width - Border, 18, GlareShield);
    fill(panel, 12, 150, Width - 12, 152, Placard);
    for (int x : {10, Width - 11}) {
        for (int y : {26, Height - 18})
            screw(panel, x, y);
    }
    return writePlainFile(argv[1], encodePlainDib8(panel)) ? 0 : 1;
}
