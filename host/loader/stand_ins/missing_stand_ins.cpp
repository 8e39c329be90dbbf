#include "host/loader/stand_ins/missing_stand_ins.h"

#include <algorithm>

#include "host/loader/pe/pe_image.h"
#include "host/loader/pe/pe_load_steps.h"
#include "host/loader/stand_ins/windows_stand_ins.h"

namespace gaugehost {

std::optional<std::vector<ImportName>> ImportsWithoutStandIn(const std::string& path, std::string& error)
{
    std::optional<std::vector<ImportName>> imports = PeImage::ReadImports(path, error);
    if (!imports) return std::nullopt;
    // An import is matched by DLL and name together.
    std::erase_if(*imports, [](const ImportName& import) {
        return pe::FindStandIn(WindowsStandIns(), import.Dll, import.Name) != nullptr;
    });
    return imports;
}

} // namespace gaugehost
