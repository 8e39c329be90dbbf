/*
 * Packs the boxed gauges into a flat argument list and unpacks them again; the two functions must
 * agree on the layout.
 */
#include "host/commands/boxed_gauge_args.h"

#include "host/text/number_parse.h"

namespace gaugehost {

void AppendBoxedGauges(std::vector<std::string>& args, const BoxedGauges& boxed)
{
    args.push_back(std::to_string(boxed.size()));
    for (const auto& [gauge, reason] : boxed) {
        args.push_back(gauge);
        args.push_back(reason);
    }
}

std::optional<std::span<const std::string>> SplitOffBoxedGauges(std::span<const std::string> args, BoxedGauges& boxed)
{
    if (args.empty()) return std::nullopt;
    const std::optional<std::size_t> whole = ParseWholeInteger<std::size_t>(args[0]);
    // Dividing avoids the overflow that doubling a huge count could cause. Four arguments hold one
    // pair, so a count of 2 is refused, with `boxed` untouched.
    if (!whole || *whole > (args.size() - 1) / 2) return std::nullopt;
    const std::size_t count = *whole;
    for (std::size_t i = 0; i < count; ++i)
        boxed[args[1 + 2 * i]] = args[2 + 2 * i];
    // A view into the caller's arguments, which must outlive it.
    return args.subspan(1 + 2 * count);
}

} // namespace gaugehost
