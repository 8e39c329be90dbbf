#include "host/cli/serve_command.h"

#include <iostream>

#include "host/cli/module_file.h"
#include "host/workbench/gauge_bench.h"
#include "host/workbench/workbench_server.h"

namespace bench {

int RunServe(const GaugeHostOptions& options)
{
    std::string error;
    std::optional<SimulatorModel> model =
        options.ModelPath.empty() ? SimulatorModel::Default() : SimulatorModel::Load(options.ModelPath, error);
    if (error.empty()) error = UnreadableModuleFile(options.ModulePath);
    GaugeBench bench(model ? std::move(*model) : SimulatorModel());
    if (error.empty()) bench.Start(options.ModulePath, options.GaugeName, error);
    if (!error.empty()) {
        std::cerr << "gaugehost: " << error << '\n';
        return 1;
    }
    for (const VariableSetting& setting : options.Settings)
        bench.Preset(setting.Id, setting.Value);
    // A fault from here on shows on the page, and the server stays up to say so.
    bench.Frame();
    return ServeBench(bench, options.Port, std::cout, std::cerr);
}

} // namespace bench
