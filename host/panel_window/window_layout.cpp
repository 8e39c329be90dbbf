#include "host/panel_window/window_layout.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "host/panel_window/windows_path.h"
#include "host/resources/bmp_file.h"
#include "host/text/path_text.h"

namespace gaugehost {
namespace {

// b * numerator / denominator, to the nearest whole number. Held far below
// the int's reach, so that a place plus a size of absurd proportions (a
// bitmap one pixel wide scaled up) still adds up; the picture refuses it.
int Scaled(int b, int numerator, int denominator)
{
    constexpr int64_t Most = int64_t{1} << 24;
    return static_cast<int>(std::clamp((int64_t{b} * numerator + denominator / 2) / denominator, -Most, Most));
}

} // namespace

std::optional<Dib> ReadWindowBackground(const PanelConfig& config, const PanelWindow& window, std::string& error)
{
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
    const int height = std::max(1, placement.Height.value_or(Scaled(naturalHeight, width, naturalWidth)));
    return {
        {placement.X, placement.Y, width, height}, natural ? naturalWidth : width, natural ? naturalHeight : height};
}

WindowExtent ExtentOfWindow(const PanelWindow& window, const std::optional<Dib>& background,
                            std::span<const GaugePlace> gauges)
{
    WindowExtent extent;
    if (background) {
        const int rows = background->Height < 0 ? -background->Height : background->Height;
        extent.Width = window.SizeWidth.value_or(background->Width);
        extent.Height =
            window.SizeHeight.value_or(window.SizeWidth ? Scaled(rows, *window.SizeWidth, background->Width) : rows);
        return extent;
    }
    for (const GaugePlace& gauge : gauges) {
        extent.Width = std::max(extent.Width, gauge.Window.X + gauge.Window.Width);
        extent.Height = std::max(extent.Height, gauge.Window.Y + gauge.Window.Height);
    }
    extent.Width = window.SizeWidth.value_or(extent.Width);
    extent.Height = window.SizeHeight.value_or(extent.Height);
    return extent;
}

} // namespace gaugehost
