// Which known key an unknown one was meant to be: panel builders type keys
// by hand, and the simulator ignores one it does not know without a word,
// so that "guage05" or "vislble" silently loses a gauge or a setting.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace gaugehost {

// The edit distance of two words, a swap of neighbours counting as one edit.
std::size_t EditDistance(std::string_view a, std::string_view b);

// What a lower-case key (or section name) resembles among `plain` ones
// ("visible") and numbered ones (a prefix such as "gauge", for gaugeNN): the
// known key as it would be written ("gauge05" for "guage05" or "gauge05x",
// "visible" for "vislble"); empty where it resembles none.
std::string ResembledKey(std::string_view key, std::span<const std::string_view> plain,
                         std::span<const std::string_view> numbered);

} // namespace gaugehost
