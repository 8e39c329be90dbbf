/*
 * Rewrites the argument list in one pass, then puts a command in front where one is needed.
 * `--click 1,2 -5,3 a.gau` becomes `run --click 1,2 --click -5,3 a.gau`.
 */
#include "host/cli/command_line_terms.h"

namespace gaugehost {

// The size test comes first so that arg[1] exists; a lone "-" is therefore a plain word.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9'); }

std::vector<std::string> InParserTerms(std::span<const std::string> args,
                                       const std::function<bool(const std::string&)>& startsCommandLine)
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
        // The option itself is already in `words`, so only the second and later values repeat it.
        for (bool first = true; separator != '\0' && i + 1 < args.size() && !IsOption(args[i + 1]) &&
                                args[i + 1].find(separator) != std::string::npos;
             first = false) {
            if (!first) words.push_back(arg);
            words.push_back(args[++i]);
        }
    }
    // A --check outranks whatever word comes first, and an empty command line becomes `run`.
    if (check) {
        words.insert(words.begin(), "check");
    } else if (words.empty() || !startsCommandLine(words.front())) {
        words.insert(words.begin(), "run");
    }
    return words;
}

} // namespace gaugehost
