// A Windows bitmap file in every form Windows reads from one, as a panel's
// background comes from whatever paint program made it: 1, 4 and 8 bits with
// a palette, RLE8 and RLE4, 16, 24 and 32 bits with or without bit-field
// masks, rows bottom-up or top-down, behind a core (12-byte), information
// (40), V2 (52), V3 (56), V4 (108) or V5 (124) header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/resources/dib.h"

namespace gaugehost {

// Far more than any panel background: 4096 x 4096.
inline constexpr uint64_t MostBitmapPixels = uint64_t{1} << 24;

// The file's picture as an uncompressed 24-bit Dib with rows top-down,
// whatever form it was stored in; null with `error` saying what is damaged.
// Pixels a run-length bitmap skips are black, as in a bitmap freshly made.
std::optional<Dib> DecodeBmp(std::span<const uint8_t> file, std::string& error);

} // namespace gaugehost
