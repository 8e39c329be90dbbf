// gaugehost serve watches the files it serves: a panel.cfg, background or
// module changed by another program is loaded again in a new process and
// the page says why; unsaved edits of the panel.cfg are kept aside, not
// lost; the workbench's own save is no change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "served_workbench.h"
#include "simulator_copy.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// `module` rebuilt as `build`, as a build tool writes it: a new file renamed over the old one.
void Rebuild(const fs::path& module, const fs::path& build)
{
    const fs::path written = module.string() + ".new";
    fs::copy_file(build, written);
    fs::rename(written, module);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The load average above the cores, where it can be read.
bool MachineBusy()
{
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load > std::thread::hardware_concurrency();
}

std::string PanelArgs(const SimulatorCopy& sim, const std::string& more = "") { return Quoted(sim.Panel()) + more; }

TEST(WorkbenchWatch, PanelChangedOnDiskShowsInANewLoad)
{
    const SimulatorCopy sim("watch-panel");
    Served served(PanelArgs(sim));
    ASSERT_TRUE(served.started);

    const auto changed = Clock::now();
    sim.Save(Replaced(sim.Bytes(), "gauge01=Selvane!SELVANE, 700, 40", "gauge01=Selvane!SELVANE, 710, 50"));
    const nlohmann::json state = StateWhen(served.client, [](const nlohmann::json& now) {
        return now["load"] == 2 && now["gauges"][1]["x"] == 710 && now["gauges"][1]["y"] == 50;
    });
    const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - changed);
    ASSERT_FALSE(state.is_null());
    EXPECT_EQ(state["notice"], "panel.cfg changed on disk; loaded again");
    EXPECT_EQ(state["edits_aside"], 0);
    std::cout << "the change showed after " << shown.count() << " ms\n";
    // A new process with five gauges loaded, within a second, where the host
    // runs natively on a machine not busier than its cores; under an
    // emulator or Wine, or on a busy machine, it takes what it takes.
    if (!WATCH_TIMING_EMULATED && !MachineBusy()) {
        EXPECT_LT(shown.count(), 1000);
    }

    // A touch that changes no byte loads nothing again.
    sim.Save(sim.Bytes());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_FALSE(StateWhen(served.client, Loaded(2)).is_null());
}

// A window's background removed, renamed, or put back under its name loads
// the panel again, and one not there is listed as missing.
TEST(WorkbenchWatch, ABackgroundRemovedRenamedOrPutBackLoadsAgain)
{
    const SimulatorCopy sim("background");
    Served served(PanelArgs(sim, " --edit"));
    ASSERT_TRUE(served.started);
    const fs::path bitmap = sim.PanelFolder() / "panel.bmp";
    const auto missingListed = [](const nlohmann::json& state) {
        for (const nlohmann::json& problem : state["problems"])
            if (problem.get<std::string>().find("panel.bmp") != std::string::npos) return true;
        return false;
    };
    const auto backgroundBitmapListed = [&](bool listed) {
        const httplib::Result got = served.client.Get("/api/panel/bitmaps");
        ASSERT_TRUE(got && got->status == 200);
        EXPECT_EQ(nlohmann::json::parse(got->body)["bitmaps"].size(), listed ? 1u : 0u) << got->body;
    };
    const struct {
        std::function<void()> Change;
        bool Missing;
    } steps[] = {
        {[&] { fs::rename(bitmap, sim.PanelFolder() / "old panel.bmp"); }, true},
        {[&] { fs::rename(sim.PanelFolder() / "old panel.bmp", bitmap); }, false},
        {[&] { fs::remove(bitmap); }, true},
    };
    int load = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(load);
        step.Change();
        const nlohmann::json state = StateWhen(served.client, Loaded(++load));
        ASSERT_FALSE(state.is_null());
        EXPECT_EQ(state["notice"], "panel.bmp changed on disk; loaded again");
        EXPECT_EQ(missingListed(state), step.Missing) << state["problems"].dump();
    }
    ASSERT_NO_FATAL_FAILURE(backgroundBitmapListed(false));
}

TEST(WorkbenchWatch, RebuiltOrNewModulesLoadAgain)
{
    const SimulatorCopy sim("watch-modules");
    Served served(PanelArgs(sim));
    ASSERT_TRUE(served.started);
    // The panel's gauge04 is of a module not there yet.
    const nlohmann::json before = StateWhen(served.client, Loaded(1));
    ASSERT_FALSE(before["gauges"][4].value("problem", "").empty()) << before["gauges"][4].dump();

    // Another build under a name the panel uses: gauge00 (torvik!TAVO_TORVIK) finds no such gauge in it.
    Rebuild(sim.Gauges() / "torvik.gau", sim.Gauges() / "selvane.gau");
    const nlohmann::json rebuilt = StateWhen(served.client, Loaded(2));
    ASSERT_FALSE(rebuilt.is_null());
    EXPECT_EQ(rebuilt["notice"], "torvik.gau changed on disk; loaded again");
    EXPECT_FALSE(rebuilt["gauges"][0].value("problem", "").empty()) << rebuilt["gauges"][0].dump();

    // A module dropped in later, named whatever its case.
    fs::copy_file(sim.Gauges() / "selvane.gau", sim.Gauges() / "BENDIX.GAU");
    EXPECT_FALSE(StateWhen(served.client, Loaded(3)).is_null());
}

TEST(WorkbenchWatch, LoneModuleRebuiltLoadsAgain)
{
    const SimulatorCopy sim("watch-module");
    const std::string module = (sim.Gauges() / "torvik.gau").string();
    Served served(Quoted(module));
    ASSERT_TRUE(served.started);
    const std::string gauge = StateWhen(served.client, Loaded(1))["gauge"];

    Rebuild(module, sim.Gauges() / "selvane.gau");
    const nlohmann::json state = StateWhen(served.client, Loaded(2));
    ASSERT_FALSE(state.is_null());
    EXPECT_NE(state["gauge"], gauge);
    EXPECT_EQ(state["notice"], "torvik.gau changed on disk; loaded again");
}

// The edit both edit tests begin with: Window00's gauge01 to 710, 50, unsaved.
void MoveGauge01(Served& served)
{
    ASSERT_TRUE(served.started);
    const auto [status, answer] =
        Post(served.client, "/api/panel/place", R"({"window": 0, "gauge": "gauge01", "x": 710, "y": 50})");
    ASSERT_EQ(status, 200) << answer.dump();
}

TEST(WorkbenchWatch, UnsavedEditsAreKeptAsideAndApplyToTheNewText)
{
    const SimulatorCopy sim("watch-aside");
    Served served(PanelArgs(sim, " --edit"));
    ASSERT_NO_FATAL_FAILURE(MoveGauge01(served));
    httplib::Client& client = served.client;
    ASSERT_EQ(Post(client, "/api/panel/remove", R"({"window": 0, "gauge": "gauge03"})").first, 200);
    // The state carries the edit history as the edits' answers do, with the edits made so far and the last one's name.
    const nlohmann::json edited = StateWhen(client, Loaded(1));
    EXPECT_EQ(edited["unsaved"], true);
    EXPECT_EQ(edited["can_undo"], true);
    EXPECT_EQ(edited["can_redo"], false);
    EXPECT_EQ(edited["revision"], 2);
    EXPECT_EQ(edited["last_edit"], "remove");

    // Meanwhile another program takes gauge03 out itself, leaving a comment.
    const std::string outside =
        Replaced(sim.Bytes(), "gauge03=selvane!selvane, 400, 200, 100\n", "; gauge03 taken out elsewhere\n");
    sim.Save(outside);
    const nlohmann::json state = StateWhen(client, Loaded(2));
    ASSERT_FALSE(state.is_null());
    EXPECT_EQ(state["edits_aside"], 2);
    // The new process has no history of its own yet.
    EXPECT_EQ(state["unsaved"], false);
    EXPECT_EQ(state["can_undo"], false);
    EXPECT_EQ(state["revision"], 0);
    EXPECT_EQ(state["last_edit"], nullptr);
    EXPECT_EQ(state["notice"], "panel.cfg changed on disk; your 2 unsaved edits are kept aside: apply them to the "
                               "file as it is now, or discard them");
    EXPECT_EQ(PanelText(client), outside);

    const auto [applied, answer] = Post(client, "/api/panel/aside", R"({"apply": true})");
    ASSERT_EQ(applied, 200) << answer.dump();
    const std::string message = answer["message"];
    EXPECT_EQ(message.rfind("1 of 2 edits kept aside applied; not applied: remove gauge03 of window 0", 0), 0u)
        << message;
    EXPECT_EQ(answer["unsaved"], true);
    // Counted in the load it was made in.
    EXPECT_EQ(answer["revision"], 1);
    EXPECT_EQ(answer["load"], 2);
    EXPECT_EQ(PanelText(client),
              Replaced(outside, "gauge01=Selvane!SELVANE, 700, 40", "gauge01=Selvane!SELVANE, 710, 50"));
    EXPECT_FALSE(StateWhen(client, [](const nlohmann::json& now) {
                     return now["edits_aside"] == 0 && now["gauges"][1]["x"] == 710 && now["unsaved"] == true &&
                            now["can_undo"] == true && now["revision"] == 1 && now["last_edit"] == "aside";
                 }).is_null());

    // Changed on disk again: the applied edit, unsaved, goes aside once more; discarded, the file stays as it is.
    const std::string again = outside + "; changed elsewhere again\n";
    sim.Save(again);
    ASSERT_EQ(StateWhen(client, Loaded(3))["edits_aside"], 1);
    const auto [discarded, discardAnswer] = Post(client, "/api/panel/aside", R"({"apply": false})");
    ASSERT_EQ(discarded, 200) << discardAnswer.dump();
    EXPECT_EQ(discardAnswer["unsaved"], false);
    EXPECT_EQ(PanelText(client), again);
    EXPECT_EQ(StateWhen(client, Loaded(3))["edits_aside"], 0);
    EXPECT_EQ(Post(client, "/api/panel/aside", R"({"apply": false})").first, 400);
    EXPECT_EQ(Post(client, "/api/panel/aside", R"({"apply": "yes"})").first, 400);
}

// However a serve ends, killed with SIGKILL, Ctrl-C or Load again, its
// unsaved edits wait beside the panel.cfg, never in it, and the next serve
// offers them back; the recovery file goes once they are saved.
TEST(WorkbenchWatch, UnsavedEditsOfAServeKilledOrStoppedAreOfferedBackByTheNext)
{
    const SimulatorCopy sim("recover");
    const std::string original = sim.Bytes();
    const std::string recovery = sim.Panel() + ".recover";
    const std::string moved =
        Replaced(original, "gauge01=Selvane!SELVANE, 700, 40", "gauge01=Selvane!SELVANE, 710, 50");
    const auto expectOffered = [&](Served& served, int load) {
        const nlohmann::json state = StateWhen(served.client, Loaded(load));
        ASSERT_FALSE(state.is_null());
        EXPECT_EQ(state["edits_aside"], 1);
        EXPECT_EQ(state["notice"], "your 1 unsaved edit of panel.cfg was kept from the last serve in "
                                   "panel.cfg.recover: apply them to the file as it is now, or discard them");
        EXPECT_EQ(PanelText(served.client), original);
    };
    {
        Served served(PanelArgs(sim, " --edit"));
        ASSERT_NO_FATAL_FAILURE(MoveGauge01(served));
        served.workbench.Kill();
    }
    EXPECT_EQ(sim.Bytes(), original);
    ASSERT_TRUE(fs::exists(recovery));
    {
        Served served(PanelArgs(sim, " --edit"));
        ASSERT_TRUE(served.started);
        ASSERT_NO_FATAL_FAILURE(expectOffered(served, 1));
        // Load again starts a new process that reads the file afresh; the edits go with the recovery file.
        const auto [reloaded, reloadAnswer] = Post(served.client, "/api/reload", "{}");
        ASSERT_EQ(reloaded, 200);
        EXPECT_EQ(reloadAnswer["discarded_edits"], false);
        ASSERT_NO_FATAL_FAILURE(expectOffered(served, 2));
#ifndef _WIN32
        std::string said;
        EXPECT_EQ(served.workbench.Stop(&said), 0);
        EXPECT_NE(said.find("gaugehost: 1 unsaved edit of " + sim.Panel() + " is kept for next time in " + recovery),
                  std::string::npos)
            << said;
#else
        served.workbench.Kill();
#endif
    }
    Served served(PanelArgs(sim, " --edit"));
    ASSERT_TRUE(served.started);
    ASSERT_NO_FATAL_FAILURE(expectOffered(served, 1));
    const auto [applied, answer] = Post(served.client, "/api/panel/aside", R"({"apply": true})");
    ASSERT_EQ(applied, 200) << answer.dump();
    EXPECT_EQ(answer["message"], "1 of 1 edits kept aside applied");
    EXPECT_EQ(PanelText(served.client), moved);
    EXPECT_TRUE(fs::exists(recovery)); // applied, still unsaved
    ASSERT_EQ(Post(served.client, "/api/panel/save", "{}").first, 200);
    EXPECT_EQ(sim.Bytes(), moved);
    EXPECT_FALSE(fs::exists(recovery));
}

// Two editing serves of one panel.cfg: the recovery file is the first one's
// while it runs, neither taken over by a serve started after its edits nor
// written over by one started before them; once it is gone, the next serve
// offers its edits back.
TEST(WorkbenchWatch, TheRecoveryFileOfAServeAtWorkIsNoOtherServesToTakeOrWrite)
{
    const SimulatorCopy sim("recover-two");
    const std::string recovery = sim.Panel() + ".recover";
    const std::string edit = PanelArgs(sim, " --edit");
    auto first = std::make_unique<Served>(edit);
    Served before(edit); // started while the first had no edits yet
    ASSERT_TRUE(before.started);
    ASSERT_NO_FATAL_FAILURE(MoveGauge01(*first));
    ASSERT_TRUE(fs::exists(recovery));
    const std::string kept = Slurp(recovery);

    const ProgramRun after = RunProgram(GaugehostCommand("serve " + edit));
    EXPECT_EQ(after.Status, 1);
    EXPECT_NE(after.Err.find(recovery + " keeps the unsaved edits of gaugehost process "), std::string::npos)
        << after.Err;
    EXPECT_NE(after.Err.find("which is editing this panel.cfg; end that serve first, or serve without --edit"),
              std::string::npos)
        << after.Err;
    EXPECT_EQ(Post(before.client, "/api/panel/remove", R"({"window": 0, "gauge": "gauge03"})").first, 200);
    EXPECT_EQ(Slurp(recovery), kept);

    first.reset(); // killed
    Served next(edit);
    ASSERT_TRUE(next.started);
    const nlohmann::json state = StateWhen(next.client, Loaded(1));
    EXPECT_EQ(state["edits_aside"], 1);
    EXPECT_NE(state["notice"].get<std::string>().find("your 1 unsaved edit of panel.cfg was kept"), std::string::npos)
        << state.dump();
}

// A batch goes aside as the one edit it was; an edit that changed nothing
// made no undo step, so it is not kept either, and an undo and a redo after
// it step over the batch, not over it.
TEST(WorkbenchWatch, ABatchIsKeptAsideAsOneEditAndOneThatChangedNothingNotAtAll)
{
    const SimulatorCopy sim("watch-batch-aside");
    Served served(PanelArgs(sim, " --edit"));
    ASSERT_NO_FATAL_FAILURE(MoveGauge01(served));
    httplib::Client& client = served.client;
    const char* const both = R"({"edits": [{"edit": "place", "window": 0, "gauge": "gauge00", "x": 30, "y": 40},
                                            {"edit": "place", "window": 0, "gauge": "gauge03", "x": 410, "y": 200}]})";
    ASSERT_EQ(Post(client, "/api/panel/batch", both).first, 200);
    const std::string moved = PanelText(client);
    const char* const again = R"({"edits": [{"edit": "place", "window": 0, "gauge": "gauge00", "x": 30, "y": 40}]})";
    ASSERT_EQ(Post(client, "/api/panel/batch", again).first, 200);
    EXPECT_EQ(PanelText(client), moved);
    ASSERT_EQ(Post(client, "/api/panel/undo", "{}").first, 200);
    ASSERT_EQ(Post(client, "/api/panel/redo", "{}").first, 200);
    EXPECT_EQ(PanelText(client), moved);

    const std::string outside = sim.Bytes() + "; changed elsewhere\n";
    sim.Save(outside);
    const nlohmann::json state = StateWhen(client, Loaded(2));
    ASSERT_FALSE(state.is_null());
    EXPECT_EQ(state["edits_aside"], 2);
    const auto [applied, answer] = Post(client, "/api/panel/aside", R"({"apply": true})");
    ASSERT_EQ(applied, 200) << answer.dump();
    EXPECT_EQ(answer["message"], "2 of 2 edits kept aside applied");
    EXPECT_EQ(PanelText(client), moved + "; changed elsewhere\n");
}

// Edits kept aside go to the new load's process with its request: on
// Windows more of them than a command line holds (32,767 characters) still
// arrive whole, every byte of each.
TEST(WorkbenchWatch, EditsAsideLongerThanACommandLineAllArrive)
{
    const SimulatorCopy sim("watch-long-aside");
    Served served(PanelArgs(sim, " --edit"));
    ASSERT_TRUE(served.started);
    httplib::Client& client = served.client;
    const int edits = 4; // gauge00 to gauge03, each given a long parameter
    for (int edit = 0; edit < edits; ++edit) {
        std::string parameter;
        for (int word = 0; parameter.size() < 11'000; ++word)
            parameter += (word == 0 ? "" : " ") + ("edit" + std::to_string(edit) + "word" + std::to_string(word));
        const nlohmann::json place = {{"window", 0},           {"gauge", "gauge0" + std::to_string(edit)},
                                      {"x", 700 + edit},       {"y", 40},
                                      {"width", 100},          {"height", 100},
                                      {"parameter", parameter}};
        const auto [status, answer] = Post(client, "/api/panel/place", place.dump());
        ASSERT_EQ(status, 200) << answer.dump();
    }
    const std::string edited = PanelText(client);
    ASSERT_GT(edited.size(), edits * 11'000u);

    const std::string outside = sim.Bytes() + "; changed elsewhere\n";
    sim.Save(outside);
    const nlohmann::json state = StateWhen(client, Loaded(2));
    ASSERT_FALSE(state.is_null());
    EXPECT_EQ(state["edits_aside"], edits);
    const auto [applied, answer] = Post(client, "/api/panel/aside", R"({"apply": true})");
    ASSERT_EQ(applied, 200) << answer.dump();
    EXPECT_EQ(answer["message"], "4 of 4 edits kept aside applied");
    EXPECT_EQ(PanelText(client), edited + "; changed elsewhere\n");
}

TEST(WorkbenchWatch, ItsOwnSaveIsNoChange)
{
    const SimulatorCopy sim("watch-save");
    Served served(PanelArgs(sim, " --edit"));
    ASSERT_NO_FATAL_FAILURE(MoveGauge01(served));
    httplib::Client& client = served.client;
    ASSERT_EQ(Post(client, "/api/panel/save", "{}").first, 200);
    // Well past the quiet time a change waits for.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const nlohmann::json state = StateWhen(client, Framed);
    ASSERT_FALSE(state.is_null());
    EXPECT_EQ(state["load"], 1);
    EXPECT_TRUE(state["notice"].is_null());
    // Its edits go on from the saved text, and a change elsewhere after the save still counts.
    sim.Save(sim.Bytes() + "; changed elsewhere\n");
    EXPECT_EQ(StateWhen(client, Loaded(2))["edits_aside"], 0);
}

TEST(WorkbenchWatch, NoWatchLoadsNothingAgain)
{
    const SimulatorCopy sim("watch-no-watch");
    Served served(PanelArgs(sim, " --no-watch"));
    ASSERT_TRUE(served.started);
    sim.Save(sim.Bytes() + "; changed elsewhere\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(StateWhen(served.client, Loaded(1)).is_null());
}

} // namespace
} // namespace gaugehost
