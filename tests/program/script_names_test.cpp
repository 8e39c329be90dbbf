// Folders, bitmaps and modules named in any script, as builders' folders
// are (a user profile "Jürgen", an aircraft "Самолёт" or "飛行機"): drawn,
// checked, served, watched, edited, saved and started as a new panel, with
// every message naming them as they are.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "era_panel.h"
#include "host/text/path_text.h"
#include "program_run.h"
#include "served_workbench.h"
#include "test_folder.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// One aircraft's names in one script: its folder, its background bitmap on
// the disk, and the name its panel.cfg gives that bitmap, in another case,
// in the text's own encoding (Windows-1252 for a Latin name, as Notepad
// saves it; UTF-8 behind a byte-order mark where the code page has no such
// letters).
struct ScriptNames {
    const char* Script;
    std::string Aircraft;
    std::string Bitmap;
    std::string BitmapInPanel; // as the panel.cfg's bytes hold it
    std::string ModuleInPanel; // the aircraft's name, a module's too, in another case as the panel.cfg holds it
    bool Utf8Panel;
};

std::ostream& operator<<(std::ostream& out, const ScriptNames& names) { return out << names.Script; }

const ScriptNames Names[] = {
    // "Jet Ä 2", "spare_ÜBER.bmp", "SPARE_über.BMP" and "jet ä 2" in Windows-1252
    {"Latin", "Jet \xC3\x84 2",
     "spare_\xC3\x9C"
     "BER.bmp",
     "SPARE_\xFC"
     "ber.BMP",
     "jet \xE4 2", false},
    // "Самолёт", "Фон.bmp", "ФОН.BMP", "самолёт"
    {"Cyrillic", "\xD0\xA1\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBB\xD1\x91\xD1\x82", "\xD0\xA4\xD0\xBE\xD0\xBD.bmp",
     "\xD0\xA4\xD0\x9E\xD0\x9D.BMP", "\xD1\x81\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBB\xD1\x91\xD1\x82", true},
    // "飛行機", "背景.bmp", "背景.BMP", "飛行機"
    {"CJK", "\xE9\xA3\x9B\xE8\xA1\x8C\xE6\xA9\x9F", "\xE8\x83\x8C\xE6\x99\xAF.bmp", "\xE8\x83\x8C\xE6\x99\xAF.BMP",
     "\xE9\xA3\x9B\xE8\xA1\x8C\xE6\xA9\x9F", true},
};

// The program, behind the runner this build needs (none, qemu-i386).
ProgramRun RunGaugehost(const std::string& args) { return RunProgram(GaugehostCommand(args)); }

// A simulator folder named in the script (as under a user's profile) with
// its Gauges and one aircraft named so too, whose Panel folder's one window
// shows the bitmap (40 x 10 pixels at 800 units: 800 x 200), selvane and
// the gauge of a module named as the aircraft in the Gauges folder; and
// that module again beside the aircraft's folders. Gone afterwards.
class ScriptAircraft {
public:
    explicit ScriptAircraft(const ScriptNames& names)
        : root_(NewTestFolder("gaugehost-names")), sim_(root_ / PathOf(names.Aircraft)), aircraft_(names.Aircraft)
    {
        const fs::path gauges = sim_ / "Gauges";
        fs::create_directories(PathOf(PanelFolderText()));
        fs::create_directories(gauges);
        for (const char* module : {"torvik.gau", "selvane.gau"})
            fs::copy_file(fs::path(GAUGE_DIST_DIR) / module, gauges / module);
        fs::copy_file(fs::path(GAUGE_DIST_DIR) / "selvane.gau", PathOf(Module()));
        fs::copy_file(fs::path(GAUGE_DIST_DIR) / "selvane.gau", PathOf(TextOf(gauges) + "/" + names.Aircraft + ".gau"));
        WriteBytes(PathOf(PanelFolderText() + "/" + names.Bitmap), EraMainBitmap());
        WriteBytes(PathOf(Panel()),
                   std::string(names.Utf8Panel ? "\xEF\xBB\xBF" : "") + "[Window00]\r\nfile=" + names.BitmapInPanel +
                       "\r\nsize_mm=800\r\ngauge00=selvane!selvane, 700, 40\r\ngauge01=" + names.ModuleInPanel +
                       "!selvane, 0, 0\r\n");
    }
    ~ScriptAircraft()
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    ScriptAircraft(const ScriptAircraft&) = delete;
    ScriptAircraft& operator=(const ScriptAircraft&) = delete;

    std::string Aircraft() const { return TextOf(sim_) + "/Aircraft/" + aircraft_; }
    std::string PanelFolderText() const { return Aircraft() + "/Panel"; }
    std::string Panel() const { return PanelFolderText() + "/panel.cfg"; }
    std::string Module() const { return TextOf(sim_) + "/Aircraft/" + aircraft_ + ".gau"; }
    std::string Bytes() const { return Slurp(Panel()); }
    std::string Gauges() const { return TextOf(sim_ / "Gauges"); }

private:
    fs::path root_;
    fs::path sim_;
    std::string aircraft_;
};

class ScriptNamed : public ::testing::TestWithParam<ScriptNames> {};

// The panel drawn from its aircraft's folder, its Panel folder and its
// panel.cfg: the window sized by the bitmap it names (read, then), every
// gauge shown, nothing said; its picture written beside it.
TEST_P(ScriptNamed, PanelIsDrawnWithItsBitmapWhicheverPathNamesIt)
{
    const ScriptAircraft aircraft(GetParam());
    for (const std::string& path : {aircraft.Aircraft(), aircraft.PanelFolderText(), aircraft.Panel()}) {
        SCOPED_TRACE(path);
        const ProgramRun run = RunGaugehost("panel " + Quoted(path) + " --json");
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        const nlohmann::json document = nlohmann::json::parse(run.Out, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << run.Out;
        EXPECT_EQ(document["width"], 800);
        EXPECT_EQ(document["height"], 200);
        ASSERT_EQ(document["gauges"].size(), 2u);
        for (const nlohmann::json& gauge : document["gauges"])
            EXPECT_EQ(gauge["shown"], true) << gauge.dump();
    }
    const std::string picture = aircraft.Aircraft() + "/" + GetParam().Aircraft + ".png";
    const ProgramRun drawn = RunGaugehost("panel " + Quoted(aircraft.Aircraft()) + " --png " + Quoted(picture));
    EXPECT_EQ(drawn.Status, 0) << drawn.Err;
    EXPECT_EQ(Slurp(picture).substr(1, 3), "PNG");
}

// A module named in the script runs, draws and passes its checks (each in
// a child process handed the name), and a message names the files as they
// are, in UTF-8 where it goes to a file.
TEST_P(ScriptNamed, ModuleRunsAndChecksAndMessagesNameTheFiles)
{
    const ScriptAircraft aircraft(GetParam());
    const std::string picture = aircraft.Module() + ".png";
    const ProgramRun run = RunGaugehost(Quoted(aircraft.Module()) + " --png " + Quoted(picture) + " --state");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("module " + aircraft.Module()), std::string::npos) << run.Out;
    EXPECT_EQ(Slurp(picture).substr(1, 3), "PNG");

    const ProgramRun check = RunGaugehost("check " + Quoted(aircraft.Module()));
    EXPECT_EQ(check.Status, 0) << check.Out << check.Err;
    EXPECT_NE(check.Out.find(" passed, 0 failed"), std::string::npos) << check.Out;

    const std::string missing = aircraft.Aircraft() + "/" + GetParam().Bitmap + ".gau";
    const ProgramRun refused = RunGaugehost(Quoted(missing));
    EXPECT_EQ(refused.Status, 1);
    EXPECT_NE(refused.Err.find("cannot read " + missing), std::string::npos) << refused.Err;
    EXPECT_TRUE(IsPrintedText(refused.Err)) << refused.Err;
}

// Served for editing: the Gauges folder listed and its faces drawn, the
// bitmap listed by its name, an edit saved into the
// panel.cfg, a change made on disk loaded again; and a Panel folder named in
// the script without its panel.cfg started as a new panel from its bitmap.
TEST_P(ScriptNamed, ServedPanelIsListedEditedSavedWatchedAndStartedAnew)
{
    const ScriptAircraft aircraft(GetParam());
    {
        Served served(Quoted(aircraft.Aircraft()) + " --edit");
        ASSERT_TRUE(served.started);
        const httplib::Result listing = served.client.Get("/api/panel/bitmaps");
        ASSERT_TRUE(listing && listing->status == 200);
        EXPECT_EQ(nlohmann::json::parse(listing->body)["bitmaps"][0]["file"], GetParam().Bitmap) << listing->body;
        // The catalog is read behind the server: as it stands once complete, answered 200.
        const std::string catalog = CatalogWhenComplete(served.client);
        ASSERT_NE(catalog, "");
        const nlohmann::json listed = nlohmann::json::parse(catalog);
        EXPECT_EQ(listed["folder"], aircraft.Gauges()) << catalog;
        EXPECT_EQ(listed["problem"], nullptr) << catalog;
        const nlohmann::json selvane = {{"module", "selvane"}, {"gauges", {"selvane"}}, {"problem", nullptr}};
        EXPECT_NE(std::ranges::find(listed["modules"], selvane), listed["modules"].end()) << catalog;
        const httplib::Result face = served.client.Get("/api/panel/gauges/picture?module=selvane&gauge=selvane");
        ASSERT_TRUE(face);
        EXPECT_EQ(face->status, 200) << face->body;
        EXPECT_EQ(face->body.substr(1, 3), "PNG");
        // The module named as the aircraft: placeable where the panel.cfg's
        // code page holds its name, else listed with the reason.
        const auto named = std::ranges::find(listed["modules"], GetParam().Aircraft, [](const nlohmann::json& module) {
            return module["module"].get<std::string>();
        });
        ASSERT_NE(named, listed["modules"].end()) << catalog;
        if (GetParam().Utf8Panel) {
            EXPECT_EQ((*named)["gauges"], nlohmann::json::array()) << named->dump();
            EXPECT_NE((*named)["problem"].get<std::string>().find("cannot hold in its code page, Windows-1252"),
                      std::string::npos)
                << named->dump();
        } else {
            EXPECT_EQ((*named)["gauges"], nlohmann::json::array({"selvane"})) << named->dump();
            EXPECT_EQ((*named)["problem"], nullptr) << named->dump();
            const nlohmann::json add = {
                {"window", 0}, {"name", GetParam().Aircraft + "!selvane"}, {"x", 100}, {"y", 20}};
            const auto [added, addAnswer] = Post(served.client, "/api/panel/add", add.dump());
            ASSERT_EQ(added, 200) << addAnswer.dump();
            const nlohmann::json shown = StateWhen(
                served.client, [](const nlohmann::json& now) { return now["gauges"].size() == 3 && Framed(now); });
            ASSERT_FALSE(shown.is_null());
            EXPECT_EQ(shown["gauges"][2]["shown"], true) << shown["gauges"][2].dump();
        }

        const auto [placed, placeAnswer] =
            Post(served.client, "/api/panel/place", R"({"window": 0, "gauge": "gauge00", "x": 710, "y": 50})");
        ASSERT_EQ(placed, 200) << placeAnswer.dump();
        const auto [saved, saveAnswer] = Post(served.client, "/api/panel/save", "{}");
        ASSERT_EQ(saved, 200) << saveAnswer.dump();
        EXPECT_NE(aircraft.Bytes().find("gauge00=selvane!selvane, 710, 50"), std::string::npos) << aircraft.Bytes();
        EXPECT_NE(aircraft.Bytes().find(GetParam().BitmapInPanel), std::string::npos) << "the name's bytes kept";
        if (!GetParam().Utf8Panel) {
            EXPECT_NE(aircraft.Bytes().find("=Jet \xC4 2!selvane, 100, 20"), std::string::npos) << aircraft.Bytes();
        }

        std::string changed = aircraft.Bytes();
        changed.replace(changed.find("710, 50"), 7, "720, 60");
        WriteBytes(PathOf(aircraft.Panel()), changed);
        const nlohmann::json reloaded = StateWhen(served.client, [](const nlohmann::json& now) {
            return now["load"] == 2 && now["gauges"][0]["x"] == 720 && Framed(now);
        });
        ASSERT_FALSE(reloaded.is_null());
        EXPECT_EQ(reloaded["notice"], "panel.cfg changed on disk; loaded again");
    }
    fs::remove(PathOf(aircraft.Panel()));
    ServedWorkbench workbench(Quoted(aircraft.PanelFolderText()) + " --gauges " + Quoted(GAUGE_DIST_DIR) + " --edit");
    ASSERT_NE(workbench.Port(), 0);
    httplib::Client client("127.0.0.1", workbench.Port());
    client.set_read_timeout(60, 0);
    const nlohmann::json waiting =
        StateWhen(client, [](const nlohmann::json& state) { return state.contains("new_panel"); });
    ASSERT_FALSE(waiting.is_null());
    EXPECT_EQ(waiting["new_panel"], TextOf(PathOf(aircraft.PanelFolderText()) / "panel.cfg"));
    const nlohmann::json request = {{"file", GetParam().Bitmap}, {"title", "Main panel"}};
    const auto [made, answer] = Post(client, "/api/panel/new", request.dump());
    // A new panel.cfg is in the code page, as the simulator reads it: a
    // name it cannot hold is refused, and no file is made.
    if (GetParam().Utf8Panel) {
        EXPECT_EQ(made, 400) << answer.dump();
        EXPECT_NE(answer.value("error", "").find("Windows-1252"), std::string::npos) << answer.dump();
        EXPECT_FALSE(fs::exists(PathOf(aircraft.Panel())));
        return;
    }
    ASSERT_EQ(made, 200) << answer.dump();
    EXPECT_NE(aircraft.Bytes().find("file=spare_\xDC"
                                    "BER.bmp"),
              std::string::npos)
        << aircraft.Bytes();
    const nlohmann::json served = StateWhen(client, [](const nlohmann::json& state) {
        return state.value("editing", false) && state.contains("windows") && Framed(state);
    });
    ASSERT_FALSE(served.is_null());
    EXPECT_EQ(served["windows"].size(), 1u);
}

#ifdef _WIN32
// The aircraft's folder dropped on gaugehost.exe: Explorer starts it with
// that one path, in UTF-16, and the workbench opens on the panel.
TEST_P(ScriptNamed, ADroppedFolderOpensItsPanel)
{
    const ScriptAircraft aircraft(GetParam());
    const std::string opened = TempPath("names-opened.txt"), browser = TempPath("names-browser.cmd");
    std::ofstream(browser) << "@echo %~1>\"" << opened << "\"\n";
    _putenv_s("GAUGEHOST_BROWSER", browser.c_str());
    const ProgramInOwnConsole program(Quoted(GAUGEHOST_PROGRAM) + " " + Quoted(aircraft.Aircraft()));
    _putenv_s("GAUGEHOST_BROWSER", "");
    ASSERT_TRUE(program.Started());
    std::string url;
    for (int tries = 0; tries < 600 && url.find('\n') == std::string::npos; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        url = Lines(Slurp(opened));
    }
    std::smatch found;
    ASSERT_TRUE(std::regex_search(url, found, std::regex(R"(^http://127\.0\.0\.1:(\d+)/\n$)"))) << program.Out();
    httplib::Client client("127.0.0.1", std::stoi(found[1]));
    client.set_read_timeout(60, 0);
    const nlohmann::json state = StateWhen(client, Framed);
    ASSERT_FALSE(state.is_null());
    EXPECT_EQ(state["width"], 800);
    EXPECT_EQ(state["editing"], true);
    EXPECT_NE(PanelText(client).find("gauge00=selvane!selvane, 700, 40"), std::string::npos);
    std::remove(opened.c_str());
    std::remove(browser.c_str());
}
#endif

std::string ScriptName(const ::testing::TestParamInfo<ScriptNames>& names) { return names.param.Script; }

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptNamed, ::testing::ValuesIn(Names), ScriptName);

} // namespace
} // namespace gaugehost
