/*
 * Fetches a bitmap resource by its id and parses it, putting the id in front of each error so that
 * the caller can tell which bitmap failed.
 */
#include "host/picture/module_bitmap.h"

namespace gaugehost {

std::optional<Dib> ModuleBitmap(const LoadedModule& image, int32_t id, std::string& error)
{
    const std::string name = "bitmap " + std::to_string(id);
    // Tested before the cast, which would turn -1 into 4294967295.
    if (id < 0) {
        error = name + " is not a resource id";
        return std::nullopt;
    }
    const auto resource = image.Resource(ResourceTypeBitmap, static_cast<uint32_t>(id));
    if (!resource) {
        error = name + " is not among the module's resources";
        return std::nullopt;
    }
    std::string why;
    std::optional<Dib> dib = ParseDib(*resource, why);
    if (!dib) error = name + ": " + why;
    return dib;
}

} // namespace gaugehost
