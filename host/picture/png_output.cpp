#include "host/picture/png_output.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace gaugehost {

bool WritePng(const Picture& picture, const std::string& path, std::string& error)
{
    if (picture.Width() == 0 || picture.Height() == 0) {
        error = "cannot write " + path + ": the picture is empty";
        return false;
    }
    const std::vector<uint8_t> rgb = picture.RgbBytes();
    errno = 0;
    if (stbi_write_png(path.c_str(), picture.Width(), picture.Height(), 3, rgb.data(), picture.Width() * 3) == 0) {
        error = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

std::string EncodePng(const Picture& picture)
{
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
