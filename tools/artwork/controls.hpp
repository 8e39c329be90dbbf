// Drawing of the panel's parts, each in panel coordinates. Colours are chosen so
// that the parts read at their real size of 35 pixels or so.
#pragma once

#include "fonts.hpp"
#include "image.hpp"

#include <array>

enum class Lighting { Unlit, Lit };

inline constexpr Rgb kLegendWhite{232, 232, 228};
// The speed window's printed digits: as dim as an unlit segment, so that the
// host's lit text drawn over them reads cleanly and they only show while the
// display is dark.
inline constexpr Rgb kDisplayRed{70, 16, 12};

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);

// Vertical-only shading, so any two crops taken at the same height are equal.
void fillPanelFace(cairo_t* cr, int width, int height);
void drawPanelBevel(cairo_t* cr, int width, int height);

// Text centred on (cx, cy) by its capital height, snapped to whole pixels.
void drawLegend(cairo_t* cr, cairo_font_face_t* face, double size, double cx, double cy, const char* text, Rgb colour);
// Text whose right end of ink sits at x.
void drawLegendRight(cairo_t* cr, cairo_font_face_t* face, double size, double x, double cy, const char* text,
                     Rgb colour);
// Text placed as the host places display text: centred in the box by its line cell.
void drawDisplayText(cairo_t* cr, cairo_font_face_t* face, Box box, const char* text, Rgb colour);

void drawButton(cairo_t* cr, const Fonts& fonts, Box box, std::array<const char*, 2> legend, Lighting lighting);
void drawWindow(cairo_t* cr, Box bezel);
void drawKnob(cairo_t* cr, double cx, double cy, double r, int knurls);
void drawPitchWheel(cairo_t* cr, Box slot);
void drawToggle(cairo_t* cr, double cx, double cy, double scale, bool leverUp);
void drawArrowHead(cairo_t* cr, double x, double y, double dx, double dy, double size);
