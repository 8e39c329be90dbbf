// The text buffers the host gives a module's displays: room for CharCount
// characters and their terminator, between two guard zones of a known
// pattern, so that a write past either end shows once the call returns.
// Plain bytes, so that the panel host and the instruction benchmark, which
// keeps its buffers in an emulator's memory, lay them out and check them
// alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gaugehost {

// Largest CharCount the host gives a text buffer for.
inline constexpr uint32_t MaxCharCount = 256;

// Bytes of each guard zone, before the text and after its terminator.
inline constexpr uint32_t TextGuardBytes = 16;
inline constexpr uint8_t TextGuardPattern = 0xA5;

// The whole buffer: guard, CharCount + 1 bytes, guard.
constexpr uint32_t TextBufferBytes(uint32_t charCount) { return TextGuardBytes + charCount + 1 + TextGuardBytes; }
// Where TextBuffer points, from the buffer's first byte.
inline constexpr uint32_t TextStart = TextGuardBytes;

// A buffer as the host installs it: both guards, and an empty text.
std::vector<uint8_t> FreshTextBuffer(uint32_t charCount);

// Of a whole buffer, TextBufferBytes long: whether both guards still hold
// their pattern, and the text up to its terminator or the buffer's end.
bool TextGuardsIntact(std::span<const uint8_t> buffer);
std::string TextInBuffer(std::span<const uint8_t> buffer);

} // namespace gaugehost
