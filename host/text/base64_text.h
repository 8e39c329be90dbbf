// Bytes as base64 (RFC 4648, with padding): a third larger as ASCII, where
// JSON's escapes of the same bytes take four times their room.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gaugehost {

std::string Base64Text(std::string_view bytes);
// The bytes, or nothing for text that is not base64.
std::optional<std::string> Base64Bytes(std::string_view text);

} // namespace gaugehost
