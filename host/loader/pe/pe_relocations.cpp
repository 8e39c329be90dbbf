// Moves the image from its preferred base: every absolute address the linker
// listed gets the distance between the two bases added.
#include "host/loader/pe/pe_load_steps.h"

namespace gaugehost::pe {

bool ApplyRelocations(std::span<uint8_t> image, DataDirectory relocations, uint32_t delta, std::string& error)
{
    const ByteView view(image);
    const uint64_t end = uint64_t{relocations.Rva} + relocations.Size;
    uint64_t block = relocations.Rva;
    while (block < end) {
        if (end - block < relocation::BlockHeaderSize) {
            error = "truncated relocation block at RVA " + Hex(block);
            return false;
        }
        const uint32_t pageRva = view.U32(block + relocation::PageRva);
        const uint32_t blockSize = view.U32(block + relocation::BlockSize);
        if (blockSize < relocation::BlockHeaderSize || blockSize > end - block || blockSize % 2 != 0) {
            error = "relocation block at RVA " + Hex(block) + " has bad size " + Hex(blockSize);
            return false;
        }
        for (uint64_t entry = block + relocation::BlockHeaderSize; entry < block + blockSize; entry += 2) {
            const uint16_t word = view.U16(entry);
            const auto type = static_cast<uint16_t>(word >> 12);
            const uint64_t target = uint64_t{pageRva} + (word & 0x0FFFu);
            if (type == relocation::Absolute) {
                continue;
            }
            if (type != relocation::HighLow) {
                error = "unsupported relocation type " + std::to_string(type) + " at RVA " + Hex(target);
                return false;
            }
            // A target in the image's last three bytes would be patched half
            // outside it; refuse it whole.
            if (!view.Has(target, 4)) {
                error = "relocation target RVA " + Hex(target) + " lies outside the image";
                return false;
            }
            WriteU32(image, target, view.U32(target) + delta);
        }
        block += blockSize;
    }
    return true;
}

} // namespace gaugehost::pe
