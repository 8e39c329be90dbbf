/*
 * Turns a gauge's element tree into pixels, with every position passed through a GaugePlace, so
 * that one path serves a gauge drawn alone and one scaled into a window. Render sizes a picture by
 * the background and calls Draw, which hands the elements in tree order to DrawElement and adds
 * the mouse boxes last. Bitmaps go through the shared scaled_ and fonts through the fonts_ cache,
 * so a renderer kept between draws saves work. The first element that fails ends the draw with its
 * error.
 */
#include "host/picture/panel_renderer.h"

#include <algorithm>
#include <cstring>

#include "host/module_host/record_check.h"
#include "host/picture/module_bitmap.h"

namespace gaugehost {
namespace {

// The length is bounded because a name that fills the whole field has no terminating zero.
std::string_view FaceName(const StringElement& text) { return {text.FontFace, strnlen(text.FontFace, FontFaceBytes)}; }

// A DIB with a negative height is stored top-down; its number of rows is the absolute value.
int Rows(const Dib& dib) { return dib.Height < 0 ? -dib.Height : dib.Height; }

// The size comes from the bitmap, not from the element, which gives only the position.
bool DrawBitmap(ScaledBitmaps& scaled, const PanelHost& host, const ElementHeader& element, int32_t id,
                const GaugePlace& place, Picture& picture, std::string& error)
{
    const std::optional<Dib> dib = ModuleBitmap(host.Image(), id, error);
    if (!dib) return false;
    scaled.Draw(*dib, place.WindowRect({element.PosX, element.PosY, dib->Width, Rows(*dib)}), picture);
    return true;
}

} // namespace

PanelRenderer::PanelRenderer(RenderOptions options) : options_(std::move(options)) {}
PanelRenderer::~PanelRenderer() = default;

std::optional<PixelRect> PanelRenderer::NaturalSize(const PanelHost& host, std::string& error)
{
    const std::optional<Dib> background = ModuleBitmap(host.Image(), host.Root().Header.BitmapId, error);
    if (!background) {
        error = "the background: " + error;
        return std::nullopt;
    }
    return PixelRect{0, 0, background->Width, Rows(*background)};
}

std::optional<Picture> PanelRenderer::Render(const PanelHost& host, std::string& error)
{
    const std::optional<PixelRect> size = NaturalSize(host, error);
    if (!size) return std::nullopt;
    Picture picture(size->Width, size->Height);
    // Alone maps each gauge pixel to itself, so the bitmaps keep their own size here.
    if (!Draw(host, GaugePlace::Alone(size->Width, size->Height), picture, error)) return std::nullopt;
    return picture;
}

// On failure the elements drawn before the bad one stay in `picture`.
bool PanelRenderer::Draw(const PanelHost& host, const GaugePlace& place, Picture& picture, std::string& error)
{
    // Counts hidden and unknown elements too, so that the number in the error is the place in the
    // tree.
    int index = 0;
    for (const ElementHeader* element : ElementTree(host.Gauge())) {
        if (!DrawElement(host, *element, place, picture, error)) {
            error = "element " + std::to_string(index) + " of the tree: " + error;
            return false;
        }
        ++index;
    }

    if (options_.MouseBoxes && host.RegisteredMouseTable() != nullptr) {
        // The table has no count; the walk relies on its end record. Drawn after the elements, the
        // outlines lie on top of them.
        for (const MouseRect* rect = host.RegisteredMouseTable(); rect->RectKind != MouseTableEnd; ++rect) {
            if (rect->RectKind != MouseChild) continue;
            picture.Outline(place.WindowRect({rect->BoxX, rect->BoxY, rect->BoxWidth, rect->BoxHeight}),
                            MouseBoxColour);
        }
    }
    return true;
}

bool PanelRenderer::DrawElement(const PanelHost& host, const ElementHeader& element, const GaugePlace& place,
                                Picture& picture, std::string& error)
{
    // The kind tells which larger record the header belongs to, and so which cast below is valid.
    // A kind not listed draws nothing and does not fail the gauge.
    switch (element.ElementKind) {
    case StaticImageKind:
        if (element.RenderFlags & ImageHiddenFlag) return true;
        return DrawBitmap(scaled_, host, element, element.BitmapId, place, picture, error);
    case IconKind: {
        const auto& icon = reinterpret_cast<const IconElement&>(element);
        return DrawBitmap(scaled_, host, element, IconBitmapId(icon, host.IconValue(icon)), place, picture, error);
    }
    case StringKind: return DrawText(host, reinterpret_cast<const StringElement&>(element), place, picture, error);
    default: return true;
    }
}

const TrueTypeFont* PanelRenderer::FontFor(const StringElement& text, std::string& error)
{
    return Font(FaceName(text), text.FontWeight, error);
}

const TrueTypeFont* PanelRenderer::Font(std::string_view face, uint32_t weight, std::string& error)
{
    // Keyed by file rather than by face and weight, so weights 400 and 500 of one face share a
    // font. A failed load is not stored and is tried again at the next request.
    const std::string path = options_.Fonts.Directory + "/" + FontFileFor(face, weight, options_.Fonts.WindowsNames);
    auto found = fonts_.find(path);
    if (found == fonts_.end()) {
        std::unique_ptr<TrueTypeFont> font = TrueTypeFont::LoadFile(path, error);
        if (font == nullptr) return nullptr;
        found = fonts_.emplace(path, std::move(font)).first;
    }
    return found->second.get();
}

bool PanelRenderer::DrawText(const PanelHost& host, const StringElement& text, const GaugePlace& place,
                             Picture& picture, std::string& error)
{
    const std::string content = host.Text(text);
    // Tested before the font is looked up, so that an empty text does not fail the gauge over a
    // missing font.
    if (content.empty() || text.BoxHeight == 0) return true;
    const TrueTypeFont* font = FontFor(text, error);
    if (font == nullptr) return false;

    // Bounds keep a wild size from overflowing; no gauge is this large.
    constexpr uint32_t Largest = 1u << 16;
    // The limit is applied while the sizes are still unsigned, before the casts to int.
    const PixelRect box =
        place.WindowRect({text.Header.PosX, text.Header.PosY, static_cast<int>(std::min(text.BoxWidth, Largest)),
                          static_cast<int>(std::min(text.BoxHeight, Largest))});
    // Scaling can shrink a low box to no rows at all. A box 20 high at the top of a gauge drawn at
    // half height gives a cell of 10.
    if (box.Height <= 0) return true;
    // As CreateFont with the box's height: the font's cell fills the box.
    const int cellHeight = box.Height;
    const TextPlacement line = PlaceLine(box, font->Measure(content, cellHeight), text.TextLayout);
    font->DrawLine(picture, content, cellHeight, line.X, line.Baseline, RgbOfColorRef(text.TextColour), line.Clip);
    return true;
}

} // namespace gaugehost
