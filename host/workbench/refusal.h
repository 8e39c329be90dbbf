// A request a part of the workbench will not do, and why: the server answers
// it as the HTTP status with the reason in JSON, and nothing changes.
#pragma once

#include <string>

namespace gaugehost {

struct Refusal {
    int Status = 0; // 0: no refusal
    std::string Reason;
};

} // namespace gaugehost
