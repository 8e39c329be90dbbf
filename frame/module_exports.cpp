#include "module_exports.h"

namespace {
// The host may call these at any time after load, even before Services is set.
void GAUGE_CALL ModuleInit() {}
void GAUGE_CALL ModuleDeinit() {}
} // namespace

extern "C" {
constinit ModuleLinkage Linkage = {
    .LinkageTag = 0x13,
    .InitRoutine = ModuleInit,
    .DeinitRoutine = ModuleDeinit,
    .GaugeList = {&ModuleGauge, nullptr},
};

constinit GaugeImport ImportTable = {
    .ImportId = 0x0F,
};

// Windows calls this on every load, unload and thread notification. The
// records are static data, so there is nothing to set up or tear down.
int GAUGE_CALL ModuleEntry(void*, uint32_t, void*) { return 1; }
}
