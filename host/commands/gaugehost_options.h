// What gaugehost is asked to do: the command line's result, which the
// commands take. One struct, so the parser and the commands need not know
// each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace gaugehost {

struct VariableSetting {
    uint32_t Id = 0;
    double Value = 0;
    friend bool operator==(const VariableSetting&, const VariableSetting&) = default;
};

struct ClickPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const ClickPoint&, const ClickPoint&) = default;
};

enum class Command {
    Run,          // run a gauge through the given steps
    Check,        // validate ModulePath instead of running it
    ListChecks,   // name and describe every check
    Panel,        // run and draw a window of the panel.cfg at PanelPath
    PrintModel,   // print the built-in simulator model
    PrintVersion, // print the program's version and the commit it was built from
    Serve,        // the workbench: the gauge (or, with PanelPath, a panel) live in a web page
};

struct GaugeHostOptions {
    Command Action = Command::Run;
    // --help anywhere: print HelpText, the help of the subcommand it followed.
    bool Help = false;
    std::string HelpText;
    std::string ModulePath;
    std::string GaugeName; // empty: the module's first gauge
    std::vector<VariableSetting> Settings;
    uint32_t Updates = 1;
    std::vector<ClickPoint> Clicks;
    std::string PngPath; // empty: no picture
    bool MouseBoxes = false;
    bool Log = false;
    bool State = false;    // print what the panel shows after the steps
    bool Json = false;     // the same as one JSON document, and nothing else
    bool Simulate = false; // the simulator model answers the key events
    std::string ModelPath; // empty: the built-in model
    std::string OnlyCheck; // empty: every check
    // How long one check, or one step of a run, may take before gaugehost
    // gives up on the module.
    double TimeoutSeconds = 5;
    uint16_t Port = 8098; // serve's; 0 picks a free one
    std::string PanelPath;
    bool Edit = false;         // serve's: the panel.cfg may be edited and saved through the API
    bool NewPanel = false;     // serve --edit's: PanelPath is not there yet, and the page may start it
    bool NoWatch = false;      // serve's: a change of the files on disk loads nothing again
    bool Open = false;         // serve's: the page opened in the default browser once served
    std::optional<int> Window; // NN of [WindowNN]; none: the panel's first visible window
    std::string GaugesFolder;  // empty: the Gauges folder three levels up from the panel's
    // Of an aircraft's panels (Panel.xxx), the one to open; empty: its Panel.
    std::string Variant;
    // Which of an aircraft's panels PanelPath is, and its others; said once
    // the panel opens. Empty for a panel.cfg or a Panel folder.
    std::string PanelNotice;
    // Run a module that imports what the Linux gaugehost has no stand-ins for
    // here all the same, not in gaugehost.exe under Wine.
    bool NoWine = false;
    friend bool operator==(const GaugeHostOptions&, const GaugeHostOptions&) = default;
};

// As a command's child process is handed them, so that it need not read the
// command line again.
void to_json(nlohmann::json& json, const GaugeHostOptions& options);
void from_json(const nlohmann::json& json, GaugeHostOptions& options);

} // namespace gaugehost
