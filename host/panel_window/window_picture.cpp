/*
 * Draws a panel window into a picture: ground colour, background, then the gauges. Each gauge is
 * drawn live if it runs, by its framed face if that is what its host holds, and otherwise as an
 * outlined box with its name. A window without a usable size gives null with `error`, while a
 * gauge that can't be drawn only adds a line to `problems`.
 */
#include "host/panel_window/window_picture.h"

#include <algorithm>

#include "host/panel_config/window_size.h"
#include "host/picture/face_frame.h"
#include "host/picture/truetype_font.h"

namespace gaugehost {
namespace {

// The gauge's name, as large as fits, in the box it would fill.
void DrawMissing(const PlacedGauge& gauge, PanelRenderer& renderer, Picture& picture)
{
    const PixelRect& box = gauge.Place.Window;
    picture.Outline(box, MissingGaugeColour);
    std::string ignored;
    const TrueTypeFont* font = renderer.Font("Arial", 400, ignored);
    // Without the font the outline alone marks the gauge.
    if (font == nullptr) return;
    const std::string name = gauge.Placement.Name();
    const PixelRect inside{box.X + 2, box.Y + 2, box.Width - 4, box.Height - 4};
    // A box 32 high leaves 28 inside, so the text starts at 14 and shrinks until the name fits the
    // width. It stops at 6 even if the name is still too wide, and one that starts lower, in a
    // very flat box, is not shrunk at all.
    int cell = std::clamp(inside.Height, 1, 14);
    while (cell > 6 && font->Measure(name, cell).Width > inside.Width)
        --cell;
    const uint32_t layout = text_layout::Centre | text_layout::VerticalCentre | text_layout::SingleLine;
    const TextPlacement place = PlaceLine(inside, font->Measure(name, cell), layout);
    font->DrawLine(picture, name, cell, place.X, place.Baseline, MissingGaugeColour, place.Clip);
}

} // namespace

std::optional<Picture> DrawPanelWindow(const PanelWindowHost& window, PanelRenderer& renderer,
                                       std::vector<std::string>& problems, std::string& error)
{
    if (window.Width() <= 0 || window.Height() <= 0) {
        error = "window " + std::to_string(window.Window().Number) + " has no size: no background and no gauges";
        return std::nullopt;
    }
    // Checked before the picture is made, so a size that is refused never gets a buffer.
    if (std::string problem = WindowSizeProblem(window.Window().Number, {window.Width(), window.Height()});
        !problem.empty()) {
        error = std::move(problem);
        return std::nullopt;
    }
    Picture picture(window.Width(), window.Height(), window.Window().BackgroundColour.value_or(WindowGround));
    if (window.Background()) renderer.DrawScaled(*window.Background(), picture.Bounds(), picture);
    // Drawn in list order, so later gauges cover earlier ones, the order PanelWindowHost::Click
    // relies on.
    for (const PlacedGauge& gauge : window.Gauges()) {
        std::string why;
        if (gauge.Running() && renderer.Draw(*gauge.Host, gauge.Place, picture, why)) continue;
        if (gauge.FaceShown() && renderer.Draw(*gauge.Host, gauge.Place, picture, why)) {
            DrawFaceFrame(gauge.Place.Window, picture);
            continue;
        }
        // `why` is filled only when a draw was tried and failed. A gauge that had no face to draw
        // adds nothing here, as its reason is already among the window's Problems().
        if (!why.empty()) problems.push_back(gauge.Label() + ": cannot draw it: " + why);
        DrawMissing(gauge, renderer, picture);
    }
    return picture;
}

} // namespace gaugehost
