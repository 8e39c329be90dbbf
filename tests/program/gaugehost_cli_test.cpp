// The gaugehost program itself, run as a user runs it: exit status, messages
// and the files it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "aircraft_folders.h"
#include "checked_aircraft.h"
#include "damaged_torvik.h"
#include "era_panel.h"
#include "program_run.h"

namespace gaugehost {
namespace {

// The program, behind the runner this build needs (none, qemu-i386).
ProgramRun RunGaugehost(const std::string& args) { return RunProgram(GaugehostCommand(args)); }

std::string Dist(const std::string& file) { return Quoted(std::string(GAUGE_DIST_DIR) + "/" + file); }

const std::string FixturePanel = std::string(PANEL_FIXTURE_DIR) + "/Aircraft/Fixture/Panel/panel.cfg";
const std::string PanelArgs = "panel " + Quoted(FixturePanel) + " --gauges " + Quoted(GAUGE_DIST_DIR);

TEST(GaugehostProgram, RefusesWhatItCannotRunWithAMessageAndAStatus)
{
    const std::string text = TempPath("cli_notes.txt");
    std::ofstream(text) << "not a module\n";
    const std::string picture = TempPath("cli_picture.bmp");
    std::ofstream(picture, std::ios::binary) << "BM\x3A\0\0\0";
    const struct {
        std::string Args;
        int Status;
        std::string Message;
    } cases[] = {
        {"", 2, "gaugehost: no module file given\nusage: gaugehost [run] FILE.gau"},
        {Dist("torvik.gau") + " --update many", 2, "--update: needs a whole number"},
        {Dist("torvik.gau") + " --wobble", 2, "not expected here: --wobble"},
        {Quoted(text), 1, text + " is not a usable gauge module: "},
        {Quoted(picture), 1,
         picture + " is not a usable gauge module: it is not a Windows DLL; gaugehost takes a gauge module (FILE.gau), "
                   "a panel.cfg, a Panel folder or an aircraft's folder"},
        {"check " + Quoted(picture), 1, picture + " is not a usable gauge module: it is not a Windows DLL; gaugehost"},
        {"serve " + Quoted(picture), 1, picture + " is not a usable gauge module: it is not a Windows DLL; gaugehost"},
        {Quoted(GAUGEHOST_PROGRAM), 1, " is not a usable gauge module: "},
        {"/nonexistent/x.gau", 1, "cannot read /nonexistent/x.gau: No such file or directory"},
        {Quoted(::testing::TempDir()), 1, "is a folder, not a gauge module; gaugehost takes a gauge module"},
        {Dist("torvik.gau") + " --gauge nope", 1, "no gauge named \"nope\"; the module has: \"TAVO_TORVIK\""},
        {Dist("selvane.gau") + " --png /nonexistent/x.png", 1, "cannot write /nonexistent/x.png"},
        {"--check " + Dist("torvik.gau") + " --click 1,1", 2, "not expected here: --click 1,1"},
        {"check " + Dist("torvik.gau") + " --png x.png", 2, "not expected here: --png x.png"},
        {"--check " + Quoted(text), 1, text + " is not a usable gauge module: "},
        {"--check /nonexistent/x.gau", 1, "cannot read /nonexistent/x.gau"},
        {"panel", 2, "gaugehost: no panel.cfg given\n"},
        {"panel /nonexistent/panel.cfg", 1, "cannot read the panel configuration /nonexistent/panel.cfg"},
        {PanelArgs + " --window 7", 1, "panel.cfg has no [Window07]; it has Window00, Window01"},
        {PanelArgs + " --window x", 2, "--window: needs a window number from 0 to 99, not \"x\""},
        {PanelArgs + " --log", 2, "not expected here: --log"},
        {PanelArgs + " --png /nonexistent/x.png", 1, "cannot write /nonexistent/x.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const ProgramRun run = RunGaugehost(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        // No system message's insert left unfilled ("Bad EXE format for %1.").
        EXPECT_EQ(run.Err.find('%'), std::string::npos) << run.Err;
    }
    std::remove(text.c_str());
    std::remove(picture.c_str());
#ifndef _WIN32
    // A control byte in the file's name is shown escaped, never sent to the terminal.
    const std::string odd = TempPath("cli_\x1B[2J.bmp");
    std::ofstream(odd) << "BM";
    const ProgramRun run = RunGaugehost(Quoted(odd));
    EXPECT_NE(run.Err.find("cli_\\x1B[2J.bmp is not a usable gauge module: it is not a Windows DLL"), std::string::npos)
        << run.Err;
    EXPECT_TRUE(IsPrintedText(run.Err)) << run.Err;
    std::remove(odd.c_str());
#endif
}

TEST(GaugehostProgram, HelpExplainsEachCommandAndSucceeds)
{
    const struct {
        const char* Args;
        const char* Text;
    } cases[] = {
        {"--help", "gaugehost check FILE.gau|PANEL.CFG|FOLDER [--only NAME]"},
        {"run --help", "each followed by one more update"},
        {"check -h", "N passed,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const ProgramRun run = RunGaugehost(c.Args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_NE(run.Out.find(c.Text), std::string::npos) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
}

TEST(GaugehostProgram, PrintsKeyEventsAndWritesThePicture)
{
    const std::string png = TempPath("cli_torvik.png");
    // Variables are set after initialize, which arms the autothrottle it
    // finds off; then the KTS button engages its mode.
    const ProgramRun run = RunGaugehost(Dist("torvik.gau") + " --set 103=1 123=1 --click 18,24 --png " + Quoted(png));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "key event 0x10144 value 1\nkey event 0x1022D value 0\n");
    const std::string file = Slurp(png);
    std::remove(png.c_str());
    ASSERT_GE(file.size(), 24u);
    EXPECT_EQ(file.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(file.substr(12, 4), "IHDR");
    // Width and height, big-endian: 661 x 140, the panel's background.
    EXPECT_EQ(file.substr(16, 8), std::string("\0\0\x02\x95\0\0\0\x8C", 8));
}

// Each argument by what a panel builder knows: the variable and the value the
// host gave it, the element by its place in the tree, the gauge by name.
TEST(GaugehostProgram, LogNamesVariablesElementsAndTheMouseTable)
{
    const ProgramRun run = RunGaugehost(Dist("torvik.gau") + " --log --set 103=1 117=1 118=0.78 --click 18,102");
    EXPECT_EQ(run.Status, 0) << run.Err;
    for (const char* line : {"\nInstallElementList(root, static image; value 0)\n",
                             "\nInstallMouseList(mouse table; gauge \"TAVO_TORVIK\"; host image record + 4)\n",
                             "\nInitializeVar(var 108)\n", "\n# set 118 = 0.78\n", "\nLookupVar(var 118) = 0.78\n",
                             "\nLookupVar(var 103) = 1\n", "\nBeginElementChange(child 13, text)\n",
                             "\n# click 18,102 on mouse record 10\n"}) {
        EXPECT_NE(run.Out.find(line), std::string::npos) << line << "in:\n" << run.Out;
    }
    EXPECT_EQ(run.Out.find("(0x"), std::string::npos) << "an argument left as an address:\n" << run.Out;
}

#ifndef _WIN32
// A reader that stops early ends gaugehost as it ends any program in a pipe:
// the module is not blamed for the closed output.
TEST(GaugehostProgram, EndsQuietlyWhenItsReaderStops)
{
    const ProgramRun run =
        RunProgram("{ " + GaugehostCommand(Dist("torvik.gau") + " --sim --update 3000 --log") + " | head -c 1; }");
    EXPECT_EQ(run.Out, "#");
    EXPECT_EQ(run.Err, "");
}
#endif

TEST(GaugehostProgram, StateShowsLampsIconsAndDisplays)
{
    const struct {
        std::string Args;
        std::vector<std::string> Lines;
    } cases[] = {
        {" --set 103=1 106=1 124=1 117=1 118=0.78 --click 18,102",
         {"module " + std::string(GAUGE_DIST_DIR) + "/torvik.gau, version 0.1.0, gauge \"TAVO_TORVIK\"",
          "root: static image at 0,0, bitmap 4096", "child 1: static image at 456,7, bitmap 4720, dark",
          "child 2: static image at 1,85, bitmap 4736, lit", "child 6: static image at 292,62, bitmap 4656, lit",
          "child 11: icon at 120,70, value 1, image 5891", "child 12: icon at 470,70, value 1, image 5897",
          "child 13: text at 50,11, text \"0.78\", colour 0x0000FFFF (yellow)"}},
        // Master off: dark displays, both switches down.
        {" --set 109=24000",
         {"child 11: icon at 120,70, value 0, image 5888", "child 12: icon at 470,70, value 0, image 5894",
          "child 14: text at 520,11, text \"24000\", colour 0x00000000 (black)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const ProgramRun run = RunGaugehost(Dist("torvik.gau") + c.Args + " --state");
        EXPECT_EQ(run.Status, 0) << run.Err;
        for (const std::string& line : c.Lines)
            EXPECT_NE(run.Out.find(line + "\n"), std::string::npos) << line << "\nin:\n" << run.Out;
    }
}

TEST(GaugehostProgram, JsonIsOneDocumentWithTheKeyEvents)
{
    const ProgramRun selvane = RunGaugehost(Dist("selvane.gau") + " --set 45=7 --click 30,10 --json");
    EXPECT_EQ(selvane.Status, 0) << selvane.Err;
    EXPECT_EQ(nlohmann::json::parse(selvane.Out), nlohmann::json::parse(R"({
        "module": ")" + std::string(GAUGE_DIST_DIR) + R"(/selvane.gau",
        "version": "0.9.0",
        "gauge": "selvane",
        "key_events": [{"id": "0x1007F", "value": 0}],
        "elements": [
            {"place": "root", "kind": "static image", "x": 0, "y": 0, "bitmap": 4096},
            {"place": "child 1", "kind": "text", "x": 0, "y": 0, "text": "007", "colour": "0x0000FFFF"}
        ]})"));
    // Key events that torvik sends at initialize go into the document, not
    // before it; lamps as true or false, an icon's value as a number.
    const ProgramRun torvik = RunGaugehost(Dist("torvik.gau") + " --set 118=nan 117=1 --json");
    EXPECT_EQ(torvik.Status, 0) << torvik.Err;
    const nlohmann::json document = nlohmann::json::parse(torvik.Out);
    EXPECT_EQ(document["key_events"], nlohmann::json::parse(R"([{"id": "0x10144", "value": 1}])"));
    EXPECT_EQ(document["elements"][1]["lit"], false);
    EXPECT_EQ(document["elements"][11]["value"], 0);
}

TEST(GaugehostProgram, LogShowsEachStepsServiceCalls)
{
    const ProgramRun run = RunGaugehost(Dist("selvane.gau") + " --log --update 2 --click 30,10 --click 60,60");
    EXPECT_EQ(run.Status, 0) << run.Err;
    for (const char* line :
         {"# install\nInstallElementList(", "# initialize\nInitializeElementList(", "# update 2\nUpdateElementList(",
          "# click 30,10 on mouse record 4\nkey event 0x1007F value 0\n", "# update after click 30,10\n",
          "# click 60,60\n"}) {
        EXPECT_NE(run.Out.find(line), std::string::npos) << line << "\nin:\n" << run.Out;
    }
    EXPECT_NE(run.Err.find("the click at 60,60 is in no mouse box"), std::string::npos) << run.Err;
}

// The picture's size, from the PNG's header.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path)
{
    const std::string bytes = Slurp(path);
    if (bytes.size() < 24) return {0, 0};
    const auto word = [&](std::size_t at) {
        return uint32_t{static_cast<uint8_t>(bytes[at])} << 24 | uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 16 |
               uint32_t{static_cast<uint8_t>(bytes[at + 2])} << 8 | static_cast<uint8_t>(bytes[at + 3]);
    };
    return {word(16), word(20)};
}

TEST(GaugehostPanel, DrawsTheWindowClicksTheGaugeUnderThePointerAndSaysWhatItSkips)
{
    const std::string png = TempPath("cli_panel.png");
    // HDG engaged; the HDG button of the full-size torvik, then of the
    // half-size one, each at its own place and scale.
    const ProgramRun run =
        RunGaugehost(PanelArgs + " --set 103=1 106=1 --click 330,120 175,240 --png " + Quoted(png) + " --state");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Lines(run.Err), "gaugehost: " + FixturePanel +
                                  ":22: gauge05: expected MODULE!GAUGE, X, Y[, WIDTH[, HEIGHT]]; line skipped\n"
                                  "gaugehost: gauge04 (bendix!ADF): no module bendix in " +
                                  std::string(GAUGE_DIST_DIR) + "; drawn as a box\n");
    const std::string out = Lines(run.Out);
    for (const std::string& line : {
             std::string("gauge00: key event 0x10117 value 0\ngauge02: key event 0x10117 value 0\n"),
             "panel " + FixturePanel + ", Window00 \"Main Panel\", 800 x 320\n",
             std::string("gauge02: torvik!tavo_torvik at 20,200, 331 x 70\n  module "),
             std::string("gauge03: selvane!selvane at 400,200, 100 x 40\n"),
             "gauge04: bendix!ADF at 550,200, 120 x 60, not shown: no module bendix in " + std::string(GAUGE_DIST_DIR),
         }) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
    }
    EXPECT_EQ(PngSize(png), (std::pair<uint32_t, uint32_t>{800, 320}));
    std::remove(png.c_str());
}

TEST(GaugehostPanel, FindsModulesInTheSimulatorsGaugesFolderWhateverTheirCase)
{
    namespace fs = std::filesystem;
    const fs::path sim = TempPath("sim");
    const fs::path panel = sim / "Aircraft" / "Fixture" / "Panel";
    fs::create_directories(panel);
    fs::create_directories(sim / "Gauges");
    fs::copy_file(FixturePanel, panel / "panel.cfg", fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(FixturePanel).parent_path() / "panel.bmp", panel / "panel.bmp",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(std::string(GAUGE_DIST_DIR) + "/torvik.gau", sim / "Gauges" / "TORVIK.GAU",
                  fs::copy_options::overwrite_existing);

    const ProgramRun run = RunGaugehost("panel " + Quoted((panel / "panel.cfg").string()) + " --state");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(Lines(run.Out).find("gauge00: torvik!TAVO_TORVIK at 20,40, 661 x 140\n  module "), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Err.find("gauge01 (Selvane!SELVANE): no module Selvane in "), std::string::npos) << run.Err;
    fs::remove_all(sim);
}

// The panel as builders have it (era_panel.h), from its own GAUGES folder:
// the same window whether the file is in the code page or UTF-8 behind its
// mark; its text printed as UTF-8, the parameter shown.
TEST(GaugehostPanel, ReadsAPanelAsBuildersHaveIt)
{
    const EraPanel era = MakeEraPanel(TempPath("era_cli"), GAUGE_DIST_DIR);
    for (const std::filesystem::path& file : {era.Panel, era.Utf8Panel}) {
        SCOPED_TRACE(file.filename().string());
        const ProgramRun json = RunGaugehost("panel " + Quoted(file.string()) + " --json");
        EXPECT_EQ(json.Status, 0) << json.Err;
        EXPECT_EQ(json.Err, "");
        const nlohmann::json document = nlohmann::json::parse(json.Out);
        EXPECT_EQ(document["title"], EraTitleUtf8);
        EXPECT_EQ(document["width"], 800);
        EXPECT_EQ(document["height"], 200);
        ASSERT_EQ(document["gauges"].size(), 4u);
        for (const nlohmann::json& gauge : document["gauges"])
            EXPECT_EQ(gauge["shown"], true) << gauge.dump();
        EXPECT_EQ(document["gauges"][0]["gauge"], "TAVO_TORVIK");
        EXPECT_EQ(document["gauges"][1]["name"], "Glider.Compass");
        EXPECT_EQ(document["gauges"][3]["parameter"], "engine2");
        EXPECT_FALSE(document["gauges"][2].contains("parameter"));

        const ProgramRun state = RunGaugehost("panel " + Quoted(file.string()) + " --state");
        EXPECT_EQ(state.Status, 0) << state.Err;
        EXPECT_NE(state.Out.find(std::string("Window00 \"") + EraTitleUtf8 + "\", 800 x 200\n"), std::string::npos)
            << state.Out;
        EXPECT_NE(state.Out.find("gauge03: selvane!selvane at 700,100, 50 x 20, parameter \"engine2\"\n"),
                  std::string::npos)
            << state.Out;
    }
    const ProgramRun coloured = RunGaugehost("panel " + Quoted(era.Panel.string()) + " --window 2 --json");
    EXPECT_EQ(coloured.Status, 0) << coloured.Err;
    const nlohmann::json document = nlohmann::json::parse(coloured.Out);
    EXPECT_EQ(document["width"], 100);
    EXPECT_EQ(document["height"], 50);
    std::filesystem::remove_all(era.Sim);
}

// A folder stands for its panel: a Panel folder, an aircraft's folder (or
// its aircraft.cfg) with the variant asked for; anything else is said to be
// what it is, with what gaugehost takes.
TEST(GaugehostPanel, OpensTheFoldersBuildersHave)
{
    const AircraftFolders aircraft = MakeAircraftFolders(
        TempPath("aircraft_cli"), std::filesystem::path(FixturePanel).parent_path(), GAUGE_DIST_DIR);
    const std::string jet = aircraft.Jet.string(), docs = aircraft.Docs.string();
    const std::string others =
        jet + ": opens Panel (\"Jet\"); its other panels: Panel.Night (\"" + NightTitleUtf8 + "\", --variant Night)\n";
    const struct {
        std::string Args;
        int Status;
        int Width; // of the window drawn, when it is
        std::string Message;
    } cases[] = {
        {"panel " + Quoted(jet + "/Panel"), 0, 800, ""},
        {"panel " + Quoted(aircraft.Bare.string()), 0, 800, ""},
        {"panel " + Quoted(jet), 0, 800, others},
        {"panel " + Quoted(jet + "/aircraft.cfg"), 0, 800, others},
        {"panel " + Quoted(jet) + " --variant night", 0, 100,
         jet + ": opens Panel.Night (\"" + NightTitleUtf8 + "\"); its other panels: Panel (\"Jet\", --variant Panel)"},
        {"panel " + Quoted(jet) + " --variant Panel.Night", 0, 100, "opens Panel.Night"},
        {"panel " + Quoted(jet) + " --variant Dusk", 2, 0,
         jet + " has no panel \"Dusk\"; its aircraft.cfg names Panel (\"Jet\", --variant Panel), Panel.Night"},
        {"panel " + Quoted(jet + "/Panel") + " --variant Night", 2, 0, "is not an aircraft's folder"},
        {"panel " + Quoted(docs), 2, 0,
         docs + " is a folder with no panel.cfg, no aircraft.cfg and no Panel folder; gaugehost takes a gauge module "
                "(FILE.gau), a panel.cfg, a Panel folder or an aircraft's folder"},
        {Quoted(jet), 1, 0, jet + " is a panel's folder, not a gauge module; 'gaugehost panel " + jet + "' draws it"},
        {Quoted(jet + "/Panel/panel.cfg"), 1, 0, "panel.cfg is a panel configuration, not a gauge module"},
        // check takes a panel as panel does: a folder that is none is a bad argument.
        {"check " + Quoted(docs), 2, 0,
         docs + " is a folder with no panel.cfg, no aircraft.cfg and no Panel folder; gaugehost takes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const ProgramRun run = RunGaugehost(c.Args + (c.Args.starts_with("panel") ? " --json" : ""));
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Err.find("basic_"), std::string::npos) << run.Err;
        if (c.Width == 0) continue;
        const nlohmann::json document = nlohmann::json::parse(run.Out, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << run.Out;
        EXPECT_EQ(document["width"], c.Width);
        EXPECT_EQ(document["gauges"].size(), c.Width == 100 ? 1u : 5u);
    }
    std::filesystem::remove_all(aircraft.Sim);
}

#ifdef _WIN32
// Double-clicked, gaugehost.exe says what it is for and how to use it, and
// its window waits for a key before it closes; at a prompt the same start
// is a usage error (RefusesWhatItCannotRun...).
TEST(GaugehostDesktop, ADoubleClickExplainsItselfAndWaitsForAKey)
{
    const ProgramInOwnConsole program(Quoted(GAUGEHOST_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.Says("Press a key to close this window.")) << program.Out();
    EXPECT_TRUE(program.Running(1000));
    program.PressAKey();
    EXPECT_EQ(program.Ended(), 0);
    const std::string out = program.Out();
    EXPECT_NE(out.find("gaugehost shows a gauge module, or an aircraft's panel, live in your web browser"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("drop a panel.cfg, an aircraft's folder, its Panel folder or a gauge\nmodule (.gau) on "
                       "gaugehost.exe"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("usage:"), std::string::npos) << out;
}

// A picture dropped on gaugehost.exe is told what gaugehost takes, and the
// window stays until that is read.
TEST(GaugehostDesktop, ADroppedPictureIsToldWhatGaugehostTakes)
{
    const std::string picture = TempPath("dropped.bmp");
    std::ofstream(picture, std::ios::binary) << "BM\x3A\0\0\0";
    const ProgramInOwnConsole program(Quoted(GAUGEHOST_PROGRAM) + " " + Quoted(picture));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.Says("Press a key to close this window.")) << program.Out();
    EXPECT_NE(program.Out().find(picture +
                                 " is not a usable gauge module: it is not a Windows DLL; gaugehost takes a "
                                 "gauge module (FILE.gau), a panel.cfg, a Panel folder or an aircraft's folder"),
              std::string::npos)
        << program.Out();
    program.PressAKey();
    EXPECT_EQ(program.Ended(), 1);
    std::remove(picture.c_str());
}
#endif

// One simulator behind every gauge: HDG clicked on the half-size torvik
// lights the lamp of both; selvane's course steps on both selvanes.
TEST(GaugehostPanel, SimAnswersEveryGaugesKeyEventsOnTheSharedVariables)
{
    const ProgramRun run = RunGaugehost(PanelArgs + " --sim --set 103=1 45=359 --click 175,240 475,220 --state");
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string out = Lines(run.Out);
    for (const std::string line :
         {"gauge02: key event 0x1010F value 0: var 106 0 -> 1\n",
          "gauge03: key event 0x1007F value 0: var 45 359 -> 0\n", "gauge00: torvik!TAVO_TORVIK at 20,40, 661 x 140\n",
          "gauge01: Selvane!SELVANE at 700,40, 50 x 20\n", "  child 1: text at 0,0, text \"000\""}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
    }
    // Each torvik shows the lamp lit, in its own part of the list.
    const std::string lit = "  child 6: static image at 292,62, bitmap 4656, lit\n";
    EXPECT_LT(out.find(lit, out.find("gauge00: torvik")), out.find("gauge01: Selvane")) << out;
    EXPECT_LT(out.find(lit, out.find("gauge02: torvik")), out.find("gauge03: selvane")) << out;
}

TEST(GaugehostPanel, JsonListsEachGaugeWithItsOwnKeyEventsOrWhyItIsNotShown)
{
    const ProgramRun run = RunGaugehost(PanelArgs + " --set 45=7 --click 475,220 --json");
    EXPECT_EQ(run.Status, 0) << run.Err;
    const nlohmann::json document = nlohmann::json::parse(run.Out);
    EXPECT_EQ(document["width"], 800);
    EXPECT_EQ(document["title"], "Main Panel");
    ASSERT_EQ(document["gauges"].size(), 5u);
    const nlohmann::json& doubled = document["gauges"][3];
    EXPECT_EQ(doubled["key"], "gauge03");
    EXPECT_EQ(doubled["width"], 100);
    EXPECT_EQ(doubled["key_events"], nlohmann::json::parse(R"([{"id": "0x1007F", "value": 0}])"));
    EXPECT_EQ(doubled["elements"][1]["text"], "007");
    EXPECT_EQ(document["gauges"][1]["key_events"], nlohmann::json::array());
    EXPECT_EQ(document["gauges"][4]["shown"], false);
    EXPECT_EQ(document["gauges"][4]["problem"], "no module bendix in " + std::string(GAUGE_DIST_DIR));
}

// With the simulator model the panel answers its own clicks; each key event
// line says what the model did.
TEST(GaugehostProgram, SimAnswersTheGaugesKeyEvents)
{
    const struct {
        std::string Args;
        std::vector<std::string> Lines;
    } cases[] = {
        {Dist("torvik.gau") + " --sim --set 103=1 --click 310,80 --state",
         {"key event 0x1010F value 0: var 106 0 -> 1", "child 6: static image at 292,62, bitmap 4656, lit"}},
        {Dist("torvik.gau") + " --sim --set 103=1 107=275 --click 260,80 260,80 260,80 --state",
         {"key event 0x10157 value 0: var 107 277 -> 278",
          "child 15: text at 220,11, text \"278\", colour 0x0000FFFF (yellow)"}},
        {Dist("selvane.gau") + " --sim --set 45=359 --click 40,10 --state",
         {"key event 0x1007F value 0: var 45 359 -> 0",
          "child 1: text at 0,0, text \"000\", colour 0x0000FFFF (yellow)"}},
        // Armed at initialize, the AUTO THROT switch goes up and down with each click.
        {Dist("torvik.gau") + " --sim --click 137,87 --state",
         {"key event 0x10144 value 1: var 123 0 -> 1", "key event 0x10145 value 1: var 124 0 -> 1",
          "child 11: icon at 120,70, value 1, image 5891"}},
        {Dist("torvik.gau") + " --sim --click 137,87 137,87 --state",
         {"key event 0x10145 value 1: var 124 1 -> 0", "child 11: icon at 120,70, value 0, image 5888"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const ProgramRun run = RunGaugehost(c.Args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        for (const std::string& line : c.Lines)
            EXPECT_NE(Lines(run.Out).find(line + "\n"), std::string::npos) << line << "\nin:\n" << run.Out;
    }
}

TEST(GaugehostProgram, ModelFromAFileAndItsErrors)
{
    const std::string model = TempPath("model.txt");
    std::ofstream(model) << "# mine\n0x1007F 45 set 42\n";
    const ProgramRun run = RunGaugehost(Dist("selvane.gau") + " --model " + Quoted(model) + " --click 40,10 --json");
    EXPECT_EQ(run.Status, 0) << run.Err;
    const nlohmann::json document = nlohmann::json::parse(run.Out);
    EXPECT_EQ(document["key_events"], nlohmann::json::parse(R"([{"id": "0x1007F", "value": 0,
        "effect": "var 45 0 -> 42", "variable": 45, "before": 0, "after": 42}])"));
    EXPECT_EQ(document["elements"][1]["text"], "042");

    // An event the model does not know changes nothing.
    std::ofstream(model) << "0x1007E 45 set 42\n";
    const ProgramRun unknown = RunGaugehost(Dist("selvane.gau") + " --model " + Quoted(model) + " --click 40,10");
    EXPECT_EQ(unknown.Status, 0) << unknown.Err;
    EXPECT_EQ(Lines(unknown.Out), "key event 0x1007F value 0: no effect (not in the model)\n");

    std::ofstream(model) << "# mine\n\n0x1007F 45 step\n";
    const ProgramRun bad = RunGaugehost(Dist("selvane.gau") + " --model " + Quoted(model));
    EXPECT_EQ(bad.Status, 1);
    EXPECT_NE(bad.Err.find(model + ":3: step needs a number after it"), std::string::npos) << bad.Err;
    std::remove(model.c_str());

    // The built-in table, to copy.
    const ProgramRun print = RunGaugehost("--print-model");
    EXPECT_EQ(print.Status, 0) << print.Err;
    EXPECT_NE(print.Out.find("it is not a copy of the simulator"), std::string::npos) << print.Out;
    EXPECT_NE(print.Out.find("0x1010F  106  set 1"), std::string::npos) << print.Out;
}

TEST(GaugehostCheck, PassesBothModulesCheckByCheck)
{
    const struct {
        const char* Module;
        const char* Summary;
        const char* Skipped; // a check with nothing to run on in this module
    } cases[] = {
        {"torvik.gau", "11 passed, 0 failed\n", nullptr},
        {"selvane.gau", "9 passed, 0 failed, 2 skipped\n",
         "skipped mouse-handlers: gauge \"selvane\": 0 handlers, 2 records"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Module);
        const ProgramRun run = RunGaugehost("--check " + Dist(c.Module));
        EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
        EXPECT_TRUE(run.Out.ends_with(c.Summary)) << run.Out;
        EXPECT_NE(run.Out.find("passed  records: gauges: "), std::string::npos) << run.Out;
        if (c.Skipped) {
            EXPECT_NE(run.Out.find(c.Skipped), std::string::npos) << run.Out;
        }
    }
}

TEST(GaugehostCheck, RunsOneNamedCheckAloneAndListsThemAll)
{
    const ProgramRun one = RunGaugehost("--check " + Dist("torvik.gau") + " --only variables");
    EXPECT_EQ(one.Status, 0) << one.Err;
    EXPECT_EQ(one.Out, "passed  variables: gauge \"TAVO_TORVIK\": 17 variables\n1 passed, 0 failed\n");

    const ProgramRun list = RunGaugehost("--list-checks");
    EXPECT_EQ(list.Status, 0) << list.Err;
    for (const char* name :
         {"module-loads",    "records",        "entry-points",   "routines",       "service-slots",  "kill-releases",
          "reinstall",       "text-callbacks", "icon-callbacks", "mouse-handlers", "variables",      "lines-read",
          "values-in-range", "duplicates",     "misspelt-keys",  "window-titles",  "variant-panels", "gauge-modules",
          "window-bitmaps",  "gauges-inside",  "module-checks"}) {
        EXPECT_NE(("\n" + list.Out).find(std::string("\n") + name + " "), std::string::npos) << name << " in\n"
                                                                                             << list.Out;
    }
}

// A module's own bytes never reach the output raw: a gauge name with a byte
// that is not ASCII prints escaped, and the JSON document stays ASCII.
TEST(GaugehostProgram, PrintsAModulesStringsEscaped)
{
    const std::string module = DamagedTorvik("name.gau", std::string("TAVO_TORVIK\0", 12), 0, 0x4FC34154); // "TA\xC3O"
    const ProgramRun state = RunGaugehost(Quoted(module) + " --state");
    EXPECT_EQ(state.Status, 0) << state.Err;
    EXPECT_NE(state.Out.find(", gauge \"TA\\xC3O_TORVIK\"\n"), std::string::npos) << state.Out;
    const ProgramRun json = RunGaugehost(Quoted(module) + " --json");
    EXPECT_EQ(json.Status, 0) << json.Err;
    EXPECT_NE(json.Out.find("\"gauge\": \"TA\\\\xC3O_TORVIK\""), std::string::npos) << json.Out;
    const ProgramRun check = RunGaugehost("--check " + Quoted(module) + " --only records");
    EXPECT_EQ(check.Status, 0) << check.Err;
    EXPECT_NE(check.Out.find("gauges: \"TA\\xC3O_TORVIK\""), std::string::npos) << check.Out;
    for (const std::string* out : {&state.Out, &json.Out, &check.Out}) {
        EXPECT_TRUE(std::ranges::all_of(*out, [](char c) { return c == '\n' || (c >= 0x20 && c < 0x7F); })) << *out;
    }
    std::remove(module.c_str());
}

// Record kinds a host of this format does not know, as a module of another
// author might carry: an element kind is no damage, and the checks that
// would run it are skipped with the kind named; a mouse record kind is
// reported by the check it breaks. Never a crash.
TEST(GaugehostCheck, ReportsRecordKindsItDoesNotKnow)
{
    // The speed display's tail: weight 400, character set 1, layout 0x25, 6 characters.
    const std::string speedDisplayTail("\x90\x01\0\0\x01\0\0\0\x25\0\0\0\x06\0\0\0", 16);
    constexpr int CharCountOffset = 0x124;
    const struct {
        std::string Module;
        std::string Failure;
        std::string Summary;
        int Status;
    } cases[] = {
        {DamagedTorvik("element.gau", speedDisplayTail, 12 - CharCountOffset, 7),
         "passed  records: gauges: \"TAVO_TORVIK\"\n"
         "skipped entry-points: its gauge uses element kind 7, which gaugehost does not run\n"
         "skipped routines: gauge \"TAVO_TORVIK\": its gauge uses element kind 7, which gaugehost does not run\n",
         "2 passed, 0 failed, 9 skipped\n", 0},
        {TorvikWithUnknownMouseKind(TempPath("mouse.gau")),
         "FAILED  routines: gauge \"TAVO_TORVIK\": OnInstall: InstallMouseList: mouse record 2 has unknown kind 9\n",
         "2 failed, 6 skipped\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Failure);
        const ProgramRun run = RunGaugehost("--check " + Quoted(c.Module));
        EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
        EXPECT_NE(run.Out.find(c.Failure), std::string::npos) << run.Out;
        EXPECT_TRUE(run.Out.ends_with(c.Summary)) << run.Out;
        std::remove(c.Module.c_str());
    }
}

// A whole aircraft checked: a sound one passes every check of every
// variant's panel; a faulty one names each fault on a line of its own, its
// modules checked as 'check FILE.gau' checks them, one that does not run
// here a warning; what is no panel, or no check of one, is said so.
TEST(GaugehostCheck, ChecksAWholeAircraft)
{
    const CheckedAircraft aircraft = MakeCheckedAircraft(TempPath("checked_aircraft") + "/Sim", GAUGE_DIST_DIR);
    const std::string jet = Quoted(aircraft.Aircraft.string());
    const ProgramRun sound = RunGaugehost("check " + jet);
    EXPECT_EQ(sound.Status, 0) << sound.Out << sound.Err;
    EXPECT_EQ(Lines(sound.Out), "10 passed, 0 failed, 0 warned\n");

    // torvik whose mouse table its install refuses, a module of element
    // kinds this host does not run, one not there (a control byte in its
    // name) and a misspelt key.
    TorvikWithUnknownMouseKind((aircraft.Sim / "GAUGES" / "broken.gau").string());
    std::filesystem::copy_file(std::string(FACE_MODULE_DIR) + "/kinds.gau", aircraft.Sim / "GAUGES" / "kinds.gau");
    std::string text = CheckedPanelText();
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"gauge00=torvik!", "gauge00=broken!"},
                                   {"gauge01=Selvane", "gauge01=bendix\x1B"},
                                   {"gauge02=", "guage02="},
                                   {"visible=0\r\n", "visible=0\r\ngauge01=kinds, 0, 0, 10, 10\r\n"}})
        text.replace(text.find(from), from.size(), to);
    WriteBytes(aircraft.Panel, text);
    const std::string panel = aircraft.Panel.string();
    const ProgramRun faulty = RunGaugehost("check " + jet + " --no-wine");
    EXPECT_EQ(faulty.Status, 1) << faulty.Out << faulty.Err;
    const std::string out = Lines(faulty.Out);
    for (const std::string& line : {
             "warning misspelt-keys: " + panel +
                 ":15: guage02: guage02 is a key the simulator ignores; it looks like gauge02\n",
             "FAILED  gauge-modules: " + panel + ":14: gauge01: gauge01 (bendix\\x1B): no module bendix\\x1B in ",
             "FAILED  module-checks: " + panel +
                 ":13: gauge00: broken.gau: routines: gauge \"TAVO_TORVIK\": OnInstall: InstallMouseList: mouse record "
                 "2 "
                 "has unknown kind 9\n",
#ifdef _WIN32
             "warning module-checks: " + panel + ":21: gauge01: kinds.gau does not run here: ",
#else
             // Its C runtime's imports keep it from loading here at all.
             "warning module-checks: " + panel + ":21: gauge01: kinds.gau is not loaded here: it imports ",
#endif
         }) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\nnot in\n" << out;
    }
    EXPECT_TRUE(out.ends_with("\n7 passed, 2 failed, 1 warned\n")) << out;
    EXPECT_TRUE(std::ranges::none_of(faulty.Out, [](char c) { return c != '\n' && c != '\r' && c >= 0 && c < 0x20; }))
        << faulty.Out;

    const ProgramRun json = RunGaugehost("check " + Quoted(panel) + " --no-wine --json --only module-checks");
    EXPECT_EQ(json.Status, 1) << json.Err;
    const nlohmann::json document = nlohmann::json::parse(json.Out, nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << json.Out;
    ASSERT_EQ(document["checks"].size(), 1u);
    EXPECT_EQ(document["checks"][0]["name"], "module-checks");
    EXPECT_EQ(document["checks"][0]["verdict"], "failed");
    // Each of broken's failed checks, then kinds' warning.
    const nlohmann::json& findings = document["findings"];
    ASSERT_GE(findings.size(), 2u) << json.Out;
    EXPECT_EQ(findings[0]["severity"], "failed");
    EXPECT_EQ(findings[0]["line"], 13);
    EXPECT_EQ(findings[0]["window"], 0);
    EXPECT_EQ(findings[0]["gauge"], "gauge00");
    EXPECT_EQ(findings.back()["severity"], "warning");
    EXPECT_EQ(findings.back()["window"], 1);
    EXPECT_EQ(findings.back()["gauge"], "gauge01");
    EXPECT_EQ(document["failed"], 1);

    const std::filesystem::path bare = aircraft.Sim / "Bare";
    std::filesystem::create_directories(bare / "Panel");
#ifndef _WIN32
    // Names Linux allows and Windows does not: a control byte, a byte that is no UTF-8.
    const std::string badModule = (aircraft.Sim / "bad\x1B\xFF.gau").string();
    WriteBytes(badModule, "MZ");
    const std::filesystem::path oddFolder = aircraft.Sim / "odd\x1B\xFF";
    std::filesystem::create_directories(oddFolder);
#endif
    const struct {
        std::string Args;
        int Status;
        std::string Message;
    } refused[] = {
        {"check " + Quoted(panel) + " --only routines", 2, "--only routines is a module's check"},
        {"check " + Dist("torvik.gau") + " --only duplicates", 2, "--only duplicates is a panel's check"},
        {"check " + Dist("torvik.gau") + " --json", 2, "--gauges, --variant and --json are for a panel"},
        {"check " + Quoted((aircraft.Aircraft / "Panel" / "gone.cfg").string()), 1,
         "cannot read the panel configuration"},
        {"check " + jet + " --variant Dusk", 2, "has no panel \"Dusk\""},
        {"check " + Quoted(bare.string()), 2, "Bare is a folder whose Panel folder holds no panel.cfg"},
        {"check " + Quoted((aircraft.Sim / "gone.gau").string()), 1, "cannot read "},
        // What a refusal quotes of an argument or a file's name is escaped.
        {"check " + jet + " --only " + Quoted("dup\x1B[31m"), 2, "no check named \"dup\\x1B[31m\""},
#ifndef _WIN32
        {"check " + Quoted(badModule), 1, "bad\\x1B\\xFF.gau is not a usable gauge module: not a Windows DLL"},
        {"panel " + Quoted(oddFolder.string()), 2, "odd\\x1B\\xFF is a folder with no panel.cfg"},
#endif
        // A panel.cfg that is not there, by every command that reads one.
        {"check " + Quoted((aircraft.Sim / "gone\x1B.cfg").string()), 1, "gone\\x1B.cfg"},
        {"panel " + Quoted((aircraft.Sim / "gone\x1B.cfg").string()), 1, "gone\\x1B.cfg"},
        {"serve " + Quoted((aircraft.Sim / "gone\x1B.cfg").string()) + " --port 0", 1, "gone\\x1B.cfg"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Args);
        const ProgramRun run = RunGaugehost(c.Args);
        EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_TRUE(std::ranges::none_of(run.Err, [](char byte) {
            return byte != '\n' && byte != '\r' && byte >= 0 && byte < 0x20;
        })) << run.Err;
    }
    std::filesystem::remove_all(aircraft.Sim.parent_path());
}

// A gauge that faults at install, before it ever drew, shows its face in a
// panel, with the fault for the reason; the panel goes on.
TEST(GaugehostPanel, AGaugeThatFaultsAtInstallShowsItsFace)
{
    const std::filesystem::path folder = TempPath("install_fault");
    std::filesystem::create_directories(folder);
    TorvikWithUnknownMouseKind((folder / "broken.gau").string());
    std::filesystem::copy_file(std::string(GAUGE_DIST_DIR) + "/selvane.gau", folder / "selvane.gau");
    const std::string panel = (folder / "panel.cfg").string();
    std::ofstream(panel) << "[Window00]\nsize_mm=700,150\ngauge00=broken!TAVO_TORVIK, 0, 0\ngauge01=selvane, 0, 0\n";
    const ProgramRun run = RunGaugehost("panel " + Quoted(panel) + " --gauges " + Quoted(folder.string()) + " --state");
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string stopped = "install: OnInstall: InstallMouseList: mouse record 2 has unknown kind 9";
    EXPECT_NE(run.Err.find(" stopped: " + stopped + "; only its face is shown\n"), std::string::npos) << run.Err;
    const std::string out = Lines(run.Out);
    EXPECT_NE(out.find(", 661 x 140, not run, its face shown: " + stopped + "\n  module "), std::string::npos) << out;
    EXPECT_NE(out.find("\n  child 13: text at "), std::string::npos) << out;
    EXPECT_NE(out.find("\ngauge01: selvane at 0,0, 50 x 20\n"), std::string::npos) << out;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace gaugehost
