// Little-endian reads from untrusted bytes. Offsets and lengths are 64-bit so
// that adding a 32-bit offset read from a file to a 32-bit length can never
// wrap on the i386 build, where size_t is 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace gaugehost {

class ByteView {
public:
    ByteView() = default;
    explicit ByteView(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint64_t Size() const { return bytes_.size(); }
    std::span<const uint8_t> Bytes() const { return bytes_; }

    bool Has(uint64_t offset, uint64_t length) const
    {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }

    std::optional<ByteView> Sub(uint64_t offset, uint64_t length) const
    {
        if (!Has(offset, length)) {
            return std::nullopt;
        }
        return ByteView(bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
    }

    // Callers take a Sub of a record's full size before reading its fields, so
    // these never fall outside; the zero only keeps a slip from over-reading.
    uint8_t U8(uint64_t offset) const { return Has(offset, 1) ? bytes_[static_cast<std::size_t>(offset)] : 0; }
    uint16_t U16(uint64_t offset) const { return static_cast<uint16_t>(U8(offset) | (U8(offset + 1) << 8)); }
    uint32_t U32(uint64_t offset) const
    {
        if (!Has(offset, 4)) {
            return 0;
        }
        return static_cast<uint32_t>(U16(offset)) | (static_cast<uint32_t>(U16(offset + 2)) << 16);
    }
    int32_t I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }

    // A NUL-terminated string of at most maxLength characters starting at
    // offset; empty optional when the NUL is missing within reach.
    std::optional<std::string> CString(uint64_t offset, uint64_t maxLength) const
    {
        std::string text;
        for (uint64_t i = 0; i <= maxLength; ++i) {
            if (!Has(offset + i, 1)) {
                return std::nullopt;
            }
            const char c = static_cast<char>(U8(offset + i));
            if (c == '\0') {
                return text;
            }
            text.push_back(c);
        }
        return std::nullopt;
    }

private:
    std::span<const uint8_t> bytes_;
};

// Writes into a mapped image; false when [offset, offset + 4) is outside it.
inline bool WriteU32(std::span<uint8_t> bytes, uint64_t offset, uint32_t value)
{
    if (offset > bytes.size() || bytes.size() - offset < 4) {
        return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(offset) + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return true;
}

} // namespace gaugehost
