// Checks of the file and its records, made before any of the module's code
// runs, and of the module's own entry points.
#include "host/checks/check_support.h"

#include "host/loader/loaded_module.h"
#include "host/text/module_text.h"

namespace gaugehost {

namespace {

// Why a sound module does not load here, short enough to stand on every
// check it keeps from running (stderr lists every import): "it imports
// KERNEL32.dll!Sleep and 12 more functions the Linux gaugehost has no
// stand-ins for".
std::string NoStandInsReason(const std::vector<ImportName>& unbound)
{
    const std::string first = EscapedModuleText(unbound.front().Dll + "!" + unbound.front().Name);
    const std::size_t more = unbound.size() - 1;
    return "not loaded here: it imports " + first + (more > 0 ? " and " + Counted(more, "more function") : "") +
           " the Linux gaugehost has no stand-ins for; gaugehost.exe loads it";
}

} // namespace

CheckResult CheckModuleLoads(const std::string& path)
{
    // A module on a C runtime is no less sound for needing the system's
    // own DLLs: what needs it loaded is skipped, not failed.
    if (const std::vector<ImportName> unbound = ImportsThisLoaderCannotBind(path); !unbound.empty())
        return Skipped(NoStandInsReason(unbound));
    std::string error;
    const std::unique_ptr<LoadedModule> module = LoadModule(path, error);
    if (!module) return Failed(error);
    return Passed(Counted(module->Imports().size(), "import") + " bound");
}

CheckResult CheckRecords(const std::string& path)
{
    PanelHost host;
    std::string error;
    // Read from the module mapped without running it, so that a module that
    // cannot run here, for its imports, its entry or its element kinds, has
    // its records checked all the same.
    if (!host.LoadFace(path, error)) return Failed(error);
    std::string names;
    for (const GaugeHeader* gauge : host.Records().Gauges)
        names += (names.empty() ? "" : ", ") + ModuleText(gauge->GaugeName);
    return Passed("gauges: " + names);
}

CheckResult CheckEntryPoints(const std::string& path)
{
    PanelHost host;
    std::string error;
    if (!host.Load(path, error)) {
        if (!host.Records().Gauges.empty()) return Skipped(error);
        return Failed("the module does not load: " + error);
    }
    // Where the system's loader has attached the module, attaching it again
    // is what no loader does, and a C runtime's start-up refuses it (MinGW's
    // ends the process); the load itself then shows the entry succeeded.
    if (host.Image().LoaderCallsEntry()) {
        if (!host.CallInit() || !host.CallDeinit()) return Failed(host.Failure());
        return Passed("entry called by the system's loader");
    }
    constexpr uint32_t ProcessAttach = 1, ProcessDetach = 0;
    if (!host.CallEntry(ProcessAttach) || !host.CallInit() || !host.CallDeinit() || !host.CallEntry(ProcessDetach))
        return Failed(host.Failure());
    return Passed();
}

} // namespace gaugehost
