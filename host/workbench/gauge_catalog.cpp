#include "host/workbench/gauge_catalog.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "host/isolation/child_operation.h"
#include "host/module_host/panel_host.h"
#include "host/picture/face_frame.h"
#include "host/picture/png_output.h"
#include "host/simulator/simulator_model.h"
#include "host/text/base64_text.h"
#include "host/text/path_text.h"
#include "host/text/windows_name.h"
#include "host/workbench/gauge_workbench.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// As long as serve's default for a frame that does not return.
constexpr double ChildTimeoutSeconds = 5;

// A name a panel.cfg line can carry as MODULE!GAUGE, x, y, and the page show
// as it is: printable ASCII that none of the line's separators cuts short.
bool PlaceableName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return c >= 0x20 && c <= 0x7E && c != '!' && c != ',' && c != ';' && c != '=';
    });
}

// What a child found in a module: what was asked for, or why it could not.
struct ModuleGauges {
    bool Loaded = false;
    std::vector<std::string> Names; // as the module spells them, which a placement matches in any case
    std::string Problem;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ModuleGauges, Loaded, Names, Problem)

struct GaugeToDraw {
    std::string ModulePath;
    std::string Gauge;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(GaugeToDraw, ModulePath, Gauge)

struct DrawnGauge {
    std::string Png; // empty: not drawn
    std::string Problem;
};

// The picture as base64, which costs a fraction of what its bytes as JSON's
// escapes would to write and read.
void to_json(nlohmann::json& json, const DrawnGauge& drawn)
{
    json = {{"png", Base64Text(drawn.Png)}, {"problem", drawn.Problem}};
}

void from_json(const nlohmann::json& json, DrawnGauge& drawn)
{
    std::optional<std::string> png = Base64Bytes(json.at("png").get<std::string>());
    if (!png) throw std::invalid_argument("the picture is not base64");
    drawn.Png = std::move(*png);
    json.at("problem").get_to(drawn.Problem);
}

// In the child: the module's gauge names, read from the module mapped
// without running it, so that a gauge listed may be one that does not run
// here; the file may still be anything.
ModuleGauges ListGauges(const std::string& modulePath)
{
    PanelHost host;
    ModuleGauges found;
    if (!host.LoadFace(modulePath, found.Problem)) return found;
    found.Loaded = true;
    for (const GaugeHeader* gauge : host.Records().Gauges)
        found.Names.emplace_back(gauge->GaugeName);
    return found;
}

// A gauge that does not run here: its face, framed as the panel frames it.
DrawnGauge FacePicture(const GaugeToDraw& request)
{
    PanelHost face;
    DrawnGauge drawn;
    if (!face.LoadFace(request.ModulePath, drawn.Problem, request.Gauge)) return drawn;
    PanelRenderer renderer;
    std::optional<gaugehost::Picture> picture = renderer.Render(face, drawn.Problem);
    if (!picture) return drawn;
    DrawFaceFrame(picture->Bounds(), *picture);
    drawn.Png = EncodePng(*picture);
    return drawn;
}

// In the child: the gauge installed, one frame run and drawn, as PNG bytes;
// or its face, where it does not run.
DrawnGauge DrawGauge(const GaugeToDraw& request)
{
    GaugeWorkbench workbench(SimulatorModel::Default(), std::cerr);
    DrawnGauge drawn;
    if (!workbench.Start(request.ModulePath, request.Gauge)) return FacePicture(request);
    workbench.Frame();
    drawn.Png = workbench.Picture();
    if (drawn.Png.empty()) {
        const nlohmann::ordered_json state = workbench.State(1);
        const nlohmann::ordered_json& why = state["fault"].is_null() ? state["draw_error"] : state["fault"];
        drawn.Problem = why.is_string() ? why.get<std::string>() : std::string("the gauge drew nothing");
    }
    return drawn;
}

constexpr ChildOperation<std::string, ModuleGauges> ListOperation{"list-gauges", ListGauges};
constexpr ChildOperation<GaugeToDraw, DrawnGauge> DrawOperation{"draw-gauge", DrawGauge};

std::vector<fs::path> ModuleFiles(const std::string& folder, std::string& problem)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator entry(PathOf(folder), error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error) && SameWindowsName(TextOf(entry->path().extension()), ".gau"))
            files.push_back(entry->path());
    }
    if (error) problem = "cannot list " + folder + ": " + error.message();
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

ChildJob ListGaugesChildJob() { return ListOperation.Job(); }

ChildJob DrawGaugeChildJob() { return DrawOperation.Job(); }

void GaugeCatalog::ListLocked()
{
    GaugeCatalogDocument listing{.Folder = folder_, .Problem = {}, .Modules = {}};
    std::string problem;
    for (const fs::path& file : ModuleFiles(folder_, problem)) {
        CatalogModuleEntry entry{.Module = TextOf(file.stem()), .Gauges = {}, .Problem = {}};
        if (!PlaceableName(entry.Module)) continue;
        const ChildResult<ModuleGauges> found = RunInChild(ListOperation, TextOf(file), ChildTimeoutSeconds);
        if (found.Value && found.Value->Loaded) {
            std::copy_if(found.Value->Names.begin(), found.Value->Names.end(), std::back_inserter(entry.Gauges),
                         PlaceableName);
            files_[entry.Module] = TextOf(file);
        } else {
            entry.Problem = found.Value ? found.Value->Problem : found.Problem;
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

Outcome<std::string> GaugeCatalog::Picture(const std::string& module, const std::string& gauge)
{
    const std::lock_guard lock(mutex_);
    if (!listing_) ListLocked();
    const auto file = files_.find(module);
    const auto listed = std::find_if(listing_->Modules.begin(), listing_->Modules.end(),
                                     [&](const CatalogModuleEntry& entry) { return entry.Module == module; });
    if (file == files_.end() || listed == listing_->Modules.end() ||
        std::find(listed->Gauges.begin(), listed->Gauges.end(), gauge) == listed->Gauges.end()) {
        return Refusal{404, "no gauge \"" + gauge + "\" of a module \"" + module + "\" in the list of " + folder_};
    }
    const std::pair key{module, gauge};
    if (const auto drawn = pictures_.find(key); drawn != pictures_.end()) return drawn->second;
    if (const auto failed = pictureProblems_.find(key); failed != pictureProblems_.end())
        return Refusal{500, failed->second};
    const ChildResult<DrawnGauge> drawn =
        RunInChild(DrawOperation, {.ModulePath = file->second, .Gauge = gauge}, ChildTimeoutSeconds);
    if (!drawn.Value || drawn.Value->Png.empty()) {
        const std::string problem =
            module + "!" + gauge + " cannot be drawn: " + (drawn.Value ? drawn.Value->Problem : drawn.Problem);
        pictureProblems_[key] = problem;
        return Refusal{500, problem};
    }
    return pictures_[key] = drawn.Value->Png;
}

} // namespace gaugehost
