/*
 * Copies the headers to the image's start and each section's file bytes to its virtual address.
 * The layout's ranges must already fit both buffers.
 */
#include <cstring>

#include "host/loader/pe/pe_load_steps.h"

namespace gaugehost::pe {

void CopySections(const ImageLayout& layout, std::span<const uint8_t> file, std::span<uint8_t> image)
{
    std::memcpy(image.data(), file.data(), layout.SizeOfHeaders);
    for (const SectionLayout& section : layout.Sections) {
        if (section.CopySize != 0) {
            std::memcpy(image.data() + section.Info.VirtualAddress, file.data() + section.RawOffset, section.CopySize);
        }
    }
}

} // namespace gaugehost::pe
