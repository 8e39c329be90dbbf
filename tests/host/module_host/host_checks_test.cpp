// The bench itself: it refuses damaged records by name before it calls any
// module code, and turns a module's misbehaviour into a failure, not a crash.
#include <functional>
#include <string>

#include "torvik_fixture.h"

namespace gaugehost {
namespace {

struct Damage {
    const char* Name;
    std::function<void(ModuleRecords&)> Apply;
    const char* Says;
};

StringElement& FirstDisplay(ModuleRecords& r) { return *As<StringElement>(r.Gauges[0]->ElementList[0]->Children[12]); }

TEST(HostChecks, RefusesDamagedRecordsByName)
{
    const Damage damages[] = {
        {"linkage tag", [](ModuleRecords& r) { r.Linkage->LinkageTag = 0x14; }, "Linkage tag is 0x14"},
        {"gauge outside", [](ModuleRecords& r) { r.Linkage->GaugeList[0] = reinterpret_cast<GaugeHeader*>(16); },
         "outside the image"},
        {"header tag", [](ModuleRecords& r) { r.Gauges[0]->HeaderTag = 611; }, "not 610"},
        {"routine in data",
         [](ModuleRecords& r) { r.Gauges[0]->OnUpdate = reinterpret_cast<GaugeRoutine>(r.Gauges[0]); },
         "OnUpdate does not point into the module's code"},
        // A kind it does not know is read through the common header alone,
        // which must still be sound.
        {"unknown kind's owner",
         [](ModuleRecords& r) {
             ElementHeader& lamp = *r.Gauges[0]->ElementList[0]->Children[3];
             lamp.ElementKind = 3;
             lamp.OwnerGauge = nullptr;
         },
         "OwnerGauge"},
        {"unknown kind's children",
         [](ModuleRecords& r) {
             ElementHeader& lamp = *r.Gauges[0]->ElementList[0]->Children[3];
             lamp.ElementKind = 3;
             lamp.Children = reinterpret_cast<ElementHeader**>(64);
         },
         "its child list runs outside the image"},
        {"element twice",
         [](ModuleRecords& r) { r.Gauges[0]->ElementList[0]->Children[1] = r.Gauges[0]->ElementList[0]; },
         "appears twice"},
        {"buffer at load", [](ModuleRecords& r) { FirstDisplay(r).TextBuffer = reinterpret_cast<char*>(64); },
         "TextBuffer is not null"},
        {"char count", [](ModuleRecords& r) { FirstDisplay(r).CharCount = 0; }, "CharCount 0"},
        {"owner", [](ModuleRecords& r) { r.Gauges[0]->ElementList[0]->Children[0]->OwnerGauge = nullptr; },
         "OwnerGauge"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.Name);
        std::string error;
        auto image = LoadModule(DistPath("torvik.gau"), error);
        ASSERT_NE(image, nullptr) << error;
        ModuleRecords records;
        ASSERT_TRUE(CheckModuleRecords(*image, records, error)) << error;
        damage.Apply(records);
        EXPECT_FALSE(CheckModuleRecords(*image, records, error));
        EXPECT_NE(error.find(damage.Says), std::string::npos) << error;
    }
}

// Kinds other hosts draw are no damage: the records pass, and the gauge is
// known not to run here, with the kinds named.
TEST(HostChecks, PassesKindsItDoesNotRunAndNamesThem)
{
    std::string error;
    auto image = LoadModule(DistPath("torvik.gau"), error);
    ASSERT_NE(image, nullptr) << error;
    ModuleRecords records;
    ASSERT_TRUE(CheckModuleRecords(*image, records, error)) << error;
    EXPECT_EQ(KindsNotRunReason(*records.Gauges[0]), "");
    const struct {
        std::vector<uint32_t> Kinds;
        const char* Says;
    } cases[] = {
        {{3}, "its gauge uses element kind 3, which gaugehost does not run"},
        {{7, 1}, "its gauge uses element kinds 1 and 7, which gaugehost does not run"},
        {{9, 5, 9, 1}, "its gauge uses element kinds 1, 5 and 9, which gaugehost does not run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Says);
        image = LoadModule(DistPath("torvik.gau"), error);
        ASSERT_TRUE(CheckModuleRecords(*image, records, error)) << error;
        ElementHeader* const* children = records.Gauges[0]->ElementList[0]->Children;
        for (std::size_t i = 0; i < c.Kinds.size(); ++i)
            children[i]->ElementKind = c.Kinds[i];
        EXPECT_TRUE(CheckModuleRecords(*image, records, error)) << error;
        EXPECT_EQ(KindsNotRunReason(*records.Gauges[0]), c.Says);
    }
}

TEST_F(Torvik, HostRefusesAnUnbalancedMouseTable)
{
    ASSERT_HOST(*host, Install(0));
    std::string error;
    auto* table = const_cast<MouseRect*>(host->RegisteredMouseTable());
    EXPECT_TRUE(CheckMouseTable(host->Image(), table, error)) << error;
    table[21].RectKind = MouseChild; // the closing record
    EXPECT_FALSE(CheckMouseTable(host->Image(), table, error));
    EXPECT_EQ(error, "the mouse table ends with 1 region(s) open");
    table[0].RectKind = MouseRegionClose;
    EXPECT_FALSE(CheckMouseTable(host->Image(), table, error));
    EXPECT_EQ(error, "mouse record 1 closes a region that is not open");
}

TEST_F(Torvik, HostCatchesAWriteOutsideATextBuffer)
{
    Start();
    // The module trusts CharCount; a larger one than the buffer was made for
    // lets it write past the end, and the guard bytes say so.
    AltitudeDisplay().CharCount = 40;
    host->SetVar(109, 123456789.0);
    EXPECT_FALSE(host->CallText(AltitudeDisplay(), 0.0));
    EXPECT_NE(host->Failure().find("wrote outside the text buffer"), std::string::npos) << host->Failure();
}

TEST_F(Torvik, HostSurvivesAModuleFault)
{
    Start();
    SpeedDisplay().TextCallback = reinterpret_cast<TextRoutine>(uintptr_t{16});
    EXPECT_FALSE(host->CallText(SpeedDisplay(), 0.0));
    EXPECT_NE(host->Failure().find("module faulted"), std::string::npos) << host->Failure();
    // And goes on serving the module afterwards.
    host->SetVar(107, 90.0);
    ASSERT_HOST(*host, CallText(HeadingDisplay(), 0.0));
    EXPECT_EQ(host->Text(HeadingDisplay()), "090");
}

TEST_F(Torvik, HostNamesAServiceSlotItDoesNotOffer)
{
    Start();
    // Point the module's LookupVar at an unoffered slot's entry.
    host->ServiceTable().LookupVar =
        reinterpret_cast<decltype(HostServiceTable::LookupVar)>(host->ServiceTable().HostSlot39);
    EXPECT_FALSE(host->CallText(HeadingDisplay(), 0.0));
    EXPECT_NE(host->Failure().find("host service slot 39"), std::string::npos) << host->Failure();
}

} // namespace
} // namespace gaugehost
