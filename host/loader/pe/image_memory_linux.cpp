/*
 * Maps an image as private anonymous pages, which mmap hands over zeroed, and gives them back with
 * munmap, which needs the rounded length returned in `mapped`.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/loader/pe/image_memory.h"

namespace gaugehost::pe {
namespace {

void* MapAnywhere(std::size_t length, ImageUse use)
{
    const int protection = PROT_READ | PROT_WRITE | (use == ImageUse::Run ? PROT_EXEC : 0);
    void* mapped = mmap(nullptr, length, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null, so it becomes the null that the
    // caller tests for.
    return mapped == MAP_FAILED ? nullptr : mapped;
}

} // namespace

uint8_t* MapImageMemory(uint32_t preferredBase, std::size_t length, ImageUse use, std::size_t& mapped,
                        std::string& error)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages a length of 0x1234 becomes 0x2000; a multiple of the page stays as it
    // is.
    mapped = (length + page - 1) / page * page;
    // A mapping that lands on the preferred base is traded for another while
    // it is still held.
    void* memory = MapAnywhere(mapped, use);
    if (memory != nullptr && reinterpret_cast<uintptr_t>(memory) == preferredBase) {
        void* elsewhere = MapAnywhere(mapped, use);
        munmap(memory, mapped);
        memory = elsewhere;
    }
    if (memory == nullptr) {
        error = "cannot map " + std::to_string(mapped) + " bytes for the image: " + std::strerror(errno);
    }
    return static_cast<uint8_t*>(memory);
}

void UnmapImageMemory(uint8_t* base, std::size_t mapped) { munmap(base, mapped); }

} // namespace gaugehost::pe
