/*
 * Reads whole numbers out of parsed JSON, giving nothing instead of throwing or converting; 3.0
 * counts as a floating-point number and is turned down.
 */
#include "host/workbench/json_fields.h"

namespace gaugehost {

std::optional<long long> WholeValue(const nlohmann::json& value, long long min, long long max)
{
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto number = value.get<unsigned long long>();
        // Compared while still unsigned: 9223372036854775808 would turn negative if cast first.
        if (number > static_cast<unsigned long long>(max)) return std::nullopt;
        return static_cast<long long>(number);
    }
    const auto number = value.get<long long>();
    if (number < min || number > max) return std::nullopt;
    return number;
}

std::optional<long long> WholeField(const nlohmann::json& body, const char* name, long long min, long long max)
{
    // A body that is not an object also gives end(), like a missing field.
    const auto found = body.find(name);
    if (found == body.end()) return std::nullopt;
    return WholeValue(*found, min, max);
}

} // namespace gaugehost
