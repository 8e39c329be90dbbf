// gaugehost's command line in the terms its parser takes, for what the
// parser cannot be told itself.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace gaugehost {

// "-5,3" is a click left of the gauge, not an option; the parser reads it so too.
bool IsOption(const std::string& arg);

// The arguments as the parser takes them:
// - a command line that does not start with a command or an option of the
//   program's own (`startsCommandLine`), a bare `gaugehost FILE.gau ...`, is `run`;
// - the old `--check` anywhere is the `check` command;
// - a list after --set or --click ends at the first argument without the
//   separator, so that a file name may follow it: `--set A B` is
//   `--set A --set B`.
std::vector<std::string> InParserTerms(std::span<const std::string> args,
                                       const std::function<bool(const std::string&)>& startsCommandLine);

} // namespace gaugehost
