#include "gauge_plans.h"

namespace instruction_bench {

GaugePlan PlanFor(std::string_view gaugeName)
{
    if (gaugeName == "TAVO_TORVIK") {
        return {
            .Texts = {{13, "speed text"}, {14, "altitude text"}, {15, "heading text"}, {16, "vertical-speed text"}},
            .Icons = {{11, "AUTO THROT switch value"}, {12, "AP ON switch value"}},
            .Handlers = {{2, "KTS button"},
                         {3, "NAV button"},
                         {4, "HDG button"},
                         {5, "APR button"},
                         {6, "BC button"},
                         {7, "MACH button"},
                         {8, "ALT button"},
                         {9, "AUTO THROT switch"},
                         {10, "IAS MACH button"},
                         {11, "YAW button"},
                         {12, "LVL button"},
                         {13, "SPD/MACH knob, left"},
                         {14, "SPD/MACH knob, right"},
                         {15, "HDG knob, left"},
                         {16, "HDG knob, right"},
                         {17, "pitch wheel, upper"},
                         {18, "pitch wheel, lower"},
                         {19, "altitude knob, left"},
                         {20, "altitude knob, right"},
                         {21, "AP ON switch"}},
            .MasterVar = 103,
            .ModeSwitchRecord = 10,
            .ModeDisplay = 13,
            .Modes = {"IAS", "Mach"},
            .CodeBudget = 3600,
            .Budgets = {{std::string(UpdateRow), true, 250},
                        {std::string(UpdateChangedRow), true, 320},
                        {"speed text, IAS", false, 230},
                        {"speed text, Mach", false, 230},
                        {"altitude text", false, 200},
                        {"heading text", false, 200},
                        {"vertical-speed text", false, 200},
                        {std::string(EveryHandlerRow), true, 40},
                        {std::string(EveryHandlerRow), false, 260}},
        };
    }
    GaugePlan plan;
    if (gaugeName == "selvane") {
        plan.Texts = {{1, "course text"}};
        plan.CodeBudget = 700;
    }
    return plan;
}

} // namespace instruction_bench
