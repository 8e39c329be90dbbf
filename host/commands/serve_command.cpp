#include "host/commands/serve_command.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/commands/boxing_retry.h"
#include "host/commands/chosen_panel.h"
#include "host/commands/module_file.h"
#include "host/commands/panel_command.h"
#include "host/file_watch/file_watcher.h"
#include "host/loader/loaded_module.h"
#include "host/panel_window/panel_files.h"
#include "host/text/module_text.h"
#include "host/text/path_text.h"
#include "host/workbench/crashed_workbench.h"
#include "host/workbench/edit_requests.h"
#include "host/workbench/edits_aside.h"
#include "host/workbench/gauge_workbench.h"
#include "host/workbench/new_panel_workbench.h"
#include "host/workbench/page_opener.h"
#include "host/workbench/panel_workbench.h"
#include "host/workbench/recovery_file.h"
#include "host/workbench/request_rules.h"
#include "host/workbench/stop_requests.h"
#include "host/workbench/workbench_server.h"

namespace gaugehost {
namespace {

// The module lives in a child process, which serves the page itself; when
// the module takes it down, this process serves a page that says so on the
// same port, and starts the module again when the page asks.

// What a serving process that ended on a change of its files hands the next:
// why it starts, for the page, and the panel's unsaved edits, which the new
// process keeps aside; and, after any reload, what the panel's modules' own
// checks found, which the new one uses again for each file unchanged.
struct CarriedOver {
    std::string Notice;
    std::vector<EditRequest> Aside;
    std::vector<KeptModuleChecks> ModuleChecks;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CarriedOver, Notice, Aside, ModuleChecks)

// What serve's child is handed: the command line's options with the port
// every start serves on, the load's number, what the last process handed on,
// and a panel's gauges to draw as boxes from the start.
struct ServeRequest {
    GaugeHostOptions Options;
    unsigned Load = 0;
    CarriedOver Carried;
    BoxedGauges Boxed;
    RecoveryOwner Owner; // the serve whose processes, one after another, keep the recovery file
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ServeRequest, Options, Load, Carried, Boxed, Owner)

struct Served {
    ServeEnd End = ServeEnd::Failed;
    CarriedOver Carried; // to the next process, after a reload
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Served, End, Carried)

// Asked every frame period: true once the watched files changed, with the
// changed one's name in `changed`.
std::function<bool()> ChangeSeen(FileWatcher& watcher, std::string& changed)
{
    return [&watcher, &changed] {
        const std::vector<std::string> files = watcher.Changed();
        if (files.empty()) return false;
        changed = TextOf(PathOf(files.front()).filename());
        return true;
    };
}

Served Failed(const std::string& error)
{
    // Escaped once more where it is said: shown text stays as it is, and a
    // name a message took unescaped from the command line or a file shows
    // no raw byte.
    std::cerr << "gaugehost: " << ShownFileText(error) << '\n';
    return {.End = ServeEnd::Failed, .Carried = {}};
}

// What a change of the watched files hands the next process; none when the
// change is no reason to load again.
using ChangeCarried = std::function<std::optional<CarriedOver>(const std::string& changed)>;

// Every serve, of a module, a panel, a new panel or a crash: `view` served
// on `port` until it ends, or until a file `watcher` watches changes, which
// ends it as a reload carrying what `carry` makes of the change.
Served ServeUntilEnd(WorkbenchView& view, uint16_t port, unsigned load, FileWatcher& watcher,
                     const ChangeCarried& carry)
{
    std::string changed;
    const ServeEnd end = ServeWorkbench(view, port, load, std::cout, std::cerr, ChangeSeen(watcher, changed));
    std::optional<CarriedOver> carried = changed.empty() ? std::nullopt : carry(changed);
    if (!carried) return {.End = end, .Carried = {}};
    std::cerr << "gaugehost: " << carried->Notice << '\n';
    return {.End = ServeEnd::Reload, .Carried = std::move(*carried)};
}

std::optional<CarriedOver> LoadedAgain(const std::string& changed)
{
    return CarriedOver{.Notice = LoadedAgainNotice(changed), .Aside = {}, .ModuleChecks = {}};
}

// Watching from before the files are read, so that a change made while
// they are is not missed.
std::unique_ptr<FileWatcher> Watch(const GaugeHostOptions& options, const std::vector<std::string>& files,
                                   unsigned load)
{
    auto watcher = std::make_unique<FileWatcher>(options.NoWatch ? std::vector<std::string>{} : files);
    if (load == 1) {
        for (const std::string& problem : watcher->Problems())
            std::cerr << "gaugehost: " << problem << "; a change there is not loaded by itself\n";
    }
    return watcher;
}

Served ServeModule(const GaugeHostOptions& options, const CarriedOver& carried, SimulatorModel model, unsigned load)
{
    const std::unique_ptr<FileWatcher> watcher = Watch(options, {options.ModulePath}, load);
    if (const std::string unreadable = UnreadableModuleFile(options.ModulePath); !unreadable.empty())
        return Failed(unreadable);
    GaugeWorkbench workbench(std::move(model), std::cerr);
    if (const Completion started = workbench.Start(options.ModulePath, options.GaugeName); !started)
        return Failed(started.Refused().Reason);
    for (const VariableSetting& setting : options.Settings)
        workbench.Preset(setting.Id, setting.Value);
    workbench.SetNotice(carried.Notice);
    // A fault from here on shows on the page, and the server stays up to say so.
    workbench.Frame();
    return ServeUntilEnd(workbench, options.Port, load, *watcher, LoadedAgain);
}

// A Panel folder without its panel.cfg: the page starts one, and the next
// process serves it; so does one made by another program meanwhile.
Served ServeNewPanel(const GaugeHostOptions& options, const CarriedOver& carried, unsigned load)
{
    const std::unique_ptr<FileWatcher> watcher = Watch(options, {options.PanelPath}, load);
    NewPanelWorkbench workbench(options.PanelPath, carried.Notice);
    if (load == 1) {
        std::cerr << "gaugehost: " << options.PanelPath
                  << " is not there yet; the page starts it from a bitmap of its folder\n";
    }
    return ServeUntilEnd(workbench, options.Port, load, *watcher, [&workbench](const std::string& changed) {
        // The file the page started is no change made elsewhere.
        return workbench.Started() ? std::nullopt : LoadedAgain(changed);
    });
}

// The edits the last serve of the panel.cfg left in its recovery file, however
// it ended, kept aside to be applied or discarded, or those a process that
// ended on a change of the file handed on; the notice for the page.
std::string TakeRecoveredEdits(PanelEdits& edits, const std::string& panelPath, const CarriedOver& carried,
                               const RecoveryOwner& owner)
{
    RecoveryFile recovery(panelPath, owner);
    std::string damage;
    std::vector<EditRequest> recovered = recovery.Take(damage);
    if (!damage.empty()) std::cerr << "gaugehost: " << damage << '\n';
    // The file holds all the process before kept, those it handed on too.
    const std::size_t count = recovered.size();
    edits.SetAside(count > 0 ? std::move(recovered) : carried.Aside);
    edits.KeepForRecovery(std::move(recovery));
    std::string notice = carried.Notice;
    if (notice.empty() && count > 0) notice = RecoveredNotice(panelPath, count);
    if (!damage.empty()) notice += (notice.empty() ? "" : "; ") + damage;
    return notice;
}

// On Ctrl-C: what becomes of the edits not saved.
void TellEditsKept(PanelEdits& edits, const std::string& panelPath)
{
    const std::optional<std::size_t> kept = edits.EditsRecovered();
    if (kept && *kept > 0) {
        std::cout << "gaugehost: " << KeptForNextTimeNote(panelPath, *kept) << '\n';
    } else if (!kept && edits.Unsaved()) {
        std::cout << "gaugehost: the unsaved edits of " << ShownFileText(panelPath)
                  << " are not kept: the recovery file could not hold them\n";
    }
}

Served ServePanel(const GaugeHostOptions& options, const CarriedOver& carried, const BoxedGauges& boxed,
                  SimulatorModel model, unsigned load, const RecoveryOwner& owner)
{
    std::error_code missing;
    if (options.NewPanel && !std::filesystem::exists(PathOf(options.PanelPath), missing))
        return ServeNewPanel(options, carried, load);
    std::string error;
    std::optional<ChosenPanel> panel = ChoosePanel(options, std::cerr, error);
    if (!panel) return Failed(error);
    const std::unique_ptr<FileWatcher> watcher = Watch(options, PanelFiles(panel->Config, panel->GaugesFolder), load);
    // Only with --edit is the file opened to be written, and only the file named on the command line.
    std::optional<PanelEditor> editor;
    if (options.Edit) {
        // As an editor's swap file of another one at work: two serves would
        // each write their edits over the other's. Served without editing,
        // the page would look editable to no end; refused, nothing is lost.
        const RecoveryFile recovery(options.PanelPath, owner);
        if (const std::optional<RecoveryOwner> other = recovery.HeldElsewhere(); other && load == 1) {
            return Failed(recovery.HeldNotice(*other) + "; end that serve first, or serve without --edit to look");
        }
        editor = PanelEditor::Open(options.PanelPath, error);
        if (!editor) return Failed(error);
    } else if (std::error_code unknown;
               load == 1 && std::filesystem::exists(RecoveryPathOf(options.PanelPath), unknown)) {
        // Left as it is: only an editing serve takes it, or sets it aside.
        std::cerr << "gaugehost: " << ShownFileText(RecoveryPathOf(options.PanelPath))
                  << " keeps unsaved edits of an earlier serve; serve with --edit to apply or discard them\n";
    }
    PanelWorkbench workbench(std::move(model), std::move(panel->Config), panel->GaugesFolder, boxed, std::cerr);
    std::string notice = carried.Notice;
    if (editor) {
        workbench.EnableEditing(std::move(*editor));
        notice = TakeRecoveredEdits(*workbench.Edits(), options.PanelPath, carried, owner);
        workbench.OnSaving(
            [&watcher](const std::string& path, const std::string& bytes) { watcher->Expect(path, bytes); });
    }
    for (const VariableSetting& setting : options.Settings)
        workbench.Preset(setting.Id, setting.Value);
    workbench.SetNotice(notice);
    if (const Outcome<WindowAnswer> shown = workbench.ShowWindow(panel->Window); !shown)
        return Failed(shown.Refused().Reason);
    workbench.Frame();
    // As `check` runs them, with the same time for each.
    workbench.CheckModulesBehind(options.TimeoutSeconds, carried.ModuleChecks);
    Served served = ServeUntilEnd(workbench, options.Port, load, *watcher, [&workbench](const std::string& changed) {
        // The next process reads the files afresh; edits not saved go to it aside, not lost.
        std::optional<std::vector<EditRequest>> aside = workbench.EditsToKeep();
        return CarriedOver{
            .Notice = LoadedAgainNotice(changed, aside ? std::optional(aside->size()) : std::optional<std::size_t>()),
            .Aside = aside ? std::move(*aside) : std::vector<EditRequest>{},
            .ModuleChecks = {}};
    });
    // Whatever asked for the reload, a module whose file is unchanged is not checked again.
    if (served.End == ServeEnd::Reload) served.Carried.ModuleChecks = workbench.ModuleChecksToKeep();
    if (served.End == ServeEnd::Stopped && workbench.Edits() != nullptr)
        TellEditsKept(*workbench.Edits(), options.PanelPath);
    return served;
}

Served Serve(const GaugeHostOptions& options, const CarriedOver& carried, const BoxedGauges& boxed, unsigned load,
             const RecoveryOwner& owner)
{
    std::string error;
    std::optional<SimulatorModel> model = SimulatorModel::LoadOrDefault(options.ModelPath, error);
    if (!model) return Failed(error);
    // So that a rebuild can replace a module while it is served.
    if (!options.NoWatch) LoadModulesLeavingFilesFree();
    return options.PanelPath.empty() ? ServeModule(options, carried, std::move(*model), load)
                                     : ServePanel(options, carried, boxed, std::move(*model), load, owner);
}

// In the child: serves until the page asks for a reload, a file changes or
// the parent asks it to stop.
Served ServeInChild(const ServeRequest& request)
{
    return Serve(request.Options, request.Carried, request.Boxed, request.Load, request.Owner);
}

constexpr ChildOperation<ServeRequest, Served> ServeOperation{"serve", ServeInChild};

} // namespace

ChildJob ServeChildJob() { return ServeOperation.Job(); }

int RunServe(const GaugeHostOptions& options)
{
    // Every start of the module, and the page after a crash, on one port.
    GaugeHostOptions served = options;
    served.Port = options.Port != 0 ? options.Port : FreeLoopbackPort();
    const uint16_t port = served.Port;
    if (port == 0) {
        std::cerr << "gaugehost: cannot find a free port on " << LoopbackAddress << '\n';
        return 1;
    }
    const std::unique_ptr<PageOpener> opener = options.Open ? std::make_unique<PageOpener>(port, std::cerr) : nullptr;
    const std::string& path = options.PanelPath.empty() ? options.ModulePath : options.PanelPath;
    // A panel's gauges whose code took the process down; a reload tries them again.
    BoxedGauges boxed;
    // Before the first child starts, so that it and every thread here take
    // Ctrl-C only when they ask.
    StopRequests stops;
    unsigned load = 0;
    CarriedOver carried; // from a process that ended on a change of its files, to the next
    const std::function<ServeRequest(const BoxedGauges&)> request = [&](const BoxedGauges& boxedNow) {
        return ServeRequest{
            .Options = served, .Load = ++load, .Carried = carried, .Boxed = boxedNow, .Owner = ThisProcess()};
    };
    const BoxingRetry retry{.TimeoutSeconds = options.TimeoutSeconds,
                            .Panel = !options.PanelPath.empty(),
                            .Path = path,
                            .Again = "starts again",
                            .EndRequest = [&] { return stops.StopAsked(); }};
    for (;;) {
        const RetriedChild<Served> run = RunBoxingCrashedGauges(ServeOperation, request, retry, boxed);
        if (run.EndRequested) return 0;
        const ChildResult<Served>& outcome = run.Outcome;
        Served ended;
        if (outcome.Value) {
            ended = *outcome.Value;
        } else {
            std::cerr << "gaugehost: " << path << ": " << outcome.Problem << "; the page offers to load it again\n";
            CrashedWorkbench crashed(path, outcome.Problem);
            // A rebuilt module, or a mended panel.cfg, loads again by itself.
            FileWatcher watcher(options.NoWatch ? std::vector<std::string>{} : std::vector<std::string>{path});
            ended = ServeUntilEnd(crashed, port, load, watcher, LoadedAgain);
        }
        if (ended.End != ServeEnd::Reload) return ended.End == ServeEnd::Stopped ? 0 : 1;
        carried = std::move(ended.Carried);
        boxed.clear();
    }
}

} // namespace gaugehost
