/*
 * Turns JSON values into ASCII text and back without losing a byte of their strings. Writing maps
 * each string's bytes to code points before the dump; reading parses first and then maps the code
 * points back. Both directions walk the value through Converted, which reaches nested elements and
 * object keys too.
 */
#include "host/isolation/child_json.h"

#include <stdexcept>

namespace gaugehost {
namespace {

std::string BytesAsCodePoints(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // Two-byte UTF-8: byte 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

// The parser has checked that `text` is UTF-8.
std::string CodePointsAsBytes(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            bytes += text[i];
        } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < text.size()) {
            // Undoes the two-byte form: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9.
            bytes += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else {
            throw std::invalid_argument("a string holds a character above U+00FF, which stands for no byte");
        }
    }
    return bytes;
}

template <class Convert>
nlohmann::json Converted(const nlohmann::json& value, Convert convert)
{
    if (value.is_string()) return convert(value.get_ref<const std::string&>());
    if (value.is_array()) {
        nlohmann::json array = nlohmann::json::array();
        for (const nlohmann::json& element : value)
            array.push_back(Converted(element, convert));
        return array;
    }
    if (value.is_object()) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, element] : value.items())
            object[convert(key)] = Converted(element, convert);
        return object;
    }
    return value;
}

} // namespace

std::string ChildJsonText(const nlohmann::json& value)
{
    // The -1 puts no line breaks between elements and dump escapes those in strings, so a part's
    // text fits the newline-ended line that ChildReport reads.
    return Converted(value, BytesAsCodePoints).dump(-1, ' ', true);
}

nlohmann::json ParseChildJson(std::string_view text)
{
    return Converted(nlohmann::json::parse(text), CodePointsAsBytes);
}

} // namespace gaugehost
