// Windows bitmap files made by the tests, in the forms paint programs write.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace gaugehost {

struct BmpForm {
    uint32_t HeaderSize = 40; // 12, 40, 52, 56, 108 or 124
    int32_t Width = 0;
    int32_t Height = 0; // negative: rows top-down
    uint16_t BitCount = 24;
    uint32_t Compression = 0;        // 1 RLE8, 2 RLE4, 3 colour masks
    std::vector<uint32_t> Palette{}; // 0x00RRGGBB; its size is the header's count
    std::array<uint32_t, 3> Masks{}; // red, green, blue; written with compression 3
    std::vector<uint8_t> Pixels{};   // as stored: rows padded to four bytes, or runs
};

inline void PutBmpWord(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value, int size = 4)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The file: its 14-byte header pointing at the pixels after the palette.
inline std::vector<uint8_t> BmpBytes(const BmpForm& form)
{
    const bool core = form.HeaderSize == 12;
    const bool masksAfter = form.Compression == 3 && form.HeaderSize == 40;
    std::vector<uint8_t> bytes(14 + form.HeaderSize + (masksAfter ? 12 : 0));
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutBmpWord(bytes, 14, form.HeaderSize);
    if (core) {
        PutBmpWord(bytes, 18, static_cast<uint32_t>(form.Width), 2);
        PutBmpWord(bytes, 20, static_cast<uint32_t>(form.Height), 2);
        PutBmpWord(bytes, 22, 1, 2);
        PutBmpWord(bytes, 24, form.BitCount, 2);
    } else {
        PutBmpWord(bytes, 18, static_cast<uint32_t>(form.Width));
        PutBmpWord(bytes, 22, static_cast<uint32_t>(form.Height));
        PutBmpWord(bytes, 26, 1, 2);
        PutBmpWord(bytes, 28, form.BitCount, 2);
        PutBmpWord(bytes, 30, form.Compression);
        PutBmpWord(bytes, 34, static_cast<uint32_t>(form.Pixels.size()));
        PutBmpWord(bytes, 46, static_cast<uint32_t>(form.Palette.size()));
        if (form.Compression == 3) {
            for (std::size_t i = 0; i < 3; ++i)
                PutBmpWord(bytes, 54 + 4 * i, form.Masks[i]);
        }
    }
    for (const uint32_t rgb : form.Palette) {
        bytes.insert(bytes.end(),
                     {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16)});
        if (!core) bytes.push_back(0);
    }
    PutBmpWord(bytes, 10, static_cast<uint32_t>(bytes.size()));
    bytes.insert(bytes.end(), form.Pixels.begin(), form.Pixels.end());
    PutBmpWord(bytes, 2, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

} // namespace gaugehost
