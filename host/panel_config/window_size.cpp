#include "host/panel_config/window_size.h"

#include <algorithm>

namespace gaugehost {

int ScaledUnits(int b, int numerator, int denominator)
{
    constexpr int64_t Most = int64_t{1} << 24;
    return static_cast<int>(std::clamp((int64_t{b} * numerator + denominator / 2) / denominator, -Most, Most));
}

WindowExtent WindowDrawnSize(const PanelWindow& window, std::optional<WindowExtent> background,
                             WindowExtent gaugesReach)
{
    if (background && background->Width > 0) {
        // The window is size_mm units across; the background scales to it.
        const int width = window.SizeWidth.value_or(background->Width);
        const int height = window.SizeHeight.value_or(
            window.SizeWidth ? ScaledUnits(background->Height, *window.SizeWidth, background->Width)
                             : background->Height);
        return {width, height};
    }
    return {window.SizeWidth.value_or(gaugesReach.Width), window.SizeHeight.value_or(gaugesReach.Height)};
}

std::string WindowSizeProblem(int number, WindowExtent size)
{
    // A side left open still counts: a window as wide as that is too large whatever its height.
    if (int64_t{std::max(size.Width, 1)} * std::max(size.Height, 1) <= MostWindowPixels) return "";
    return "window " + std::to_string(number) + " of " + std::to_string(size.Width) + " x " +
           std::to_string(size.Height) + " pixels is larger than gaugehost draws (" + std::to_string(MostWindowPixels) +
           " pixels, such as 4096 x 4096)";
}

} // namespace gaugehost
