// Draws a gauge as the simulator's panel system shows it at this moment: the
// root's bitmap, then every element in the tree in order — a static image
// unless hidden, an icon's image for its value, a text element's buffer in
// its colour and font — all from the module's own resources and records.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "frame/records.h"
#include "host/module_host/panel_host.h"
#include "host/module_host/panel_state.h"
#include "host/picture/font_choice.h"
#include "host/picture/gauge_place.h"
#include "host/picture/picture.h"
#include "host/picture/scaled_bitmaps.h"
#include "host/picture/truetype_font.h"

namespace gaugehost {

struct RenderOptions {
    bool MouseBoxes = false; // outline the child boxes of the registered mouse table
    FontFolder Fonts = DefaultFontFolder();
};

inline constexpr uint32_t MouseBoxColour = 0xFF00FF;

class PanelRenderer {
public:
    explicit PanelRenderer(RenderOptions options = {});
    ~PanelRenderer();

    // The picture of a loaded gauge, as large as its background; null with
    // `error` set when a bitmap or font the gauge names cannot be had.
    std::optional<Picture> Render(const PanelHost& host, std::string& error);
    // The same, drawn into a panel window's picture at the gauge's place and
    // size: bitmaps scaled, text set at the scaled height. False with `error`
    // as Render.
    bool Draw(const PanelHost& host, const GaugePlace& place, Picture& picture, std::string& error);

    // `dib` scaled to fill `target` of `picture`, from those scaled before
    // where it was.
    void DrawScaled(const Dib& dib, const PixelRect& target, Picture& picture) { scaled_.Draw(dib, target, picture); }

    // The gauge's own size: its background bitmap's.
    static std::optional<PixelRect> NaturalSize(const PanelHost& host, std::string& error);

    // The font a text element asks for, loaded once.
    const TrueTypeFont* FontFor(const StringElement& text, std::string& error);
    const TrueTypeFont* Font(std::string_view face, uint32_t weight, std::string& error);

private:
    bool DrawElement(const PanelHost& host, const ElementHeader& element, const GaugePlace& place, Picture& picture,
                     std::string& error);
    bool DrawText(const PanelHost& host, const StringElement& text, const GaugePlace& place, Picture& picture,
                  std::string& error);

    RenderOptions options_;
    ScaledBitmaps scaled_;
    std::map<std::string, std::unique_ptr<TrueTypeFont>> fonts_;
};

} // namespace gaugehost
