/*
 * Draws the panel with Cairo in layers and reads the surface back as an Image. renderPanel fills
 * the face and bevel, lets four group functions add windows, legends and knobs, puts the buttons
 * on top and pastes the switch picture in last, so that picture has to come from renderSwitch
 * first. Window, knob, button and switch positions come from the layout tables. checkLayout tests
 * those tables and throws at the first broken rule; it draws nothing itself, and generate calls it
 * before any rendering.
 */
#include "panel.hpp"

#include "layout.hpp"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

using namespace layout;

constexpr double kPi = std::numbers::pi;
constexpr double kLegendSize = 8.5;
constexpr double kSmallSize = 7.5;

// Cairo's y axis points down, so angles grow clockwise on screen: 0 is right, 90 is down and -90
// is straight up. The scales below depend on this.
double rad(double degrees) { return degrees * kPi / 180.0; }

void drawSpeedGroup(cairo_t* cr, const Fonts& fonts)
{
    drawWindow(cr, kSpeed.window);
    drawDisplayText(cr, fonts.regular, kSpeed.box, "100", kDisplayRed);
    const double labelX = kSpeed.window.x - 4;
    drawLegendRight(cr, fonts.bold, kSmallSize, labelX, 16.5, "IAS", kLegendWhite);
    drawLegendRight(cr, fonts.bold, kSmallSize, labelX, 26.5, "MACH", kLegendWhite);

    // SPD/MACH knob: its legends either side of a fixed index pointing at it.
    const double cx = kSpeedKnobX, cy = kSpeedKnobY;
    drawLegend(cr, fonts.bold, kLegendSize, cx - 14, 52, "SPD", kLegendWhite);
    drawLegend(cr, fonts.bold, kLegendSize, cx + 16, 52, "MACH", kLegendWhite);
    setColour(cr, kLegendWhite);
    drawArrowHead(cr, cx, cy - kSpeedKnobR - 1.5, 0, 1, 5);
    drawKnob(cr, cx, cy, kSpeedKnobR, 30);

    // Autothrottle switch legends; the switch itself is pasted in afterwards.
    const SwitchIcon& at = kSwitches[0];
    // The table's x and y are the icon's top left corner, so half its size gives the centre line
    // for the three legends. The autothrottle has to stay first in kSwitches.
    const double sx = at.x + kSwitchSize / 2.0;
    drawLegend(cr, fonts.bold, kLegendSize, sx, 52, "AUTO", kLegendWhite);
    drawLegend(cr, fonts.bold, kLegendSize, sx, 62, "THROT", kLegendWhite);
    drawLegend(cr, fonts.bold, kLegendSize, sx, at.y + kSwitchSize + 7, "OFF", kLegendWhite);
}

void drawHeadingGroup(cairo_t* cr, const Fonts& fonts)
{
    drawWindow(cr, kHeading.window);
    drawLegend(cr, fonts.bold, kSmallSize, kHeading.window.x + kHeading.window.w / 2.0, 40, "HEADING", kLegendWhite);

    const double cx = kHeadingKnobX, cy = kHeadingKnobY;
    // Bank-limit scale printed round the knob, 10 to 30 degrees.
    setColour(cr, kLegendWhite);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 5; ++i) {
        // Five ticks 25 degrees apart, at -140, -115, -90, -65 and -40, so the third, the
        // 20-degree mark, stands straight above the knob.
        const double a = rad(-140 + 25 * i);
        cairo_move_to(cr, cx + std::cos(a) * 20, cy + std::sin(a) * 20);
        cairo_line_to(cr, cx + std::cos(a) * 23.5, cy + std::sin(a) * 23.5);
        cairo_stroke(cr);
    }
    // Each number sits 15 degrees beyond its end tick, and its radius of 29 is outside the ticks,
    // which end at 23.5.
    drawLegend(cr, fonts.bold, kSmallSize, cx + std::cos(rad(-155)) * 29, cy + std::sin(rad(-155)) * 29, "10",
               kLegendWhite);
    drawLegend(cr, fonts.bold, kSmallSize, cx + std::cos(rad(-25)) * 29, cy + std::sin(rad(-25)) * 29, "30",
               kLegendWhite);
    drawLegend(cr, fonts.bold, kLegendSize, cx, 114, "HDG", kLegendWhite);

    // The bank selector ring under the heading knob, its index set to the 20-degree mark.
    drawKnob(cr, cx, cy, 18.5, 0);
    setColour(cr, kLegendWhite);
    cairo_set_line_width(cr, 2);
    // Straight up is where the 20-degree tick is, so no angle is needed. The knob drawn afterwards
    // goes over the ring's middle, so the order ring, index, knob has to stay.
    cairo_move_to(cr, cx, cy - 18.5);
    cairo_line_to(cr, cx, cy - 14.5);
    cairo_stroke(cr);
    drawKnob(cr, cx, cy, kHeadingKnobR, 24);
}

void drawVerticalGroup(cairo_t* cr, const Fonts& fonts)
{
    drawWindow(cr, kVerticalSpeed.window);
    drawLegend(cr, fonts.bold, kSmallSize, kVerticalSpeed.window.x + kVerticalSpeed.window.w / 2.0, 40, "VERT SPEED",
               kLegendWhite);

    drawPitchWheel(cr, kPitchWheel);
    const double x = kPitchWheel.x - 5;
    drawLegendRight(cr, fonts.bold, kLegendSize, x, kPitchWheel.y + 6, "AND", kLegendWhite);
    drawLegendRight(cr, fonts.bold, kLegendSize, x, kPitchWheel.bottom() - 6, "ANU", kLegendWhite);
    // Double arrow: roll the wheel up for nose down, down for nose up.
    const double ax = x - 8.5, top = kPitchWheel.y + 14, bottom = kPitchWheel.bottom() - 14;
    setColour(cr, kLegendWhite);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, ax, top + 3);
    cairo_line_to(cr, ax, bottom - 3);
    cairo_stroke(cr);
    drawArrowHead(cr, ax, top, 0, -1, 5);
    drawArrowHead(cr, ax, bottom, 0, 1, 5);
}

void drawAltitudeGroup(cairo_t* cr, const Fonts& fonts)
{
    drawWindow(cr, kAltitude.window);
    drawLegend(cr, fonts.bold, kSmallSize, kAltitude.window.x + kAltitude.window.w / 2.0, 40, "ALTITUDE", kLegendWhite);
    drawKnob(cr, kAltitudeKnobX, kAltitudeKnobY, kAltitudeKnobR, 40);

    // Autopilot engage switch legends: AP ON above, the 1-2 channel arc below.
    const SwitchIcon& ap = kSwitches[1];
    const double sx = ap.x + kSwitchSize / 2.0, sy = ap.y + kSwitchSize / 2.0;
    drawLegend(cr, fonts.bold, kLegendSize, sx, 62, "AP ON", kLegendWhite);
    setColour(cr, kLegendWhite);
    cairo_set_line_width(cr, 1.3);
    // cairo_arc joins any current point to the arc's start with a line, so a point left behind by
    // earlier drawing has to be dropped first.
    cairo_new_path(cr);
    // Runs from 50 to 130 degrees through 90, so it hangs below the switch. Radius 28 keeps it
    // clear of the 38-pixel icon pasted later, whose corners lie about 26.9 from the centre.
    cairo_arc(cr, sx, sy, 28, rad(50), rad(130));
    cairo_stroke(cr);
    drawLegend(cr, fonts.bold, kLegendSize, sx + std::cos(rad(140)) * 31, sy + std::sin(rad(140)) * 31, "1",
               kLegendWhite);
    drawLegend(cr, fonts.bold, kLegendSize, sx + std::cos(rad(40)) * 31, sy + std::sin(rad(40)) * 31, "2",
               kLegendWhite);

    // Flight director switch, lever down at OFF.
    drawLegend(cr, fonts.bold, kLegendSize, kFdX, kFdY - 17, "FD", kLegendWhite);
    drawToggle(cr, kFdX, kFdY, kFdScale, false);
    drawLegend(cr, fonts.bold, kLegendSize, kFdX, 60, "OFF", kLegendWhite);
}

} // namespace

Image renderSwitch(bool leverUp)
{
    cairo_surface_t* surface = newSurface(kSwitchSize, kSwitchSize);
    cairo_t* cr = cairo_create(surface);
    const SwitchIcon& icon = kSwitches[0];
    // The face shades only vertically and both switches sit at the same height, so this patch fits either.
    cairo_translate(cr, -icon.x, -icon.y);
    // With the origin moved, panel point (icon.x, icon.y) falls on pixel (0, 0). The fill still
    // takes the full panel size, so the shading at this height is the panel's own; the surface
    // cuts off the rest.
    fillPanelFace(cr, kPanelWidth, kPanelHeight);
    drawToggle(cr, icon.x + kSwitchSize / 2.0, icon.y + kSwitchSize / 2.0, 1.0, leverUp);
    cairo_destroy(cr);
    Image image = imageFromSurface(surface);
    cairo_surface_destroy(surface);
    return image;
}

Image renderPanel(const Fonts& fonts, Lighting lighting, const Image& switchOff)
{
    cairo_surface_t* surface = newSurface(kPanelWidth, kPanelHeight);
    cairo_t* cr = cairo_create(surface);
    applyFontOptions(cr);

    fillPanelFace(cr, kPanelWidth, kPanelHeight);
    drawPanelBevel(cr, kPanelWidth, kPanelHeight);
    drawSpeedGroup(cr, fonts);
    drawHeadingGroup(cr, fonts);
    drawVerticalGroup(cr, fonts);
    drawAltitudeGroup(cr, fonts);
    // The lamps alone follow the lighting; the rest is drawn alike both times, so a lamp cropped
    // from the lit picture fits the unlit background at the same box.
    for (const Lamp& lamp : kLamps)
        drawButton(cr, fonts, lamp.box, lamp.legend, lighting);
    for (const DeadButton& button : kDeadButtons)
        drawButton(cr, fonts, button.box, {button.legend, nullptr}, Lighting::Unlit);

    cairo_destroy(cr);
    Image image = imageFromSurface(surface);
    cairo_surface_destroy(surface);
    for (const SwitchIcon& icon : kSwitches)
        paste(image, switchOff, icon.x, icon.y);
    return image;
}

void checkLayout()
{
    const Box panel{0, 0, kPanelWidth, kPanelHeight};
    auto fail = [](const std::string& what) { throw std::runtime_error("layout: " + what); };

    for (const Lamp& lamp : kLamps) {
        if (!panel.contains(lamp.box)) fail(std::string(lamp.fileName) + " leaves the panel");
        bool covers = false;
        for (const Box& mouse : kMouseBoxes)
            covers = covers || lamp.box.contains(mouse);
        if (!covers) fail(std::string(lamp.fileName) + " covers no click box");
        for (const Lamp& other : kLamps)
            if (&other != &lamp && lamp.box.intersects(other.box))
                fail(std::string(lamp.fileName) + " overlaps a lamp");
    }
    // GS, VS and FD do nothing when clicked, so none of them may sit where a click does something.
    for (const Box& mouse : kMouseBoxes) {
        for (const DeadButton& button : kDeadButtons)
            if (button.box.intersects(mouse)) fail(std::string(button.legend) + " lies under a click box");
        if (kFdBody.intersects(mouse)) fail("FD lies under a click box");
    }
    // renderPanel pastes the switches after the buttons, so a shared area would put part of a
    // switch into a lamp's cropped picture.
    for (const SwitchIcon& icon : kSwitches) {
        const Box box{icon.x, icon.y, kSwitchSize, kSwitchSize};
        for (const Lamp& lamp : kLamps)
            if (box.intersects(lamp.box)) fail("a switch overlaps a lamp");
    }
    // Here an overlap is required, not forbidden, and GS must stay first in kDeadButtons for the
    // test to mean anything.
    if (!kSpeed.box.intersects(kDeadButtons[0].box)) fail("GS is expected at the right end of the speed box");
}
