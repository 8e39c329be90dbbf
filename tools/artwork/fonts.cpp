/*
 * Opens the three typefaces through FreeType, wraps them as Cairo faces, and lays out and draws
 * kerned text with them. openFonts() starts the shared FreeType library on its first call. A
 * caller then sets a face, a size and applyFontOptions() on its context before layoutText(), which
 * measures with whatever font is current there; showTextRun() needs that same font still set.
 */
#include "fonts.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace {

FT_Library library = nullptr;
// Only its address matters: Cairo uses it as the key for the attached user data.
const cairo_user_data_key_t faceKey{};

void releaseFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

cairo_font_face_t* openFace(const std::string& path)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) throw std::runtime_error("cannot open font file " + path);
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Cairo may keep the face after we drop it, so the FreeType face must live exactly as long.
    if (cairo_font_face_set_user_data(cairoFace, &faceKey, face, releaseFace) != CAIRO_STATUS_SUCCESS) {
        // The release callback was not registered, so both faces are freed by hand, the Cairo one
        // first because it refers to the other.
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        throw std::runtime_error("cannot attach font file " + path);
    }
    return cairoFace;
}

} // namespace

Fonts openFonts(const std::string& fontDir)
{
    if (!library && FT_Init_FreeType(&library) != 0) throw std::runtime_error("cannot start FreeType");
    Fonts fonts;
    fonts.regular = openFace(fontDir + "/LiberationSans-Regular.ttf");
    fonts.bold = openFace(fontDir + "/LiberationSans-Bold.ttf");
    fonts.narrowBold = openFace(fontDir + "/LiberationSansNarrow-Bold.ttf");
    return fonts;
}

// Drops our references and clears the pointers, so a second call does nothing.
void closeFonts(Fonts& fonts)
{
    for (cairo_font_face_t** face : {&fonts.regular, &fonts.bold, &fonts.narrowBold}) {
        if (*face) cairo_font_face_destroy(*face);
        *face = nullptr;
    }
}

void applyFontOptions(cairo_t* cr)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Unrounded advances keep glyph spacing in proportion to the font size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

TextRun layoutText(cairo_t* cr, const char* text)
{
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text, -1, &glyphs, &count, nullptr, nullptr, nullptr) !=
        CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot lay out ") + text);
    TextRun run;
    run.glyphs.assign(glyphs, glyphs + count);
    cairo_glyph_free(glyphs);

    cairo_matrix_t matrix;
    cairo_get_font_matrix(cr, &matrix);
    FT_Face face = cairo_ft_scaled_font_lock_face(font);
    if (face && FT_HAS_KERNING(face)) {
        double shift = 0;
        for (std::size_t i = 1; i < run.glyphs.size(); ++i) {
            FT_Vector kern{};
            FT_Get_Kerning(face, FT_UInt(run.glyphs[i - 1].index), FT_UInt(run.glyphs[i].index), FT_KERNING_UNSCALED,
                           &kern);
            // Kerning comes in font units and is scaled to the font size: -128 units at 2048 per
            // em and size 16 is -1 pixel. The shift accumulates, since moving one glyph must move
            // all those after it.
            shift += double(kern.x) * matrix.xx / face->units_per_EM;
            run.glyphs[i].x += shift;
        }
    }
    if (face) cairo_ft_scaled_font_unlock_face(font);
    // Measured after kerning, so the extents match the positions that will be drawn.
    cairo_glyph_extents(cr, run.glyphs.data(), int(run.glyphs.size()), &run.extents);
    return run;
}

void showTextRun(cairo_t* cr, const TextRun& run, double x, double baseline)
{
    // Works on a copy, so one run can be drawn at several places.
    std::vector<cairo_glyph_t> glyphs = run.glyphs;
    for (cairo_glyph_t& g : glyphs)
        g.x += x, g.y += baseline;
    cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
}
