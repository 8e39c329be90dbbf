// Memory for a mapped image, from the platform's page allocator: the one part
// of the PE loader that differs between the two builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gaugehost::pe {

// Whether code in the image may run: an image mapped only to be read keeps
// every byte of it data, so that not one instruction of it can execute.
enum class ImageUse { Run, ReadOnly };

// `length` bytes, zeroed, rounded up to whole pages (in `mapped`), never at
// `preferredBase`: an image there would leave its relocations untested. Null
// with `error` when the system has no room.
uint8_t* MapImageMemory(uint32_t preferredBase, std::size_t length, ImageUse use, std::size_t& mapped,
                        std::string& error);
void UnmapImageMemory(uint8_t* base, std::size_t mapped);

} // namespace gaugehost::pe
