// gaugehost's usage, generated from the commands' own options, so that it
// names every one of them and nothing else.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace gaugehost {

// "usage: gaugehost [run] FILE.gau [--gauge NAME] ...", a line per command,
// then the program's own options.
std::string ProgramUsage(const CLI::App& program);

// The help of the program or a command, with that usage.
class UsageFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
};

} // namespace gaugehost
