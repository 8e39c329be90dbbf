// Typefaces opened from their TrueType files by path. Going through fontconfig
// would let the machine's font configuration pick substitutes and rendering
// options, and the committed bitmaps would then depend on the machine.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

struct Fonts {
    cairo_font_face_t* regular = nullptr;    // Arial-metric face, as the host draws display text
    cairo_font_face_t* bold = nullptr;       // panel legends
    cairo_font_face_t* narrowBold = nullptr; // button legends, which must fit a 35-pixel cap
};

// Throws when a file is missing or unreadable. fontDir holds the Liberation TTF files.
Fonts openFonts(const std::string& fontDir);
void closeFonts(Fonts& fonts);

// The same options on every machine, whatever its desktop settings say.
void applyFontOptions(cairo_t* cr);

// Glyphs of a string in the current font, laid out from the origin with the
// font's pair kerning, which Cairo's plain text calls leave out ("AL TITUDE").
struct TextRun {
    std::vector<cairo_glyph_t> glyphs;
    cairo_text_extents_t extents{};
};
TextRun layoutText(cairo_t* cr, const char* text);
void showTextRun(cairo_t* cr, const TextRun& run, double x, double baseline);
