/*
 * Carries boxed gauges through a list of arguments as a count, then subject and reason in turn;
 * one function appends them at the end of a list, the other takes them from the front.
 */
#include "host/cli/boxed_gauge_args.h"

#include <charconv>

namespace bench {

void AppendBoxedGauges(std::vector<std::string>& args, const BoxedGauges& boxed)
{
    args.push_back(std::to_string(boxed.size()));
    for (const auto& [subject, reason] : boxed) {
        args.push_back(subject);
        args.push_back(reason);
    }
}

std::optional<std::span<const std::string>> TakeBoxedGauges(std::span<const std::string> args, BoxedGauges& boxed)
{
    std::size_t count = 0;
    if (args.empty()) return std::nullopt;
    const std::string& text = args[0];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // Dividing, rather than doubling count, keeps a huge count from wrapping round: with 5
    // arguments, at most 2 pairs are accepted.
    if (error != std::errc() || end != text.data() + text.size() || count > (args.size() - 1) / 2) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        boxed[args[1 + 2 * i]] = args[2 + 2 * i];
    return args.subspan(1 + 2 * count);
}

} // namespace bench
