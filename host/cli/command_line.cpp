#include "host/cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

#include "host/checks/module_checks.h"
#include "host/cli/command_line_help.h"
#include "host/panel/number_parse.h"

namespace bench {
namespace {

constexpr long long MaxUpdates = 1'000'000;
constexpr double MaxTimeoutSeconds = 86400;

// "-5,3" is a click left of the gauge, not an option; the parser reads it so too.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9'); }

std::optional<long long> WholeInRange(const std::string& text, long long low, long long high)
{
    const std::optional<long long> n = ParseWholeInteger(text, 10);
    return n && *n >= low && *n <= high ? n : std::nullopt;
}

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
    constexpr long long limit = std::numeric_limits<int>::max();
    const std::optional<long long> x = WholeInRange(text.substr(0, comma), -limit, limit);
    const std::optional<long long> y = WholeInRange(text.substr(comma + 1), -limit, limit);
    if (!x || !y) return std::nullopt;
    return ClickPoint{static_cast<int>(*x), static_cast<int>(*y)};
}

std::optional<double> ParseTimeout(const std::string& text)
{
    const std::optional<double> seconds = ParseNumber(text);
    return seconds && *seconds > 0 && *seconds <= MaxTimeoutSeconds ? seconds : std::nullopt;
}

// An option as the usage spells it: "--gauge NAME", "--boxes", "FILE.gau".
std::string Spelling(const CLI::Option& option)
{
    const std::string name = option.get_name();
    return option.get_positional() || option.get_type_size() == 0 ? name : name + " " + option.get_type_name();
}

// A command's synopsis from its options in the order declared; an option
// that excludes the one before it shares its brackets: [--state | --json].
std::string Synopsis(const CLI::App& command)
{
    std::string line = "gaugehost";
    if (command.get_parent()) line += command.get_name() == "run" ? " [run]" : " " + command.get_name();
    const CLI::Option* previous = nullptr;
    for (const CLI::Option* option : command.get_options()) {
        if (option == command.get_help_ptr()) continue;
        const std::set<CLI::Option*> excluded = option->get_excludes();
        if (option->get_positional()) {
            line += " " + Spelling(*option);
        } else if (std::ranges::find(excluded, previous) != excluded.end()) {
            line.insert(line.size() - 1, " | " + Spelling(*option));
        } else {
            line += " [" + Spelling(*option) + "]";
        }
        previous = option;
    }
    return line;
}

// Every command's synopsis, then the program's own.
std::string Usage(const CLI::App& program)
{
    std::string usage = "usage: ";
    for (const CLI::App* command : program.get_subcommands([](const CLI::App*) { return true; }))
        usage += Synopsis(*command) + "\n       ";
    return usage + Synopsis(program) + "\n       gaugehost [COMMAND] --help";
}

class HelpFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* app, std::string) const override
    {
        return (app->get_parent() ? "usage: " + Synopsis(*app) : Usage(*app)) + "\n";
    }
    // The value's form only: the usage shows what excludes what.
    std::string make_option_opts(const CLI::Option* option) const override
    {
        return option->get_positional() ? "" : Spelling(*option).substr(option->get_name().size());
    }
};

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

// An option whose every value is parsed once, where it is checked, and handed
// to `take`; one that `parse` refuses is refused with the form it should have had.
template <typename Parse, typename Take>
CLI::Option* AddParsed(CLI::App& command, const std::string& name, const std::string& type, const std::string& form,
                       Parse parse, Take take)
{
    return command.add_option(name)->type_name(type)->each([form, parse, take](const std::string& text) {
        const auto value = parse(text);
        if (!value) throw CLI::ValidationError("needs " + form + ", not \"" + text + "\"");
        take(*value);
    });
}

class CommandLine {
public:
    explicit CommandLine(GaugeHostOptions& options) : options_(options)
    {
        app_.formatter(std::make_shared<HelpFormatter>()); // before the commands, which take it over
        // On Windows the parser would take "/path/x.gau" for an option "/path";
        // our options are spelt the same everywhere, and a path is a path.
        app_.allow_windows_style_options(false);
        app_.description(ProgramDescription);
        app_.footer("'gaugehost COMMAND --help' tells more of each.");
        CLI::Option* listChecks = app_.add_flag("--list-checks", listChecks_, "name and describe every check");
        app_.add_flag("--print-model", printModel_,
                      "print the built-in simulator model of --sim, a table to copy and change for --model")
            ->excludes(listChecks);
        app_.require_subcommand(0, 1);

        CLI::App& run =
            AddCommand("run", Command::Run, "run a gauge and print what it sends and shows (the default)", RunFooter);
        run.add_option("FILE.gau", options_.ModulePath, "the gauge module (a 32-bit Windows DLL)");
        AddGauge(run);
        // Declared first, so that a clash names it first.
        CLI::Option* log = run.add_flag("--log", options_.Log, "also print every host service the module calls");
        AddSteps(run, "gauge pixel (X, Y), through the mouse table the gauge registered")->excludes(log);
        AddTimeout(run, "one step of the run (an update, a click)");

        CLI::App& check = AddCommand("check", Command::Check,
                                     "run the validator's checks on a module (also: --check FILE.gau)", CheckFooter);
        check.add_option("FILE.gau", options_.ModulePath, "the gauge module (a 32-bit Windows DLL)");
        const auto known = [](std::string& name) {
            return FindModuleCheck(name) ? "" : "no check named \"" + name + "\"; 'gaugehost --list-checks' lists them";
        };
        check.add_option("--only", options_.OnlyCheck, "run only the check NAME")
            ->type_name("NAME")
            ->check(CLI::Validator(known, "", ""));
        AddTimeout(check, "one check");

        CLI::App& serve = AddCommand("serve", Command::Serve,
                                     "the workbench: a gauge, or a panel's window, live in a web page", ServeFooter);
        serve.add_option("FILE.gau|PANEL.CFG", serveFile_, "the gauge module (FILE.gau), or an aircraft's PANEL.CFG");
        AddGauge(serve);
        AddWindowChoice(serve);
        AddVariables(serve);
        serve.add_option("--port", options_.Port, "the port to listen on, on 127.0.0.1; 0 picks a free one")
            ->type_name("N")
            ->check(CLI::Range(0, 65535));
        AddTimeout(serve, "one frame, click or setting");

        CLI::App& panel = AddCommand("panel", Command::Panel,
                                     "draw a window of an aircraft's panel.cfg with every gauge in place", PanelFooter);
        panel.add_option("PANEL.CFG", options_.PanelPath, "the aircraft's panel configuration");
        AddWindowChoice(panel);
        AddSteps(panel, "window pixel (X, Y), on the gauge drawn there");
        AddTimeout(panel, "one step of the panel (an update, a click)");
    }

    std::optional<GaugeHostOptions> Parse(std::span<const std::string> args, std::string& error)
    {
        const std::vector<std::string> words = InParserTerms(args);
        std::vector<const char*> argv{"gaugehost"};
        for (const std::string& word : words)
            argv.push_back(word.c_str());
        try {
            app_.parse(static_cast<int>(argv.size()), argv.data());
        } catch (const CLI::CallForHelp&) {
            options_.Help = true;
            options_.HelpText = app_.help();
            return options_;
        } catch (const CLI::ExtrasError&) {
            error = "not expected here:";
            for (const std::string& arg : app_.remaining(true))
                error += " " + arg;
            return std::nullopt;
        } catch (const CLI::ParseError& failure) {
            error = failure.what();
            return std::nullopt;
        }
        return Finish(error);
    }

    std::string Usage() const { return bench::Usage(app_); }

private:
    // What the parser cannot be told, said in its terms:
    // - a command line that starts with neither a command nor an option of
    //   the program's own (a bare `gaugehost FILE.gau ...`) is `run`;
    // - the old `--check` anywhere is the `check` command;
    // - a list after --set or --click ends at the first argument without the
    //   separator, so that a file name may follow it: `--set A B` is
    //   `--set A --set B`.
    std::vector<std::string> InParserTerms(std::span<const std::string> args) const
    {
        std::vector<std::string> words;
        bool check = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& arg = args[i];
            if (arg == "--check") {
                check = true;
                continue;
            }
            words.push_back(arg);
            const char separator = arg == "--set" ? '=' : arg == "--click" ? ',' : '\0';
            for (bool first = true; separator != '\0' && i + 1 < args.size() && !IsOption(args[i + 1]) &&
                                    args[i + 1].find(separator) != std::string::npos;
                 first = false) {
                if (!first) words.push_back(arg);
                words.push_back(args[++i]);
            }
        }
        const auto first = [&words](const CLI::App* command) { return command->check_name(words.front()); };
        const bool named = !words.empty() &&
                           (!app_.get_subcommands(first).empty() || app_.get_option_no_throw(words.front()) != nullptr);
        if (check || !named) words.insert(words.begin(), check ? "check" : "run");
        return words;
    }

    CLI::App& AddCommand(const std::string& name, Command action, const std::string& description, const char* footer)
    {
        CLI::App* command = app_.add_subcommand(name, description);
        command->footer(footer);
        command->preparse_callback([this, action](std::size_t) { options_.Action = action; });
        return *command;
    }

    // A file or name option: never empty, never the next option.
    static void AddText(CLI::App& command, const std::string& name, std::string& value, const std::string& type,
                        const std::string& what, const std::string& description)
    {
        command.add_option(name, value, description)->type_name(type)->check(PlainValue(what));
    }

    void AddGauge(CLI::App& command)
    {
        AddText(command, "--gauge", options_.GaugeName, "NAME", "NAME",
                "the gauge to run; default: the module's first gauge");
    }

    void AddTimeout(CLI::App& command, const std::string& unit)
    {
        AddParsed(command, "--timeout", "SECONDS",
                  "a number of seconds above 0, up to " + std::to_string(static_cast<int>(MaxTimeoutSeconds)),
                  ParseTimeout, [this](double seconds) { options_.TimeoutSeconds = seconds; })
            ->description("give up on the module when " + unit + " takes longer than SECONDS; default 5");
    }

    // What panel and serve share: the window to show and where its modules are.
    void AddWindowChoice(CLI::App& command)
    {
        const auto window = [](const std::string& text) { return WholeInRange(text, 0, 99); };
        AddParsed(command, "--window", "N", "a window number from 0 to 99", window, [this](long long number) {
            options_.Window = static_cast<int>(number);
        })->description("the window [WindowNN] to show; default: the first visible one");
        AddText(command, "--gauges", options_.GaugesFolder, "DIR", "folder",
                "the folder of the gauge modules; default: <panel folder>/../../../Gauges");
    }

    // What every command that runs gauges shares: the variables to set and
    // the model.
    void AddVariables(CLI::App& command)
    {
        AddParsed(command, "--set", "ID=VALUE ...", "ID=VALUE", ParseSetting,
                  [this](VariableSetting setting) { options_.Settings.push_back(setting); })
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->description("give simulator variable ID (decimal or 0x hex) a value after initialize; several may "
                          "follow one --set, and --set may repeat");
        AddText(command, "--model", options_.ModelPath, "TABLE", "file name",
                "the simulator model from TABLE instead of the built-in one ('gaugehost --print-model')");
    }

    // The steps that run and panel share, and what they print; returns --json.
    CLI::Option* AddSteps(CLI::App& command, const std::string& clickPlace)
    {
        command.add_flag("--sim", options_.Simulate,
                         "answer the gauge's key events as the simulator would, with the built-in model: a click "
                         "on HDG engages the heading mode and lights its lamp");
        AddVariables(command);
        const auto updates = [](const std::string& text) { return WholeInRange(text, 0, MaxUpdates); };
        AddParsed(command, "--update", "N", "a whole number from 0 to " + std::to_string(MaxUpdates), updates,
                  [this](long long count) { options_.Updates = static_cast<uint32_t>(count); })
            ->description("how many updates to run before the clicks; default 1");
        AddParsed(command, "--click", "X,Y ...", "X,Y", ParseClick,
                  [this](ClickPoint point) { options_.Clicks.push_back(point); })
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->description("a click at " + clickPlace + "; several may follow, and --click may repeat");
        AddText(command, "--png", options_.PngPath, "OUT.png", "file name", "write the picture after the last step");
        command.add_flag("--boxes", options_.MouseBoxes, "outline every mouse box of the registered table in magenta");
        CLI::Option* state = command.add_flag("--state", options_.State,
                                              "after the steps, print every element: lamps lit or dark, the image "
                                              "each icon shows, each display's text and colour");
        return command
            .add_flag("--json", options_.Json,
                      "print the same as --state, and the key events, as one JSON document and nothing else")
            ->excludes(state);
    }

    // serve's FILE: a panel.cfg by its name, as the simulator names it; else a module.
    std::string TakeServeFile()
    {
        std::string ending = serveFile_.size() < 4 ? "" : serveFile_.substr(serveFile_.size() - 4);
        std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
        (ending == ".cfg" ? options_.PanelPath : options_.ModulePath) = serveFile_;
        if (ending != ".cfg" && (options_.Window || !options_.GaugesFolder.empty()))
            return "--window and --gauges are for a panel.cfg, not a module";
        if (ending == ".cfg" && !options_.GaugeName.empty())
            return "--gauge is for a module; a panel.cfg names its own gauges";
        return "";
    }

    std::optional<GaugeHostOptions> Finish(std::string& error)
    {
        if (listChecks_ || printModel_) {
            options_.Action = listChecks_ ? Command::ListChecks : Command::PrintModel;
            if (!app_.get_subcommands().empty())
                error = (listChecks_ ? "--list-checks" : "--print-model") +
                        std::string(" takes no module and no other option");
        } else if (options_.Action == Command::Serve) {
            error = TakeServeFile();
        } else if (options_.Action == Command::Panel && options_.PanelPath.empty()) {
            error = "no panel.cfg given";
        }
        if (error.empty() && options_.PanelPath.empty() && options_.ModulePath.empty() &&
            options_.Action != Command::ListChecks && options_.Action != Command::PrintModel)
            error = "no module file given";
        if (!error.empty()) return std::nullopt;
        if (!options_.ModelPath.empty() || options_.Action == Command::Serve) options_.Simulate = true;
        return options_;
    }

    GaugeHostOptions& options_;
    CLI::App app_{"", "gaugehost"};
    bool listChecks_ = false;
    bool printModel_ = false;
    std::string serveFile_;
};

} // namespace

std::optional<GaugeHostOptions> ParseCommandLine(std::span<const std::string> args, std::string& error)
{
    GaugeHostOptions options;
    return CommandLine(options).Parse(args, error);
}

std::string UsageLine()
{
    GaugeHostOptions options;
    return CommandLine(options).Usage();
}

} // namespace bench
