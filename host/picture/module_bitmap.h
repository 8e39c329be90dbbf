// A bitmap resource of a loaded module, as the panel system reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/loader/loaded_module.h"
#include "host/resources/dib.h"

namespace gaugehost {

// Null with `error` naming the id when the module has no such bitmap or it
// is in a format the host cannot draw.
std::optional<Dib> ModuleBitmap(const LoadedModule& image, int32_t id, std::string& error);

} // namespace gaugehost
