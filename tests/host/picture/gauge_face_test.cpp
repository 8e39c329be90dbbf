// A gauge's face: the module mapped without running any of it, its tree read
// through the common element header, and the gauge drawn as it stands at
// load. The face modules (tests/fixtures/era_module/face_gauges.cpp) were built as
// other authors built theirs, on the C runtime; this suite runs on both
// benches, so the face is read by the host's own PE loader under Linux and
// in gaugehost.exe alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/module_host/panel_host.h"
#include "host/module_host/panel_state.h"
#include "host/picture/panel_renderer.h"

namespace gaugehost {
namespace {

const std::string FaceModules = FACE_MODULE_DIR;

constexpr uint32_t Ground = 0x303030, Lamp = 0xFF2000, IconOff = 0x00C000, IconOn = 0x0040FF, Foreign = 0xFF00FF,
                   SecondGround = 0x008080;

struct PixelCase {
    int X, Y;
    uint32_t Rgb;
    const char* What;
};

Picture FaceOf(PanelHost& host, const std::string& module, const std::string& gauge = "")
{
    std::string error;
    EXPECT_TRUE(host.LoadFace(module, error, gauge)) << error;
    if (!host.FaceOnly() || host.Records().Gauges.empty()) return Picture(1, 1);
    PanelRenderer renderer;
    std::optional<Picture> picture = renderer.Render(host, error);
    EXPECT_TRUE(picture.has_value()) << error;
    return picture ? *picture : Picture(1, 1);
}

void ExpectPixels(const Picture& picture, int width, int height, std::span<const PixelCase> cases)
{
    EXPECT_EQ(picture.Width(), width);
    EXPECT_EQ(picture.Height(), height);
    for (const PixelCase& c : cases)
        EXPECT_EQ(picture.At(c.X, c.Y), c.Rgb) << c.What << " at " << c.X << "," << c.Y;
}

// The ground at its own size, a lit lamp over it, an icon's first image;
// the hidden lamp, the text and both elements of kinds this host does not
// run leave the ground showing, though kinds 1 and 5 name a bitmap there.
TEST(GaugeFace, DrawsTheKindsItKnowsAsAtLoadAndNoneOfTheOthers)
{
    PanelHost host;
    const Picture face = FaceOf(host, FaceModules + "/kinds.gau");
    const PixelCase cases[] = {
        {0, 0, Ground, "the ground"},           {63, 31, Ground, "the ground's far corner"},
        {2, 2, Lamp, "the lit lamp"},           {13, 9, Lamp, "the lit lamp's far corner"},
        {16, 2, Ground, "the hidden lamp"},     {30, 2, IconOff, "the icon's first image"},
        {39, 11, IconOff, "the icon's corner"}, {2, 12, Ground, "the kind-1 element's bitmap"},
        {40, 14, Ground, "the kind-5 element"}, {30, 25, Ground, "the text box"},
    };
    ExpectPixels(face, 64, 32, cases);
    for (int y = 0; y < face.Height(); ++y)
        for (int x = 0; x < face.Width(); ++x)
            ASSERT_NE(face.At(x, y), Foreign) << x << "," << y;
}

TEST(GaugeFace, ListsEveryElementAndTellsWhichDoNotRun)
{
    PanelHost host;
    FaceOf(host, FaceModules + "/kinds.gau");
    const struct {
        const char* Place;
        uint32_t Kind;
        bool NotRun;
    } expected[] = {
        {"root", StaticImageKind, false},
        {"child 1", StaticImageKind, false},
        {"child 2", StaticImageKind, false},
        {"child 3", IconKind, false},
        {"child 4", StringKind, true},
        {"child 5", 1, true},
        {"child 6", 5, true},
    };
    const std::vector<ElementState> states = ReadPanelState(host);
    ASSERT_EQ(states.size(), std::size(expected));
    for (std::size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(expected[i].Place);
        EXPECT_EQ(states[i].Place, expected[i].Place);
        EXPECT_EQ(states[i].Kind, expected[i].Kind);
        EXPECT_EQ(states[i].NotRun, expected[i].NotRun);
    }
    EXPECT_EQ(KindsNotRunReason(host.Gauge()), "its gauge uses element kinds 1 and 5, which gaugehost does not run");
}

// A face runs nothing: not the entry, not a routine, not a callback.
TEST(GaugeFace, CallsNoneOfTheModulesCode)
{
    PanelHost host;
    FaceOf(host, FaceModules + "/kinds.gau");
    EXPECT_FALSE(host.CallEntry(1));
    EXPECT_FALSE(host.Install());
    EXPECT_FALSE(host.RefreshElements());
    EXPECT_NE(host.Failure().find("not called"), std::string::npos) << host.Failure();
    EXPECT_EQ(host.Calls().size(), 0u);
}

// A kind it does not run keeps the gauge from running, on either loader:
// the running load refuses it, with its records read.
TEST(GaugeFace, ARunningLoadRefusesKindsItDoesNotRun)
{
    PanelHost host;
    std::string error;
    EXPECT_FALSE(host.Load(FaceModules + "/kinds.gau", error));
#ifdef _WIN32
    EXPECT_EQ(error, "its gauge uses element kinds 1 and 5, which gaugehost does not run");
    EXPECT_FALSE(host.Records().Gauges.empty());
#else
    // The bench has no stand-ins for the C runtime's imports.
    EXPECT_NE(error.find("unresolved import"), std::string::npos) << error;
#endif
}

TEST(GaugeFace, EveryGaugeOfAModuleOfSeveralHasItsFace)
{
    const PixelCase left[] = {{0, 0, Ground, "left's ground"}, {2, 2, Lamp, "left's lamp"}};
    const PixelCase right[] = {{0, 0, SecondGround, "right's ground"},
                               {19, 8, SecondGround, "beside right's lamp"},
                               {20, 8, Lamp, "right's lamp"},
                               {31, 15, Lamp, "right's lamp's far corner"}};
    const struct {
        const char* Gauge;
        int Width, Height;
        std::span<const PixelCase> Pixels;
    } gauges[] = {{"left", 64, 32, left}, {"right", 40, 20, right}, {"RIGHT", 40, 20, right}};
    for (const auto& gauge : gauges) {
        SCOPED_TRACE(gauge.Gauge);
        PanelHost host;
        ExpectPixels(FaceOf(host, FaceModules + "/pair.gau", gauge.Gauge), gauge.Width, gauge.Height, gauge.Pixels);
        EXPECT_EQ(host.Records().Gauges.size(), 2u);
    }
}

// An entry that refuses to load stops no face: the entry is never called.
TEST(GaugeFace, AModuleWhoseEntryRefusesStillHasItsFace)
{
    PanelHost host;
    const PixelCase cases[] = {{0, 0, Ground, "the ground"}, {2, 2, Lamp, "the lamp"}};
    ExpectPixels(FaceOf(host, FaceModules + "/refusing.gau"), 64, 32, cases);
}

// A gauge that does run has for its face its own picture before install.
TEST(GaugeFace, OfAGaugeThatRunsIsItsPictureAtLoad)
{
    for (const char* module : {"torvik.gau", "selvane.gau"}) {
        SCOPED_TRACE(module);
        const std::string path = std::string(GAUGE_DIST_DIR) + "/" + module;
        PanelHost running, face;
        std::string error;
        ASSERT_TRUE(running.Load(path, error)) << error;
        PanelRenderer renderer;
        const std::optional<Picture> atLoad = renderer.Render(running, error);
        ASSERT_TRUE(atLoad.has_value()) << error;
        EXPECT_TRUE(FaceOf(face, path) == *atLoad);
    }
}

// What the face cannot be read from: no file, a file that is no module, a
// gauge not there.
TEST(GaugeFace, IsRefusedWhereTheRecordsCannotBeRead)
{
    const std::string junk = ::testing::TempDir() + "gauge_face_junk.gau";
    std::ofstream(junk, std::ios::binary) << std::string(4096, 'M');
    const struct {
        std::string Module, Gauge, Says;
    } cases[] = {
        {FaceModules + "/none-such.gau", "", "cannot open"},
        {junk, "", ""},
        {FaceModules + "/pair.gau", "middle", "no gauge named \"middle\"; the module has: \"left\", \"right\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Module);
        PanelHost host;
        std::string error;
        EXPECT_FALSE(host.LoadFace(c.Module, error, c.Gauge));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.Says), std::string::npos) << error;
    }
    std::remove(junk.c_str());
}

} // namespace
} // namespace gaugehost
