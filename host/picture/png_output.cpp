#include "host/picture/png_output.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "host/text/path_text.h"

namespace gaugehost {
namespace {

// Without a filter, the gauges' flat colours compress smaller, and in half
// the time of trying every filter on every row. Set before main, so that no
// thread ever writes it.
const bool filterChosen = (stbi_write_force_png_filter = 0, true);

} // namespace

bool WritePng(const Picture& picture, const std::string& path, std::string& error)
{
    (void)filterChosen;
    if (picture.Width() == 0 || picture.Height() == 0) {
        error = "cannot write " + path + ": the picture is empty";
        return false;
    }
    const std::string bytes = EncodePng(picture);
    errno = 0;
    std::FILE* file = OpenFile(path, "wb");
    bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file != nullptr) written = std::fclose(file) == 0 && written;
    if (!written) {
        error = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

std::string EncodePng(const Picture& picture)
{
    (void)filterChosen;
    std::string bytes;
    if (picture.Width() == 0 || picture.Height() == 0) return bytes;
    const std::vector<uint8_t> rgb = picture.RgbBytes();
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    stbi_write_png_to_func(append, &bytes, picture.Width(), picture.Height(), 3, rgb.data(), picture.Width() * 3);
    return bytes;
}

} // namespace gaugehost
