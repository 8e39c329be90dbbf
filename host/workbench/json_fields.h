// Fields of an API request's JSON body, read strictly: a field of another
// type is as good as missing, so that a request changes nothing it does not
// spell out.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace gaugehost {

// A whole number within [min, max], given as a JSON number.
std::optional<long long> WholeValue(const nlohmann::json& value, long long min, long long max);
// The same, as the field `name` of an object.
std::optional<long long> WholeField(const nlohmann::json& body, const char* name, long long min, long long max);

} // namespace gaugehost
