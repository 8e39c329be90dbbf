// The gaugehost command line:
//   gaugehost FILE.gau [--gauge NAME] [--set ID=VALUE ...] [--update N]
//             [--click X,Y ...] [--png OUT.png] [--boxes] [--log] [--state | --json]
//   gaugehost --check FILE.gau [--only NAME]
//   gaugehost --list-checks
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bench {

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

struct GaugeHostOptions {
    bool Help = false;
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
    bool Check = false;    // validate ModulePath instead of running it
    std::string OnlyCheck; // empty: every check
    bool ListChecks = false;
    // How long one check, or one step of a run, may take before gaugehost
    // gives up on the module.
    double TimeoutSeconds = 5;
};

// The arguments after the program name; null with `error` saying what is
// wrong with them.
std::optional<GaugeHostOptions> ParseCommandLine(std::span<const std::string> args, std::string& error);

std::string UsageLine();
std::string HelpText();

} // namespace bench
