// Where everything sits on the 661 x 140 torvik panel. The lamp, icon, text and
// mouse boxes are the gauge's own numbers and must agree with torvik's records;
// the rest (GS, VS, FD, knobs, legends) is placed in the room they leave.
#pragma once

#include "image.hpp"

#include <array>

namespace layout {

inline constexpr int kPanelWidth = 661;
inline constexpr int kPanelHeight = 140;

struct Lamp {
    int bitmapId;
    const char* fileName;
    Box box; // bitmap position and size; the button is drawn to exactly this box
    std::array<const char*, 2> legend;
};

inline constexpr std::array<Lamp, 10> kLamps{{
    {4624, "4624_kts_lamp.bmp", {1, 7, 36, 35}, {"KTS", nullptr}},
    {4640, "4640_nav_lamp.bmp", {173, 7, 37, 35}, {"NAV", nullptr}},
    {4656, "4656_hdg_lamp.bmp", {292, 62, 36, 36}, {"HDG", nullptr}},
    {4672, "4672_apr_lamp.bmp", {173, 45, 36, 36}, {"APR", nullptr}},
    {4688, "4688_bc_lamp.bmp", {170, 81, 36, 36}, {"BC", nullptr}},
    {4704, "4704_mach_lamp.bmp", {1, 47, 36, 36}, {"MACH", nullptr}},
    {4720, "4720_alt_lamp.bmp", {456, 7, 36, 36}, {"ALT", nullptr}},
    {4736, "4736_ias_mach_lamp.bmp", {1, 85, 36, 36}, {"IAS", "MACH"}},
    {4752, "4752_lvl_lamp.bmp", {415, 47, 36, 36}, {"LVL", nullptr}},
    {4864, "4864_yaw_lamp.bmp", {415, 85, 36, 37}, {"YAW", nullptr}},
}};

// Buttons that have no lamp and no mouse box: they never light and never click.
struct DeadButton {
    Box box;
    const char* legend;
};
inline constexpr std::array<DeadButton, 2> kDeadButtons{{
    {{130, 7, 35, 35}, "GS"}, // inside the right end of the speed text box
    {{415, 7, 36, 35}, "VS"},
}};

struct SwitchIcon {
    int offId, onId;
    const char* offFile;
    const char* onFile;
    int x, y;
};
inline constexpr int kSwitchSize = 38;
inline constexpr std::array<SwitchIcon, 2> kSwitches{{
    {5888, 5891, "5888_autothrottle_off.bmp", "5891_autothrottle_on.bmp", 120, 70},
    {5894, 5897, "5894_autopilot_off.bmp", "5897_autopilot_on.bmp", 470, 70},
}};

// The host draws the display text centred in these boxes.
struct TextBox {
    Box box;
    Box window; // the dark glass drawn behind it, bezel included
};
inline constexpr TextBox kSpeed{{50, 11, 115, 20}, {75, 8, 53, 26}};
inline constexpr TextBox kHeading{{220, 11, 60, 20}, {218, 8, 64, 26}};
inline constexpr TextBox kVerticalSpeed{{310, 11, 90, 20}, {308, 8, 94, 26}};
inline constexpr TextBox kAltitude{{520, 11, 100, 20}, {518, 8, 104, 26}};
inline constexpr std::array<TextBox, 4> kTextBoxes{kSpeed, kHeading, kVerticalSpeed, kAltitude};

// Click areas of the mouse table, records 2 to 21.
inline constexpr std::array<Box, 20> kMouseBoxes{{
    {1, 7, 35, 35},    {173, 7, 35, 35},  {292, 62, 35, 35}, {173, 45, 35, 35}, {170, 81, 35, 35},
    {1, 47, 35, 35},   {456, 7, 35, 35},  {120, 70, 35, 35}, {1, 85, 35, 35},   {415, 85, 35, 35},
    {415, 47, 35, 35}, {40, 60, 25, 45},  {65, 60, 25, 45},  {220, 60, 25, 45}, {245, 60, 25, 45},
    {381, 58, 15, 30}, {381, 88, 15, 30}, {561, 56, 50, 50}, {611, 56, 50, 50}, {470, 70, 35, 35},
}};

// Knobs and wheel, centred on the union of their two click halves.
inline constexpr double kSpeedKnobX = 65, kSpeedKnobY = 82.5, kSpeedKnobR = 19;
inline constexpr double kHeadingKnobX = 245, kHeadingKnobY = 82.5, kHeadingKnobR = 14;
inline constexpr double kAltitudeKnobX = 611, kAltitudeKnobY = 81, kAltitudeKnobR = 23;
inline constexpr Box kPitchWheel{381, 58, 15, 60};

// The FD switch: a smaller copy of the toggle, above the altitude knob's click box.
inline constexpr double kFdX = 641, kFdY = 37, kFdScale = 0.72;
inline constexpr Box kFdBody{628, 24, 27, 28}; // everything of the switch but its legends

} // namespace layout
