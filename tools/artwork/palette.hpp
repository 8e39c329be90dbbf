// Reduction of RGB pictures to one 256-colour palette shared by every 8-bit
// bitmap of the panel, so a lamp and the background under it map the same
// colours to the same entries.
#pragma once

#include "image.hpp"

#include <array>
#include <cstdint>
#include <vector>

struct Palette {
    std::array<Rgb, 256> colours{}; // entries past `used` stay black
    int used = 0;
};

// Exact colours when the pictures hold 256 or fewer, else a variance-splitting
// median cut over their pixel counts. Deterministic: ties go to the lower index.
Palette buildPalette(const std::vector<const Image*>& images);

std::vector<std::uint8_t> mapToPalette(const Image& image, const Palette& palette);

// The picture as it looks once reduced to the palette.
Image reduceToPalette(const Image& image, const Palette& palette);
