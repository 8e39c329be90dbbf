// The host's own address space, where a loaded module's records lie, read
// as the walks shared with the instruction benchmark read them. Only for
// records whose checks have passed: nothing here can tell a wild address.
#pragma once

#include <cstring>

#include "host/module_host/module_memory.h"

namespace gaugehost {

class HostMemory final : public ModuleMemory {
public:
    bool Read(uint32_t address, void* bytes, uint32_t count, std::string&) const override
    {
        std::memcpy(bytes, reinterpret_cast<const void*>(uintptr_t{address}), count);
        return true;
    }
};

} // namespace gaugehost
