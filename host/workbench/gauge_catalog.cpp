#include "host/workbench/gauge_catalog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/isolation/child_process.h"
#include "host/module_host/panel_host.h"
#include "host/picture/face_frame.h"
#include "host/picture/png_output.h"
#include "host/simulator/simulator_model.h"
#include "host/text/windows_name.h"
#include "host/workbench/gauge_workbench.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

constexpr char ListJobName[] = "list-gauges";
constexpr char DrawJobName[] = "draw-gauge";
// As long as serve's default for a frame that does not return.
constexpr double ChildTimeoutSeconds = 5;
// Results start with a letter: found, or failed with the reason.
constexpr char Found = 'Y';
constexpr char Failed = 'N';

// A name a panel.cfg line can carry as MODULE!GAUGE, x, y, and the page show
// as it is: printable ASCII that none of the line's separators cuts short.
bool PlaceableName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return c >= 0x20 && c <= 0x7E && c != '!' && c != ',' && c != ';' && c != '=';
    });
}

// In the child: the module's gauge names, one a line, read from the module
// mapped without running it, so that a gauge listed may be one that does not
// run here; the file may still be anything.
std::string ListJob(std::span<const std::string> args)
{
    if (args.size() != 1) return std::string(1, Failed) + "no module file";
    PanelHost host;
    std::string error;
    if (!host.LoadFace(args[0], error)) return Failed + error;
    std::string names; // as the module spells them, which a placement matches in any case
    for (const GaugeHeader* gauge : host.Records().Gauges)
        names += std::string(gauge->GaugeName) + '\n';
    return Found + names;
}

// A gauge that does not run here: its face, framed as the panel frames it.
std::string FacePicture(const std::string& module, const std::string& gauge)
{
    PanelHost face;
    std::string error;
    if (!face.LoadFace(module, error, gauge)) return Failed + error;
    PanelRenderer renderer;
    std::optional<gaugehost::Picture> picture = renderer.Render(face, error);
    if (!picture) return Failed + error;
    DrawFaceFrame(picture->Bounds(), *picture);
    return Found + EncodePng(*picture);
}

// In the child: the gauge installed, one frame run and drawn, as PNG bytes;
// or its face, where it does not run.
std::string DrawJob(std::span<const std::string> args)
{
    if (args.size() != 2) return std::string(1, Failed) + "no module file and gauge";
    GaugeWorkbench workbench(SimulatorModel::Default());
    std::string error;
    if (!workbench.Start(args[0], args[1], error)) return FacePicture(args[0], args[1]);
    workbench.Frame();
    const std::string png = workbench.Picture();
    if (png.empty()) {
        const nlohmann::ordered_json state = workbench.State(1);
        const nlohmann::ordered_json& why = state["fault"].is_null() ? state["draw_error"] : state["fault"];
        return Failed + (why.is_string() ? why.get<std::string>() : std::string("the gauge drew nothing"));
    }
    return Found + png;
}

// Known before main runs, so that a re-executed child (Windows) finds them.
const bool registered = (RegisterChildJob(ListJobName, ListJob), RegisterChildJob(DrawJobName, DrawJob), true);

// The child's answer without its letter, or the reason it gave none.
std::optional<std::string> ChildAnswer(const ChildOutcome& outcome, std::string& problem)
{
    if (!outcome.Finished) {
        problem = outcome.Problem;
        return std::nullopt;
    }
    if (outcome.Result.empty() || outcome.Result[0] != Found) {
        problem = outcome.Result.empty() ? "no answer" : outcome.Result.substr(1);
        return std::nullopt;
    }
    return outcome.Result.substr(1);
}

std::vector<fs::path> ModuleFiles(const std::string& folder, std::string& problem)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error) && SameWindowsName(entry->path().extension().string(), ".gau"))
            files.push_back(entry->path());
    }
    if (error) problem = "cannot list " + folder + ": " + error.message();
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

void GaugeCatalog::ListLocked()
{
    (void)registered; // this file's code is linked in, and with it the registrations
    GaugeCatalogDocument listing{.Folder = folder_, .Problem = {}, .Modules = {}};
    std::string problem;
    for (const fs::path& file : ModuleFiles(folder_, problem)) {
        CatalogModuleEntry entry{.Module = file.stem().string(), .Gauges = {}, .Problem = {}};
        if (!PlaceableName(entry.Module)) continue;
        std::string why;
        const std::optional<std::string> names =
            ChildAnswer(RunInChild(ListJobName, {file.string()}, ChildTimeoutSeconds), why);
        if (names) {
            std::size_t start = 0;
            for (std::size_t end = names->find('\n'); end != std::string::npos; end = names->find('\n', start)) {
                std::string name = names->substr(start, end - start);
                if (PlaceableName(name)) entry.Gauges.push_back(std::move(name));
                start = end + 1;
            }
            files_[entry.Module] = file.string();
        } else {
            entry.Problem = why;
        }
        listing.Modules.push_back(std::move(entry));
    }
    if (!problem.empty()) listing.Problem = problem;
    listing_ = std::move(listing);
}

GaugeCatalogDocument GaugeCatalog::Listing()
{
    const std::lock_guard lock(mutex_);
    if (!listing_) ListLocked();
    return *listing_;
}

std::string GaugeCatalog::Picture(const std::string& module, const std::string& gauge, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    if (!listing_) ListLocked();
    const auto file = files_.find(module);
    const auto listed = std::find_if(listing_->Modules.begin(), listing_->Modules.end(),
                                     [&](const CatalogModuleEntry& entry) { return entry.Module == module; });
    if (file == files_.end() || listed == listing_->Modules.end() ||
        std::find(listed->Gauges.begin(), listed->Gauges.end(), gauge) == listed->Gauges.end()) {
        refusal = {404, "no gauge \"" + gauge + "\" of a module \"" + module + "\" in the list of " + folder_};
        return {};
    }
    const std::pair key{module, gauge};
    if (const auto drawn = pictures_.find(key); drawn != pictures_.end()) return drawn->second;
    if (const auto failed = pictureProblems_.find(key); failed != pictureProblems_.end()) {
        refusal = {500, failed->second};
        return {};
    }
    std::string problem;
    const std::optional<std::string> png =
        ChildAnswer(RunInChild(DrawJobName, {file->second, gauge}, ChildTimeoutSeconds), problem);
    if (!png) {
        problem = module + "!" + gauge + " cannot be drawn: " + problem;
        pictureProblems_[key] = problem;
        refusal = {500, problem};
        return {};
    }
    return pictures_[key] = *png;
}

} // namespace gaugehost
