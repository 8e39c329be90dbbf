// Where a gauge sits in a panel window, and at what size: its own pixels
// mapped onto a rectangle of window pixels. Bitmaps, text and mouse boxes all
// go through the same mapping, so a scaled gauge's boxes stay over its art.
#pragma once

#include "host/picture/picture.h"

namespace gaugehost {

struct GaugePlace {
    PixelRect Window;     // the gauge's rectangle in window pixels
    int NaturalWidth = 1; // the gauge's own size, its background's pixels
    int NaturalHeight = 1;

    // A gauge drawn alone, at its own size.
    static GaugePlace Alone(int width, int height) { return {{0, 0, width, height}, width, height}; }

    // Window pixel of gauge pixel edge x (or y); integer steps, so that the
    // same gauge draws the same pixels on every host.
    int WindowX(int x) const { return Window.X + Floor(static_cast<long long>(x) * Window.Width, NaturalWidth); }
    int WindowY(int y) const { return Window.Y + Floor(static_cast<long long>(y) * Window.Height, NaturalHeight); }
    PixelRect WindowRect(const PixelRect& gauge) const
    {
        const int left = WindowX(gauge.X), top = WindowY(gauge.Y);
        return {left, top, WindowX(gauge.X + gauge.Width) - left, WindowY(gauge.Y + gauge.Height) - top};
    }
    // The gauge pixel under window pixel (x, y).
    int GaugeX(int x) const { return Floor(static_cast<long long>(x - Window.X) * NaturalWidth, Window.Width); }
    int GaugeY(int y) const { return Floor(static_cast<long long>(y - Window.Y) * NaturalHeight, Window.Height); }

private:
    static int Floor(long long a, long long b)
    {
        if (b <= 0) return 0;
        const long long q = a / b;
        return static_cast<int>(q * b > a ? q - 1 : q);
    }
};

} // namespace gaugehost
