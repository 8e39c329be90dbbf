// What both modules share: the exported records and the gauge routines.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frame/zero_tests.h"
#include "gauge_fixture.h"

namespace gaugehost {
namespace {

class Frame : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // Each test loads the module afresh, so calls logged or records changed by one test can't
        // reach the next. If loading fails, the assertion below ends SetUp and GoogleTest skips
        // the test body, which would otherwise use a null host.
        host = LoadGauge(GetParam());
        ASSERT_NE(host, nullptr);
    }
    std::unique_ptr<PanelHost> host;
};

// GoogleTest allows only letters, digits and underscores in these names, so the dot of the file
// name has to go. The first six characters give "selvan" and "torvik", which are still distinct;
// another module would have to differ within its first six.
INSTANTIATE_TEST_SUITE_P(BothModules, Frame, ::testing::Values("selvane.gau", "torvik.gau"),
                         [](const auto& test) { return std::string(test.param).substr(0, 6); });

TEST_P(Frame, ExportsExactlyTheTwoRecords)
{
    std::vector<std::string> exports = host->Image().ExportNames();
    // The order of the names in the export table is not what is tested, so they are sorted first.
    // Comparing the whole list also catches an export too many.
    std::sort(exports.begin(), exports.end());
    EXPECT_EQ(exports, (std::vector<std::string>{"ImportTable", "Linkage"}));
}

TEST_P(Frame, ExportedRecordsAndHeaderReadInPlace)
{
    const ModuleLinkage& linkage = *host->Records().Linkage;
    EXPECT_EQ(linkage.LinkageTag, 0x13u);
    EXPECT_NE(linkage.InitRoutine, nullptr);
    EXPECT_NE(linkage.DeinitRoutine, nullptr);
    // Or-ing the words gives 0 only if each of them is 0, so one check covers all three.
    EXPECT_EQ(linkage.HostWord0C | linkage.HostWord10 | linkage.HostWord14, 0u);
    // The list ends with a null pointer, so these two checks together say that the module has
    // exactly one gauge, and that it is the very record the host uses and not a copy.
    EXPECT_EQ(linkage.GaugeList[0], &host->Gauge());
    EXPECT_EQ(linkage.GaugeList[1], nullptr);

    const GaugeImport& import = *host->Records().Import;
    EXPECT_EQ(import.ImportId, 0x0Fu);
    EXPECT_EQ(import.ImportEnd[0] | import.ImportEnd[1], 0u);

    const GaugeHeader& gauge = host->Gauge();
    EXPECT_EQ(gauge.HeaderTag, 610u);
    // The element list ends in null just as the gauge list does, with the root as its single
    // entry.
    EXPECT_EQ(gauge.ElementList[0], &host->Root().Header);
    EXPECT_EQ(gauge.ElementList[1], nullptr);
    EXPECT_EQ(gauge.HostWord28, 0u);
    EXPECT_EQ(gauge.HeaderParam, 100u);
    for (uint32_t word : gauge.HostBlock30)
        EXPECT_EQ(word, 0u);
}

TEST_P(Frame, RoutinesHandTheElementListAndMouseTableOverInOrder)
{
    // The call log holds arguments as 32-bit words, so the addresses are turned into words to be
    // compared with it.
    const uint32_t root = Word(&host->Root());
    const uint32_t gauge = Word(&host->Gauge());

    // Install comes first because it registers the mouse table that the next line asks for. The
    // number has no meaning of its own; it must reach InstallElementList unchanged.
    ASSERT_HOST(*host, Install(0xC0FFEE));
    const uint32_t table = Word(host->RegisteredMouseTable());
    // LoadedImage is read only after the host filled it: plus 4, not the field's address.
    const uint32_t imageWord = Word(host->LoadedImageRecord()) + 4;
    EXPECT_EQ(host->Calls(), (std::vector<ServiceCall>{
                                 {Slot::InstallElementList, {root, 0xC0FFEE}},
                                 {Slot::InstallMouseList, {table, gauge, imageWord}},
                                 {Slot::RegisterMouseList, {table, gauge}},
                             }));

    // Run is a plain function pointer, so its lambdas can't capture and are given the host as an
    // argument. The expected calls are built here in the test and can use the addresses found
    // above.
    struct Step {
        const char* Name;
        bool (*Run)(PanelHost&);
        std::vector<ServiceCall> Calls;
    };
    // Kill undoes install back to front: the mouse table is unregistered before the element list
    // it was registered after is killed. The number given to generate must arrive with all its 32
    // bits.
    const Step steps[] = {
        {"generate",
         [](PanelHost& h) { return h.Generate(0xDEAD0042); },
         {{Slot::GenerateElementList, {root, 0xDEAD0042}}}},
        {"draw", [](PanelHost& h) { return h.Draw(); }, {{Slot::DrawElementList, {root}}}},
        {"query", [](PanelHost& h) { return h.Query(); }, {{Slot::QueryElementList, {root}}}},
        {"kill",
         [](PanelHost& h) { return h.Kill(); },
         {{Slot::UnregisterMouseList, {table, gauge}}, {Slot::KillElementList, {root}}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        // Without this the calls of install and of earlier steps would still be in the log and the
        // comparison would fail.
        host->ClearRecords();
        ASSERT_TRUE(step.Run(*host)) << host->Failure();
        EXPECT_EQ(host->Calls(), step.Calls);
    }
    EXPECT_TRUE(host->KeyEvents().empty());
}

TEST_P(Frame, QueryHandsBackTheHostsAnswer)
{
    uint32_t answer = 0;
    ASSERT_HOST(*host, Query(&answer));
    EXPECT_EQ(answer, QueryElementListAnswer);
}

TEST_P(Frame, EntryInitAndDeinitRunWithoutServices)
{
    // Any service call would now fault through a null table.
    host->Records().Import->Services = nullptr;
    // Windows calls a DLL's entry point for these four reasons: 0 process detach, 1 process
    // attach, 2 thread attach and 3 thread detach.
    for (uint32_t reason : {0u, 1u, 2u, 3u})
        EXPECT_HOST(*host, CallEntry(reason));
    EXPECT_HOST(*host, CallInit());
    EXPECT_HOST(*host, CallDeinit());
    EXPECT_TRUE(host->Calls().empty());
}

// The host's stand-ins, its call log and the instruction benchmark go by the
// slot table; the frame pins its record against it. Each way a table can
// drift from the record is caught and named by the member it disagrees on.
TEST(ServiceSlots, RecordCheckNamesWhereATableDisagrees)
{
    using Table = std::array<OfferedService, OfferedServiceCount>;
    // Rows are found by slot and not by index, so the cases don't depend on the table's order. The
    // result is dereferenced unchecked, so the slot asked for must be in the table. The reference
    // points into the table passed in.
    const auto row = [](Table& table, ServiceSlot slot) -> OfferedService& {
        return *std::find_if(table.begin(), table.end(), [&](const OfferedService& s) { return s.Slot == slot; });
    };
    // A null Mismatch means that table and record agree. In "a row missing" the table is left
    // whole and only the row count is one short, so the last member, LookupVar, goes without its
    // row. With two rows swapped, both disagree and the first of them is named.
    const struct {
        const char* What;
        std::function<void(Table&)> Change;
        std::size_t Rows;
        const char* Mismatch;
    } cases[] = {
        {"as built", [](Table&) {}, OfferedServiceCount, nullptr},
        {"another argument kind",
         [&](Table& t) { row(t, ServiceSlot::TouchElement).Args[0] = ServiceArg::ElementListRoot; },
         OfferedServiceCount, "TouchElement"},
        {"a number for a pointer",
         [&](Table& t) { row(t, ServiceSlot::InstallMouseList).Args[2] = ServiceArg::HostValue; }, OfferedServiceCount,
         "InstallMouseList"},
        {"an argument fewer", [&](Table& t) { row(t, ServiceSlot::RegisterMouseList).ArgCount = 1; },
         OfferedServiceCount, "RegisterMouseList"},
        {"no answer", [&](Table& t) { row(t, ServiceSlot::QueryElementList).Answer = ServiceAnswer::Nothing; },
         OfferedServiceCount, "QueryElementList"},
        {"an answer in EAX", [&](Table& t) { row(t, ServiceSlot::LookupVar).Answer = ServiceAnswer::Word; },
         OfferedServiceCount, "LookupVar"},
        {"another slot", [&](Table& t) { row(t, ServiceSlot::LookupVar).Slot = static_cast<ServiceSlot>(39); },
         OfferedServiceCount, "LookupVar"},
        {"another name", [&](Table& t) { row(t, ServiceSlot::DrawElementList).Name = "DrawElements"; },
         OfferedServiceCount, "DrawElementList"},
        {"two rows swapped", [](Table& t) { std::swap(t[1], t[2]); }, OfferedServiceCount, "EndElementChange"},
        {"a row missing", [](Table&) {}, OfferedServiceCount - 1, "LookupVar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Every case changes its own copy, so one case's change can't show up in the next or in
        // the real table.
        Table table = std::to_array(OfferedServices);
        c.Change(table);
        const char* mismatch = ServiceRecordMismatch(table.data(), c.Rows);
        // EXPECT_STREQ takes null pointers: two nulls are equal, and a null against a name fails,
        // so the case that agrees needs no branch.
        EXPECT_STREQ(mismatch, c.Mismatch);
    }
}

// The zero tests and the truncation work on the double's two words with
// tricks of borrow and shift; they must agree with the plain arithmetic they
// stand for on every kind of value: both zeros, denormals, the edges of 1
// and of the 32-bit range, infinities, NaNs of every payload, and random bits.
TEST(BitTests, AgreeWithTheArithmeticTheyStandFor)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The last two entries are denormals with all their set bits in one half, the first in the low
    // word and the second in the high word. A zero test that looked at only one word would get one
    // of them wrong.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  inf,
                                  -inf,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  std::bit_cast<double>(uint64_t{0x7FF0'0000'0000'0001}),
                                  std::bit_cast<double>(uint64_t{0xFFF8'0000'0000'0000}),
                                  std::bit_cast<double>(uint64_t{0x0000'0000'FFFF'FFFF}),
                                  std::bit_cast<double>(uint64_t{0x0000'0001'0000'0000})};
    for (double edge : {1.0, 2147483647.0, 2147483648.0, 4294967296.0}) {
        for (double sign : {1.0, -1.0}) {
            // Both start on the edge and move apart, `below` towards zero and `above` away from
            // it, for three neighbouring doubles each. Just under 1.0 the truncated value is 0, at
            // 1.0 it is 1.
            double below = sign * edge, above = sign * edge;
            for (int i = 0; i < 3; ++i) {
                values.push_back(below = std::nextafter(below, 0.0));
                values.push_back(above = std::nextafter(above, sign * inf));
            }
            values.push_back(sign * edge);
        }
    }
    // With a fixed seed each run tests the same values, so a failure can be repeated.
    std::mt19937_64 random(1998);
    for (int i = 0; i < 200000; ++i)
        values.push_back(std::bit_cast<double>(random()));

    for (double value : values) {
        const double whole = std::trunc(value);
        // NaN has to be sorted out first, since its comparisons are all false and it would reach
        // the cast. The bounds come before the cast for the same reason: converting a double
        // outside the range of int32_t is undefined. So 4294967296.0 gives INT32_MAX, and
        // -2147483648.5, cut to -2147483648, gives INT32_MIN.
        const int32_t truncated = std::isnan(value)        ? 0
                                  : whole >= 2147483648.0  ? INT32_MAX
                                  : whole <= -2147483648.0 ? INT32_MIN
                                                           : static_cast<int32_t>(whole);
        ASSERT_EQ(IsNan(value), std::isnan(value)) << std::hexfloat << value;
        // NaN counts as zero here, unlike with ==, so callers that must tell the two apart need
        // IsNan as well.
        ASSERT_EQ(IsExactZero(value), value == 0.0 || std::isnan(value)) << std::hexfloat << value;
        ASSERT_EQ(TruncateToInt32(value), truncated) << std::hexfloat << value;
        // True for everything between -1 and 1, both ends left out, and for NaN, which truncates
        // to 0.
        ASSERT_EQ(IsTruncatedZero(value), truncated == 0) << std::hexfloat << value;
    }
}

} // namespace
} // namespace gaugehost
