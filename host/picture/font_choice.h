// Which of Debian's Liberation fonts stands in for a Windows font request.
// Liberation Sans, Mono and Serif have the metrics of Arial, Courier New and
// Times New Roman, so a text lays out in the same width as on Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bench {

inline constexpr const char* DefaultFontDirectory = "/usr/share/fonts/truetype/liberation";

// The font file name, e.g. "LiberationMono-Regular.ttf", for a face name as a
// module writes it (case does not matter, as on Windows) and a weight.
std::string FontFileFor(std::string_view face, uint32_t weight);

} // namespace bench
