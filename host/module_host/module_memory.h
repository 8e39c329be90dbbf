// A module's address space as the host reads the records in it: its own
// (host_memory.h), or an emulator's, where the instruction benchmark runs a
// module. What reads records through it reads them as 32-bit words at
// module addresses, the offsets of frame/record_layout.h.
#pragma once

#include <cstdint>
#include <string>

namespace gaugehost {

class ModuleMemory {
public:
    virtual ~ModuleMemory() = default;
    // False with `error` saying why where the bytes cannot be read.
    virtual bool Read(uint32_t address, void* bytes, uint32_t count, std::string& error) const = 0;
    bool Word(uint32_t address, uint32_t& word, std::string& error) const
    {
        return Read(address, &word, sizeof word, error);
    }
};

} // namespace gaugehost
