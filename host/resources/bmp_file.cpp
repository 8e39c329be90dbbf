#include "host/resources/bmp_file.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "host/resources/byte_view.h"

namespace bench {

std::optional<Dib> ReadBmpFile(const std::string& path, std::string& error)
{
    constexpr uint32_t FileHeaderSize = 14;
    constexpr uint32_t PixelOffsetField = 10;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const ByteView data(bytes);
    if (!data.Has(0, FileHeaderSize) || bytes[0] != 'B' || bytes[1] != 'M') {
        error = path + " is not a Windows bitmap file";
        return std::nullopt;
    }
    std::string why;
    std::optional<Dib> dib = ParseDib(std::span(bytes).subspan(FileHeaderSize), why);
    if (!dib) {
        error = path + ": " + why;
        return std::nullopt;
    }
    // The reader takes the pixels right after the palette, where every
    // ordinary writer puts them.
    const uint64_t pixels = FileHeaderSize + 40 + uint64_t{dib->Palette.size()} * 4;
    if (data.U32(PixelOffsetField) != pixels) {
        error = path + ": its pixels do not follow its palette";
        return std::nullopt;
    }
    return dib;
}

} // namespace bench
