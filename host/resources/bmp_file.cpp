/*
 * Reads a whole bitmap file into memory and has DecodeBmp turn it into a Dib, putting the path
 * into the message of either failure.
 */
#include "host/resources/bmp_file.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "host/resources/bmp_decoder.h"
#include "host/text/path_text.h"

namespace gaugehost {

std::optional<Dib> ReadBmpFile(const std::string& path, std::string& error)
{
    std::ifstream file(PathOf(path), std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string why;
    std::optional<Dib> dib = DecodeBmp(bytes, why);
    // Success leaves error as the caller had it.
    if (!dib) error = path + ": " + why;
    return dib;
}

} // namespace gaugehost
