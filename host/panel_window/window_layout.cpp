/*
 * Works out a window's background, the rectangle of each gauge and the window's size. PlaceGauge
 * settles one gauge from its placement and natural size, and ExtentOfWindow combines the places
 * with the background. No state is kept between calls.
 */
#include "host/panel_window/window_layout.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "host/panel_window/windows_path.h"
#include "host/resources/bmp_file.h"
#include "host/text/path_text.h"

namespace gaugehost {
std::optional<Dib> ReadWindowBackground(const PanelConfig& config, const PanelWindow& window, std::string& error)
{
    // Cleared so that null with an empty `error` can only mean the window names no background, not
    // one left over from an earlier call.
    error.clear();
    if (window.File.empty()) return std::nullopt;
    const std::string panelFolder = TextOf(PathOf(config.Path).parent_path());
    const std::optional<std::string> file = FindFileNamed(panelFolder.empty() ? "." : panelFolder, window.File, error);
    if (!file) return std::nullopt;
    return ReadBmpFile(*file, error);
}

std::string NotOfThisFormat(const std::string& error) { return "not a gauge module of this format: " + error; }

GaugePlace PlaceGauge(const GaugePlacement& placement, const std::optional<PixelRect>& natural)
{
    const int naturalWidth = natural ? natural->Width : UnknownGaugeWidth;
    const int naturalHeight = natural ? natural->Height : UnknownGaugeHeight;
    const int width = std::max(1, placement.Width.value_or(naturalWidth));
    // A missing height follows the width: a 100 by 50 gauge set 200 wide becomes 100 high. Neither
    // side goes below 1, even if the panel.cfg gives 0 or less.
    const int height = std::max(1, placement.Height.value_or(ScaledUnits(naturalHeight, width, naturalWidth)));
    // With no natural size the gauge's own size is taken as the window's, so clicks are not
    // scaled.
    return {
        {placement.X, placement.Y, width, height}, natural ? naturalWidth : width, natural ? naturalHeight : height};
}

WindowExtent ExtentOfWindow(const PanelWindow& window, const std::optional<Dib>& background,
                            std::span<const GaugePlace> gauges)
{
    std::optional<WindowExtent> bitmap;
    // A bitmap stored top row first has a negative height; its size is the absolute value.
    if (background)
        bitmap = WindowExtent{background->Width, background->Height < 0 ? -background->Height : background->Height};
    WindowExtent reach;
    for (const GaugePlace& gauge : gauges) {
        // Measured from the window's origin: a gauge at X 10 and 64 wide reaches 74, and one
        // wholly left of 0 adds nothing.
        reach.Width = std::max(reach.Width, gauge.Window.X + gauge.Window.Width);
        reach.Height = std::max(reach.Height, gauge.Window.Y + gauge.Window.Height);
    }
    return WindowDrawnSize(window, bitmap, reach);
}

} // namespace gaugehost
