/*
 * Turns a path into panels ready for checking: finds each panel.cfg, reads it, and works out the
 * background, gauge faces and extent of every window. ReadCheckSubject chooses the files and
 * passes each parsed one to LayOutPanel, which asks a FaceReader for each placed gauge. Missing
 * modules, unreadable faces and bad backgrounds are recorded beside the item they concern and the
 * layout goes on; only a path that leads to no panel or a panel.cfg that cannot be read stops it.
 */
#include "host/checks/checked_panel.h"

#include <filesystem>
#include <map>

#include "host/module_host/panel_host.h"
#include "host/panel_window/gauges_folder.h"
#include "host/picture/panel_renderer.h"
#include "host/text/path_text.h"

namespace gaugehost {
namespace {

// A module's face is read once for every gauge that places it: a panel of
// sixty gauges reads its two modules, not sixty.
class FaceReader {
public:
    explicit FaceReader(std::string gaugesFolder) : gaugesFolder_(std::move(gaugesFolder)) {}

    GaugeFace Read(const GaugePlacement& placement)
    {
        GaugeFace face;
        std::string error;
        const std::optional<PlacedModule> module = FindPlacedModule(gaugesFolder_, placement, error);
        if (!module) {
            face.Problem = error;
        } else {
            face.ModuleFile = module->File;
            // The zero byte cannot occur in a file name, so it keeps "ab" with "c" apart from "a"
            // with "bc". A face that failed to read is kept as well and is not tried again.
            const auto [known, fresh] = read_.try_emplace(module->File + '\0' + module->Gauge);
            if (fresh) known->second = ReadFace(module->File, module->Gauge);
            face.ModuleRead = known->second.ModuleRead;
            face.Problem = known->second.Problem;
            face.Natural = known->second.Natural;
        }
        // Worked out for each placement, since two placements of one gauge share a face but not a
        // position. A gauge whose module was not found gets a place too, from its placement alone.
        face.Place = PlaceGauge(placement, face.Natural);
        return face;
    }

private:
    static GaugeFace ReadFace(const std::string& file, const std::string& gauge)
    {
        GaugeFace face;
        PanelHost host;
        std::string error;
        if (!host.LoadFace(file, error, gauge)) {
            // Records that were read show a module of this format whose face failed for its own
            // reason; with none, the problem is worded as a file of another format.
            face.ModuleRead = !host.Records().Gauges.empty();
            face.Problem = face.ModuleRead ? error : NotOfThisFormat(error);
            return face;
        }
        face.ModuleRead = true;
        face.Natural = PanelRenderer::NaturalSize(host, error);
        if (!face.Natural) face.Problem = error;
        return face;
    }

    std::string gaugesFolder_;
    std::map<std::string, GaugeFace> read_;
};

} // namespace

CheckedPanel LayOutPanel(PanelConfig config, const std::string& gaugesFolder)
{
    // Must come before config is moved into the panel below, as the default folder is derived from
    // its path.
    std::string folder = gaugesFolder.empty() ? DefaultGaugesFolder(config.Path) : gaugesFolder;
    CheckedPanel panel{
        .Config = std::move(config), .GaugesFolder = std::move(folder), .GaugesFolderThere = false, .Windows = {}};
    std::error_code ignored;
    // With the error code passed, a folder that cannot be examined counts as not there instead of
    // throwing.
    panel.GaugesFolderThere = std::filesystem::is_directory(PathOf(panel.GaugesFolder), ignored);
    FaceReader faces(panel.GaugesFolder);
    for (const PanelWindow& window : panel.Config.Windows) {
        // This reference holds only until the next window is added, which may move the vector's
        // elements.
        LaidOutWindow& laidOut = panel.Windows.emplace_back();
        laidOut.Background = ReadWindowBackground(panel.Config, window, laidOut.BackgroundProblem);
        // Keeps the rule that a background which was read has no problem text, whatever the reader
        // left there.
        if (laidOut.Background) laidOut.BackgroundProblem.clear();
        std::vector<GaugePlace> places;
        for (const GaugePlacement& placement : window.Gauges) {
            laidOut.Gauges.push_back(faces.Read(placement));
            places.push_back(laidOut.Gauges.back().Place);
        }
        // Needs the places of all the window's gauges, so it follows the loop.
        laidOut.Extent = ExtentOfWindow(window, laidOut.Background, places);
    }
    return panel;
}

std::optional<PanelCheckSubject> ReadCheckSubject(const std::string& path, const std::string& variant,
                                                  const std::string& gaugesFolder, std::string& error, bool& usage)
{
    usage = false;
    PanelCheckSubject subject;
    std::vector<std::string> configs;
    subject.AircraftConfig = AircraftConfigOf(path);
    if (subject.AircraftConfig) subject.AircraftPanels = AircraftPanelFolders(*subject.AircraftConfig);
    if (subject.AircraftConfig && variant.empty() && !subject.AircraftPanels.empty()) {
        // Every variant's panel: the one a user flies may be any of them.
        for (const AircraftPanelFolder& panel : subject.AircraftPanels) {
            // A variant's folder without a panel.cfg stays in AircraftPanels but adds nothing to
            // Panels, which can therefore end up empty.
            if (panel.ConfigPath) configs.push_back(*panel.ConfigPath);
        }
    } else {
        // Taken when a variant is named, when the path is no aircraft's, or when the aircraft
        // names no panels.
        const std::optional<FoundPanel> found = FindPanel(path, variant, error);
        if (!found) {
            usage = true;
            return std::nullopt;
        }
        configs.push_back(found->ConfigPath);
    }
    for (const std::string& config : configs) {
        std::optional<PanelConfig> read = ReadPanelConfig(config, error);
        // One unreadable panel.cfg gives up the whole subject, with usage still false because the
        // argument itself was good.
        if (!read) return std::nullopt;
        subject.Panels.push_back(LayOutPanel(std::move(*read), gaugesFolder));
    }
    return subject;
}

} // namespace gaugehost
