// gaugehost serve as a script drives it, through its JSON API, on both hosts:
// the page's clicks and settings answered by the model, a panel's windows,
// foreign names refused, a panel.cfg edited and saved only with --edit, the
// Gauges folder listed for adding, and no server left behind when gaugehost
// is killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "aircraft_folders.h"
#include "host/text/path_text.h"
#include "served_workbench.h"
#include "simulator_copy.h"
#include "test_folder.h"
// After httplib, whose winsock2.h must come before windows.h.
#include "damaged_torvik.h"

namespace gaugehost {
namespace {

std::string Dist(const std::string& file) { return Quoted(std::string(GAUGE_DIST_DIR) + "/" + file); }

constexpr const char* Json = "application/json";

// What the element at `place` shows, as the state lists it.
nlohmann::json Element(const nlohmann::json& elements, const std::string& place)
{
    for (const nlohmann::json& element : elements) {
        if (element["place"] == place) return element;
    }
    return nullptr;
}

// A stand-in for the default browser, named by GAUGEHOST_BROWSER for every
// gaugehost started while it lives, that writes the address it is given.
class BrowserStandIn {
public:
    BrowserStandIn()
    {
#ifdef _WIN32
        std::ofstream(program_) << "@echo %~1>\"" << opened_ << "\"\n";
        _putenv_s("GAUGEHOST_BROWSER", program_.c_str());
#else
        std::ofstream(program_) << "#!/bin/sh\necho \"$1\" >'" << opened_ << "'\n";
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
        setenv("GAUGEHOST_BROWSER", program_.c_str(), 1);
#endif
    }
    ~BrowserStandIn()
    {
#ifdef _WIN32
        _putenv_s("GAUGEHOST_BROWSER", "");
#else
        unsetenv("GAUGEHOST_BROWSER");
#endif
        std::remove(opened_.c_str());
        std::remove(program_.c_str());
    }
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    // The address it was asked to open, once it was (within a minute), with its line end.
    std::string Opened() const
    {
        std::string url;
        for (int tries = 0; tries < 600 && url.find('\n') == std::string::npos; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            url = Lines(Slurp(opened_));
        }
        return url;
    }

private:
    std::string opened_ = TempPath("opened.txt");
#ifdef _WIN32
    std::string program_ = TempPath("browser.cmd");
#else
    std::string program_ = TempPath("browser.sh");
#endif
};

TEST(WorkbenchServe, AnswersClicksAndSettingsThroughTheModel)
{
    Served served(Dist("torvik.gau") + " --set 103=1");
    ASSERT_TRUE(served.started);
    httplib::Client& client = served.client;

    // HDG: the engage event, which the model answers; the next frame lights the lamp.
    const httplib::Result click = client.Post("/api/click", R"({"x": 310, "y": 80})", Json);
    ASSERT_TRUE(click);
    ASSERT_EQ(click->status, 200) << click->body;
    const nlohmann::json sent = nlohmann::json::parse(click->body);
    ASSERT_EQ(sent["key_events"].size(), 1u) << sent.dump();
    EXPECT_EQ(sent["key_events"][0]["effect"], "var 106 0 -> 1");
    const nlohmann::json lit = StateWhen(
        client, [](const nlohmann::json& state) { return Element(state["elements"], "child 6").value("lit", false); });
    EXPECT_FALSE(lit.is_null());

    const httplib::Result set = client.Post("/api/set", R"({"id": 107, "value": 275})", Json);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200) << set->body;
    EXPECT_FALSE(StateWhen(client, [](const nlohmann::json& state) {
                     return Element(state["elements"], "child 15").value("text", "") == "275";
                 }).is_null());

    // A name that is not the server's own: refused, whatever the address.
    const httplib::Result foreign = client.Get("/api/state", {{"Host", "attacker.example"}});
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 403);
}

TEST(WorkbenchServe, ShowsThePanelsWindowsOneAtATime)
{
    const std::string panel = std::string(PANEL_FIXTURE_DIR) + "/Aircraft/Fixture/Panel/panel.cfg";
    Served served(Quoted(panel) + " --gauges " + Quoted(GAUGE_DIST_DIR));
    ASSERT_TRUE(served.started);
    httplib::Client& client = served.client;
    const nlohmann::json& main = served.first;
    EXPECT_EQ(main["window"], 0);
    EXPECT_EQ(main["windows"].size(), 2u);
    EXPECT_EQ(main["gauges"].size(), 5u);

    const httplib::Result shown = client.Post("/api/window", R"({"number": 1})", Json);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200) << shown->body;
    const nlohmann::json course = StateWhen(client, [](const nlohmann::json& state) { return state["window"] == 1; });
    ASSERT_FALSE(course.is_null());
    EXPECT_EQ(course["gauges"][0]["name"], "selvane!selvane");
    const httplib::Result missing = client.Post("/api/window", R"({"number": 7})", Json);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// A frame carries what changed of the state since the one the page holds:
// for an idle window of 60 gauges a few KiB, where the whole state is over
// a hundred; applied in order, the changes make the state the server holds.
TEST(WorkbenchServe, AFrameCarriesOnlyWhatChangedOfTheStateThePageHolds)
{
    const std::filesystem::path folder = NewTestFolder("gaugehost-crowded");
    std::ofstream cfg(folder / "panel.cfg", std::ios::binary);
    cfg << "[Window00]\r\nsize_mm=1020\r\nvisible=1\r\n";
    for (int i = 0; i < 60; ++i) {
        const int x = i % 6 * 170, y = i / 6 * 70;
        cfg << "gauge" << (i < 10 ? "0" : "") << i << "=" << (i % 2 == 0 ? "torvik!TAVO_TORVIK, " : "selvane!SELVANE, ")
            << x << ", " << y << ", " << (i % 2 == 0 ? 160 : 60) << "\r\n";
    }
    cfg.close();
    ServedWorkbench workbench(Quoted((folder / "panel.cfg").string()) + " --gauges " + Quoted(GAUGE_DIST_DIR));
    ASSERT_NE(workbench.Port(), 0);
    httplib::Client client("127.0.0.1", workbench.Port());
    client.set_read_timeout(60, 0);
    ASSERT_FALSE(StateWhen(client, Framed).is_null());
    const auto frame = [&client](const std::string& query) {
        const httplib::Result got = client.Get("/api/frame?" + query);
        EXPECT_TRUE(got && got->status == 200) << (got ? got->body : "no answer");
        return std::pair{got ? got->body.size() : 0, got ? nlohmann::json::parse(got->body) : nlohmann::json()};
    };

    auto [wholeSize, answer] = frame("after=0");
    ASSERT_TRUE(answer["state"].is_object());
    EXPECT_TRUE(answer["state_changes"].is_null());
    nlohmann::json held = answer["state"];
    EXPECT_EQ(held["gauges"].size(), 60u);
    EXPECT_GT(wholeSize, 64u * 1024) << "the whole state of 60 gauges, the picture with it";
    uint64_t id = answer["state_id"], draw = answer["picture"]["draw"];
    std::size_t largest = 0;
    for (int each = 0; each < 20; ++each) {
        auto [size, changes] = frame("after=" + std::to_string(draw) + "&state=" + std::to_string(id));
        ASSERT_TRUE(changes["state"].is_null()) << "changes, not the whole state";
        held = held.patch(changes["state_changes"]);
        id = changes["state_id"];
        draw = changes["picture"]["draw"];
        largest = std::max(largest, size);
    }
    EXPECT_LE(largest, 8u * 1024);
    std::cout << "an idle frame of 60 gauges: at most " << largest << " bytes, the first " << wholeSize << "\n";
    // The state held after them is the one the server sends whole to a page that holds none.
    auto [size, whole] = frame("after=" + std::to_string(draw) + "&state=0");
    (void)size;
    ASSERT_TRUE(whole["state"].is_object());
    held.erase("frame");
    whole["state"].erase("frame");
    EXPECT_EQ(held["gauges"], whole["state"]["gauges"]);
    EXPECT_EQ(held, whole["state"]);
    EXPECT_EQ(client.Get("/api/frame?after=0&state=soon")->status, 400);
    workbench.Kill();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// An aircraft's folder serves the panel of the variant asked for, and its
// editor opens that panel's own file.
TEST(WorkbenchServe, ServesTheVariantsPanelOfAnAircraftsFolder)
{
    const AircraftFolders aircraft = MakeAircraftFolders(
        TempPath("aircraft_serve"), std::string(PANEL_FIXTURE_DIR) + "/Aircraft/Fixture/Panel", GAUGE_DIST_DIR);
    {
        Served served(Quoted(aircraft.Jet.string()) + " --variant Night --edit");
        ASSERT_TRUE(served.started);
        httplib::Client& client = served.client;
        const nlohmann::json& night = served.first;
        ASSERT_EQ(night["gauges"].size(), 1u) << night.dump();
        EXPECT_EQ(night["gauges"][0]["name"], "selvane!selvane");
        EXPECT_NE(PanelText(client).find("gauge00=selvane!selvane, 25, 15"), std::string::npos);
    }
    std::filesystem::remove_all(aircraft.Sim);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

#ifdef _WIN32
// A panel.cfg dropped on gaugehost.exe, which Explorer starts with that one
// path in a console of its own: the workbench opens in the browser with
// editing on, and the window says where the page is and how to stop it.
TEST(WorkbenchServe, ADroppedPanelOpensTheWorkbenchWithEditingOn)
{
    const SimulatorCopy panel("dropped");
    const BrowserStandIn browser;
    const ProgramInOwnConsole program(Quoted(GAUGEHOST_PROGRAM) + " " + Quoted(panel.Panel()));
    ASSERT_TRUE(program.Started());
    const std::string url = browser.Opened();
    std::smatch found;
    ASSERT_TRUE(std::regex_search(url, found, std::regex(R"(^http://127\.0\.0\.1:(\d+)/\n$)"))) << url;
    httplib::Client client("127.0.0.1", std::stoi(found[1]));
    client.set_read_timeout(60, 0);
    ASSERT_FALSE(StateWhen(client, Framed).is_null());
    EXPECT_EQ(PanelText(client), panel.Bytes());
    EXPECT_NE(
        program.Out().find("gaugehost: the workbench is at " + url.substr(0, url.size() - 1) + " ; Ctrl-C stops it"),
        std::string::npos)
        << program.Out();
}
#endif

TEST(WorkbenchServe, WithoutEditRefusesEveryEditAndLeavesTheFileAlone)
{
    const SimulatorCopy panel("read-only");
    const std::string bytes = panel.Bytes();
    const auto written = std::filesystem::last_write_time(panel.Panel());
    Served served(Quoted(panel.Panel()) + " --gauges " + Quoted(GAUGE_DIST_DIR));
    ASSERT_TRUE(served.started);
    httplib::Client& client = served.client;

    const std::pair<const char*, const char*> edits[] = {
        {"/api/panel/place", R"({"window": 0, "gauge": "gauge01", "x": 1, "y": 2})"},
        {"/api/panel/add", R"({"window": 0, "name": "selvane!selvane", "x": 1, "y": 2})"},
        {"/api/panel/remove", R"({"window": 0, "gauge": "gauge01"})"},
        {"/api/panel/batch", R"({"edits": [{"edit": "remove", "window": 0, "gauge": "gauge01"}]})"},
        {"/api/panel/undo", "{}"},
        {"/api/panel/redo", "{}"},
        {"/api/panel/save", R"({"overwrite": true})"},
        {"/api/panel/aside", R"({"apply": true})"},
        {"/api/panel/add_window", R"({"file": "panel.bmp"})"},
        {"/api/panel/remove_window", R"({"window": 1})"},
        {"/api/panel/set_window", R"({"window": 0, "visible": false})"},
        {"/api/panel/new", R"({"file": "panel.bmp"})"},
    };
    for (const auto& [path, body] : edits) {
        const auto [status, answer] = Post(client, path, body);
        EXPECT_EQ(status, 403) << path;
        EXPECT_TRUE(answer.contains("error")) << path << ": " << answer.dump();
    }
    for (const char* path :
         {"/api/panel/text", "/api/panel/gauges", "/api/panel/gauges/picture?module=torvik&gauge=TAVO_TORVIK",
          "/api/panel/bitmaps", "/api/panel/bitmaps/picture?file=panel.bmp"}) {
        const httplib::Result answer = client.Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 403) << path;
    }
    EXPECT_EQ(panel.Bytes(), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(panel.Panel()), written);
    EXPECT_FALSE(std::filesystem::exists(panel.Backup()));
}

TEST(WorkbenchServe, EditsThePanelAndSavesItOnlyOverItsOwnReading)
{
    const SimulatorCopy panel("edit");
    const std::string original = panel.Bytes();
    // Unwatched, so that the change made on disk below meets the editor's own check on save.
    Served served(Quoted(panel.Panel()) + " --gauges " + Quoted(GAUGE_DIST_DIR) + " --edit --no-watch");
    ASSERT_TRUE(served.started);
    httplib::Client& client = served.client;
    ASSERT_EQ(PanelText(client), original);

    // Exactly one line changes, and the live window shows the gauge moved.
    const auto [placed, placeAnswer] =
        Post(client, "/api/panel/place", R"({"window": 0, "gauge": "gauge01", "x": 710, "y": 50})");
    ASSERT_EQ(placed, 200) << placeAnswer.dump();
    EXPECT_EQ(placeAnswer["unsaved"], true);
    const std::string moved = PanelText(client);
    const std::vector<std::string> before = SplitLines(original), after = SplitLines(moved);
    ASSERT_EQ(before.size(), after.size());
    std::vector<std::string> changed;
    for (std::size_t line = 0; line < before.size(); ++line) {
        if (before[line] != after[line]) changed.push_back(after[line]);
    }
    ASSERT_EQ(changed.size(), 1u) << moved;
    EXPECT_NE(changed[0].find("gauge01=Selvane!SELVANE"), std::string::npos) << changed[0];
    EXPECT_NE(changed[0].find("710"), std::string::npos) << changed[0];
    EXPECT_FALSE(StateWhen(client, [](const nlohmann::json& state) {
                     return state["gauges"][1]["x"] == 710 && state["gauges"][1]["y"] == 50;
                 }).is_null());

    // Wrong types and unknown gauges change nothing.
    for (const char* bad :
         {R"({"window": 0, "gauge": "gauge01", "x": "12", "y": 50})",
          R"({"window": 0, "gauge": "gauge01", "x": 12, "y": 50, "width": "wide"})",
          R"({"window": "0", "gauge": "gauge01", "x": 12, "y": 50})", R"({"window": 0, "gauge": 1, "x": 12, "y": 50})",
          R"({"window": 0, "gauge": "gauge42", "x": 12, "y": 50})"}) {
        EXPECT_EQ(Post(client, "/api/panel/place", bad).first, 400) << bad;
    }
    // Nor does a field the edit does not take, of whatever type: it is named, never journalled.
    const auto [odd, oddAnswer] =
        Post(client, "/api/panel/place", R"({"window": 0, "gauge": "gauge01", "x": 650, "y": 20, "name": 5})");
    EXPECT_EQ(odd, 400);
    EXPECT_EQ(oddAnswer.value("error", "").rfind("place takes no field \"name\"", 0), 0u) << oddAnswer.dump();
    EXPECT_EQ(PanelText(client), moved);

    // An add answers its key; undo takes it away, redo brings it back.
    const auto [added, addAnswer] =
        Post(client, "/api/panel/add", R"({"window": 1, "name": "torvik!tavo_torvik", "x": 30, "y": 30})");
    ASSERT_EQ(added, 200) << addAnswer.dump();
    EXPECT_EQ(addAnswer["gauge"], "gauge01");
    const std::string withAdded = PanelText(client);
    EXPECT_NE(withAdded.find("torvik!tavo_torvik, 30, 30"), std::string::npos) << withAdded;
    EXPECT_EQ(Post(client, "/api/panel/undo", "{}").first, 200);
    EXPECT_EQ(PanelText(client), moved);
    EXPECT_EQ(Post(client, "/api/panel/redo", "{}").first, 200);
    EXPECT_EQ(PanelText(client), withAdded);
    EXPECT_EQ(Post(client, "/api/panel/redo", "{}").first, 400);

    // Save writes the file, and keeps the original once.
    const auto [saved, saveAnswer] = Post(client, "/api/panel/save", "{}");
    ASSERT_EQ(saved, 200) << saveAnswer.dump();
    EXPECT_EQ(saveAnswer["unsaved"], false);
    EXPECT_EQ(panel.Bytes(), withAdded);
    EXPECT_EQ(Slurp(panel.Backup()), original);

    // Changed on disk meanwhile: refused, both the file and the edit kept, until overwritten.
    const std::string outside = withAdded + "; changed by another program\n";
    panel.Write(outside);
    ASSERT_EQ(Post(client, "/api/panel/remove", R"({"window": 0, "gauge": "gauge04"})").first, 200);
    const std::string removed = PanelText(client);
    const auto [conflict, conflictAnswer] = Post(client, "/api/panel/save", "{}");
    EXPECT_EQ(conflict, 409);
    EXPECT_NE(conflictAnswer.value("error", "").find("changed"), std::string::npos) << conflictAnswer.dump();
    EXPECT_EQ(panel.Bytes(), outside);
    EXPECT_EQ(PanelText(client), removed);
    EXPECT_EQ(Post(client, "/api/panel/save", R"({"overwrite": true})").first, 200);
    EXPECT_EQ(panel.Bytes(), removed);
    EXPECT_EQ(Slurp(panel.Backup()), original);
}

// The state lists what the panel's checks find, as `check` names it, and
// finds it again on the panel an edit leaves.
TEST(WorkbenchServe, ListsThePanelsFindingsAndFindsThemAgainAfterAnEdit)
{
    const SimulatorCopy panel("findings");
    Served served(Quoted(panel.Panel()) + " --gauges " + Quoted(GAUGE_DIST_DIR) + " --edit --no-watch");
    ASSERT_TRUE(served.started);
    httplib::Client& client = served.client;
    const auto missing = [](const nlohmann::json& state) {
        for (const nlohmann::json& finding : state["findings"]) {
            if (finding["check"] == "gauge-modules") return finding;
        }
        return nlohmann::json();
    };
    const nlohmann::json first =
        StateWhen(client, [&](const nlohmann::json& state) { return !missing(state).is_null(); });
    ASSERT_FALSE(first.is_null());
    const nlohmann::json finding = missing(first);
    EXPECT_EQ(finding["severity"], "failed");
    EXPECT_EQ(finding["line"], 21);
    EXPECT_EQ(finding["key"], "gauge04");
    EXPECT_EQ(finding["window"], 0);
    EXPECT_EQ(finding["gauge"], "gauge04");
    EXPECT_EQ(finding["message"].get<std::string>().rfind("gauge04 (bendix!ADF): no module bendix in ", 0), 0u)
        << finding.dump();

    ASSERT_EQ(Post(client, "/api/panel/remove", R"({"window": 0, "gauge": "gauge04"})").first, 200);
    EXPECT_FALSE(StateWhen(client, [&](const nlohmann::json& state) { return missing(state).is_null(); }).is_null());
}

// The modules' own checks run behind the page, once for each module file:
// their findings join the state's as `check` gives them, pointing at the
// line that places the module first; a module an edit places is checked
// too, and one an edit takes out takes its findings with it; neither
// another edit nor a reload of the unchanged files runs them again.
TEST(WorkbenchServe, ListsTheModulesOwnChecksOnceTheyRanBehindThePage)
{
    const SimulatorCopy panel("module-findings");
    TorvikWithUnknownMouseKind((panel.Gauges() / "broken.gau").string());
    Served served(Quoted(panel.Panel()) + " --gauges " + Quoted(panel.Gauges().string()) + " --edit --no-watch");
    ASSERT_TRUE(served.started);
    httplib::Client& client = served.client;
    const auto moduleFindings = [](const nlohmann::json& state) {
        nlohmann::json found = nlohmann::json::array();
        for (const nlohmann::json& finding : state["findings"])
            if (finding["check"] == "module-checks") found.push_back(finding);
        return found;
    };
    // Each module's eleven checks are as many processes, seconds each under Wine in an emulator.
    constexpr int ChecksTries = 3000;
    const auto checked = [](const nlohmann::json& state) { return state["modules_checking"] == 0; };
    const nlohmann::json sound = StateWhen(client, checked, ChecksTries);
    ASSERT_FALSE(sound.is_null());
    EXPECT_EQ(sound["module_check_runs"], 2) << sound.dump();
    EXPECT_EQ(moduleFindings(sound), nlohmann::json::array()) << sound.dump();

    const auto [added, addAnswer] =
        Post(client, "/api/panel/add", R"({"window": 1, "name": "broken!TAVO_TORVIK", "x": 0, "y": 0})");
    ASSERT_EQ(added, 200) << addAnswer.dump();
    EXPECT_EQ(addAnswer["added"], nlohmann::json::array({"gauge01"}));
    EXPECT_EQ(StateWhen(client, Answering)["modules_checking"], 1);
    const nlohmann::json broken = StateWhen(client, checked, ChecksTries);
    ASSERT_FALSE(broken.is_null());
    EXPECT_EQ(broken["module_check_runs"], 3);
    // Its install's failure, once as itself and once as the reinstall's.
    const nlohmann::json found = moduleFindings(broken);
    ASSERT_EQ(found.size(), 2u) << broken.dump();
    for (const nlohmann::json& finding : found) {
        EXPECT_EQ(finding["window"], 1);
        EXPECT_EQ(finding["gauge"], "gauge01");
    }
    EXPECT_EQ(found[0]["message"],
              "broken.gau: routines: gauge \"TAVO_TORVIK\": OnInstall: InstallMouseList: mouse record 2 has unknown "
              "kind 9");
    // The same finding as `check` gives of the file saved.
    ASSERT_EQ(Post(client, "/api/panel/save", "{}").first, 200);
    const ProgramRun check =
        RunProgram(GaugehostCommand("check " + Quoted(panel.Panel()) + " --gauges " + Quoted(panel.Gauges().string()) +
                                    " --only module-checks --json --no-wine"));
    const nlohmann::json checkDocument = nlohmann::json::parse(check.Out, nullptr, false);
    ASSERT_FALSE(checkDocument.is_discarded()) << check.Out << check.Err;
    EXPECT_EQ(checkDocument["findings"], found);

    // A reload of files that have not changed: the findings at once, no module run again.
    ASSERT_EQ(Post(client, "/api/reload", "{}").first, 200);
    const nlohmann::json reloaded = StateWhen(client, Loaded(2));
    ASSERT_FALSE(reloaded.is_null());
    EXPECT_EQ(reloaded["modules_checking"], 0);
    EXPECT_EQ(reloaded["module_check_runs"], 0);
    EXPECT_EQ(moduleFindings(reloaded), found);

    // An edit that moves the module's first line runs nothing again; one
    // that takes out its last gauge takes its finding with it.
    const auto [again, againAnswer] =
        Post(client, "/api/panel/add", R"({"window": 0, "name": "broken!TAVO_TORVIK", "x": 0, "y": 300})");
    ASSERT_EQ(again, 200) << againAnswer.dump();
    const std::string first = againAnswer["added"][0];
    const nlohmann::json twice = StateWhen(client, Answering);
    EXPECT_EQ(twice["modules_checking"], 0);
    EXPECT_EQ(twice["module_check_runs"], 0);
    ASSERT_EQ(moduleFindings(twice).size(), 2u) << twice.dump();
    for (const nlohmann::json& finding : moduleFindings(twice)) {
        EXPECT_EQ(finding["window"], 0);
        EXPECT_EQ(finding["gauge"], first);
    }
    ASSERT_EQ(Post(client, "/api/panel/remove", R"({"window": 0, "gauge": ")" + first + R"("})").first, 200);
    EXPECT_EQ(moduleFindings(StateWhen(client, Answering))[0]["window"], 1);
    ASSERT_EQ(Post(client, "/api/panel/remove", R"({"window": 1, "gauge": "gauge01"})").first, 200);
    const nlohmann::json gone = StateWhen(client, Answering);
    EXPECT_EQ(moduleFindings(gone), nlohmann::json::array()) << gone.dump();
    EXPECT_EQ(gone["module_check_runs"], 0);
}

// Gauges moved together and copied into another window with their size:
// one edit, its lines alone changed, shown live, undone in one step; a
// batch with one edit refused makes none of them.
TEST(WorkbenchServe, ABatchMovesAndCopiesGaugesAsOneEditOrNotAtAll)
{
    const SimulatorCopy panel("batch");
    const std::string original = panel.Bytes();
    Served served(Quoted(panel.Panel()) + " --gauges " + Quoted(GAUGE_DIST_DIR) + " --edit --no-watch");
    ASSERT_TRUE(served.started);
    httplib::Client& client = served.client;

    const char* const refused = R"({"edits": [
        {"edit": "place", "window": 0, "gauge": "gauge00", "x": 30, "y": 40},
        {"edit": "remove", "window": 0, "gauge": "gauge42"}]})";
    const auto [notDone, notDoneAnswer] = Post(client, "/api/panel/batch", refused);
    EXPECT_EQ(notDone, 400);
    EXPECT_NE(notDoneAnswer.value("error", "").find("edit 2 of 2 of the batch"), std::string::npos)
        << notDoneAnswer.dump();
    EXPECT_EQ(PanelText(client), original);

    const auto [done, answer] = Post(client, "/api/panel/batch", R"({"edits": [
        {"edit": "place", "window": 0, "gauge": "gauge00", "x": 30, "y": 40},
        {"edit": "place", "window": 0, "gauge": "gauge01", "x": 710, "y": 40},
        {"edit": "add", "window": 1, "name": "selvane!selvane", "x": 10, "y": 40, "width": 100, "height": 40}]})");
    ASSERT_EQ(done, 200) << answer.dump();
    EXPECT_EQ(answer["edit"], "batch");
    EXPECT_EQ(answer["added"], nlohmann::json::array({"gauge01"}));
    EXPECT_EQ(answer["can_undo"], true);
    const std::vector<std::string> before = SplitLines(original), after = SplitLines(PanelText(client));
    ASSERT_EQ(after.size(), before.size() + 1);
    std::vector<std::string> expected = before;
    for (std::string& line : expected) {
        if (line.starts_with("gauge00=torvik!TAVO_TORVIK")) line = "gauge00=torvik!TAVO_TORVIK, 30, 40";
        if (line.starts_with("gauge01=Selvane!SELVANE")) line = "gauge01=Selvane!SELVANE, 710, 40";
    }
    expected.push_back("gauge01=selvane!selvane, 10, 40, 100, 40");
    EXPECT_EQ(after, expected);
    EXPECT_FALSE(StateWhen(client, [](const nlohmann::json& state) {
                     return state["gauges"][0]["x"] == 30 && state["gauges"][1]["x"] == 710;
                 }).is_null());

    EXPECT_EQ(Post(client, "/api/panel/undo", "{}").first, 200);
    EXPECT_EQ(PanelText(client), original);
    EXPECT_EQ(Post(client, "/api/panel/undo", "{}").first, 400);
}

// What an edit may add: each module of the Gauges folder with its gauges,
// and a picture of each; a name the list lacks reaches no file.
// The catalog of the workbench's Gauges folder, asked for once it draws,
// as it stands once complete; null (with the failures said) where it does
// not serve or answer.
std::optional<nlohmann::json> CatalogOnceFramed(Served& served)
{
    EXPECT_TRUE(served.started);
    if (!served.started) return std::nullopt;
    const std::string listing = CatalogWhenComplete(served.client);
    EXPECT_NE(listing, "") << "no complete catalog";
    if (listing.empty()) return std::nullopt;
    return nlohmann::json::parse(listing);
}

TEST(WorkbenchServe, ListsTheGaugesFolderAndDrawsOnlyWhatItListed)
{
    const SimulatorCopy panel("catalog");
    Served served(Quoted(panel.Panel()) + " --gauges " + Quoted(GAUGE_DIST_DIR) + " --edit");
    httplib::Client& client = served.client;
    const std::optional<nlohmann::json> catalog = CatalogOnceFramed(served);
    ASSERT_TRUE(catalog);
    EXPECT_EQ((*catalog)["problem"], nullptr);
    const nlohmann::json modules = {
        {{"module", "selvane"}, {"gauges", {"selvane"}}, {"problem", nullptr}},
        {{"module", "torvik"}, {"gauges", {"TAVO_TORVIK"}}, {"problem", nullptr}},
    };
    EXPECT_EQ((*catalog)["modules"], modules) << catalog->dump();

    const httplib::Result picture = client.Get("/api/panel/gauges/picture?module=selvane&gauge=selvane");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200) << picture->body;
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(picture->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    for (const char* unlisted :
         {"module=../dist/selvane&gauge=selvane", "module=selvane.gau&gauge=selvane", "module=SELVANE&gauge=selvane",
          "module=selvane&gauge=OTHER", "module=selvane", "module=bendix&gauge=ADF"}) {
        const httplib::Result refused = client.Get(std::string("/api/panel/gauges/picture?") + unlisted);
        ASSERT_TRUE(refused) << unlisted;
        EXPECT_EQ(refused->status, 404) << unlisted << ": " << refused->body;
    }
}

// Module files named beyond ASCII, as builders name them: one whose name
// the panel.cfg's code page holds is listed and drawn as any other; one whose
// name no panel.cfg line can carry is listed with the reason, never dropped.
TEST(WorkbenchServe, ListsModulesNamedBeyondAsciiAndSaysWhyOneCannotBePlaced)
{
    const SimulatorCopy panel("catalog-names");
    const std::filesystem::path gauges = NewTestFolder("gaugehost-named-gauges");
    const char* const names[] = {"J\xC3\xBCrgen", "\xD0\xA1\xD0\xB0\xD0\xBC", "left;right"};
    for (const char* name : names)
        std::filesystem::copy_file(std::filesystem::path(GAUGE_DIST_DIR) / "selvane.gau",
                                   PathOf(TextOf(gauges) + "/" + name + ".gau"));
    Served served(Quoted(panel.Panel()) + " --gauges " + Quoted(TextOf(gauges)) + " --edit");
    const std::optional<nlohmann::json> catalog = CatalogOnceFramed(served);
    ASSERT_TRUE(catalog);
    std::map<std::string, nlohmann::json> listed;
    for (const nlohmann::json& module : (*catalog)["modules"])
        listed[module["module"].get<std::string>()] = module;
    ASSERT_EQ(listed.size(), 3u) << catalog->dump();
    EXPECT_EQ(listed[names[0]]["gauges"], nlohmann::json::array({"selvane"})) << catalog->dump();
    EXPECT_EQ(listed[names[0]]["problem"], nullptr);
    const struct {
        const char* Name;
        const char* Says;
    } refused[] = {
        {names[1], "has a character a panel.cfg cannot hold in its code page, Windows-1252"},
        {names[2], "cuts a panel.cfg line short"},
    };
    for (const auto& each : refused) {
        SCOPED_TRACE(each.Says);
        EXPECT_EQ(listed[each.Name]["gauges"], nlohmann::json::array());
        EXPECT_NE(listed[each.Name]["problem"].get<std::string>().find(each.Says), std::string::npos)
            << listed[each.Name].dump();
    }
    const httplib::Result face = served.client.Get("/api/panel/gauges/picture?module=J%C3%BCrgen&gauge=selvane");
    ASSERT_TRUE(face);
    EXPECT_EQ(face->status, 200) << face->body;
    EXPECT_EQ(face->body.substr(1, 3), "PNG");
}

// The catalog kept between serves in the cache folder: a module file of the
// same size and time is not looked into again (a file changed in place but
// for those still lists as it did), one whose time changed is; a cache file
// that is damaged is ignored and written anew.
TEST(WorkbenchServe, KeepsTheCatalogByEachFilesSizeAndTime)
{
    const SimulatorCopy simulator("kept-catalog");
    const std::filesystem::path gauges = simulator.Gauges();
    const std::filesystem::path cache = NewTestFolder("gaugehost-kept-cache");
    KeepCatalogsIn(cache.string());
    const auto served = [&] {
        Served workbench(Quoted(simulator.Panel()) + " --gauges " + Quoted(TextOf(gauges)) + " --edit --no-watch");
        std::optional<nlohmann::json> catalog = CatalogOnceFramed(workbench);
        return catalog ? (*catalog)["modules"] : nlohmann::json();
    };
    const auto cacheFiles = [&] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(cache))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        return files;
    };
    const nlohmann::json listed = {
        {{"module", "selvane"}, {"gauges", {"selvane"}}, {"problem", nullptr}},
        {{"module", "torvik"}, {"gauges", {"TAVO_TORVIK"}}, {"problem", nullptr}},
    };
    EXPECT_EQ(served(), listed);
    ASSERT_EQ(cacheFiles().size(), 1u);
    const std::filesystem::path kept = cacheFiles()[0];

    // Not a module any more, but of the same size and time.
    const std::filesystem::path selvane = gauges / "selvane.gau";
    const auto time = std::filesystem::last_write_time(selvane);
    const std::string bytes = Slurp(selvane.string());
    std::ofstream(selvane, std::ios::binary) << std::string(bytes.size(), 'x');
    std::filesystem::last_write_time(selvane, time);
    EXPECT_EQ(served(), listed);

    std::filesystem::last_write_time(selvane, time + std::chrono::seconds(10));
    const nlohmann::json refreshed = served();
    ASSERT_EQ(refreshed.size(), 2u) << refreshed.dump();
    EXPECT_EQ(refreshed[0]["gauges"], nlohmann::json::array()) << refreshed.dump();
    EXPECT_TRUE(refreshed[0]["problem"].is_string()) << refreshed.dump();
    EXPECT_EQ(refreshed[1], listed[1]);

    // A lock left by a serve killed while it wrote the cache keeps no later
    // serve from writing it.
    const std::filesystem::path lock = kept.string() + ".lock";
    std::ofstream(lock) << "cut";
    std::filesystem::last_write_time(lock, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    std::filesystem::remove(kept);
    served();
    EXPECT_TRUE(std::filesystem::exists(kept));

    // The module back, and the cache cut short and then not JSON at all:
    // each time ignored, the folder read afresh and kept again.
    std::ofstream(selvane, std::ios::binary) << bytes;
    for (const std::string& damaged : {Slurp(kept.string()).substr(0, 100), std::string("\xFF\x00 not a cache")}) {
        std::ofstream(kept, std::ios::binary) << damaged;
        EXPECT_EQ(served(), listed);
        EXPECT_GT(std::filesystem::file_size(kept), damaged.size());
    }
    std::filesystem::remove_all(cache);
}

// A window's settings edited and a window added and taken out, the live
// window following each; the bitmaps a window may show listed with a small
// picture of each.
TEST(WorkbenchServe, EditsTheWindowsAndTheShownWindowFollows)
{
    const SimulatorCopy panel("windows");
    const std::string original = panel.Bytes();
    Served served(Quoted(panel.Panel()) + " --gauges " + Quoted(GAUGE_DIST_DIR) + " --edit --no-watch");
    ASSERT_TRUE(served.started);
    httplib::Client& client = served.client;

    const httplib::Result listing = client.Get("/api/panel/bitmaps");
    ASSERT_TRUE(listing && listing->status == 200) << (listing ? listing->body : "no answer");
    const nlohmann::json bitmaps = nlohmann::json::parse(listing->body)["bitmaps"];
    const nlohmann::json expected = {{{"file", "panel.bmp"}, {"width", 400}, {"height", 160}, {"problem", nullptr}}};
    EXPECT_EQ(bitmaps, expected);
    const httplib::Result small = client.Get("/api/panel/bitmaps/picture?file=PANEL.BMP");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->status, 200) << small->body;
    EXPECT_EQ(small->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    for (const char* missing : {"file=nope.bmp", "file=../Panel/panel.bmp", "file=panel.cfg", ""}) {
        const httplib::Result refused = client.Get(std::string("/api/panel/bitmaps/picture?") + missing);
        ASSERT_TRUE(refused) << missing;
        EXPECT_EQ(refused->status, 404) << missing << ": " << refused->body;
    }

    const auto [set, setAnswer] =
        Post(client, "/api/panel/set_window", R"({"window": 0, "size_mm": [400, 300], "title": "Main"})");
    ASSERT_EQ(set, 200) << setAnswer.dump();
    EXPECT_EQ(setAnswer["edit"], "set_window");
    EXPECT_FALSE(StateWhen(client, [](const nlohmann::json& state) {
                     return state["width"] == 400 && state["height"] == 300 && state["windows"][0]["title"] == "Main";
                 }).is_null());
    for (const char* bad :
         {R"({"window": 0, "position": "top"})", R"({"window": 0, "size_mm": [0]})",
          R"({"window": 0, "background_color": [1, 2]})", R"({"window": 0})", R"({"window": 0, "file": "nope.bmp"})"}) {
        EXPECT_EQ(Post(client, "/api/panel/set_window", bad).first, 400) << bad;
    }
    // A size the file holds but the picture would not draw is refused before it is made, with the limit.
    for (const auto& [route, huge] :
         {std::pair{"/api/panel/set_window", R"({"window": 0, "size_mm": [5000, 5000]})"},
          std::pair{"/api/panel/add_window", R"({"size_mm": [5000, 5000], "background_color": [0, 0, 0]})"}}) {
        const auto [status, refusal] = Post(client, route, huge);
        EXPECT_EQ(status, 400) << huge;
        EXPECT_NE(refusal.value("error", "").find("5000 x 5000 pixels is larger than gaugehost draws (16777216 pixels"),
                  std::string::npos)
            << refusal.dump();
    }
    EXPECT_EQ(StateWhen(client, Framed)["draw_error"], nullptr);

    const auto [added, addAnswer] =
        Post(client, "/api/panel/add_window",
             R"({"size_mm": [200, 100], "background_color": [0, 0, 255], "title": "Blue"})");
    ASSERT_EQ(added, 200) << addAnswer.dump();
    EXPECT_EQ(addAnswer["window"], 2);
    ASSERT_EQ(Post(client, "/api/window", R"({"number": 2})").first, 200);
    const nlohmann::json blue = StateWhen(client, [](const nlohmann::json& state) { return state["window"] == 2; });
    ASSERT_FALSE(blue.is_null());
    EXPECT_EQ(blue["width"], 200);
    EXPECT_EQ(blue["windows"][2]["background_color"], nlohmann::json({0, 0, 255}));

    // Taken out while shown: the panel's first visible window shows.
    ASSERT_EQ(Post(client, "/api/panel/remove_window", R"({"window": 2})").first, 200);
    EXPECT_FALSE(StateWhen(client, [](const nlohmann::json& state) {
                     return state["window"] == 0 && state["windows"].size() == 2;
                 }).is_null());
    for (int undo = 0; undo < 3; ++undo)
        EXPECT_EQ(Post(client, "/api/panel/undo", "{}").first, 200);
    EXPECT_EQ(PanelText(client), original);
}

// A Panel folder without a panel.cfg: the page starts one from a bitmap of
// the folder, and the workbench goes on with it as a panel being edited.
TEST(WorkbenchServe, StartsANewPanelFromABitmapOfItsFolder)
{
    const std::filesystem::path folder = NewTestFolder("gaugehost-new-panel");
    std::filesystem::copy_file(std::string(PANEL_FIXTURE_DIR) + "/Aircraft/Fixture/Panel/panel.bmp",
                               folder / "Main.bmp");
    {
        Served served(Quoted(folder.string()) + " --gauges " + Quoted(GAUGE_DIST_DIR) + " --edit",
                      [](const nlohmann::json& state) { return state.contains("new_panel"); });
        ASSERT_TRUE(served.started);
        httplib::Client& client = served.client;
        const std::string path = (folder / "panel.cfg").string();
        const nlohmann::json& waiting = served.first;
        EXPECT_EQ(waiting["new_panel"], path);
        EXPECT_EQ(Post(client, "/api/click", R"({"x": 1, "y": 1})").first, 409);
        const httplib::Result listing = client.Get("/api/panel/bitmaps");
        ASSERT_TRUE(listing && listing->status == 200);
        EXPECT_EQ(nlohmann::json::parse(listing->body)["bitmaps"][0]["file"], "Main.bmp");
        EXPECT_EQ(Post(client, "/api/panel/new", R"({"file": "other.bmp"})").first, 400);
        EXPECT_FALSE(std::filesystem::exists(path));

        const auto [made, answer] = Post(client, "/api/panel/new", R"({"file": "main.bmp", "title": "Main panel"})");
        ASSERT_EQ(made, 200) << answer.dump();
        EXPECT_EQ(answer["new_panel"], path);
        EXPECT_EQ(Slurp(path), "[Window Titles]\r\nWindow00=Main panel\r\n\r\n[Window00]\r\nfile=Main.bmp\r\n"
                               "size_mm=400,160\r\n");
        const nlohmann::json started = StateWhen(client, [](const nlohmann::json& state) {
            return state.value("editing", false) && state.contains("windows") && Framed(state);
        });
        ASSERT_FALSE(started.is_null());
        EXPECT_EQ(started["width"], 400);
        EXPECT_EQ(started["windows"][0]["title"], "Main panel");
        // The panel is there now: no second start, and its edits go on.
        EXPECT_EQ(Post(client, "/api/panel/new", R"({"file": "Main.bmp"})").first, 403);
        EXPECT_EQ(Post(client, "/api/panel/set_window", R"({"window": 0, "position": 7})").first, 200);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// --open shows the page in the default browser once it is served.
TEST(WorkbenchServe, OpenShowsThePageInTheBrowserOnceItIsServed)
{
    const BrowserStandIn browser;
    // Served, not framed: the page opens whether or not the module's first load returns.
    Served served(Dist("selvane.gau") + " --open", Answering);
    ASSERT_TRUE(served.started);
    EXPECT_EQ(browser.Opened(), "http://127.0.0.1:" + std::to_string(served.workbench.Port()) + "/\n");
    // Only the page asked for: a reload starts a new process, not a new page.
    EXPECT_EQ(Post(served.client, "/api/reload", "{}").first, 200);
    ASSERT_FALSE(StateWhen(served.client, Loaded(2)).is_null());
}

// The width and height a PNG's header gives.
std::pair<int, int> PngSize(const std::string& png)
{
    const auto word = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4 && at + i < png.size(); ++i)
            value = value << 8 | static_cast<unsigned char>(png[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

// Gauges built elsewhere, some of which do not run here: the catalog lists
// every gauge of every module with its face at its true size, and an add
// places a gauge that does not run at that size, shown by its face.
TEST(WorkbenchServe, ListsEveryGaugeOfModulesThatDoNotRunAndAddsThemByTheirFaces)
{
    const SimulatorCopy panel("faces");
#ifdef _WIN32
    const std::string here = "";
#else
    const std::string here = " --no-wine"; // the bench keeps them, with only their faces to show
#endif
    Served served(Quoted(panel.Panel()) + " --gauges " + Quoted(FACE_MODULE_DIR) + " --edit --no-watch" + here);
    httplib::Client& client = served.client;
    const std::optional<nlohmann::json> catalog = CatalogOnceFramed(served);
    ASSERT_TRUE(catalog);
    const nlohmann::json modules = {
        {{"module", "era"}, {"gauges", {"era"}}, {"problem", nullptr}},
        {{"module", "kinds"}, {"gauges", {"kinds"}}, {"problem", nullptr}},
        {{"module", "pair"}, {"gauges", {"left", "right"}}, {"problem", nullptr}},
        {{"module", "refusing"}, {"gauges", {"left", "right"}}, {"problem", nullptr}},
    };
    EXPECT_EQ((*catalog)["modules"], modules) << catalog->dump();
    const struct {
        const char* Query;
        int Width, Height;
    } pictures[] = {
        {"module=kinds&gauge=kinds", 64, 32},
        {"module=pair&gauge=left", 64, 32},
        {"module=pair&gauge=right", 40, 20},
        {"module=refusing&gauge=left", 64, 32},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.Query);
        const httplib::Result drawn = client.Get(std::string("/api/panel/gauges/picture?") + picture.Query);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->status, 200) << drawn->body;
        EXPECT_EQ(drawn->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(PngSize(drawn->body), std::pair(picture.Width, picture.Height));
    }

    const auto [added, addAnswer] =
        Post(client, "/api/panel/add", R"({"window": 0, "name": "kinds!kinds", "x": 30, "y": 30})");
    ASSERT_EQ(added, 200) << addAnswer.dump();
    const std::string key = addAnswer["gauge"];
    const nlohmann::json state = StateWhen(client, [&](const nlohmann::json& now) {
        for (const nlohmann::json& gauge : now["gauges"])
            if (gauge["key"] == key) return true;
        return false;
    });
    ASSERT_FALSE(state.is_null());
    for (const nlohmann::json& gauge : state["gauges"]) {
        if (gauge["key"] != key) continue;
        EXPECT_EQ(gauge["width"], 64) << gauge.dump();
        EXPECT_EQ(gauge["height"], 32) << gauge.dump();
        EXPECT_EQ(gauge["shown"], false) << gauge.dump();
        EXPECT_EQ(gauge["face"]["gauge"], "kinds") << gauge.dump();
        EXPECT_NE(gauge["problem"], "") << gauge.dump();
    }
    bool said = false;
    for (const nlohmann::json& problem : state["problems"])
        said = said || problem.get<std::string>().ends_with("; only its face is shown");
    EXPECT_TRUE(said) << state["problems"].dump();
}

// The module runs in a child of gaugehost; killed, gaugehost takes it along,
// and with it the server on the port.
TEST(WorkbenchServe, KilledItLeavesNoServerBehind)
{
    Served served(Dist("selvane.gau"));
    ASSERT_TRUE(served.started);
    ServedWorkbench& workbench = served.workbench;
    httplib::Client& client = served.client;
    client.set_connection_timeout(2, 0);
    workbench.Kill();
    bool gone = false;
    for (int tries = 0; tries < 300 && !gone; ++tries) {
        gone = !client.Get("/api/state");
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(gone) << "the child still serves port " << workbench.Port();
}

} // namespace
} // namespace gaugehost
