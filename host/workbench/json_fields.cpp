/*
 * Finds the field by name and answers null when it is absent or not an integer; 3.0 counts as not
 * an integer.
 */
#include "host/workbench/json_fields.h"

namespace gaugehost {

std::optional<long long> WholeField(const nlohmann::json& body, const char* name, long long min, long long max)
{
    const auto found = body.find(name);
    if (found == body.end() || !found->is_number_integer()) return std::nullopt;
    // Compared as unsigned, since a value above the signed maximum would turn negative if read as
    // long long.
    if (found->is_number_unsigned()) {
        const auto value = found->get<unsigned long long>();
        if (value > static_cast<unsigned long long>(max)) return std::nullopt;
        return static_cast<long long>(value);
    }
    const auto value = found->get<long long>();
    if (value < min || value > max) return std::nullopt;
    return value;
}

} // namespace gaugehost
