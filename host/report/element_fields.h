// What an element shows, field by field, described once for every report:
// the --state line writes each field's text, the JSON document its value, and
// the workbench page shows the line's text as the server gives it.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/module_host/panel_state.h"

namespace gaugehost {

struct ElementField {
    std::string Name;             // the JSON document's field
    std::string Text;             // the --state line's words: "bitmap 5", "lit", "colour 0x000000FF (red)"
    nlohmann::ordered_json Value; // the JSON document's value
};

// The fields after the element's place, kind and position, in report order;
// none for a kind without more to show.
std::vector<ElementField> ElementFields(const ElementState& element);

// The fields' texts as the --state line ends: "bitmap 5, lit".
std::string ElementShows(const ElementState& element);

// "child 6: static image at 10,20, bitmap 5, lit": one line of --state.
std::string ElementLine(const ElementState& element);

// A number as JSON holds it: a whole number as one, NaN and the infinities
// (which JSON has not) as the text --state shows.
nlohmann::ordered_json JsonNumber(double value);

} // namespace gaugehost
