// The JSON text a request or a result crosses between the processes as.
// Their strings hold whatever bytes a module or a file gave (a gauge's name,
// a path, PNG bytes), which JSON's strings of Unicode cannot: each byte goes
// as the code point of its value, U+0000 to U+00FF. The text is plain ASCII,
// every code point above U+007F escaped; the pipes it crosses carry any byte,
// so nothing depends on that, and either form reads back the same.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gaugehost {

std::string ChildJsonText(const nlohmann::json& value);
// The value ChildJsonText wrote; throws std::exception on any other text.
nlohmann::json ParseChildJson(std::string_view text);

} // namespace gaugehost
