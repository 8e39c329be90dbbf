#include "host/picture/panel_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/panel/record_check.h"
#include "host/picture/module_bitmap.h"

namespace bench {
namespace {

std::string_view FaceName(const StringElement& text) { return {text.FontFace, strnlen(text.FontFace, FontFaceBytes)}; }

bool DrawBitmap(const PanelHost& host, const ElementHeader& element, int32_t id, Picture& picture, std::string& error)
{
    const std::optional<Dib> dib = ModuleBitmap(host.Image(), id, error);
    if (!dib) return false;
    picture.DrawDib(*dib, element.PosX, element.PosY);
    return true;
}

} // namespace

PanelRenderer::PanelRenderer(RenderOptions options) : options_(std::move(options)) {}
PanelRenderer::~PanelRenderer() = default;

std::optional<Picture> PanelRenderer::Render(const PanelHost& host, std::string& error)
{
    const ElementHeader& root = host.Root().Header;
    const std::optional<Dib> background = ModuleBitmap(host.Image(), root.BitmapId, error);
    if (!background) {
        error = "the background: " + error;
        return std::nullopt;
    }
    Picture picture(background->Width, std::abs(background->Height));

    int index = 0;
    for (const ElementHeader* element : ElementTree(host.Gauge())) {
        if (!DrawElement(host, *element, picture, error)) {
            error = "element " + std::to_string(index) + " of the tree: " + error;
            return std::nullopt;
        }
        ++index;
    }

    if (options_.MouseBoxes && host.RegisteredMouseTable() != nullptr) {
        for (const MouseRect* rect = host.RegisteredMouseTable(); rect->RectKind != MouseTableEnd; ++rect) {
            if (rect->RectKind != MouseChild) continue;
            picture.Outline({rect->BoxX, rect->BoxY, rect->BoxWidth, rect->BoxHeight}, MouseBoxColour);
        }
    }
    return picture;
}

bool PanelRenderer::DrawElement(const PanelHost& host, const ElementHeader& element, Picture& picture,
                                std::string& error)
{
    switch (element.ElementKind) {
    case StaticImageKind:
        if (element.RenderFlags & ImageHiddenFlag) return true;
        return DrawBitmap(host, element, element.BitmapId, picture, error);
    case IconKind: {
        const auto& icon = reinterpret_cast<const IconElement&>(element);
        return DrawBitmap(host, element, IconBitmapId(icon, host.IconValue(icon)), picture, error);
    }
    case StringKind: return DrawText(host, reinterpret_cast<const StringElement&>(element), picture, error);
    default: return true;
    }
}

const TrueTypeFont* PanelRenderer::FontFor(const StringElement& text, std::string& error)
{
    const std::string path =
        options_.Fonts.Directory + "/" + FontFileFor(FaceName(text), text.FontWeight, options_.Fonts.WindowsNames);
    auto found = fonts_.find(path);
    if (found == fonts_.end()) {
        std::unique_ptr<TrueTypeFont> font = TrueTypeFont::LoadFile(path, error);
        if (font == nullptr) return nullptr;
        found = fonts_.emplace(path, std::move(font)).first;
    }
    return found->second.get();
}

bool PanelRenderer::DrawText(const PanelHost& host, const StringElement& text, Picture& picture, std::string& error)
{
    const std::string content = host.Text(text);
    if (content.empty() || text.BoxHeight == 0) return true;
    const TrueTypeFont* font = FontFor(text, error);
    if (font == nullptr) return false;

    // Bounds keep a wild size from overflowing; no gauge is this large.
    constexpr uint32_t Largest = 1u << 16;
    const PixelRect box{text.Header.PosX, text.Header.PosY, static_cast<int>(std::min(text.BoxWidth, Largest)),
                        static_cast<int>(std::min(text.BoxHeight, Largest))};
    // As CreateFont with the box's height: the font's cell fills the box.
    const int cellHeight = box.Height;
    const TextPlacement place = PlaceLine(box, font->Measure(content, cellHeight), text.TextLayout);
    font->DrawLine(picture, content, cellHeight, place.X, place.Baseline, RgbOfColorRef(text.TextColour), place.Clip);
    return true;
}

} // namespace bench
