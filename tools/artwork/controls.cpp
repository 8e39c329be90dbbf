/*
 * Draws a panel's face, lettering and controls as vector shapes on a cairo context that the caller
 * supplies. Small helpers lay a path, fill it with a blend or place a text, and the draw functions
 * stack such layers from back to front, so the order of calls decides what covers what. The
 * context is the only shared state: path, colour, line width and font carry over from one step to
 * the next. Only drawButton and drawToggle save and restore it, so callers set what they need
 * after the others. Coordinates grow downward.
 */
#include "controls.hpp"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Runs clockwise from the upper right corner; cairo_arc joins its start to the current point with
// a line, which makes the straight sides. The radius must not exceed half of the width or height,
// or the corners overlap.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Keeps the first arc from being joined to an earlier point. It does not clear an existing
    // path, as circle does, so callers start with an empty one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Takes channels from 0 to 255 to cairo's 0 to 1, so 66 becomes about 0.26.
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0)
{
    cairo_pattern_add_color_stop_rgba(p, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// Fills the current path with a top-to-bottom blend and keeps the path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom)
{
    // Both ends have x = 0, so the blend varies with y alone. Beyond y0 and y1 the end colours
    // simply continue.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this gives up only the one made
    // above.
    cairo_pattern_destroy(p);
}

// Drops whatever path is left over, including one kept by fillVertical, and leaves the new one for
// the caller to fill or stroke.
void circle(cairo_t* cr, double cx, double cy, double r)
{
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// A soft shadow as a few stacked translucent discs; a blur would need more machinery than it is worth.
void discShadow(cairo_t* cr, double cx, double cy, double r, double dx, double dy)
{
    // The radii are r + 1.5, r + 0.75 and r. Where all three discs overlap the black adds up to 1
    // - 0.82³, about 45%; the middle ring has about 33% and the outermost 18%, which gives the
    // soft edge.
    for (int i = 0; i < 3; ++i) {
        circle(cr, cx + dx, cy + dy, r + 1.5 - i * 0.75);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        cairo_fill(cr);
    }
}

// Measured with the font and size set on the context, so those come first. The bearing is negative
// for ink above the baseline, hence the sign.
double capHeight(cairo_t* cr)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, "H", &e);
    return -e.y_bearing;
}

// Rounding puts the text's origin on whole units, which are whole pixels as long as the context is
// not scaled.
void showAt(cairo_t* cr, double x, double baseline, const TextRun& run, Rgb colour)
{
    setColour(cr, colour);
    showTextRun(cr, run, std::round(x), std::round(baseline));
}

} // namespace

void setColour(cairo_t* cr, Rgb c, double alpha)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void fillPanelFace(cairo_t* cr, int width, int height)
{
    cairo_rectangle(cr, 0, 0, width, height);
    fillVertical(cr, 0, height, {66, 68, 72}, {50, 52, 56});
    // fillVertical keeps its path; left in place, the rectangle would be drawn again by the next
    // stroke or fill.
    cairo_new_path(cr);
}

void drawPanelBevel(cairo_t* cr, int width, int height)
{
    cairo_set_line_width(cr, 1);
    setColour(cr, {98, 100, 105});
    cairo_move_to(cr, 0.5, height - 1);
    cairo_line_to(cr, 0.5, 0.5);
    cairo_line_to(cr, width - 1, 0.5);
    cairo_stroke(cr);
    setColour(cr, {26, 27, 30});
    cairo_move_to(cr, width - 0.5, 0.5);
    cairo_line_to(cr, width - 0.5, height - 0.5);
    cairo_line_to(cr, 0.5, height - 0.5);
    cairo_stroke(cr);
}

void drawLegend(cairo_t* cr, cairo_font_face_t* face, double size, double cx, double cy, const char* text, Rgb colour)
{
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    const TextRun run = layoutText(cr, text);
    const cairo_text_extents_t& e = run.extents;
    // Centres the ink, not the advance: with a bearing of 1, a width of 20 and cx = 50 the origin
    // is 39 and the ink runs from 40 to 60. The height uses a capital H and not the text's own
    // ink, so legends of one size at the same cy share a baseline.
    showAt(cr, cx - (e.x_bearing + e.width / 2), cy + capHeight(cr) / 2, run, colour);
}

void drawLegendRight(cairo_t* cr, cairo_font_face_t* face, double size, double x, double cy, const char* text,
                     Rgb colour)
{
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    const TextRun run = layoutText(cr, text);
    const cairo_text_extents_t& e = run.extents;
    // The ink's right edge lands on x: with a bearing of 1, a width of 20 and x = 100 the origin
    // is 79 and the ink ends at 100.
    showAt(cr, x - (e.x_bearing + e.width), cy + capHeight(cr) / 2, run, colour);
}

void drawDisplayText(cairo_t* cr, cairo_font_face_t* face, Box box, const char* text, Rgb colour)
{
    // A font asked for by cell height, as a Windows host asks for its 20-pixel display font.
    cairo_set_font_face(cr, face);
    // At size 1 the extents are fractions of the em. If ascent and descent were 0.9 and 0.3, a box
    // 24 high would give an em of 20 and a baseline 18 below its top.
    cairo_set_font_size(cr, 1);
    cairo_font_extents_t unit;
    cairo_font_extents(cr, &unit);
    const double em = box.h / (unit.ascent + unit.descent);
    cairo_set_font_size(cr, em);
    const TextRun run = layoutText(cr, text);
    // Centred by advance, unlike the legends, so the place does not depend on how much ink the
    // first and last characters have.
    showAt(cr, box.x + (box.w - run.extents.x_advance) / 2, box.y + unit.ascent * em, run, colour);
}

void drawButton(cairo_t* cr, const Fonts& fonts, Box box, std::array<const char*, 2> legend, Lighting lighting)
{
    const bool lit = lighting == Lighting::Lit;
    const double x = box.x, y = box.y, w = box.w, h = box.h;

    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // Keeps all layers inside the box, whatever the strokes or a long legend would reach; the
    // restore at the end lifts it again.
    cairo_clip(cr);

    // The recess the key sits in fills the whole box, so a lamp bitmap is all button.
    roundedRect(cr, x, y, w, h, 3.5);
    setColour(cr, {20, 20, 23});
    cairo_fill(cr);

    roundedRect(cr, x + 2, y + 2, w - 4, h - 4, 2.5);
    if (lit)
        fillVertical(cr, y + 2, y + h - 2, {122, 108, 106}, {86, 72, 70});
    else
        fillVertical(cr, y + 2, y + h - 2, {100, 102, 107}, {68, 70, 75});
    // Drops the key's outline, which would otherwise be stroked along with the highlight.
    cairo_new_path(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, lit ? Rgb{160, 140, 136} : Rgb{132, 134, 139});
    // The highlight and the dark line below lie on the key's first and last pixel rows and stop 2
    // short of its sides, clear of the rounded corners.
    cairo_move_to(cr, x + 4, y + 2.5);
    cairo_line_to(cr, x + w - 4, y + 2.5);
    cairo_stroke(cr);
    setColour(cr, {40, 41, 44});
    cairo_move_to(cr, x + 4, y + h - 2.5);
    cairo_line_to(cr, x + w - 4, y + h - 2.5);
    cairo_stroke(cr);

    // The lamp behind the key: a frame that glows red and a legend that turns white.
    const double fx = x + 5.5, fy = y + 5.5, fw = w - 11, fh = h - 11;
    roundedRect(cr, fx, fy, fw, fh, 2);
    // One outline serves all layers, hence the preserving calls. The translucent stroke is 4 wide
    // and the solid one over it 2, so a glow 1 wide remains on either side. Unlit, a single dull
    // stroke replaces both.
    if (lit) {
        setColour(cr, {70, 18, 16});
        cairo_fill_preserve(cr);
        setColour(cr, {255, 70, 50}, 0.45);
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        setColour(cr, {255, 42, 28});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        setColour(cr, {44, 44, 48});
        cairo_fill_preserve(cr);
        setColour(cr, {96, 40, 38});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }

    const Rgb ink = lit ? Rgb{255, 255, 255} : Rgb{170, 170, 172};
    const double cx = x + w / 2.0, cy = y + h / 2.0;
    // A null second entry means a single line, set larger and centred; two lines are smaller and
    // sit 4.5 above and below the centre.
    if (legend[1] == nullptr) {
        drawLegend(cr, fonts.narrowBold, 10, cx, cy, legend[0], ink);
    } else {
        drawLegend(cr, fonts.narrowBold, 8, cx, cy - 4.5, legend[0], ink);
        drawLegend(cr, fonts.narrowBold, 8, cx, cy + 4.5, legend[1], ink);
    }
    cairo_restore(cr);
}

void drawWindow(cairo_t* cr, Box bezel)
{
    const double x = bezel.x, y = bezel.y, w = bezel.w, h = bezel.h;
    // Sunk into the face: shadow on the upper and left edges, light catching the lower and right.
    cairo_set_line_width(cr, 1);
    setColour(cr, {24, 24, 27});
    cairo_move_to(cr, x + 0.5, y + h - 1);
    cairo_line_to(cr, x + 0.5, y + 0.5);
    cairo_line_to(cr, x + w - 1, y + 0.5);
    cairo_stroke(cr);
    setColour(cr, {118, 120, 125});
    cairo_move_to(cr, x + w - 0.5, y + 1);
    cairo_line_to(cr, x + w - 0.5, y + h - 0.5);
    cairo_line_to(cr, x + 1, y + h - 0.5);
    cairo_stroke(cr);
    // Covers the area inside the outline strokes; the next rectangle is inset by one more, so a
    // rim 1 wide stays visible around the glass. Of a bezel 60 wide, 56 are glass.
    cairo_rectangle(cr, x + 1, y + 1, w - 2, h - 2);
    setColour(cr, {36, 37, 40});
    cairo_fill(cr);
    cairo_rectangle(cr, x + 2, y + 2, w - 4, h - 4);
    fillVertical(cr, y + 2, y + h - 2, {22, 22, 26}, {9, 9, 11});
    cairo_new_path(cr);
}

void drawKnob(cairo_t* cr, double cx, double cy, double r, int knurls)
{
    discShadow(cr, cx, cy, r, 1.5, 2.0);

    // Knurled skirt.
    circle(cr, cx, cy, r);
    fillVertical(cr, cy - r, cy + r, {92, 94, 99}, {30, 31, 34});
    setColour(cr, {14, 14, 16});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    // With no knurls the body never runs, so the division by knurls is not reached with zero.
    for (int i = 0; i < knurls; ++i) {
        // Angles turn clockwise from the right, as y grows downward. With 4 knurls they are 0, 90,
        // 180 and 270 degrees, and light comes out as 0.5, 0, 0.5 and 1: the last is the top. The
        // blue factor can pass 1 there, which cairo clamps.
        const double a = 2 * kPi * i / knurls;
        const double ca = std::cos(a), sa = std::sin(a);
        // Ridges facing up catch the light, those facing down sit in shade.
        const double light = 0.5 - 0.5 * sa;
        cairo_set_source_rgba(cr, light, light, light * 1.02, 0.35);
        // The inner end may lie under the cap, which is drawn later and covers it: for r = 10 the
        // ridge starts at 6.5 and the cap reaches 7.
        cairo_move_to(cr, cx + ca * (r - 3.5), cy + sa * (r - 3.5));
        cairo_line_to(cr, cx + ca * (r - 0.8), cy + sa * (r - 0.8));
        cairo_stroke(cr);
    }

    // Domed cap, lit from the upper left.
    const double capR = r * 0.7;
    circle(cr, cx, cy, capR);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - capR, cy - capR, cx + capR, cy + capR);
    addStop(p, 0, {134, 136, 141});
    addStop(p, 1, {40, 41, 45});
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, {22, 22, 25});
    cairo_stroke(cr);
    // A highlight up and to the left of the centre, fading to nothing at 0.8 of the cap's radius;
    // beyond that its last, transparent stop continues.
    p = cairo_pattern_create_radial(cx - capR * 0.35, cy - capR * 0.4, 0, cx - capR * 0.35, cy - capR * 0.4,
                                    capR * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    // Half a unit smaller than the cap, so the highlight does not lighten the outline, whose inner
    // edge lies just there.
    circle(cr, cx, cy, capR - 0.5);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawPitchWheel(cairo_t* cr, Box slot)
{
    const double x = slot.x, y = slot.y, w = slot.w, h = slot.h;
    cairo_rectangle(cr, x, y, w, h);
    setColour(cr, {16, 16, 18});
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, {112, 114, 119});
    cairo_move_to(cr, x + w - 0.5, y);
    cairo_line_to(cr, x + w - 0.5, y + h - 0.5);
    cairo_line_to(cr, x, y + h - 0.5);
    cairo_stroke(cr);

    // The rim of a drum turning about a horizontal axis: shaded across, ridges crowding at the ends.
    const double wx = x + 2, ww = w - 4, wy = y + 2, wh = h - 4;
    // The blend runs sideways, brightest at 35% of the width.
    cairo_pattern_t* p = cairo_pattern_create_linear(wx, 0, wx + ww, 0);
    addStop(p, 0, {40, 41, 44});
    addStop(p, 0.35, {112, 114, 119});
    addStop(p, 1, {34, 35, 38});
    cairo_rectangle(cr, wx, wy, ww, wh);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    const double radius = wh / 2, mid = wy + wh / 2;
    for (int i = -11; i <= 11; ++i) {
        // Steps of 7.5 degrees, from -82.5 to 82.5, projected by the sine. At a radius of 40 the
        // first ridge lies 5.2 from the middle, while the last two are only 1 apart. An i of 12
        // would fall on the rim's very edge.
        const double a = i * (kPi / 2) / 12.0;
        const double ry = mid + radius * std::sin(a);
        const double shade = std::cos(a);
        // shade is 1 in the middle and falls towards the ends, so the ridges' opacity rises from
        // 0.55 to about 0.81.
        cairo_set_source_rgba(cr, 0.05, 0.05, 0.06, 0.55 + 0.3 * (1 - shade));
        cairo_move_to(cr, wx, ry);
        cairo_line_to(cr, wx + ww, ry);
        cairo_stroke(cr);
    }
    // Shadow where the drum turns away under the face.
    p = cairo_pattern_create_linear(0, wy, 0, wy + wh);
    // Darkest at both ends and clear through the middle half. It is drawn last so that it dims the
    // ridges too.
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.65);
    cairo_pattern_add_color_stop_rgba(p, 0.25, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.65);
    cairo_rectangle(cr, wx, wy, ww, wh);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawToggle(cairo_t* cr, double cx, double cy, double s, bool leverUp)
{
    cairo_save(cr);
    // Moved before it is scaled, so cx and cy stay in the caller's units while the shapes and line
    // widths below are multiplied by s. The plate has a radius of 15.5 times s.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);

    // Mounting plate and the nut that holds the switch.
    discShadow(cr, 0, 0, 15.5, 1.2, 1.6);
    circle(cr, 0, 0, 15.5);
    fillVertical(cr, -15.5, 15.5, {84, 86, 91}, {34, 35, 38});
    setColour(cr, {18, 18, 20});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    circle(cr, 0, 0, 14.2);
    setColour(cr, {120, 122, 127}, 0.5);
    cairo_stroke(cr);

    circle(cr, 0, 0, 9.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(-9, -9, 9, 9);
    addStop(p, 0, {222, 224, 228});
    addStop(p, 0.5, {150, 152, 158});
    addStop(p, 1, {78, 80, 85});
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, {40, 40, 44});
    cairo_stroke(cr);
    // The dark opening in the nut, from which the lever comes out; the lever's root is drawn over
    // it.
    circle(cr, 0, 0, 5.2);
    setColour(cr, {16, 16, 19});
    cairo_fill(cr);

    // The lever, foreshortened as seen from the front, with its shadow cast down and right.
    const double dir = leverUp ? -1 : 1;
    // Negative is up, so a raised lever has its tip at -12.5 and a lowered one at 12.5; the rest
    // follows from this one value.
    const double tip = 12.5 * dir;
    // Wider at the tip, 6.8, than at the root, 4.4, as the end nearer the viewer looks larger. The
    // offset lets one outline serve for the shadow and the lever.
    auto leverPath = [&](double ox, double oy) {
        cairo_new_path(cr);
        cairo_move_to(cr, ox - 2.2, oy);
        cairo_line_to(cr, ox - 3.4, oy + tip);
        cairo_line_to(cr, ox + 3.4, oy + tip);
        cairo_line_to(cr, ox + 2.2, oy);
        cairo_close_path(cr);
    };
    leverPath(1.4, 1.8);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    // The shadow's colour is still the source here, since filling clears the path but not the
    // source.
    circle(cr, 1.4, tip + 1.8, 4.8);
    cairo_fill(cr);

    leverPath(0, 0);
    p = cairo_pattern_create_linear(-3.4, 0, 3.4, 0);
    addStop(p, 0, {96, 98, 103});
    addStop(p, 0.4, {236, 237, 240});
    addStop(p, 1, {90, 92, 97});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    circle(cr, 0, tip, 4.6);
    // The bright spot starts up and left of the knob's centre whichever way the lever points, as
    // the light does not move with it; the outer circle matches the knob's edge.
    p = cairo_pattern_create_radial(-1.4, tip - 1.6, 0.3, 0, tip, 4.6);
    addStop(p, 0, {255, 255, 255});
    addStop(p, 0.55, {184, 186, 191});
    addStop(p, 1, {92, 94, 99});
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, {50, 50, 54});
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);

    cairo_restore(cr);
}

// Fills with the colour already set on the context, and takes along any path still open there, so
// callers set the colour and start with an empty path.
void drawArrowHead(cairo_t* cr, double x, double y, double dx, double dy, double size)
{
    // (x, y) is the point; (dx, dy) the unit direction it points in.
    const double bx = x - dx * size, by = y - dy * size;
    // The corners lie square to the direction, 0.6 of the size to either side. With the point at
    // (10, 5), direction (1, 0) and size 5 the base is at x = 5 and the corners are (5, 8) and (5,
    // 2).
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, bx - dy * size * 0.6, by + dx * size * 0.6);
    cairo_line_to(cr, bx + dy * size * 0.6, by - dx * size * 0.6);
    cairo_close_path(cr);
    cairo_fill(cr);
}
