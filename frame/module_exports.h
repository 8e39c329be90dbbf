// The two records each module exports by name, and the one gauge each module
// declares for them. Included only by module code.
#pragma once

#include "services.h"

extern "C" {
// Read by the host right after load, before any routine is called.
extern ModuleLinkage Linkage;
// The host writes Services before it calls any gauge routine.
extern GaugeImport ImportTable;
}

// Each module defines its one gauge under this name; Linkage lists it.
extern GaugeHeader ModuleGauge;

// The host's services, as they stand at the moment of the call.
inline HostServiceTable& Host() { return *ImportTable.Services; }
