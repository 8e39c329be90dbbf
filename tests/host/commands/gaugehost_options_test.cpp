// A command's child process is handed the parsed options instead of the
// command line: they must arrive as they were parsed, whatever bytes the
// paths and names hold and whatever value a setting has.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "host/commands/gaugehost_options.h"
#include "host/isolation/child_json.h"

namespace gaugehost {
namespace {

// Sends the options through the same text form a child gets, without starting one: they are
// written as JSON text, parsed back and converted to the struct again, so a field lost or changed
// in either direction shows up.
GaugeHostOptions Carried(const GaugeHostOptions& options)
{
    return ParseChildJson(ChildJsonText(options)).get<GaugeHostOptions>();
}

TEST(GaugeHostOptions, ReachTheChildAsParsed)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    // Designated initializers must stay in the order the struct declares its fields. The explicit
    // length carries ModulePath past its embedded NUL, where a plain literal would stop. The
    // settings take the number handling to its ends: the largest 32-bit id, negative zero, both
    // infinities, for which JSON has no literal, and 1e-310, which is below the smallest normal
    // double.
    const GaugeHostOptions every{.Action = Command::Serve,
                                 .Help = true,
                                 .HelpText = "usage:\n\tgaugehost",
                                 .ModulePath = std::string("C:\\Gauges\\t\xF6rvik\0.gau", 20),
                                 .GaugeName = "TAVO \"TORVIK\"",
                                 .Settings = {{103, 1}, {0xFFFFFFFF, -0.0}, {7, Infinity}, {8, -Infinity}, {9, 1e-310}},
                                 .Updates = 4'000'000'000u,
                                 .Clicks = {{-5, 0}, {18, 102}},
                                 .PngPath = "out\xFF.png",
                                 .MouseBoxes = true,
                                 .Log = true,
                                 .State = true,
                                 .Json = true,
                                 .Simulate = true,
                                 .ModelPath = "model.txt",
                                 .OnlyCheck = "routines",
                                 .TimeoutSeconds = 0.1,
                                 .Port = 65535,
                                 .PanelPath = "Aircraft/Panel/panel.cfg",
                                 .Edit = true,
                                 .NewPanel = true,
                                 .NoWatch = true,
                                 .Open = true,
                                 .Window = 0,
                                 .GaugesFolder = "\xC3\xA9",
                                 .Variant = "Night",
                                 .PanelNotice = "Aircraft/Jet: opens Panel (\"Jet\")",
                                 .NoWine = true};
    // The second round sends default-made options, so fields nobody set must come back unset as
    // well.
    for (const GaugeHostOptions& options : {every, GaugeHostOptions{}})
        EXPECT_EQ(Carried(options), options) << ChildJsonText(options);
    // Equal to 0, but a module may tell them apart.
    EXPECT_TRUE(std::signbit(Carried(every).Settings.at(1).Value));
    // NaN compares unequal even to itself, so it would fail the equality check above however well
    // it was carried; it gets its own options and is tested with isnan.
    GaugeHostOptions notANumber;
    notANumber.Settings = {{103, std::numeric_limits<double>::quiet_NaN()}};
    EXPECT_TRUE(std::isnan(Carried(notANumber).Settings.at(0).Value));
}

} // namespace
} // namespace gaugehost
