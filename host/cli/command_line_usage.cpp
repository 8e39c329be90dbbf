#include "host/cli/command_line_usage.h"

#include <algorithm>

namespace gaugehost {
namespace {

// An option as the usage spells it: "--gauge NAME", "--boxes", "FILE.gau".
std::string Spelling(const CLI::Option& option)
{
    const std::string name = option.get_name();
    const std::string type = option.get_type_name();
    return option.get_positional() || type.empty() ? name : name + " " + type;
}

// A command's synopsis from its options in the order declared; an option
// that excludes the one before it shares its brackets: [--state | --json].
// `run` is the command a bare `gaugehost FILE.gau` runs.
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

} // namespace

std::string ProgramUsage(const CLI::App& program)
{
    std::string usage = "usage: ";
    for (const CLI::App* command : program.get_subcommands([](const CLI::App*) { return true; }))
        usage += Synopsis(*command) + "\n       ";
    return usage + Synopsis(program) + "\n       gaugehost [COMMAND] --help";
}

std::string UsageFormatter::make_usage(const CLI::App* app, std::string) const
{
    return (app->get_parent() ? "usage: " + Synopsis(*app) : ProgramUsage(*app)) + "\n";
}

// The value's form only: the usage shows what excludes what.
std::string UsageFormatter::make_option_opts(const CLI::Option* option) const
{
    return option->get_positional() ? "" : Spelling(*option).substr(option->get_name().size());
}

} // namespace gaugehost
