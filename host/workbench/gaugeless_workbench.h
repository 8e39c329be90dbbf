// A workbench with no gauge to run: after the module took its process down
// (CrashedWorkbench), or before a Panel folder has its panel.cfg
// (NewPanelWorkbench). It runs no frames and has no picture; clicks,
// settings and windows are refused, each for the one reason it gives.
#pragma once

#include <string>

#include "host/workbench/workbench_view.h"

namespace gaugehost {

class GaugelessWorkbench : public WorkbenchView {
public:
    nlohmann::ordered_json Click(int, int, Refusal& refusal) final { return Refuse(refusal); }
    nlohmann::ordered_json Set(uint32_t, double, Refusal& refusal) final { return Refuse(refusal); }
    nlohmann::ordered_json ShowWindow(int, Refusal& refusal) final { return Refuse(refusal); }
    std::string Picture() final { return ""; }
    void Frame() final {}
    void Idle() final {}

protected:
    // Why there is nothing to click: the status and reason of every refusal.
    virtual Refusal NothingToRun() const = 0;

private:
    nlohmann::ordered_json Refuse(Refusal& refusal) const
    {
        refusal = NothingToRun();
        return {};
    }
};

} // namespace gaugehost
