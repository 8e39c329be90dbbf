// torvik loaded into a fresh stand-in host, with its records reachable by the
// names the panel gives them.
#pragma once

#include <array>
#include <cstring>

#include "gauge_fixture.h"

namespace gaugehost {

// The stand-alone variable records, in their order in the module's data.
inline constexpr std::array<uint32_t, 16> TorvikVariableIds = {103, 108, 105, 106, 107, 112, 113, 116,
                                                               115, 117, 118, 120, 109, 104, 114, 123};

class Torvik : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = LoadGauge("torvik.gau");
        ASSERT_NE(host, nullptr);
        children = host->Children();
        ASSERT_EQ(children.size(), 16u);
        variables = FindVariableRow();
        ASSERT_NE(variables, nullptr) << "no row of the sixteen variable records in the module's data";
    }

    // Installed and initialized, records cleared: the state a click or an
    // update finds in flight.
    void Start()
    {
        ASSERT_HOST(*host, Install(0));
        ASSERT_HOST(*host, Initialize());
        host->ClearRecords();
    }

    StaticImageElement& AltLamp() const { return *As<StaticImageElement>(children[0]); }
    StaticImageElement& IasMachLamp() const { return *As<StaticImageElement>(children[1]); }
    StaticImageElement& LvlLamp() const { return *As<StaticImageElement>(children[2]); }
    StaticImageElement& YawLamp() const { return *As<StaticImageElement>(children[3]); }
    StaticImageElement& NavLamp() const { return *As<StaticImageElement>(children[4]); }
    StaticImageElement& HdgLamp() const { return *As<StaticImageElement>(children[5]); }
    StaticImageElement& AprLamp() const { return *As<StaticImageElement>(children[6]); }
    StaticImageElement& BcLamp() const { return *As<StaticImageElement>(children[7]); }
    StaticImageElement& MachLamp() const { return *As<StaticImageElement>(children[8]); }
    StaticImageElement& KtsLamp() const { return *As<StaticImageElement>(children[9]); }
    IconElement& AutothrottleSwitch() const { return *As<IconElement>(children[10]); }
    IconElement& AutopilotSwitch() const { return *As<IconElement>(children[11]); }
    StringElement& SpeedDisplay() const { return *As<StringElement>(children[12]); }
    StringElement& AltitudeDisplay() const { return *As<StringElement>(children[13]); }
    StringElement& HeadingDisplay() const { return *As<StringElement>(children[14]); }
    StringElement& VerticalSpeedDisplay() const { return *As<StringElement>(children[15]); }

    std::array<StringElement*, 4> Displays() const
    {
        return {&SpeedDisplay(), &AltitudeDisplay(), &HeadingDisplay(), &VerticalSpeedDisplay()};
    }

    // The stand-alone record of a host variable.
    ModuleVar& Var(uint32_t id) const
    {
        for (std::size_t i = 0; i < TorvikVariableIds.size(); ++i) {
            if (TorvikVariableIds[i] == id) return *VariableAt(i);
        }
        ADD_FAILURE() << "torvik has no variable record " << id;
        return *VariableAt(0);
    }
    uint32_t VarWord(uint32_t id) const { return Word(&Var(id)); }

    // Mouse record N, counted from 1 as the panel's table lists them.
    const MouseRect& Rect(int number) const { return host->RegisteredMouseTable()[number - 1]; }

    // Clicks mouse record N through its handler, as the host does.
    bool ClickRecord(int number)
    {
        uint32_t result = 0;
        if (!host->CallHandler(Rect(number), 0, 0, &result)) return false;
        EXPECT_EQ(result, 1u) << "mouse record " << number;
        return true;
    }

    ModuleVar* VariableAt(std::size_t index) const
    {
        return reinterpret_cast<ModuleVar*>(reinterpret_cast<uint8_t*>(variables) + 32 * index);
    }

    std::unique_ptr<PanelHost> host;
    std::vector<ElementHeader*> children;
    ModuleVar* variables = nullptr;

private:
    // Each stand-alone record starts on an 8-byte boundary, so a row of them
    // lies at 32-byte steps.
    ModuleVar* FindVariableRow() const
    {
        const LoadedModule& image = host->Image();
        for (uint32_t offset = 0; offset + 32 * 16 <= image.Size(); offset += 8) {
            bool match = true;
            for (std::size_t i = 0; i < 16 && match; ++i) {
                uint32_t id;
                std::memcpy(&id, image.Base() + offset + 32 * i, 4);
                match = id == TorvikVariableIds[i];
            }
            if (match) return reinterpret_cast<ModuleVar*>(image.Base() + offset);
        }
        return nullptr;
    }
};

} // namespace gaugehost
