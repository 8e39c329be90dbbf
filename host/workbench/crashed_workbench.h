// The workbench after the module took its process down, crashing it or not
// returning: the page says what became of it and offers to load it again;
// clicks and settings are refused, as there is no gauge to take them.
#pragma once

#include <string>

#include "host/workbench/workbench_view.h"

namespace gaugehost {

class CrashedWorkbench : public WorkbenchView {
public:
    // `problem` as the isolation reports it: "the module crashed the host
    // process (signal 11)".
    CrashedWorkbench(std::string modulePath, std::string problem);

    nlohmann::ordered_json State(unsigned load) override;
    nlohmann::ordered_json FrameSince(unsigned load, uint64_t since) override;
    uint64_t Draws() override { return 0; };
    nlohmann::ordered_json Click(int x, int y, Refusal& refusal) override;
    nlohmann::ordered_json Set(uint32_t id, double value, Refusal& refusal) override;
    nlohmann::ordered_json ShowWindow(int number, Refusal& refusal) override;
    std::string Picture() override { return ""; }
    void Frame() override {}
    void Idle() override {}

private:
    nlohmann::ordered_json Refuse(Refusal& refusal) const;

    std::string modulePath_, fault_;
};

} // namespace gaugehost
