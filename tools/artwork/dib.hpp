// Windows bitmap files as a resource compiler takes them: a 14-byte file header,
// a 40-byte info header, BI_RGB pixels stored bottom-up in rows padded to 4 bytes.
#pragma once

#include "image.hpp"
#include "palette.hpp"

#include <cstdint>
#include <string>
#include <vector>

std::vector<std::uint8_t> encodeDib8(const Image& image, const Palette& palette);
std::vector<std::uint8_t> encodeDib24(const Image& image);

// Reads back the two forms above (and nothing else), for previews and checks.
Image decodeDib(const std::vector<std::uint8_t>& bytes);

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readFile(const std::string& path);
