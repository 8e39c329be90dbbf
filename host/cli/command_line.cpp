/*
 * Turns the program's arguments into a GaugeHostOptions, or into a message that says why they are
 * refused. The constructor declares every command and option, bound to fields of the options or to
 * callbacks that fill them. Parse then rewrites the arguments into the parser's terms, runs the
 * parser, and calls Refusal for the rules that depend on several options or on what a path names.
 * Refusal also settles paths, so it must run after the parser and before the options are handed
 * out. The declarations serve the usage text as well, which needs no parsing.
 */
#include "host/cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "host/checks/module_checks.h"
#include "host/checks/panel_checks.h"
#include "host/cli/command_line_help.h"
#include "host/cli/command_line_terms.h"
#include "host/cli/command_line_usage.h"
#include "host/cli/command_line_values.h"
#include "host/panel_window/panel_folder.h"
#include "host/text/path_text.h"

namespace gaugehost {
namespace {

// Keeps --update within a uint32_t, so the cast from long long in AddSteps loses nothing.
constexpr long long MaxUpdates = 1'000'000;
constexpr double MaxTimeoutSeconds = 86400;

// The parser holds references to fields of options_ and to the two file strings, and callbacks
// that capture this. So the object must stay where it was built, and the caller's options must
// outlive it.
class CommandLine {
public:
    // The order of the declarations is visible to users: the synopsis lists options as declared,
    // and joins two in one pair of brackets only when the later excludes the one right before it.
    explicit CommandLine(GaugeHostOptions& options) : options_(options)
    {
        app_.formatter(std::make_shared<UsageFormatter>()); // before the commands, which take it over
        // On Windows the parser would take "/path/x.gau" for an option "/path";
        // our options are spelt the same everywhere, and a path is a path.
        app_.allow_windows_style_options(false);
        app_.description(ProgramDescription);
        app_.footer("'gaugehost COMMAND --help' tells more of each.");
        CLI::Option* listChecks = app_.add_flag_callback(
            "--list-checks", [this] { options_.Action = Command::ListChecks; }, "name and describe every check");
        CLI::Option* printModel =
            app_.add_flag_callback(
                    "--print-model", [this] { options_.Action = Command::PrintModel; },
                    "print the built-in simulator model of --sim, a table to copy and change for --model")
                ->excludes(listChecks);
        // Excludes both earlier flags, not just its neighbour, so that no two of the three can be
        // given together. The synopsis shows them as one group: [--list-checks | --print-model |
        // --version].
        app_.add_flag_callback(
                "--version", [this] { options_.Action = Command::PrintVersion; },
                "print gaugehost's version and the commit it was built from")
            ->excludes(listChecks, printModel);
        // No command at all must be legal, because --list-checks, --print-model and --version are
        // given without one.
        app_.require_subcommand(0, 1);

        CLI::App& run =
            AddCommand("run", Command::Run, "run a gauge and print what it sends and shows (the default)", RunFooter);
        // Not marked as required to the parser: a missing file is refused in Refusal, with the
        // program's own wording.
        run.add_option("FILE.gau", options_.ModulePath, "the gauge module (a 32-bit Windows DLL)");
        AddGauge(run);
        // Declared first, so that a clash names it first.
        CLI::Option* log = run.add_flag("--log", options_.Log, "also print every host service the module calls");
        // AddSteps returns the --json option. Its output is a single document, which the lines of
        // --log would break up, so the two exclude each other.
        AddSteps(run, "gauge pixel (X, Y), through the mouse table the gauge registered")->excludes(log);
        AddTimeout(run, "one step of the run (an update, a click)");
        AddNoWine(run);

        CLI::App& check = AddCommand("check", Command::Check,
                                     "run the validator's checks on a module (also: --check FILE.gau), or the "
                                     "panel's checks on an aircraft's panel",
                                     CheckFooter);
        // The word goes to checkFile_ first, since the parser cannot tell a module from a panel.
        // AssignCheckFile moves it to ModulePath or PanelPath after the parse.
        check.add_option("FILE.gau|PANEL.CFG|FOLDER", checkFile_,
                         "the gauge module (a 32-bit Windows DLL), or an aircraft's PANEL.CFG, its Panel folder or "
                         "its own folder");
        // A validator returns an empty text to accept and a message to refuse. While parsing it is
        // not yet settled whether the file is a module or a panel, so a check of either kind is
        // accepted here, and AssignCheckFile refuses one of the wrong kind.
        const auto known = [](std::string& name) {
            return FindModuleCheck(name) || FindPanelCheck(name)
                       ? ""
                       : "no check named \"" + name + "\"; 'gaugehost --list-checks' lists them";
        };
        check.add_option("--only", options_.OnlyCheck, "run only the check NAME")
            ->type_name("NAME")
            ->check(CLI::Validator(known, "", ""));
        AddTextOption(check, "--gauges", options_.GaugesFolder, "DIR", "folder",
                      "a panel's: the folder of the gauge modules; default: <panel folder>/../../../Gauges");
        AddTextOption(check, "--variant", options_.Variant, "NAME", "NAME",
                      "an aircraft's: check only the panel folder Panel.NAME its aircraft.cfg names; default: every "
                      "variant's");
        check.add_flag("--json", options_.Json, "a panel's: print its checks and findings as one JSON document");
        AddTimeout(check, "one check");
        AddNoWine(check);

        CLI::App& serve = AddCommand("serve", Command::Serve,
                                     "the workbench: a gauge, or a panel's window, live in a web page", ServeFooter);
        // Held in serveFile_ until AssignServeFile has decided between module and panel, as check
        // does with its own file.
        serve.add_option("FILE.gau|PANEL.CFG|FOLDER", serveFile_,
                         "the gauge module (FILE.gau), or an aircraft's PANEL.CFG, its Panel folder or its own folder");
        AddGauge(serve);
        AddWindowChoice(serve);
        AddVariables(serve);
        serve.add_option("--port", options_.Port, "the port to listen on, on 127.0.0.1; 0 picks a free one")
            ->type_name("N")
            ->check(CLI::Range(0, 65535).description("")); // the usage says N, not the range
        serve.add_flag(
            "--edit", options_.Edit,
            "let the page and scripts edit the PANEL.CFG and save it; in a FOLDER without one, start it from a bitmap");
        serve.add_flag("--open", options_.Open, "open the page in the default browser once it is served");
        serve.add_flag("--no-watch", options_.NoWatch,
                       "load nothing again when the module, PANEL.CFG or its files change on disk");

        AddTimeout(serve, "one frame, click or setting");
        AddNoWine(serve);

        CLI::App& panel = AddCommand("panel", Command::Panel,
                                     "draw a window of an aircraft's panel.cfg with every gauge in place", PanelFooter);
        panel.add_option("PANEL.CFG|FOLDER", options_.PanelPath,
                         "the aircraft's panel configuration, its Panel folder or the aircraft's own folder");
        AddWindowChoice(panel);
        AddSteps(panel, "window pixel (X, Y), on the gauge drawn there");
        AddTimeout(panel, "one step of the panel (an update, a click)");
        AddNoWine(panel);
    }

    std::optional<GaugeHostOptions> Parse(std::span<const std::string> args, std::string& error)
    {
        // The predicate asks the parser itself what may start a command line, so a command or
        // program option added in the constructor is recognised here without a second list. The
        // filter makes get_subcommands search the declared commands; without one it returns those
        // parsed, and none have been yet.
        const std::vector<std::string> words = InParserTerms(args, [this](const std::string& word) {
            const auto named = [&word](const CLI::App* command) { return command->check_name(word); };
            return !app_.get_subcommands(named).empty() || app_.get_option_no_throw(word) != nullptr;
        });
        // The parser skips the first entry as the program's name. The others point into the
        // strings of words, which must therefore stay alive and unchanged until the parse is over.
        std::vector<const char*> argv{"gaugehost"};
        for (const std::string& word : words)
            argv.push_back(word.c_str());
        // CallForHelp and ExtrasError both derive from ParseError, so their handlers must come
        // before the general one or they would never be reached.
        try {
            app_.parse(static_cast<int>(argv.size()), argv.data());
        } catch (const CLI::CallForHelp&) {
            // Help returns before Refusal, so 'gaugehost run --help' works without a file. Once a
            // command has been parsed, app_.help() gives the help of that command rather than the
            // program's.
            options_.Help = true;
            options_.HelpText = app_.help();
            return options_;
        } catch (const CLI::ExtrasError&) {
            error = "not expected here:";
            // The true makes remaining look into the commands too; words left over after 'run
            // FILE.gau' belong to run, not to the program.
            for (const std::string& arg : app_.remaining(true))
                error += " " + arg;
            return std::nullopt;
        } catch (const CLI::ParseError& failure) {
            error = failure.what();
            return std::nullopt;
        }
        // More than a test: it also fills in ModulePath or PanelPath and may replace a folder by
        // the panel.cfg in it, so it must run once, on freshly parsed options.
        error = Refusal();
        if (!error.empty()) return std::nullopt;
        // Naming a model asks for simulation even without --sim, and serve, which declares no
        // --sim, simulates in any case.
        if (!options_.ModelPath.empty() || options_.Action == Command::Serve) options_.Simulate = true;
        return options_;
    }

    std::string Usage() const { return ProgramUsage(app_); }

private:
    CLI::App& AddCommand(const std::string& name, Command action, const std::string& description, const char* footer)
    {
        CLI::App* command = app_.add_subcommand(name, description);
        command->footer(footer);
        // Runs when the parser enters the command, before it reads the command's own arguments.
        // The action is captured by value because the callback outlives this call; the command
        // itself is owned by app_, so the reference returned stays valid as long as app_ does.
        command->preparse_callback([this, action](std::size_t) { options_.Action = action; });
        return *command;
    }

    void AddGauge(CLI::App& command)
    {
        AddTextOption(command, "--gauge", options_.GaugeName, "NAME", "NAME",
                      "the gauge to run; default: the module's first gauge");
    }

    void AddTimeout(CLI::App& command, const std::string& unit)
    {
        // The limit is cast to int for the message because to_string of the double would read
        // "86400.000000". The unit completes the description: "one check" gives "when one check
        // takes longer than SECONDS". The default of 5 is only quoted there; without the option,
        // TimeoutSeconds keeps the value the options start with.
        AddParsedOption(
            command, "--timeout", "SECONDS",
            "a number of seconds above 0, up to " + std::to_string(static_cast<int>(MaxTimeoutSeconds)),
            [](const std::string& text) { return ParsePositiveNumber(text, MaxTimeoutSeconds); },
            [this](double seconds) { options_.TimeoutSeconds = seconds; })
            ->description("give up on the module when " + unit + " takes longer than SECONDS; default 5");
    }

    void AddNoWine(CLI::App& command)
    {
        command.add_flag("--no-wine", options_.NoWine,
                         "the Linux gaugehost: run a module that imports what it has no stand-ins for here all the "
                         "same, not with gaugehost.exe under Wine");
    }

    // What panel and serve share: the window to show and where its modules are.
    void AddWindowChoice(CLI::App& command)
    {
        // The range is checked on the long long before the callback runs, so narrowing the number
        // to int cannot change it.
        const auto window = [](const std::string& text) { return ParseWholeInRange(text, 0, 99); };
        AddParsedOption(command, "--window", "N", "a window number from 0 to 99", window, [this](long long number) {
            options_.Window = static_cast<int>(number);
        })->description("the window [WindowNN] to show; default: the first visible one");
        AddTextOption(command, "--gauges", options_.GaugesFolder, "DIR", "folder",
                      "the folder of the gauge modules; default: <panel folder>/../../../Gauges");
        AddTextOption(command, "--variant", options_.Variant, "NAME", "NAME",
                      "of an aircraft's panels, the folder Panel.NAME its aircraft.cfg names; default: Panel");
    }

    // What every command that runs gauges shares: the variables to set and
    // the model.
    void AddVariables(CLI::App& command)
    {
        // TakeAll lets the option repeat, and the callback appends instead of assigning: '--set
        // 1=2 --set 3=4' leaves two settings, in the order given. The same ID given twice stays in
        // the list twice.
        AddParsedOption(command, "--set", "ID=VALUE ...", "ID=VALUE", ParseSetting,
                        [this](VariableSetting setting) { options_.Settings.push_back(setting); })
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->description("give simulator variable ID (decimal or 0x hex) a value after initialize; several may "
                          "follow one --set, and --set may repeat");
        AddTextOption(command, "--model", options_.ModelPath, "TABLE", "file name",
                      "the simulator model from TABLE instead of the built-in one ('gaugehost --print-model')");
    }

    // The steps that run and panel share, and what they print; returns --json.
    CLI::Option* AddSteps(CLI::App& command, const std::string& clickPlace)
    {
        command.add_flag("--sim", options_.Simulate,
                         "answer the gauge's key events as the simulator would, with the built-in model: a click "
                         "on HDG engages the heading mode and lights its lamp");
        AddVariables(command);
        // Zero is allowed, so a run can go straight from initialize to the clicks. An N of 1000001
        // is refused before the callback sees it.
        const auto updates = [](const std::string& text) { return ParseWholeInRange(text, 0, MaxUpdates); };
        AddParsedOption(command, "--update", "N", "a whole number from 0 to " + std::to_string(MaxUpdates), updates,
                        [this](long long count) { options_.Updates = static_cast<uint32_t>(count); })
            ->description("how many updates to run before the clicks; default 1");
        // Collected as --set is, and the order matters more here, since the clicks are carried out
        // in the order given.
        AddParsedOption(command, "--click", "X,Y ...", "X,Y", ParseClick,
                        [this](ClickPoint point) { options_.Clicks.push_back(point); })
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->description("a click at " + clickPlace + "; several may follow, and --click may repeat");
        AddTextOption(command, "--png", options_.PngPath, "OUT.png", "file name",
                      "write the picture after the last step");
        command.add_flag("--boxes", options_.MouseBoxes, "outline every mouse box of the registered table in magenta");
        CLI::Option* state = command.add_flag("--state", options_.State,
                                              "after the steps, print every element: lamps lit or dark, the image "
                                              "each icon shows, each display's text and colour");
        // Must follow --state directly: only then does the synopsis print [--state | --json]. An
        // option declared between them would give each its own brackets, though they would still
        // exclude each other.
        return command
            .add_flag("--json", options_.Json,
                      "print the same as --state, and the key events, as one JSON document and nothing else")
            ->excludes(state);
    }

    // serve's FILE: a panel.cfg by its name, as the simulator names it, or a
    // folder of a panel; else a module.
    static bool NamesPanel(const std::string& file)
    {
        // A name under four characters cannot end in ".cfg". Testing the size first also keeps the
        // unsigned size() - 4 from wrapping round to a huge offset, at which substr would throw.
        std::string ending = file.size() < 4 ? "" : file.substr(file.size() - 4);
        // Makes PANEL.CFG and panel.cfg alike. The characters are taken as unsigned because
        // tolower is undefined for negative values, which bytes above 127 can be in a plain char.
        std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
        // With an error code is_directory does not throw: a path that does not exist counts as no
        // folder, and so as a module. A name ending in .cfg is a panel whether the file exists or
        // not.
        std::error_code ignored;
        return ending == ".cfg" || std::filesystem::is_directory(PathOf(file), ignored);
    }

    std::string AssignServeFile()
    {
        const bool panel = NamesPanel(serveFile_);
        (panel ? options_.PanelPath : options_.ModulePath) = serveFile_;
        if (serveFile_.empty()) return "no module file given";
        // serve declares the options of both kinds, so the parser accepts this mix. It is refused
        // instead of being ignored, as a user who gives --window expects it to matter.
        if (!panel && (options_.Window || !options_.GaugesFolder.empty() || !options_.Variant.empty()))
            return "--window, --gauges and --variant are for a panel, not a module";
        if (!panel && options_.Edit) return "--edit is for a panel.cfg, not a module";
        if (panel && !options_.GaugeName.empty()) return "--gauge is for a module; a panel.cfg names its own gauges";
        return FindPanelFile();
    }

    // check's FILE: as serve's. A panel stays as given, for the check to
    // read every variant of an aircraft.
    std::string AssignCheckFile()
    {
        if (checkFile_.empty()) return options_.ModulePath.empty() ? "no module file given" : "";
        const bool panel = NamesPanel(checkFile_);
        (panel ? options_.PanelPath : options_.ModulePath) = checkFile_;
        if (!panel) {
            if (!options_.GaugesFolder.empty() || !options_.Variant.empty() || options_.Json)
                return "--gauges, --variant and --json are for a panel, not a module";
            // The option's validator accepted the name as a check of either kind. Now that the
            // file is known to be a module, a name found only among the panel's checks is refused;
            // the branch for panels below does the reverse.
            if (!options_.OnlyCheck.empty() && FindModuleCheck(options_.OnlyCheck) == nullptr)
                return "--only " + options_.OnlyCheck + " is a panel's check, not a module's";
            return "";
        }
        if (!options_.OnlyCheck.empty() && FindPanelCheck(options_.OnlyCheck) == nullptr)
            return "--only " + options_.OnlyCheck +
                   " is a module's check; a panel runs its modules' checks as module-checks";
        return "";
    }

    // A folder or an aircraft.cfg stands for its panel.cfg from here on, for
    // every process that reads this command line.
    std::string FindPanelFile()
    {
        std::string error;
        const std::optional<FoundPanel> found = FindPanel(options_.PanelPath, options_.Variant, error);
        // serve --edit starts the panel of a folder that has none yet.
        if (!found && options_.Action == Command::Serve && options_.Edit) {
            // Tried before the error is returned, and only for serve with --edit. NewPanel records
            // that the path names a panel still to be started; when no new path can be had either,
            // the error from FindPanel stands.
            if (std::optional<std::string> fresh = NewPanelPath(options_.PanelPath, options_.Variant)) {
                options_.PanelPath = std::move(*fresh);
                options_.NewPanel = true;
                return "";
            }
        }
        if (!found) return error;
        // Replaces what the user typed with the file found, so a folder given to the panel command
        // is a panel.cfg path once Parse returns. The notice is carried along in the options, not
        // printed here.
        options_.PanelPath = found->ConfigPath;
        options_.PanelNotice = found->Notice;
        return "";
    }

    // What the parser cannot check; the reason the command line is refused, if it is.
    std::string Refusal()
    {
        // The switch has no default, so a compiler that warns about unhandled enumerators points
        // here when a Command is added.
        switch (options_.Action) {
        case Command::ListChecks:
        case Command::PrintModel:
        case Command::PrintVersion:
            // Without a filter get_subcommands returns the commands parsed from the line, not
            // those declared; any at all means the option was mixed with a command.
            if (app_.get_subcommands().empty()) return "";
            return options_.Action == Command::ListChecks   ? "--list-checks takes no module and no other option"
                   : options_.Action == Command::PrintModel ? "--print-model takes no module and no other option"
                                                            : "--version takes no module and no other option";
        case Command::Serve: return AssignServeFile();
        // The empty path is caught first, so that the message asks for a panel.cfg before any
        // folder is searched.
        case Command::Panel: return options_.PanelPath.empty() ? "no panel.cfg given" : FindPanelFile();
        case Command::Check: return AssignCheckFile();
        case Command::Run: break;
        }
        return options_.ModulePath.empty() ? "no module file given" : "";
    }

    GaugeHostOptions& options_;
    CLI::App app_{"", "gaugehost"};
    // The file words of serve and check as typed; they reach the options only through
    // AssignServeFile and AssignCheckFile.
    std::string serveFile_;
    std::string checkFile_;
};

} // namespace

std::optional<GaugeHostOptions> ParseCommandLine(std::span<const std::string> args, std::string& error)
{
    // Fresh options for each call, so nothing carries over from an earlier one. The parser object
    // lives only for this expression; Parse returns a copy, which holds no reference to it.
    GaugeHostOptions options;
    return CommandLine(options).Parse(args, error);
}

std::string UsageLine()
{
    // Nothing is parsed into these options: the constructor needs something to bind to, and the
    // usage is made from the declarations alone.
    GaugeHostOptions options;
    return CommandLine(options).Usage();
}

} // namespace gaugehost
