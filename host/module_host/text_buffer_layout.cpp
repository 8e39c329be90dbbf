/*
 * Builds a guarded text buffer and later reads it back by the same layout, so the readers need the
 * whole buffer, guards included.
 */
#include "host/module_host/text_buffer_layout.h"

#include <algorithm>

namespace gaugehost {
namespace {

// The buffer must be at least as long as both guards, or the subtraction wraps. For CharCount 10
// it has 43 bytes, and the room is bytes 16 to 26.
std::span<const uint8_t> TextRoom(std::span<const uint8_t> buffer)
{
    return buffer.subspan(TextStart, buffer.size() - 2 * TextGuardBytes);
}

} // namespace

std::vector<uint8_t> FreshTextBuffer(uint32_t charCount)
{
    std::vector<uint8_t> buffer(TextBufferBytes(charCount), TextGuardPattern);
    std::fill_n(buffer.begin() + TextStart, charCount + 1, 0);
    return buffer;
}

bool TextGuardsIntact(std::span<const uint8_t> buffer)
{
    const auto intact = [](std::span<const uint8_t> guard) {
        return std::all_of(guard.begin(), guard.end(), [](uint8_t byte) { return byte == TextGuardPattern; });
    };
    return intact(buffer.first(TextGuardBytes)) && intact(buffer.last(TextGuardBytes));
}

std::string TextInBuffer(std::span<const uint8_t> buffer)
{
    const std::span<const uint8_t> room = TextRoom(buffer);
    return std::string(room.begin(), std::find(room.begin(), room.end(), 0));
}

} // namespace gaugehost
