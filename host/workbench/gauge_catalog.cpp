#include "host/workbench/gauge_catalog.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "host/panel_config/panel_text.h"
#include "host/text/module_text.h"
#include "host/text/path_text.h"
#include "host/text/windows_name.h"
#include "host/workbench/catalog_jobs.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// Children that run gauges at once: enough to hide a child's start (most of
// its time under Wine), few enough to leave the machine to the panel.
constexpr unsigned MostLiveChildren = 4;

// How long a picture's request waits for a face still to come.
constexpr std::chrono::seconds PictureWait{60};

// A name a panel.cfg line can carry as MODULE!GAUGE, x, y, and the page show
// as it is: printable ASCII that none of the line's separators cuts short.
bool PlaceableName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return c >= 0x20 && c <= 0x7E && c != '!' && c != ',' && c != ';' && c != '=';
    });
}

std::string ModuleName(const CatalogModule& module) { return TextOf(PathOf(module.File).stem()); }

// Why no panel.cfg line can name the module `name`, or "" where one can: the
// simulator reads its panel.cfg in Windows-1252, where the editor writes the
// line, and finds the file by that name as Windows compares names.
std::string UnplaceableModuleReason(const std::string& name)
{
    const bool separated = std::ranges::any_of(name, [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '!' || c == ',' || c == ';' || c == '=';
    });
    if (separated) {
        return "its file name " + ShownFileText(name) +
               " holds a character (! , ; = or a control character) that cuts a panel.cfg line short; rename the "
               "file to place it";
    }
    if (!PanelBytesFromUtf8(name, PanelEncoding::Windows1252)) {
        return "its file name " + ShownFileText(name) +
               " has a character a panel.cfg cannot hold in its code page, Windows-1252; rename the file to place it";
    }
    return "";
}

// The folder's module files, by name, each with its size and time.
std::vector<CatalogModule> ModuleFiles(const std::string& folder, std::optional<std::string>& problem)
{
    std::vector<CatalogModule> modules;
    std::error_code error;
    for (fs::directory_iterator entry(PathOf(folder), error), end; !error && entry != end; entry.increment(error)) {
        std::error_code statError;
        if (!entry->is_regular_file(statError) || !SameWindowsName(TextOf(entry->path().extension()), ".gau")) continue;
        CatalogModule module{.File = TextOf(entry->path().filename()),
                             .Stamp = FileStampOf(*entry).value_or(FileStamp{}),
                             .Problem = {},
                             .Gauges = {}};
        module.Problem = UnplaceableModuleReason(ModuleName(module));
        // Listed with the reason, never read: nothing of it can be placed.
        module.Read = !module.Problem.empty();
        modules.push_back(std::move(module));
    }
    if (error) problem = "cannot list " + folder + ": " + error.message();
    std::sort(modules.begin(), modules.end(),
              [](const CatalogModule& a, const CatalogModule& b) { return a.File < b.File; });
    return modules;
}

const char* PictureStage(const CatalogGauge& gauge)
{
    if (!gauge.Live.empty()) return "live";
    if (!gauge.Face.empty()) return "face";
    return gauge.Drawn ? "none" : nullptr;
}

} // namespace

GaugeCatalog::GaugeCatalog(std::string folder, std::string cachePath)
    : folder_(std::move(folder)), cachePath_(std::move(cachePath))
{
}

GaugeCatalog::GaugeCatalog(std::string folder) : GaugeCatalog(folder, CatalogCachePath(folder)) {}

GaugeCatalog::~GaugeCatalog()
{
    ending_ = true;
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void GaugeCatalog::StartLocked()
{
    if (started_) return;
    started_ = true;
    modules_ = ModuleFiles(folder_, problem_);
    const std::vector<CatalogModule> kept = ReadCatalogCache(cachePath_, folder_);
    bool whole = true;
    for (CatalogModule& module : modules_) {
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const CatalogModule& k) {
            return k.File == module.File && k.Stamp == module.Stamp;
        });
        if (same != kept.end()) {
            module = *same;
        } else {
            whole = false;
        }
    }
    // A cache that said more or less than the folder holds now is written anew.
    if (whole && kept.size() == modules_.size()) {
        finished_ = true;
        return;
    }
    worker_ = std::thread([this] { Work(); });
}

void GaugeCatalog::Work()
{
    ReadFaces();
    DrawLive();
    std::vector<CatalogModule> found;
    {
        const std::lock_guard lock(mutex_);
        found = modules_;
    }
    // Kept before it is called complete, so that a serve ended once the
    // page has all of it has kept all of it too. A cache that cannot be
    // written costs the next serve its head start, no more.
    if (!ending_) WriteCatalogCache(cachePath_, folder_, found);
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

void GaugeCatalog::ReadFaces()
{
    std::vector<std::size_t> unread;
    std::vector<std::string> paths;
    {
        const std::lock_guard lock(mutex_);
        for (std::size_t index = 0; index < modules_.size(); ++index) {
            if (modules_[index].Read) continue;
            unread.push_back(index);
            paths.push_back(TextOf(PathOf(folder_) / PathOf(modules_[index].File)));
        }
    }
    ReadFacesResuming(
        paths,
        [&](std::size_t index, ModuleFaces faces) {
            {
                const std::lock_guard lock(mutex_);
                CatalogModule& module = modules_[unread[index]];
                module.Read = true;
                module.Problem = faces.Loaded ? std::string() : faces.Problem;
                for (std::size_t gauge = 0; gauge < faces.Names.size() && gauge < faces.Faces.size(); ++gauge) {
                    if (!PlaceableName(faces.Names[gauge])) continue;
                    module.Gauges.push_back({.Name = faces.Names[gauge],
                                             .Face = std::move(faces.Faces[gauge].Png),
                                             .Live = {},
                                             .Problem = std::move(faces.Faces[gauge].Problem)});
                }
            }
            changed_.notify_all();
        },
        [&](std::size_t index, const std::string& problem) {
            {
                const std::lock_guard lock(mutex_);
                CatalogModule& module = modules_[unread[index]];
                module.Read = true;
                module.Keep = false;
                module.Problem = problem;
            }
            changed_.notify_all();
        },
        [this] { return ending_.load(); });
}

void GaugeCatalog::DrawLive()
{
    // Round the children in the folder's order, so that the page's first
    // gauges come first.
    const unsigned children = std::clamp(std::thread::hardware_concurrency(), 1u, MostLiveChildren);
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> places(children);
    std::vector<std::vector<GaugeToDraw>> requests(children);
    {
        const std::lock_guard lock(mutex_);
        std::size_t next = 0;
        for (std::size_t module = 0; module < modules_.size(); ++module) {
            for (std::size_t gauge = 0; gauge < modules_[module].Gauges.size(); ++gauge) {
                if (modules_[module].Gauges[gauge].Drawn) continue;
                const std::size_t child = next++ % children;
                places[child].emplace_back(module, gauge);
                requests[child].push_back({.ModulePath = TextOf(PathOf(folder_) / PathOf(modules_[module].File)),
                                           .Gauge = modules_[module].Gauges[gauge].Name});
            }
        }
    }
    const auto settle = [this](const std::pair<std::size_t, std::size_t>& place, const auto& change) {
        {
            const std::lock_guard lock(mutex_);
            CatalogModule& module = modules_[place.first];
            CatalogGauge& gauge = module.Gauges[place.second];
            change(ModuleName(module), gauge);
            gauge.Drawn = true;
        }
        changed_.notify_all();
    };
    std::vector<std::thread> running;
    for (unsigned child = 0; child < children; ++child) {
        if (requests[child].empty()) continue;
        running.emplace_back([&, child] {
            DrawGaugesResuming(
                requests[child],
                [&](std::size_t index, LiveDrawing drawn) {
                    settle(places[child][index], [&](const std::string& module, CatalogGauge& gauge) {
                        if (drawn.Live && !drawn.Picture.Png.empty()) {
                            gauge.Live = std::move(drawn.Picture.Png);
                        } else if (drawn.Live || gauge.Face.empty()) {
                            // Where it does not run, its face stands for it.
                            gauge.Problem = module + "!" + gauge.Name + " cannot be drawn: " + drawn.Picture.Problem;
                        }
                    });
                },
                [&](std::size_t index, const std::string& problem) {
                    settle(places[child][index], [&](const std::string& module, CatalogGauge& gauge) {
                        // Its face would hide that it takes a panel's process down.
                        gauge.Face.clear();
                        gauge.Keep = false;
                        gauge.Problem = module + "!" + gauge.Name + " cannot be drawn: " + problem;
                    });
                },
                [this] { return ending_.load(); });
        });
    }
    for (std::thread& thread : running)
        thread.join();
}

GaugeCatalogDocument GaugeCatalog::ListingLocked() const
{
    GaugeCatalogDocument listing{
        .Folder = folder_, .Problem = problem_, .Modules = {}, .Pictures = {}, .Complete = finished_};
    for (const CatalogModule& module : modules_) {
        if (!module.Read) continue;
        CatalogModuleEntry entry{.Module = ModuleName(module), .Gauges = {}, .Problem = {}};
        if (!module.Problem.empty()) entry.Problem = module.Problem;
        for (const CatalogGauge& gauge : module.Gauges) {
            entry.Gauges.push_back(gauge.Name);
            if (const char* stage = PictureStage(gauge)) listing.Pictures[entry.Module + "!" + gauge.Name] = stage;
        }
        listing.Modules.push_back(std::move(entry));
    }
    return listing;
}

GaugeCatalogDocument GaugeCatalog::Listing()
{
    const std::lock_guard lock(mutex_);
    StartLocked();
    return ListingLocked();
}

Outcome<std::string> GaugeCatalog::Picture(const std::string& module, const std::string& gauge, bool faceWillDo)
{
    std::unique_lock lock(mutex_);
    StartLocked();
    const auto listed = std::find_if(modules_.begin(), modules_.end(),
                                     [&](const CatalogModule& entry) { return ModuleName(entry) == module; });
    const auto found = [&]() -> const CatalogGauge* {
        if (listed == modules_.end()) return nullptr;
        for (const CatalogGauge& entry : listed->Gauges)
            if (entry.Name == gauge) return &entry;
        return nullptr;
    };
    // A module still to be read may yet list the gauge.
    changed_.wait_for(lock, PictureWait, [&] {
        if (ending_ || finished_ || listed == modules_.end()) return true;
        const CatalogGauge* entry = found();
        return listed->Read && (entry == nullptr || entry->Drawn || (faceWillDo && !entry->Face.empty()));
    });
    const CatalogGauge* entry = found();
    if (entry == nullptr)
        return Refusal{404, "no gauge \"" + gauge + "\" of a module \"" + module + "\" in the list of " + folder_};
    if (!entry->Live.empty()) return entry->Live;
    if (!entry->Face.empty()) return entry->Face;
    if (entry->Drawn) return Refusal{500, entry->Problem};
    return Refusal{503, module + "!" + gauge + " is still being drawn"};
}

} // namespace gaugehost
