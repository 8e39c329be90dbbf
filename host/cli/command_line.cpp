#include "host/cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

#include "host/checks/module_checks.h"
#include "host/text/number_parse.h"

namespace bench {
namespace {

constexpr long long MaxUpdates = 1'000'000;
constexpr double MaxTimeoutSeconds = 86400;

// "-5,3" is a click left of the gauge, not an option.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9'); }

std::optional<VariableSetting> ParseSetting(const std::string& text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return std::nullopt;
    const std::optional<uint32_t> id = ParseId(text.substr(0, equals));
    const std::optional<double> value = ParseNumber(text.substr(equals + 1));
    if (!id || !value) return std::nullopt;
    return VariableSetting{*id, *value};
}

std::optional<ClickPoint> ParseClick(const std::string& text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::optional<long long> x = ParseWholeInteger(text.substr(0, comma), 10);
    const std::optional<long long> y = ParseWholeInteger(text.substr(comma + 1), 10);
    constexpr long long limit = std::numeric_limits<int>::max();
    if (!x || !y || *x < -limit || *x > limit || *y < -limit || *y > limit) return std::nullopt;
    return ClickPoint{static_cast<int>(*x), static_cast<int>(*y)};
}

std::optional<int> ParseWindow(const std::string& text)
{
    const std::optional<long long> n = ParseWholeInteger(text);
    if (!n || *n < 0 || *n > 99) return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<uint32_t> ParseUpdates(const std::string& text)
{
    const std::optional<long long> n = ParseWholeInteger(text, 10);
    if (!n || *n < 0 || *n > MaxUpdates) return std::nullopt;
    return static_cast<uint32_t>(*n);
}

std::optional<double> ParseTimeout(const std::string& text)
{
    const std::optional<double> seconds = ParseNumber(text);
    if (!seconds || !(*seconds > 0) || *seconds > MaxTimeoutSeconds) return std::nullopt;
    return seconds;
}

// A check on an option's text by the parser that later converts it, so that
// a bad value is refused with the form it should have had.
template <typename Parse>
CLI::Validator Form(Parse parse, const std::string& form)
{
    return CLI::Validator(
        [parse, form](std::string& text) {
            return parse(text) ? std::string() : "needs " + form + ", not \"" + text + "\"";
        },
        "", form);
}

// The parser hands an option the next argument even when it is another
// option: `--gauge --log` names no gauge.
CLI::Validator PlainValue(const std::string& what)
{
    return CLI::Validator(
        [what](std::string& text) {
            if (text.empty()) return "needs a non-empty " + what;
            return IsOption(text) ? "needs " + what + ", not the option " + text : std::string();
        },
        "", "");
}

// The command line as it was before subcommands, and lists of values after
// one option, in the form the parser takes:
// - no subcommand first: `run` (a bare `gaugehost FILE.gau ...` runs it);
// - `--check` anywhere: the `check` subcommand;
// - `--set A B` (every following argument that carries the separator, so a
//   file name ends the list): `--set A --set B`.
std::vector<std::string> Normalized(std::span<const std::string> args)
{
    std::vector<std::string> out;
    bool check = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--check") {
            check = true;
            continue;
        }
        out.push_back(arg);
        const char separator = arg == "--set" ? '=' : arg == "--click" ? ',' : '\0';
        if (separator == '\0') continue;
        bool first = true;
        while (i + 1 < args.size() && !IsOption(args[i + 1]) && args[i + 1].find(separator) != std::string::npos) {
            if (!first) out.push_back(arg);
            out.push_back(args[++i]);
            first = false;
        }
    }
    const bool subcommandFirst =
        !out.empty() && (out[0] == "run" || out[0] == "check" || out[0] == "serve" || out[0] == "panel");
    const bool programOption = !out.empty() && (out[0] == "--help" || out[0] == "-h" || out[0] == "--list-checks" ||
                                                out[0] == "--print-model");
    if (check) {
        out.insert(out.begin(), "check");
    } else if (!subcommandFirst && !programOption) {
        out.insert(out.begin(), "run");
    }
    return out;
}

const char* const RunFooter = R"help(Steps, in this order: load the module, install and initialize the gauge, set
the variables, run the updates (each an update of the gauge, then the host's
refresh of every element: variables bound, text and icon callbacks called),
then each click in the order given, each followed by one more update and
refresh so that the picture shows what the click did.

Output: one line for every key event the gauge sends, in order, e.g.
  key event 0x1022D value 0
With --sim or --model, each followed by what the model did with it, e.g.
  key event 0x10157 value 0: var 107 275 -> 276
A TABLE has one row per key event: EVENT VARIABLE and set VALUE, toggle, or
step AMOUNT [wrap MIN MAX | limit MIN MAX]; '#' starts a comment. The
built-in one is what 'gaugehost --print-model' prints.
With --log, each step starts with a line "# STEP", followed by the service
calls it made, e.g. "LookupVar(var 118) = 0.78" (the variable and the value
the host gave it) or "BeginElementChange(child 13, text)" (the root's 13th
child), then its key events. --state then prints one line per element in
tree order, e.g.
  child 1: static image at 456,7, bitmap 4720, lit
  child 13: text at 50,11, text "0.78", colour 0x0000FFFF (yellow)

Exit status: 0 done; 1 the file is not a usable gauge module, the gauge is
unknown, the module faulted, crashed the process it runs in or did not
return within --timeout, or the picture could not be written; 2 bad
arguments.)help";

const char* const ServeFooter = R"help(Loads the gauge, installs and initializes it, and serves a page at
http://127.0.0.1:PORT/ that shows it live: the picture, redrawn about 18
times a second while the page is open; a click on it is a click on the
gauge; every variable it reads, editable; the key events it sends and what
the simulator model made of each; its elements. The page's JSON API serves
scripts too: GET /api/state, POST /api/click {"x": X, "y": Y},
POST /api/set {"id": ID, "value": V}, GET /api/picture.png.

The module runs in a process of its own. When it crashes that process, or
a frame, click or setting does not return within --timeout, the page and
the terminal say so, and the page offers to load the module again
(POST /api/reload {}, which also starts a live module afresh).

Given an aircraft's PANEL.CFG, it shows a window of the panel as 'gaugehost
panel' draws it, every gauge it places live, with a picker for the panel's
windows (POST /api/window {"number": N}); a click goes to the gauge drawn on
top there. A gauge that cannot be shown, or faults, is a box with its name;
the page lists why.

It listens on 127.0.0.1 only and refuses requests whose Host or Origin is
not that address. Ctrl-C stops it.

Exit status: 0 stopped by Ctrl-C; 1 the file is not a usable gauge module,
the panel.cfg or its window cannot be had, or the port is taken; 2 bad
arguments.)help";

const char* const CheckFooter = R"help(Loads the module, checks its records before any of its code runs, then drives
every gauge through its routines, callbacks and handlers with adversarial
values, one line per check (passed, failed or skipped) and "N passed,
N failed" last. 'gaugehost --list-checks' names them. Each check runs in a
process of its own: one whose module crashes that process, or does not
return within --timeout, fails, and the others still run.

Exit status: 0 every check passed; 1 a check failed; 2 bad arguments.)help";

const char* const PanelFooter = R"help(Reads the panel.cfg, loads every gauge the window places (modules from the
simulator's Gauges folder, three levels up from the panel's folder, unless
--gauges names another), each in its own instance of its module, all on one
set of simulator variables, and installs and initializes them. Then the steps
of 'gaugehost run', on every gauge: the variables, the updates, each click in
window pixels to the gauge drawn on top there (the last listed where two
overlap), followed by one more update of every gauge. With --sim or --model
the model answers every gauge's key events.

The picture is the window at one pixel per design unit: size_mm units across,
the background scaled to it, each gauge at X,Y and scaled to its W[,H].

Output: key events under their gauge's name, e.g.
  gauge02: key event 0x1010F value 0
A line of the panel.cfg that cannot be read, and a gauge that cannot be shown
(module missing or not of this format, no such gauge, a fault), are said on
stderr; the gauge is drawn as an outlined box with its name. --state lists
every gauge with its place and size, then its elements as 'run --state' does.

Exit status: 0 done, gauges not shown included; 1 the panel.cfg or its window
cannot be had or the picture could not be written; 2 bad arguments.)help";

class CommandLine {
public:
    explicit CommandLine(GaugeHostOptions& options) : options_(options)
    {
        // On Windows the parser would take "/path/x.gau" for an option "/path";
        // our options are spelt the same everywhere, and a path is a path.
        app_.allow_windows_style_options(false);
        app_.description("Loads a gauge module, runs one of its gauges as the simulator's panel system would,\n"
                         "prints the key events it sends and what the panel shows, and can draw it; or checks\n"
                         "that a module is sound. A bare 'gaugehost FILE.gau ...' is 'gaugehost run FILE.gau ...'.");
        app_.footer("'gaugehost COMMAND --help' tells more of each.\n\n" + UsageLine());
        app_.add_flag("--list-checks", listChecks_, "name and describe every check");
        app_.add_flag("--print-model", printModel_,
                      "print the built-in simulator model of --sim, a table to copy and change for --model");
        app_.require_subcommand(0, 1);
        AddRun();
        AddCheck();
        AddServe();
        AddPanel();
    }

    std::optional<GaugeHostOptions> Parse(std::span<const std::string> args, std::string& error)
    {
        std::vector<std::string> reversed = Normalized(args);
        std::reverse(reversed.begin(), reversed.end()); // the parser takes them from the back
        try {
            app_.parse(reversed);
        } catch (const CLI::CallForHelp&) {
            options_.Help = true;
            options_.HelpText = app_.help();
            return options_;
        } catch (const CLI::ExtrasError&) {
            // In the order given; the parser's own message lists them backwards.
            std::string rest;
            for (const std::string& arg : app_.remaining(true))
                rest += " " + arg;
            error = "not expected here:" + rest;
            return std::nullopt;
        } catch (const CLI::ParseError& failure) {
            error = failure.what();
            return std::nullopt;
        }
        return Finish(error);
    }

private:
    void AddRun()
    {
        run_ = app_.add_subcommand("run", "run a gauge and print what it sends and shows (the default)");
        run_->footer(RunFooter);
        AddGaugeChoice(*run_);
        // Declared first, so that a clash names it first.
        CLI::Option* log = run_->add_flag("--log", options_.Log, "also print every host service the module calls");
        AddSteps(*run_, "gauge pixel (X, Y), through the mouse table the gauge registered")->excludes(log);
        AddTimeout(run_, "one step of the run (an update, a click)");
    }

    void AddTimeout(CLI::App* command, const std::string& unit)
    {
        command
            ->add_option("--timeout", timeoutText_,
                         "give up on the module when " + unit + " takes longer than SECONDS; default 5")
            ->type_name("SECONDS")
            ->check(Form(ParseTimeout,
                         "a number of seconds above 0, up to " + std::to_string(static_cast<int>(MaxTimeoutSeconds))));
    }

    // What run and serve share: the module and its gauge.
    void AddGaugeChoice(CLI::App& command)
    {
        command.add_option("FILE.gau", options_.ModulePath, "the gauge module (a 32-bit Windows DLL)");
        command.add_option("--gauge", options_.GaugeName, "the gauge to run; default: the module's first gauge")
            ->type_name("NAME")
            ->check(PlainValue("NAME"));
    }

    // What every command that runs gauges shares: the variables to set and
    // the model.
    void AddVariables(CLI::App& command)
    {
        command
            .add_option("--set", setTexts_,
                        "give simulator variable ID (decimal or 0x hex) a value after initialize; several may follow "
                        "one --set, and --set may repeat")
            ->type_name("ID=VALUE ...")
            ->allow_extra_args(false)
            ->check(Form(ParseSetting, "ID=VALUE"));
        command
            .add_option("--model", options_.ModelPath,
                        "the simulator model from TABLE instead of the built-in one ('gaugehost --print-model')")
            ->type_name("TABLE")
            ->check(PlainValue("file name"));
    }

    // The steps that run and panel share, and what they print; returns --json.
    CLI::Option* AddSteps(CLI::App& command, const std::string& clickPlace)
    {
        command.add_flag("--sim", options_.Simulate,
                         "answer the gauge's key events as the simulator would, with the built-in model: a click "
                         "on HDG engages the heading mode and lights its lamp");
        AddVariables(command);
        command.add_option("--update", updateText_, "how many updates to run before the clicks; default 1")
            ->type_name("N")
            ->check(Form(ParseUpdates, "a whole number from 0 to " + std::to_string(MaxUpdates)));
        command
            .add_option("--click", clickTexts_,
                        "a click at " + clickPlace + "; several may follow, and --click may repeat")
            ->type_name("X,Y ...")
            ->allow_extra_args(false)
            ->check(Form(ParseClick, "X,Y"));
        command.add_option("--png", options_.PngPath, "write the picture after the last step")
            ->type_name("OUT.png")
            ->check(PlainValue("file name"));
        command.add_flag("--boxes", options_.MouseBoxes, "outline every mouse box of the registered table in magenta");
        CLI::Option* state = command.add_flag("--state", options_.State,
                                              "after the steps, print every element: lamps lit or dark, the image "
                                              "each icon shows, each display's text and colour");
        return command
            .add_flag("--json", options_.Json,
                      "print the same as --state, and the key events, as one JSON document and nothing else")
            ->excludes(state);
    }

    void AddServe()
    {
        serve_ = app_.add_subcommand("serve", "the workbench: a gauge, or a panel's window, live in a web page");
        serve_->footer(ServeFooter);
        serve_->add_option("FILE", serveFile_, "the gauge module (FILE.gau), or an aircraft's PANEL.CFG")
            ->type_name("FILE.gau|PANEL.CFG");
        serve_->add_option("--gauge", options_.GaugeName, "the gauge to run; default: the module's first gauge")
            ->type_name("NAME")
            ->check(PlainValue("NAME"));
        AddWindowChoice(*serve_);
        AddVariables(*serve_);
        serve_->add_option("--port", options_.Port, "the port to listen on, on 127.0.0.1; 0 picks a free one")
            ->type_name("N")
            ->check(CLI::Range(0, 65535));
        AddTimeout(serve_, "one frame, click or setting");
    }

    void AddPanel()
    {
        panel_ = app_.add_subcommand("panel", "draw a window of an aircraft's panel.cfg with every gauge in place");
        panel_->footer(PanelFooter);
        panel_->add_option("PANEL.CFG", options_.PanelPath, "the aircraft's panel configuration");
        AddWindowChoice(*panel_);
        AddSteps(*panel_, "window pixel (X, Y), on the gauge drawn there");
        AddTimeout(panel_, "one step of the panel (an update, a click)");
    }

    // What panel and serve share: the window to show and where its modules are.
    void AddWindowChoice(CLI::App& command)
    {
        command.add_option("--window", windowText_, "the window [WindowNN] to show; default: the first visible one")
            ->type_name("N")
            ->check(Form(ParseWindow, "a window number from 0 to 99"));
        command
            .add_option("--gauges", options_.GaugesFolder,
                        "the folder of the gauge modules; default: <panel folder>/../../../Gauges")
            ->type_name("DIR")
            ->check(PlainValue("folder"));
    }

    // serve's FILE: a panel.cfg by its name, as the simulator names it; else a module.
    bool TakeServeFile(std::string& error)
    {
        std::string ending = serveFile_.size() < 4 ? "" : serveFile_.substr(serveFile_.size() - 4);
        std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ending != ".cfg") {
            options_.ModulePath = serveFile_;
            if (!windowText_.empty() || !options_.GaugesFolder.empty()) {
                error = "--window and --gauges are for a panel.cfg, not a module";
                return false;
            }
            return true;
        }
        options_.PanelPath = serveFile_;
        if (!options_.GaugeName.empty()) {
            error = "--gauge is for a module; a panel.cfg names its own gauges";
            return false;
        }
        return true;
    }

    void AddCheck()
    {
        check_ = app_.add_subcommand("check", "run the validator's checks on a module (also: --check FILE.gau)");
        check_->footer(CheckFooter);
        check_->add_option("FILE.gau", options_.ModulePath, "the gauge module (a 32-bit Windows DLL)");
        check_->add_option("--only", options_.OnlyCheck, "run only the check NAME")
            ->type_name("NAME")
            ->check(CLI::Validator(
                [](std::string& name) {
                    return FindModuleCheck(name)
                               ? std::string()
                               : "no check named \"" + name + "\"; 'gaugehost --list-checks' lists them";
                },
                "", ""));
        AddTimeout(check_, "one check");
    }

    std::optional<GaugeHostOptions> Finish(std::string& error)
    {
        if (listChecks_ || printModel_) {
            const char* name = listChecks_ ? "--list-checks" : "--print-model";
            options_.Action = listChecks_ ? Command::ListChecks : Command::PrintModel;
            if (run_->parsed() || check_->parsed() || serve_->parsed() || panel_->parsed() ||
                (listChecks_ && printModel_)) {
                error = std::string(name) + " takes no module and no other option";
                return std::nullopt;
            }
            return options_;
        }
        options_.Action = check_->parsed()   ? Command::Check
                          : serve_->parsed() ? Command::Serve
                          : panel_->parsed() ? Command::Panel
                                             : Command::Run;
        if (options_.Action == Command::Serve && !TakeServeFile(error)) return std::nullopt;
        if (options_.Action == Command::Panel && options_.PanelPath.empty()) {
            error = "no panel.cfg given";
            return std::nullopt;
        }
        if (options_.PanelPath.empty() && options_.ModulePath.empty()) {
            error = "no module file given";
            return std::nullopt;
        }
        if (!windowText_.empty()) options_.Window = *ParseWindow(windowText_);
        for (const std::string& text : setTexts_)
            options_.Settings.push_back(*ParseSetting(text));
        for (const std::string& text : clickTexts_)
            options_.Clicks.push_back(*ParseClick(text));
        if (!updateText_.empty()) options_.Updates = *ParseUpdates(updateText_);
        if (!timeoutText_.empty()) options_.TimeoutSeconds = *ParseTimeout(timeoutText_);
        if (!options_.ModelPath.empty() || options_.Action == Command::Serve) options_.Simulate = true;
        return options_;
    }

    GaugeHostOptions& options_;
    CLI::App app_{"", "gaugehost"};
    CLI::App* run_ = nullptr;
    CLI::App* check_ = nullptr;
    CLI::App* serve_ = nullptr;
    CLI::App* panel_ = nullptr;
    bool listChecks_ = false;
    bool printModel_ = false;
    std::vector<std::string> setTexts_, clickTexts_;
    std::string updateText_, windowText_, timeoutText_, serveFile_;
};

} // namespace

std::optional<GaugeHostOptions> ParseCommandLine(std::span<const std::string> args, std::string& error)
{
    GaugeHostOptions options;
    return CommandLine(options).Parse(args, error);
}

std::string UsageLine()
{
    return "usage: gaugehost [run] FILE.gau [--sim | --model TABLE] [--gauge NAME] [--set ID=VALUE ...] [--update N] "
           "[--click X,Y ...] [--png OUT.png] [--boxes] [--log] [--state | --json] [--timeout SECONDS]\n"
           "       gaugehost check FILE.gau [--only NAME] [--timeout SECONDS]\n"
           "       gaugehost serve FILE.gau [--gauge NAME] | PANEL.CFG [--window N] [--gauges DIR] [--port N] "
           "[--model TABLE] [--set ID=VALUE ...] [--timeout SECONDS]\n"
           "       gaugehost panel PANEL.CFG [--window N] [--gauges DIR] [--sim | --model TABLE] [--set ID=VALUE ...] "
           "[--update N] [--click X,Y ...] [--png OUT.png] [--boxes] [--state | --json] [--timeout SECONDS]\n"
           "       gaugehost --list-checks | --print-model\n"
           "       gaugehost [COMMAND] --help";
}

} // namespace bench
