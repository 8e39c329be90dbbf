/*
 * Steps through a mouse table record by record, passing each to the visitor until the end record,
 * a failed read or the visitor's own stop.
 */
#include "host/module_host/mouse_table_walk.h"

#include "frame/record_layout.h"

namespace gaugehost {

bool WalkMouseTable(const ModuleMemory& memory, uint32_t table, const MouseRecordVisitor& visit, std::string& error)
{
    error.clear();
    // The end record counts towards the limit, so at most 1023 records can come before it.
    for (uint32_t i = 0; i < MaxMouseRecords; ++i) {
        WalkedMouseRecord record{
            .Address = table + i * record_offset::MouseRectSize, .Kind = 0, .Number = static_cast<int>(i) + 1};
        if (!memory.Word(record.Address + record_offset::MouseRectKind, record.Kind, error)) return false;
        if (record.Kind == MouseTableEnd) return true;
        if (!visit(record)) return false;
    }
    error = "the mouse table has no end within " + std::to_string(MaxMouseRecords) + " records";
    return false;
}

} // namespace gaugehost
