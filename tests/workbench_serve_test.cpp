// gaugehost serve as a script drives it, through its JSON API, on both hosts:
// the page's clicks and settings answered by the model, a panel's windows,
// foreign names refused, and no server left behind when gaugehost is killed.
#include <gtest/gtest.h>

#include <string>

#include "served_workbench.h"

namespace bench {
namespace {

// The path is joined first and quoted as a whole, so that a test can append further arguments
// after it, as the first test does with --set.
std::string Dist(const std::string& file) { return Quoted(std::string(GAUGE_DIST_DIR) + "/" + file); }

constexpr const char* Json = "application/json";

// The condition handed to StateWhen before a test goes on: a count above 0 means that at least one
// frame is reported, so later checks do not race the start.
bool Framed(const nlohmann::json& state) { return state["frame"].get<int>() > 0; }

// What the element at `place` shows, as the state lists it.
nlohmann::json Element(const nlohmann::json& elements, const std::string& place)
{
    // A linear search in which the first match wins; the order of the elements in the state does
    // not matter to the tests.
    for (const nlohmann::json& element : elements) {
        if (element["place"] == place) return element;
    }
    // The nullptr converts to a JSON null, not to a C++ pointer, so a place the state does not
    // list comes back as a null value.
    return nullptr;
}

TEST(WorkbenchServe, AnswersClicksAndSettingsThroughTheModel)
{
    ServedWorkbench workbench(Dist("torvik.gau") + " --set 103=1");
    ASSERT_NE(workbench.Port(), 0);
    httplib::Client client("127.0.0.1", workbench.Port());
    client.set_read_timeout(60, 0);
    ASSERT_FALSE(StateWhen(client, Framed).is_null());

    // HDG: the engage event, which the model answers; the next frame lights the lamp.
    const httplib::Result click = client.Post("/api/click", R"({"x": 310, "y": 80})", Json);
    // A Result is false when no answer came at all; that has to be ruled out before click-> is
    // used, and the status is a separate question.
    ASSERT_TRUE(click);
    ASSERT_EQ(click->status, 200) << click->body;
    const nlohmann::json sent = nlohmann::json::parse(click->body);
    // Checked with ASSERT because the next line indexes the array, and a const json array does not
    // check its bounds. One click must cause exactly one event.
    ASSERT_EQ(sent["key_events"].size(), 1u) << sent.dump();
    // The text holds the old value as well as the new one, so this also proves that 106 was still
    // 0 before the click.
    EXPECT_EQ(sent["key_events"][0]["effect"], "var 106 0 -> 1");
    // The click is answered by its event, not by the repainted lamp, so the state is polled until
    // child 6 reads lit. An element without a "lit" entry counts as dark.
    const nlohmann::json lit = StateWhen(
        client, [](const nlohmann::json& state) { return Element(state["elements"], "child 6").value("lit", false); });
    // EXPECT, not ASSERT: a lamp that stays dark is reported, and the setting below is still
    // tried.
    EXPECT_FALSE(lit.is_null());

    const httplib::Result set = client.Post("/api/set", R"({"id": 107, "value": 275})", Json);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200) << set->body;
    // The number goes in as JSON 275 and has to come out as the display's text "275", so the whole
    // way from the setting to the drawn element is covered.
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
    // The fixture's modules lie in the build's output and not beside the panel, so --gauges has to
    // name that folder.
    ServedWorkbench workbench(Quoted(panel) + " --gauges " + Quoted(GAUGE_DIST_DIR));
    ASSERT_NE(workbench.Port(), 0);
    httplib::Client client("127.0.0.1", workbench.Port());
    client.set_read_timeout(60, 0);
    const nlohmann::json main = StateWhen(client, Framed);
    ASSERT_FALSE(main.is_null());
    EXPECT_EQ(main["window"], 0);
    EXPECT_EQ(main["windows"].size(), 2u);
    // The list covers the window being shown: five gauges here in window 0, and another list once
    // window 1 is up.
    EXPECT_EQ(main["gauges"].size(), 5u);

    const httplib::Result shown = client.Post("/api/window", R"({"number": 1})", Json);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200) << shown->body;
    // The state is polled until it names window 1 itself; reading it once right after the post
    // could still meet window 0.
    const nlohmann::json course = StateWhen(client, [](const nlohmann::json& state) { return state["window"] == 1; });
    ASSERT_FALSE(course.is_null());
    EXPECT_EQ(course["gauges"][0]["name"], "selvane!selvane");
    // The panel has two windows, 0 and 1, so 7 is well formed but names nothing: 404, where a
    // malformed edit further down gets 400.
    const httplib::Result missing = client.Post("/api/window", R"({"number": 7})", Json);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// The module runs in a child of gaugehost; killed, gaugehost takes it along,
// and with it the server on the port.
TEST(WorkbenchServe, KilledItLeavesNoServerBehind)
{
    ServedWorkbench workbench(Dist("selvane.gau"));
    ASSERT_NE(workbench.Port(), 0);
    httplib::Client client("127.0.0.1", workbench.Port());
    // Bounds a try that gets neither a connection nor a refusal, so that the loop below keeps
    // moving.
    client.set_connection_timeout(2, 0);
    ASSERT_FALSE(StateWhen(client, Framed).is_null());
    workbench.Kill();
    bool gone = false;
    // Up to 300 tries with 100 ms between them, so about 30 seconds plus the requests' own time;
    // the loop ends early once the port is silent.
    for (int tries = 0; tries < 300 && !gone; ++tries) {
        // Gone means no answer at all; an error status would still count as a server at work.
        gone = !client.Get("/api/state");
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(gone) << "the child still serves port " << workbench.Port();
}

} // namespace
} // namespace bench
