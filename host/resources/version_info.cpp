// Reads the version resource: a tree of blocks, each a length, a value length,
// a type, a UTF-16 key, then the value and the child blocks, both starting on
// four-byte boundaries counted from the start of the resource.
#include "host/resources/version_info.h"

#include <algorithm>

#include "host/resources/byte_view.h"
#include "host/resources/utf16_text.h"

namespace gaugehost {

namespace {

// Length, value length and type, two bytes apiece, at offsets 0, 2 and 4.
constexpr uint32_t BlockHeaderSize = 6;
constexpr uint16_t TextValue = 1;
constexpr uint32_t FixedInfoSize = 52;
constexpr uint32_t FixedInfoSignature = 0xFEEF04BD;

namespace fixed_info {
constexpr uint32_t Signature = 0;
constexpr uint32_t FileVersionMs = 8;
constexpr uint32_t FileVersionLs = 12;
constexpr uint32_t ProductVersionMs = 16;
constexpr uint32_t ProductVersionLs = 20;
constexpr uint32_t FileOs = 32;
constexpr uint32_t FileType = 36;
} // namespace fixed_info

// Adding 3 before clearing the low two bits rounds up and leaves multiples alone: 38 becomes 40,
// 40 stays 40.
uint64_t AlignUp4(uint64_t offset) { return (offset + 3) & ~uint64_t{3}; }

// Offsets are from the start of the resource, which alignment is counted from.
struct Block {
    // After a successful ReadBlock, Start < ValueStart <= ValueStart + ValueBytes <= ChildrenStart
    // <= End, with End one past the block's last byte.
    uint64_t Start = 0;
    uint64_t End = 0;
    std::string Key;
    uint64_t ValueStart = 0;
    uint64_t ValueBytes = 0;
    uint64_t ChildrenStart = 0;
};

// ReadBlock checks and measures one block, Children steps through those nested in it, and Text
// decodes a value. The error string belongs to the caller and must outlive the reader.
class VersionReader {
public:
    VersionReader(ByteView data, std::string& error) : data_(data), error_(error) {}

    // `limit` is the end of the enclosing block, or the resource's size for the root, which keeps
    // nested blocks inside their parents. On failure `block` may be partly filled.
    bool ReadBlock(uint64_t offset, uint64_t limit, Block& block)
    {
        // Testing offset against limit first keeps the unsigned subtraction from wrapping.
        if (offset > limit || limit - offset < BlockHeaderSize) {
            return Fail("truncated block header at offset " + std::to_string(offset));
        }
        const uint16_t length = data_.U16(offset);
        const uint16_t valueLength = data_.U16(offset + 2);
        const uint16_t type = data_.U16(offset + 4);
        // The lower bound also makes Children advance: a block of length 0 would leave its offset
        // where it was.
        if (length < BlockHeaderSize || length > limit - offset) {
            return Fail("block at offset " + std::to_string(offset) + " has length " + std::to_string(length) +
                        ", outside 6.." + std::to_string(limit - offset));
        }
        block.Start = offset;
        block.End = offset + length;
        std::vector<uint16_t> key;
        uint64_t cursor = offset + BlockHeaderSize;
        for (;; cursor += 2) {
            // Checked before each unit is read, so a key without its zero cannot lead the loop out
            // of the block.
            if (cursor + 2 > block.End) {
                return Fail("block at offset " + std::to_string(offset) + " has an unterminated key");
            }
            const uint16_t unit = data_.U16(cursor);
            if (unit == 0) {
                break;
            }
            key.push_back(unit);
        }
        block.Key = Utf16ToUtf8(key);
        // For the root, a 15-unit key starts at 6 and its zero is at 36, so the value starts at 38
        // rounded up to 40. A block that ends before the padding gets an empty value at End.
        block.ValueStart = std::min(AlignUp4(cursor + 2), block.End);
        const uint64_t room = block.End - block.ValueStart;
        // Text lengths count UTF-16 units, so 8 means 16 bytes; other values count bytes.
        const uint64_t declared = type == TextValue ? uint64_t{valueLength} * 2 : valueLength;
        // Some resource compilers count text values in bytes rather than
        // characters, so a text value is cut to the block rather than refused.
        if (type != TextValue && declared > room) {
            return Fail("value of the block at offset " + std::to_string(offset) + " (" + std::to_string(declared) +
                        " bytes) runs past the block");
        }
        block.ValueBytes = std::min(declared, room);
        // With a 52-byte value at 40, children start at 92. If the value fills the block, this is
        // End and Children finds none.
        block.ChildrenStart = std::min(AlignUp4(block.ValueStart + block.ValueBytes), block.End);
        return true;
    }

    // Calls visit(child) for each child block of `parent`; false on error.
    template <typename Visit>
    bool Children(const Block& parent, Visit visit)
    {
        uint64_t offset = parent.ChildrenStart;
        // Fewer bytes than a header can only be the padding after the last child.
        while (offset < parent.End && parent.End - offset >= BlockHeaderSize) {
            Block child;
            // A false from `visit` ends the walk as an error, so visitors return true for blocks
            // they merely skip.
            if (!ReadBlock(offset, parent.End, child) || !visit(child)) {
                return false;
            }
            // A block's length need not include the padding after it: a child ending at 45 is
            // followed by one at 48. This may pass parent.End, hence the loop's first test.
            offset = AlignUp4(child.End);
        }
        return true;
    }

    // Stops at the first zero or at the end of the value, so a missing terminator is accepted and
    // an odd last byte is ignored.
    std::string Text(const Block& block) const
    {
        std::vector<uint16_t> units;
        for (uint64_t at = block.ValueStart; at + 2 <= block.ValueStart + block.ValueBytes; at += 2) {
            const uint16_t unit = data_.U16(at);
            if (unit == 0) {
                break;
            }
            units.push_back(unit);
        }
        return Utf16ToUtf8(units);
    }

    const ByteView& Data() const { return data_; }

    // Returns false so that a caller can report and leave in one statement.
    bool Fail(std::string message)
    {
        error_ = "version resource: " + std::move(message);
        return false;
    }

private:
    ByteView data_;
    std::string& error_;
};

// A root without a value is accepted and leaves the numbers at zero. Otherwise the size is checked
// before any field is read.
bool ReadFixedInfo(VersionReader& reader, const Block& root, VersionInfo& info)
{
    if (root.ValueBytes == 0) {
        return true;
    }
    if (root.ValueBytes < FixedInfoSize) {
        return reader.Fail("fixed file info is " + std::to_string(root.ValueBytes) + " bytes, needs 52");
    }
    const ByteView& data = reader.Data();
    const uint64_t at = root.ValueStart;
    if (data.U32(at + fixed_info::Signature) != FixedInfoSignature) {
        return reader.Fail("fixed file info has the wrong signature");
    }
    info.FileVersionMs = data.U32(at + fixed_info::FileVersionMs);
    info.FileVersionLs = data.U32(at + fixed_info::FileVersionLs);
    info.ProductVersionMs = data.U32(at + fixed_info::ProductVersionMs);
    info.ProductVersionLs = data.U32(at + fixed_info::ProductVersionLs);
    info.FileOs = data.U32(at + fixed_info::FileOs);
    info.FileType = data.U32(at + fixed_info::FileType);
    return true;
}

// The nesting has two levels: string tables keyed by language and code page, then entries whose
// key is the name and whose value is the text.
bool ReadStringFileInfo(VersionReader& reader, const Block& fileInfo, VersionInfo& info)
{
    return reader.Children(fileInfo, [&](const Block& table) {
        // Creates the table even if it has no entries; tables with equal keys share one map.
        auto& strings = info.Strings[table.Key];
        return reader.Children(table, [&](const Block& entry) {
            // emplace keeps the first text when a name occurs twice.
            strings.emplace(entry.Key, reader.Text(entry));
            return true;
        });
    });
}

bool ReadVarFileInfo(VersionReader& reader, const Block& fileInfo, VersionInfo& info)
{
    return reader.Children(fileInfo, [&](const Block& var) {
        if (var.Key == "Translation") {
            // Takes four bytes per pair, language before code page; a remainder shorter than that
            // is dropped.
            for (uint64_t at = var.ValueStart; at + 4 <= var.ValueStart + var.ValueBytes; at += 4) {
                info.Translations.emplace_back(reader.Data().U16(at), reader.Data().U16(at + 2));
            }
        }
        return true;
    });
}

} // namespace

// All or nothing: a failure at any depth discards what was gathered and leaves the reason in
// `error`.
std::optional<VersionInfo> ParseVersionInfo(std::span<const uint8_t> resource, std::string& error)
{
    VersionReader reader(ByteView(resource), error);
    VersionInfo info;
    Block root;
    if (!reader.ReadBlock(0, resource.size(), root)) {
        return std::nullopt;
    }
    if (root.Key != "VS_VERSION_INFO") {
        reader.Fail("root block's key is not VS_VERSION_INFO");
        return std::nullopt;
    }
    // The && keeps the children unread when the fixed part is bad, so its message is the one
    // reported. Children with other keys are skipped.
    const bool read = ReadFixedInfo(reader, root, info) && reader.Children(root, [&](const Block& child) {
        if (child.Key == "StringFileInfo") {
            return ReadStringFileInfo(reader, child, info);
        }
        if (child.Key == "VarFileInfo") {
            return ReadVarFileInfo(reader, child, info);
        }
        return true;
    });
    if (!read) {
        return std::nullopt;
    }
    return info;
}

std::string FileVersionText(const VersionInfo& info)
{
    // The map is ordered by key, so the first table is the lowest key, not the first in the file.
    // Tables with a missing or empty FileVersion are passed over.
    for (const auto& [language, strings] : info.Strings) {
        const auto found = strings.find("FileVersion");
        if (found != strings.end() && !found->second.empty()) return found->second;
    }
    return std::to_string(info.FileVersionMs >> 16) + "." + std::to_string(info.FileVersionMs & 0xFFFF) + "." +
           std::to_string(info.FileVersionLs >> 16) + "." + std::to_string(info.FileVersionLs & 0xFFFF);
}

} // namespace gaugehost
