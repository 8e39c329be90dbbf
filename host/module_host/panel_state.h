// What the panel shows at this moment, element by element, as a panel builder
// would describe it: where each element sits in the tree, its kind and place
// on the gauge, whether a lamp is lit, which image an icon shows and what a
// display says in which colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/records.h"
#include "host/module_host/panel_host.h"

namespace gaugehost {

// "static image", "text", "icon", or "kind N" for a kind this host does not know.
std::string ElementKindName(uint32_t kind);

// The bitmap id an icon shows for a value: each state's image lies three ids
// above the one before, and a value past the states shows the nearest state.
int32_t IconBitmapId(const IconElement& icon, double value);

struct ElementState {
    std::string Place;
    uint32_t Kind = 0;
    int32_t X = 0, Y = 0;
    int32_t BitmapId = NoBitmap; // a static image's bitmap; the image an icon shows
    bool Lit = false;            // a static image other than the root: drawn, not hidden
    double IconValue = 0;
    std::string Text;
    uint32_t TextColour = 0; // 0x00BBGGRR
    // Shown only as it stands at load, or not at all, because no code of it
    // runs: a text element of a gauge's face, any element of a kind this
    // host does not run.
    bool NotRun = false;
};

std::vector<ElementState> ReadPanelState(const PanelHost& host);

} // namespace gaugehost
