// The picture of a panel window, one pixel per design unit: the background
// scaled to the window, then every gauge at its place and size in list order,
// so the last listed lies on top; a gauge that does not run shows its face in
// a dashed frame, so that no one takes it for a running gauge, and one whose
// face cannot be read either is an outlined box with its name.
#pragma once

#include <optional>
#include <string>

#include "host/panel_window/panel_window_host.h"
#include "host/picture/face_frame.h"
#include "host/picture/panel_renderer.h"

namespace gaugehost {

inline constexpr uint32_t WindowGround = 0x202020; // where no background is
inline constexpr uint32_t MissingGaugeColour = 0xFF5050;

// Null with `error` only when no picture can be made at all; a gauge that
// cannot be drawn is boxed, and its problem added to `problems`.
std::optional<Picture> DrawPanelWindow(const PanelWindowHost& window, PanelRenderer& renderer,
                                       std::vector<std::string>& problems, std::string& error);

} // namespace gaugehost
