// Every text callback, icon callback and click handler of both modules, fed a
// seeded sweep of values a misbehaving simulator could hand them. After each
// call the host has already checked the guard bytes around every text buffer;
// here each text must be terminated inside its buffer and show either the
// number it was given or the "does not fit" dashes, never a cut number.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "exact_decimal.h"
#include "frame/truncation.h"
#include "torvik_fixture.h"

namespace gaugehost {
namespace {

constexpr int SweepValues = 100000;

// Values that break naive code, then random bit patterns and magnitudes.
std::vector<double> AdversarialValues(int count)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  0.999999,
                                  -0.999999,
                                  1.0,
                                  -1.0,
                                  inf,
                                  -inf,
                                  PayloadNan(),
                                  -PayloadNan(),
                                  std::bit_cast<double>(uint64_t{0x7FF0'0000'0000'0001}), // signalling NaN
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  2147483647.0,
                                  2147483647.5,
                                  2147483648.0,
                                  -2147483648.0,
                                  -2147483648.5,
                                  -2147483649.0,
                                  4294967296.0,
                                  1e300,
                                  -1e300,
                                  999.995,
                                  999.994999,
                                  9.995,
                                  99999.9,
                                  -9999.9,
                                  100000.0,
                                  999999.0,
                                  1000000.0};
    std::mt19937_64 random(20261214);
    while (static_cast<int>(values.size()) < count) {
        switch (random() % 4) {
        case 0: values.push_back(std::bit_cast<double>(random())); break; // NaN payloads, denormals, anything
        case 1:
            values.push_back(std::ldexp(static_cast<double>(random() % 2000001) - 1e6, int(random() % 80) - 40));
            break;
        case 2: values.push_back(static_cast<double>(static_cast<int64_t>(random())) / 4096.0); break;
        default: values.push_back(static_cast<double>(static_cast<int32_t>(random())) + (random() % 100) / 100.0);
        }
    }
    return values;
}

// What came back is what went in. A signalling NaN passes the x87 only as
// its quiet twin, as it would in the simulator.
bool SameValue(double received, double sent)
{
    if (SameBits(received, sent)) return true;
    const uint64_t quieted = std::bit_cast<uint64_t>(sent) | 0x0008'0000'0000'0000;
    return std::isnan(sent) && std::bit_cast<uint64_t>(received) == quieted;
}

// A text shows `value`, or the display's dashes; never anything else.
::testing::AssertionResult ShowsValueOrDashes(const std::string& text, uint32_t charCount, double value)
{
    if (text.size() > charCount) return ::testing::AssertionFailure() << "\"" << text << "\" is too long";
    if (text == std::string(charCount, '-')) return ::testing::AssertionSuccess();
    char* end = nullptr;
    const double shown = std::strtod(text.c_str(), &end);
    const bool whole = end != text.c_str() && std::string(end).find_first_not_of(' ') == std::string::npos;
    if (whole && shown == static_cast<double>(TruncateToInt32(value))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" for " << value;
}

// The Mach number exactly as the platform's C runtime prints it, where it fits.
::testing::AssertionResult ShowsMachExactly(const std::string& text, uint32_t charCount, double value)
{
    const std::string exact = std::isfinite(value) ? ExactTwoDecimalText(value) : "";
    const std::string expected = !exact.empty() && exact.size() <= charCount ? exact : std::string(charCount, '-');
    if (text == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" for " << value << ", not \"" << expected << "\"";
}

class TorvikSweep : public Torvik {};

TEST_F(TorvikSweep, TextCallbacksUnderAdversarialValues)
{
    Start();
    const struct {
        StringElement& Display;
        uint32_t Var;
    } displays[] = {
        {SpeedDisplay(), 116}, {HeadingDisplay(), 107}, {VerticalSpeedDisplay(), 120}, {AltitudeDisplay(), 109}};
    for (double value : AdversarialValues(SweepValues)) {
        for (const auto& d : displays) {
            host->SetVar(d.Var, value);
            double result = 0;
            ASSERT_TRUE(host->CallText(d.Display, value, &result)) << host->Failure();
            ASSERT_TRUE(SameValue(result, value)) << value;
            ASSERT_TRUE(ShowsValueOrDashes(host->Text(d.Display), d.Display.CharCount, value));
        }
        host->ClearRecords();
    }
    ASSERT_TRUE(ClickRecord(10)) << host->Failure(); // the speed display in Mach
    for (double value : AdversarialValues(SweepValues)) {
        host->SetVar(118, value);
        double result = 0;
        ASSERT_TRUE(host->CallText(SpeedDisplay(), value, &result)) << host->Failure();
        ASSERT_TRUE(SameValue(result, value)) << value;
        ASSERT_TRUE(ShowsMachExactly(host->Text(SpeedDisplay()), 6, value));
        host->ClearRecords();
    }
}

TEST_F(TorvikSweep, IconCallbacksUnderAdversarialValues)
{
    Start();
    for (double value : AdversarialValues(SweepValues)) {
        double result = 0;
        AutothrottleSwitch().BoundVar.Value = value;
        ASSERT_TRUE(host->CallIcon(AutothrottleSwitch(), &result)) << host->Failure();
        ASSERT_TRUE(SameValue(result, value)) << value;
        host->SetVar(103, value);
        ASSERT_TRUE(host->CallIcon(AutopilotSwitch(), &result)) << host->Failure();
        ASSERT_TRUE(SameValue(result, value)) << value;
        host->ClearRecords();
    }
}

TEST_F(TorvikSweep, ClickHandlersUnderAdversarialValues)
{
    Start();
    for (double value : AdversarialValues(SweepValues)) {
        for (uint32_t id : TorvikVariableIds)
            host->SetVar(id, value);
        for (int record = 2; record <= 21; ++record) {
            ASSERT_TRUE(ClickRecord(record)) << "record " << record << ": " << host->Failure();
        }
        // The KTS, MACH and IAS/MACH clicks wrote the speed display.
        const std::string text = host->Text(SpeedDisplay());
        ASSERT_LE(text.size(), 6u) << text;
        host->ClearRecords();
    }
}

TEST(SelvaneSweep, CourseTextUnderAdversarialValues)
{
    auto host = LoadGauge("selvane.gau");
    ASSERT_NE(host, nullptr);
    ASSERT_HOST(*host, Install(0));
    auto& display = *As<StringElement>(host->Children().at(0));
    for (double value : AdversarialValues(SweepValues)) {
        double result = 0;
        ASSERT_TRUE(host->CallText(display, value, &result)) << host->Failure();
        ASSERT_TRUE(SameValue(result, value)) << value;
        ASSERT_TRUE(ShowsValueOrDashes(host->Text(display), 3, value));
    }
}

} // namespace
} // namespace gaugehost
