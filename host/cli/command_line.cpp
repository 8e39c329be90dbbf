#include "host/cli/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "host/checks/module_checks.h"

namespace bench {
namespace {

// "-5,3" is a click left of the gauge, not an option.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9'); }

// Whole-string conversions: "12x" or "" is an error, not 12 or 0.
std::optional<long long> WholeInteger(const std::string& text, int base)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, base);
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> WholeNumber(const std::string& text)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<VariableSetting> ParseSetting(const std::string& text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return std::nullopt;
    // Decimal, or hex with 0x; never octal, so "010" is ten.
    const std::string idText = text.substr(0, equals);
    const bool hex = idText.size() > 2 && idText[0] == '0' && (idText[1] == 'x' || idText[1] == 'X');
    const std::optional<long long> id = hex ? WholeInteger(idText.substr(2), 16) : WholeInteger(idText, 10);
    const std::optional<double> value = WholeNumber(text.substr(equals + 1));
    if (!id || !value || *id < 0 || *id > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return VariableSetting{static_cast<uint32_t>(*id), *value};
}

std::optional<ClickPoint> ParseClick(const std::string& text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::optional<long long> x = WholeInteger(text.substr(0, comma), 10);
    const std::optional<long long> y = WholeInteger(text.substr(comma + 1), 10);
    constexpr long long limit = std::numeric_limits<int>::max();
    if (!x || !y || *x < -limit || *x > limit || *y < -limit || *y > limit) return std::nullopt;
    return ClickPoint{static_cast<int>(*x), static_cast<int>(*y)};
}

class Parser {
public:
    Parser(std::span<const std::string> args, std::string& error) : args_(args), error_(error) {}

    std::optional<GaugeHostOptions> Run()
    {
        GaugeHostOptions options;
        bool sawGauge = false, sawUpdate = false, sawPng = false, sawOnly = false, sawTimeout = false;
        while (next_ < args_.size()) {
            const std::string& arg = args_[next_++];
            if (arg != "--check" && arg != "--only" && arg != "--list-checks" && arg != "--timeout" && IsOption(arg))
                runOption_ = arg;
            if (arg == "--help" || arg == "-h") {
                options.Help = true;
                return options;
            } else if (arg == "--check") {
                std::string path;
                if (!Once(options.Check, arg) || !Value(arg, "FILE.gau", path)) return std::nullopt;
                if (!ModulePath(options, path)) return std::nullopt;
            } else if (arg == "--only") {
                if (!Once(sawOnly, arg) || !Value(arg, "NAME", options.OnlyCheck)) return std::nullopt;
                if (FindModuleCheck(options.OnlyCheck) == nullptr) {
                    return Fail("no check named \"" + options.OnlyCheck + "\"; 'gaugehost --list-checks' lists them");
                }
            } else if (arg == "--list-checks") {
                options.ListChecks = true;
            } else if (arg == "--state") {
                options.State = true;
            } else if (arg == "--json") {
                options.Json = true;
            } else if (arg == "--gauge") {
                if (!Once(sawGauge, arg) || !Value(arg, "NAME", options.GaugeName)) return std::nullopt;
                if (options.GaugeName.empty()) return Fail("--gauge needs a non-empty NAME");
            } else if (arg == "--set") {
                if (!List(arg, "ID=VALUE", '=', ParseSetting, options.Settings)) return std::nullopt;
            } else if (arg == "--update") {
                std::string count;
                if (!Once(sawUpdate, arg) || !Value(arg, "N", count)) return std::nullopt;
                const std::optional<long long> n = WholeInteger(count, 10);
                if (!n || *n < 0 || *n > MaxUpdates) {
                    return Fail("--update needs a whole number from 0 to " + std::to_string(MaxUpdates) + ", not \"" +
                                count + "\"");
                }
                options.Updates = static_cast<uint32_t>(*n);
            } else if (arg == "--click") {
                if (!List(arg, "X,Y", ',', ParseClick, options.Clicks)) return std::nullopt;
            } else if (arg == "--png") {
                if (!Once(sawPng, arg) || !Value(arg, "OUT.png", options.PngPath)) return std::nullopt;
                if (options.PngPath.empty()) return Fail("--png needs a file name");
            } else if (arg == "--boxes") {
                options.MouseBoxes = true;
            } else if (arg == "--timeout") {
                std::string seconds;
                if (!Once(sawTimeout, arg) || !Value(arg, "SECONDS", seconds)) return std::nullopt;
                const std::optional<double> value = WholeNumber(seconds);
                if (!value || !(*value > 0) || *value > MaxTimeoutSeconds)
                    return Fail("--timeout needs a number of seconds above 0, up to " +
                                std::to_string(static_cast<int>(MaxTimeoutSeconds)) + ", not \"" + seconds + "\"");
                options.TimeoutSeconds = *value;
            } else if (arg == "--log") {
                options.Log = true;
            } else if (IsOption(arg)) {
                return Fail("unknown option " + arg);
            } else if (!ModulePath(options, arg)) {
                return std::nullopt;
            }
        }
        return Combination(options);
    }

private:
    static constexpr long long MaxUpdates = 1'000'000;
    static constexpr double MaxTimeoutSeconds = 86400;

    bool ModulePath(GaugeHostOptions& options, const std::string& path)
    {
        if (!options.ModulePath.empty()) {
            Fail("one module file only: \"" + options.ModulePath + "\", then \"" + path + "\"");
            return false;
        }
        options.ModulePath = path;
        return true;
    }

    // Options that each make sense only without some others.
    std::optional<GaugeHostOptions> Combination(const GaugeHostOptions& options)
    {
        if (options.ListChecks) {
            if (!options.ModulePath.empty() || !runOption_.empty() || !options.OnlyCheck.empty())
                return Fail("--list-checks takes no module and no other option");
            return options;
        }
        if (options.ModulePath.empty()) return Fail("no module file given");
        if (options.Check && !runOption_.empty())
            return Fail("--check runs its own steps; it does not combine with " + runOption_);
        if (!options.OnlyCheck.empty() && !options.Check) return Fail("--only names a check of --check");
        if (options.Json && (options.Log || options.State))
            return Fail("--json prints one JSON document; it does not combine with --log or --state");
        return options;
    }

    std::nullopt_t Fail(const std::string& message)
    {
        error_ = message;
        return std::nullopt;
    }

    bool Once(bool& seen, const std::string& option)
    {
        if (seen) {
            Fail(option + " given twice");
            return false;
        }
        seen = true;
        return true;
    }

    bool Value(const std::string& option, const char* what, std::string& value)
    {
        if (next_ >= args_.size() || IsOption(args_[next_])) {
            Fail(option + " needs " + what);
            return false;
        }
        value = args_[next_++];
        return true;
    }

    // An option followed by one or more values: every following argument
    // that carries the separator belongs to it, so a file name ends the list.
    template <typename T, typename ParseOne>
    bool List(const std::string& option, const char* form, char separator, ParseOne parse, std::vector<T>& values)
    {
        std::size_t taken = 0;
        while (next_ < args_.size() && !IsOption(args_[next_]) && args_[next_].find(separator) != std::string::npos) {
            const std::string& text = args_[next_++];
            const std::optional<T> value = parse(text);
            if (!value) {
                Fail(option + " needs " + form + ", not \"" + text + "\"");
                return false;
            }
            values.push_back(*value);
            ++taken;
        }
        if (taken == 0) {
            Fail(option + " needs " + form);
            return false;
        }
        return true;
    }

    std::span<const std::string> args_;
    std::string& error_;
    std::size_t next_ = 0;
    std::string runOption_; // the last option that runs a gauge, such as --set; empty: none
};

} // namespace

std::optional<GaugeHostOptions> ParseCommandLine(std::span<const std::string> args, std::string& error)
{
    return Parser(args, error).Run();
}

std::string UsageLine()
{
    return "usage: gaugehost FILE.gau [--gauge NAME] [--set ID=VALUE ...] [--update N] [--click X,Y ...] "
           "[--png OUT.png] [--boxes] [--log] [--state | --json]\n"
           "       gaugehost --check FILE.gau [--only NAME]\n"
           "       gaugehost --list-checks";
}

std::string HelpText()
{
    return UsageLine() + R"help(

Loads a gauge module, runs one of its gauges as the simulator's panel system
would, prints the key events it sends and what the panel shows, and can draw
it; or checks that a module is sound.

  FILE.gau          the gauge module (a 32-bit Windows DLL)
  --gauge NAME      the gauge to run; default: the module's first gauge
  --set ID=VALUE    give simulator variable ID (decimal or 0x hex) a value;
                    several may follow one --set, and --set may repeat
  --update N        how many updates to run before the clicks; default 1
  --click X,Y       a click at gauge pixel (X, Y), through the mouse table the
                    gauge registered; several may follow, and --click may repeat
  --png OUT.png     write the picture of the gauge after the last step
  --boxes           outline every mouse box of the registered table in magenta
  --log             also print every host service the module calls
  --state           after the steps, print every element: lamps lit or dark,
                    the image each icon shows, each display's text and colour
  --json            print the same as --state, and the key events, as one
                    JSON document and nothing else
  --check FILE.gau  run the validator's checks on the module instead
  --only NAME       with --check: run only the check NAME
  --list-checks     name and describe every check
  --help            this text

Steps, in this order: load the module, install and initialize the gauge, set
the variables, run the updates (each an update of the gauge, then the host's
refresh of every element: variables bound, text and icon callbacks called),
then each click in the order given, each followed by one more update and
refresh so that the picture shows what the click did.

Output: one line for every key event the gauge sends, in order, e.g.
  key event 0x1022D value 0
With --log, each step starts with a line "# STEP", followed by the service
calls it made, e.g. "LookupVar(var 118) = 0.78" (the variable and the value
the host gave it) or "BeginElementChange(child 13, text)" (the root's 13th
child), then its key events. --state then prints one line per element in
tree order, e.g.
  child 1: static image at 456,7, bitmap 4720, lit
  child 13: text at 50,11, text "0.78", colour 0x0000FFFF (yellow)

--check loads the module, checks its records before any of its code runs,
then drives every gauge through its routines, callbacks and handlers with
adversarial values, one line per check (passed, failed or skipped) and
"N passed, N failed" last.

Exit status: 0 done, or every check passed; 1 the file is not a usable gauge
module, the gauge is unknown, the module faulted, the picture could not be
written, or a check failed; 2 bad arguments.
)help";
}

} // namespace bench
