// The workbench after the module took its process down, crashing it or not
// returning: the page says what became of it and offers to load it again;
// clicks and settings are refused, as there is no gauge to take them.
#pragma once

#include <string>

#include "host/workbench/gaugeless_workbench.h"

namespace gaugehost {

class CrashedWorkbench : public GaugelessWorkbench {
public:
    // `problem` as the isolation reports it: "the module crashed the host
    // process (signal 11)".
    CrashedWorkbench(std::string modulePath, std::string problem);

    WorkbenchStateDocument State(unsigned load) override;

private:
    Refusal NothingToRun() const override;

    std::string modulePath_, fault_;
};

} // namespace gaugehost
