// How large a window is drawn, one pixel per design unit, and the most
// gaugehost draws: one definition for the picture that draws it and the
// editor that must refuse a size before the picture would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/panel_config/panel_config.h"

namespace gaugehost {

// 4096 x 4096: more than any screen of the simulator's time showed.
inline constexpr int64_t MostWindowPixels = int64_t{1} << 24;

struct WindowExtent {
    int Width = 0;
    int Height = 0;
};

// The window's size from its size_mm and its background's size (rows as
// they count, never negative), or, without a background, as far as its
// gauges reach (`gaugesReach`) where size_mm leaves it open.
WindowExtent WindowDrawnSize(const PanelWindow& window, std::optional<WindowExtent> background,
                             WindowExtent gaugesReach);

// "" when gaugehost draws a window of that size, else why not, naming the limit.
std::string WindowSizeProblem(int number, WindowExtent size);

// b * numerator / denominator, to the nearest whole number. Held far below
// the int's reach, so that a place plus a size of absurd proportions (a
// bitmap one pixel wide scaled up) still adds up; the picture refuses it.
int ScaledUnits(int b, int numerator, int denominator);

} // namespace gaugehost
