/*
 * Drives the gauges of one panel and keeps a picture, a record of their steps and a list of
 * findings in line with them. A click or a frame runs the gauges and redraws; an edit goes to
 * PanelEdits first, and the configuration it returns then replaces the running one, is checked
 * again and drawn. mutex_ guards the gauges and what is drawn and found, while editing_ is taken
 * before it and spans a whole edit. Findings come in two parts: checks that run no module are made
 * at once, and module results are merged when a state is asked for.
 */
#include "host/workbench/panel_workbench.h"

#include "host/checks/panel_checks.h"
#include "host/isolation/child_process.h"
#include "host/report/workbench_documents.h"
#include "host/workbench/workbench_server.h"

namespace gaugehost {
// The Stepped callback writes to record_, which is declared before gauges_ and so exists first.
// `messages` is held by reference and must outlive the workbench.
PanelWorkbench::PanelWorkbench(SimulatorModel model, PanelConfig config, std::string gaugesFolder, BoxedGauges boxed,
                               std::ostream& messages)
    : gauges_(
          std::move(model),
          {.Called = {},
           .Stepped = [this](const GaugeStep& step) { record_.Add(step); },
           .Unshown =
               [&messages](int window, const std::string& problem) {
                   messages << "gaugehost: " << WindowSectionName(window) << ": " << WithHowShown(problem, false)
                            << '\n';
               },
           .Stopped =
               [&messages](const std::string& news) { messages << "gaugehost: " << WithHowShown(news, true) << '\n'; }},
          std::move(config), std::move(gaugesFolder), std::move(boxed), ReportRunningGauge)
{
    // No lock is taken, as no caller has the object yet. moduleChecks_ is still null, so no module
    // is checked here.
    CheckPanelLocked();
}

Outcome<WindowAnswer> PanelWorkbench::ShowWindow(int number)
{
    const std::lock_guard lock(mutex_);
    if (const Completion shown = gauges_.Show(number); !shown) return shown.Refused();
    Draw();
    return WindowAnswer{number};
}

// Unlike Set, it puts no note of the variable in record_.
void PanelWorkbench::Preset(uint32_t id, double value)
{
    const std::lock_guard lock(mutex_);
    gauges_.Set(id, value);
}

void PanelWorkbench::FrameLocked()
{
    gauges_.Frame();
    ++frames_;
    Draw();
}

void PanelWorkbench::Draw()
{
    std::vector<std::string> problems; // the boxes', which the state lists
    frame_.Update(gauges_.Draw(renderer_, problems), "the window");
}

void PanelWorkbench::Frame()
{
    const std::lock_guard lock(mutex_);
    FrameLocked();
}

void PanelWorkbench::CheckPanelLocked()
{
    // Kept as a member because MakeFindingsLocked goes over the same subject again when results
    // come in, without laying the panel out anew.
    checked_ = OnePanelSubject(gauges_.Config(), gauges_.GaugesFolder());
    foundWithoutRunning_ = PanelFindingsWithoutRunning(checked_);
    if (moduleChecks_) {
        std::vector<std::string> files;
        for (const UsedModule& module : UsedModules(checked_))
            files.push_back(module.File);
        moduleChecks_->Want(files);
    }
    MakeFindingsLocked();
}

void PanelWorkbench::MakeFindingsLocked()
{
    // Starts over from the findings made without running, so that those of an earlier pass are not
    // listed twice.
    findings_ = foundWithoutRunning_;
    modulesChecking_ = 0;
    if (!moduleChecks_) return;
    // Read before the results, so that one coming in meanwhile makes them again.
    moduleChecksSeen_ = moduleChecks_->Generation();
    // Against the panel as it is now: a module's findings point at the line
    // that places it first now, and go with its last gauge.
    for (const UsedModule& module : UsedModules(checked_)) {
        if (const std::optional<ModuleCheckResults> results = moduleChecks_->Results(module.File)) {
            AddModuleFindings(module, *results, findings_);
        } else {
            // With three modules used and results in for two, this ends at 1.
            ++modulesChecking_;
        }
    }
}

void PanelWorkbench::CheckModulesBehind(double timeoutSeconds, std::vector<KeptModuleChecks> kept)
{
    const std::lock_guard lock(mutex_);
    moduleChecks_ = std::make_unique<ModuleCheckRuns>(timeoutSeconds, std::move(kept));
    // The constructor's pass came before moduleChecks_ was set, so the panel is gone over again to
    // ask for its modules.
    CheckPanelLocked();
}

std::vector<KeptModuleChecks> PanelWorkbench::ModuleChecksToKeep()
{
    return moduleChecks_ ? moduleChecks_->Kept() : std::vector<KeptModuleChecks>{};
}

WorkbenchStateDocument PanelWorkbench::StateLocked(unsigned load)
{
    // Results come in without touching findings_; a generation other than the one last seen has
    // them made again here, so a state asked for between two results costs no rebuild.
    if (moduleChecks_ && moduleChecks_->Generation() != moduleChecksSeen_) MakeFindingsLocked();
    const PanelConfig& config = gauges_.Config();
    const EditHistory history = edits_ ? edits_->History() : EditHistory{};
    // The page lists the panel's key events once, not under each gauge.
    PanelWorkbenchState state{.Shown = gauges_.Document([](const PlacedGauge&) { return std::nullopt; }, true),
                              .Windows = {},
                              .MouseBoxes = gauges_.MouseBoxes(),
                              .Problems = config.Problems,
                              .Findings = findings_,
                              .ModulesChecking = modulesChecking_,
                              .ModuleCheckRunCount = moduleChecks_ ? moduleChecks_->Runs() : 0,
                              .KeyEvents = record_.Events(),
                              .Variables = record_.Variables(gauges_),
                              .Frame = frames_,
                              .DrawError = UnlessEmpty(frame_.DrawError()),
                              .Load = load,
                              .Editing = edits_ != nullptr,
                              .Notice = UnlessEmpty(notice_),
                              .EditsAside = edits_ ? edits_->AsideCount() : 0,
                              .Unsaved = history.Unsaved,
                              .CanUndo = history.CanUndo,
                              .CanRedo = history.CanRedo,
                              .Revision = history.Revision,
                              .LastEdit = UnlessEmpty(history.LastEdit),
                              .RequestLimit = MaxRequestBody};
    for (const PanelWindow& window : config.Windows) {
        std::vector<int> size;
        if (window.SizeWidth) size.push_back(*window.SizeWidth);
        if (window.SizeHeight) size.push_back(*window.SizeHeight);
        state.Windows.push_back({.Number = window.Number,
                                 .Title = window.Title,
                                 .Visible = window.Visible,
                                 .File = UnlessEmpty(window.File),
                                 .SizeMm = std::move(size),
                                 .Position = UnlessEmpty(window.Position),
                                 .Ident = UnlessEmpty(window.Ident),
                                 .BackgroundColour = window.BackgroundColour});
    }
    for (const std::string& problem : gauges_.Shown().Problems())
        state.Problems.push_back(problem);
    return state;
}

Outcome<ClickAnswerDocument> PanelWorkbench::Click(int x, int y)
{
    const std::lock_guard lock(mutex_);
    // Counted before the click, so that the answer lists the key events of the click and of the
    // frame after it, and none from earlier.
    const uint64_t before = record_.EventCount();
    const WindowClick hit = gauges_.Click(x, y);
    // As the simulator does: the click, then a frame that shows what it did.
    FrameLocked();
    const PlacedGauge* gauge = hit.Gauge < 0 ? nullptr : &gauges_.Shown().Gauges()[static_cast<std::size_t>(hit.Gauge)];
    // Record counts from 0 inside and from 1 in the answer, so 0 is told as 1 and a negative one
    // as null.
    return ClickAnswerDocument(
        PanelClickAnswer{.Gauge = gauge ? std::optional(gauge->Placement.Key) : std::nullopt,
                         .Record = hit.Record < 0 ? std::nullopt : std::optional(hit.Record + 1),
                         .KeyEvents = record_.Events(before),
                         .Problem = gauge && !gauge->Running() ? std::optional(gauge->Problem) : std::nullopt});
}

Outcome<SetAnswer> PanelWorkbench::Set(uint32_t id, double value)
{
    const std::lock_guard lock(mutex_);
    gauges_.Set(id, value);
    record_.Note(id);
    return SetAnswer{id, value};
}

void PanelWorkbench::SetNotice(std::string notice)
{
    const std::lock_guard lock(mutex_);
    notice_ = std::move(notice);
}

void PanelWorkbench::EnableEditing(PanelEditor editor)
{
    edits_ = std::make_unique<PanelEdits>(std::move(editor), gauges_.GaugesFolder());
}

// edits_ is used without a check here and in OnSaving, so EnableEditing must come first.
void PanelWorkbench::SetAside(std::vector<EditRequest> edits) { edits_->SetAside(std::move(edits)); }

void PanelWorkbench::OnSaving(std::function<void(const std::string& path, const std::string& bytes)> saving)
{
    edits_->OnSaving(std::move(saving));
}

std::optional<std::vector<EditRequest>> PanelWorkbench::EditsToKeep()
{
    // Without editing this is an empty list, not null, which would mean that the unsaved edits
    // cannot be told apart.
    return edits_ ? edits_->EditsToKeep() : std::vector<EditRequest>{};
}

Outcome<EditAnswerDocument> PanelWorkbench::Edit(const EditRequest& edit)
{
    if (!edits_) return NotEditing();
    // Held until the panel is shown. Otherwise a second edit could show its panel first, and the
    // first edit's older configuration would then replace it.
    const std::lock_guard editing(editing_);
    return Shown(edits_->Edit(edit));
}

Outcome<EditAnswerDocument> PanelWorkbench::SettleAside(bool apply)
{
    if (!edits_) return NotEditing();
    const std::lock_guard editing(editing_);
    return Shown(edits_->Aside(apply));
}

Outcome<EditAnswerDocument> PanelWorkbench::Shown(Outcome<EditMade> made)
{
    if (!made) return made.Refused();
    // Empty after an edit that left the panel's bytes as they were, or when the edits aside were
    // dropped, so no gauge is loaded again.
    if (made->Changed) {
        const std::lock_guard lock(mutex_);
        // A refusal here undoes nothing: PanelEdits keeps the edit it made.
        if (const Completion shown = gauges_.Replace(std::move(*made->Changed), made->Window); !shown)
            return Refusal{500,
                           "the edit was made, but the panel cannot be shown as it is now: " + shown.Refused().Reason};
        // Only after Replace, since the checks read the configuration from gauges_.
        CheckPanelLocked();
        Draw();
    }
    return std::move(made->Answer);
}

} // namespace gaugehost
