/*
 * Turns a host's current gauge into a flat list of element states for display. ReadPanelState goes
 * through the placed elements and combines their records with the text and icon values the host
 * keeps, calling no module code itself.
 */
#include "host/module_host/panel_state.h"

#include <algorithm>
#include <cmath>

namespace gaugehost {

std::string ElementKindName(uint32_t kind)
{
    switch (kind) {
    case StaticImageKind: return "static image";
    case StringKind: return "text";
    case IconKind: return "icon";
    default: return "kind " + std::to_string(kind);
    }
}

int32_t IconBitmapId(const IconElement& icon, double value)
{
    constexpr int32_t IdsPerState = 3;
    // Counting at least one state keeps the upper bound from falling below 0, which std::clamp
    // requires.
    const double lastState = std::max<double>(icon.StateCount, 1.0) - 1.0;
    // NaN is caught first because clamping would let it through to the integer conversion. With 4
    // states, 2.7 gives state 2 and 9 gives state 3, so the ids are BitmapId + 6 and BitmapId + 9.
    const double state = std::isnan(value) ? 0.0 : std::clamp(std::trunc(value), 0.0, lastState);
    return icon.Header.BitmapId + IdsPerState * static_cast<int32_t>(state);
}

std::vector<ElementState> ReadPanelState(const PanelHost& host)
{
    std::vector<ElementState> states;
    for (const PlacedElement& placed : PlacedElementTree(host.Gauge())) {
        const ElementHeader& header = *placed.Element;
        ElementState state;
        state.Place = placed.Place;
        state.Kind = header.ElementKind;
        state.X = header.PosX;
        state.Y = header.PosY;
        // In a face-only host no callback ever fills a text element, so it counts as not run even
        // though its kind is supported.
        state.NotRun = !KindRuns(header.ElementKind) || (host.FaceOnly() && header.ElementKind == StringKind);
        if (header.ElementKind == StaticImageKind) {
            state.BitmapId = header.BitmapId;
            state.Lit = (header.RenderFlags & ImageHiddenFlag) == 0;
        } else if (header.ElementKind == IconKind) {
            const auto& icon = reinterpret_cast<const IconElement&>(header);
            // This is 0 until a callback has succeeded, which selects the icon's first state.
            state.IconValue = host.IconValue(icon);
            state.BitmapId = IconBitmapId(icon, state.IconValue);
        } else if (header.ElementKind == StringKind) {
            const auto& text = reinterpret_cast<const StringElement&>(header);
            state.Text = host.Text(text);
            state.TextColour = text.TextColour;
        }
        states.push_back(state);
    }
    return states;
}

} // namespace gaugehost
