/*
 * Reads the panel.cfg, picks the window and settles the Gauges folder, stopping with `error` set
 * at the first of these that fails.
 */
#include "host/commands/chosen_panel.h"

#include "host/panel_window/gauges_folder.h"

namespace gaugehost {

std::optional<ChosenPanel> ChoosePanel(const GaugeHostOptions& options, std::ostream& err, std::string& error)
{
    std::optional<PanelConfig> config = ReadPanelConfig(options.PanelPath, error);
    if (!config) return std::nullopt;
    // Told before the window is looked up, so they appear even when none is found.
    if (!options.PanelNotice.empty()) err << "gaugehost: " << options.PanelNotice << '\n';
    for (const std::string& problem : config->Problems)
        err << "gaugehost: " << problem << '\n';
    const PanelWindow* window = options.Window ? config->Window(*options.Window) : config->FirstVisible();
    if (window == nullptr) {
        error = config->NoWindow(options.Window);
        return std::nullopt;
    }
    // Taken while `window` is still good to read: `config`, which it came from, is moved away
    // below.
    const int number = window->Number;
    std::string folder = options.GaugesFolder.empty() ? DefaultGaugesFolder(options.PanelPath) : options.GaugesFolder;
    return ChosenPanel{std::move(*config), number, std::move(folder)};
}

} // namespace gaugehost
