// gaugehost: reads the command line and hands it to its command.
#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "host/checks/check_in_child.h"
#include "host/cli/command_line.h"
#include "host/cli/desktop_start.h"
#include "host/cli/program_text.h"
#include "host/commands/check_command.h"
#include "host/commands/exit_status.h"
#include "host/commands/panel_check_command.h"
#include "host/commands/run_command.h"
#include "host/commands/serve_command.h"
#include "host/commands/wine_handover.h"
#include "host/isolation/child_process.h"
#include "host/simulator/simulator_model.h"
#include "host/text/module_text.h"
#include "host/workbench/catalog_jobs.h"
#include "program_version.h"

// On Windows the UTF-16 entry, whose arguments hold every script's names.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
try {
    using namespace gaugehost;
    // Every job this program runs in a child process, for a re-executed
    // child to find its own by name.
    const ChildJob jobs[] = {RunChildJob(), ServeChildJob(), CheckChildJob(), ReadFacesChildJob(),
                             DrawGaugesChildJob()};
    std::vector<std::string> args = ProgramArguments(argc, argv);
    if (int status = 0; RunChildJobIfAsked(args, jobs, status)) return status;
    ShowOutputAsText();
    if (!args.empty()) args.erase(args.begin());
    if (const std::optional<int> status = StartAsFromTheDesktop(args, std::cout)) return *status;
    std::string error;
    const std::optional<GaugeHostOptions> options = ParseCommandLine(args, error);
    if (!options) {
        // A refusal may quote any argument, a file's name among them.
        std::cerr << "gaugehost: " << ShownFileText(error) << '\n' << UsageLine() << '\n';
        return UsageFailure;
    }
    if (options->Help) {
        std::cout << options->HelpText;
        return 0;
    }
    if (const std::optional<int> status = HandOverToWineIfNeeded(*options, args, std::cerr)) return *status;
    switch (options->Action) {
    case Command::ListChecks: ListChecks(std::cout); return 0;
    case Command::PrintModel: std::cout << SimulatorModel::DefaultText(); return 0;
    case Command::PrintVersion:
        std::cout << "gaugehost " GAUGEHOST_VERSION " (commit " GAUGEHOST_COMMIT ")\n";
        return 0;
    case Command::Check:
        if (!options->PanelPath.empty()) return RunPanelChecks(*options, std::cout, std::cerr);
        return RunChecks(options->ModulePath, options->OnlyCheck, options->TimeoutSeconds, std::cout, std::cerr);
    case Command::Serve: return RunServe(*options);
    case Command::Panel:
    case Command::Run: break;
    }
    return RunGaugesInChild(*options);
} catch (const std::exception& exception) {
    // Out of memory on a huge file, say: a message, not an abort.
    std::cerr << "gaugehost: " << gaugehost::ShownFileText(exception.what()) << '\n';
    return 1;
}
