// How a window of a panel.cfg is laid out, as the simulator lays it out: its
// background, found and read as Windows reads a bitmap, its size in units,
// and each gauge's place in it. The running window and the panel's checks
// both take them from here, so that a fault the checks name is the one the
// window shows.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "host/panel_config/panel_config.h"
#include "host/panel_config/window_size.h"
#include "host/picture/gauge_place.h"
#include "host/resources/dib.h"

namespace gaugehost {

// The size a gauge gets when nothing tells it: no width in the panel.cfg
// and no background of its own to measure.
inline constexpr int UnknownGaugeWidth = 64;
inline constexpr int UnknownGaugeHeight = 32;

// The window's file=, a path from the panel.cfg's folder; null with `error`
// when the window names none ("" then), it is not there or cannot be read.
std::optional<Dib> ReadWindowBackground(const PanelConfig& config, const PanelWindow& window, std::string& error);

// Why a module whose records cannot even be read is shown as a box.
std::string NotOfThisFormat(const std::string& error);

// The size the panel.cfg gives, the gauge's own (`natural`; none where it
// could not be had), or its own scaled to the width given.
GaugePlace PlaceGauge(const GaugePlacement& placement, const std::optional<PixelRect>& natural);

// size_mm units across, the background scaled to it; without a background,
// as far as the gauges reach, unless size_mm says.
WindowExtent ExtentOfWindow(const PanelWindow& window, const std::optional<Dib>& background,
                            std::span<const GaugePlace> gauges);

} // namespace gaugehost
