// This build's loader: the host's own PE loader, with every import bound to
// the stand-ins for the system functions.
#include "host/loader/loaded_module.h"
#include "host/loader/pe/pe_image.h"
#include "host/loader/stand_ins/missing_stand_ins.h"
#include "host/loader/stand_ins/windows_stand_ins.h"

namespace gaugehost {

std::unique_ptr<LoadedModule> LoadModule(const std::string& path, std::string& error)
{
    return PeImage::LoadFile(path, WindowsStandIns(), error);
}

std::vector<ImportName> ImportsThisLoaderCannotBind(const std::string& path)
{
    std::string ignored;
    return ImportsWithoutStandIn(path, ignored).value_or(std::vector<ImportName>{});
}

void LoadModulesLeavingFilesFree() {}

} // namespace gaugehost
