// The walk of a mouse table, over its records as 32-bit words at module
// addresses: the panel host's clicks and the instruction benchmark's
// handlers find the same records, within the same limit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/module_host/module_memory.h"

namespace gaugehost {

// The most records a mouse table may have before its end.
inline constexpr uint32_t MaxMouseRecords = 1024;

struct WalkedMouseRecord {
    uint32_t Address = 0;
    uint32_t Kind = 0;
    int Number = 0; // 1-based, in the table
};

// Called for each record before the end; false ends the walk.
using MouseRecordVisitor = std::function<bool(const WalkedMouseRecord&)>;

// The table at `table` up to its MouseTableEnd record. False with `error`
// where a word cannot be read or there is no end within MaxMouseRecords;
// false with `error` empty where the visitor ended it.
bool WalkMouseTable(const ModuleMemory& memory, uint32_t table, const MouseRecordVisitor& visit, std::string& error);

} // namespace gaugehost
