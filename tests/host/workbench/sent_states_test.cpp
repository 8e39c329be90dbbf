// The states a server sent with its frames: a page that names the one it
// holds gets the changes that make the state now from it, whatever number
// of states it is behind within those kept; any other page the whole state.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/workbench/sent_states.h"

namespace gaugehost {
namespace {

using Json = nlohmann::ordered_json;

Json StateOfFrame(int frame, int needle)
{
    return {{"frame", frame},
            {"gauges",
             {{{"key", "gauge00"}, {"elements", Json::array()}},
              {{"key", "gauge01"}, {"elements", {{{"place", "0"}, {"value", needle}}}}}}},
            // A name that a patch's path must escape.
            {"a/b~c", {{"needle", needle}}},
            {"notice", nullptr}};
}

TEST(SentStates, APageGetsTheChangesFromTheStateItHoldsOrTheWholeState)
{
    SentStates sent;
    const Json first = sent.Answer(StateOfFrame(1, 10), std::nullopt);
    ASSERT_TRUE(first.contains("state"));
    EXPECT_EQ(first["state"], StateOfFrame(1, 10));
    const uint64_t firstId = first["state_id"];

    // The same state again keeps its number, and nothing changed.
    const Json again = sent.Answer(StateOfFrame(1, 10), firstId);
    EXPECT_EQ(again["state_id"], firstId);
    EXPECT_EQ(again["state_changes"], Json::array());

    // Three states on, a page at the first is brought to the last; one that
    // names no state it was sent gets the whole of it.
    std::vector<uint64_t> ids = {firstId};
    for (int frame = 2; frame <= 4; ++frame)
        ids.push_back(sent.Answer(StateOfFrame(frame, 10 * frame), std::nullopt)["state_id"]);
    EXPECT_EQ(std::set<uint64_t>(ids.begin(), ids.end()).size(), ids.size());
    const Json now = StateOfFrame(5, 50);
    for (const uint64_t held : ids) {
        SCOPED_TRACE(held);
        const Json answer = sent.Answer(now, held);
        ASSERT_TRUE(answer.contains("state_changes"));
        const int frame = static_cast<int>(held - firstId) + 1;
        const Json base = StateOfFrame(frame, 10 * frame);
        EXPECT_EQ(base.patch(answer["state_changes"]), now);
    }
    for (const std::optional<uint64_t> unknown :
         {std::optional<uint64_t>{}, std::optional<uint64_t>{0}, std::optional<uint64_t>{ids.back() + 100}}) {
        const Json answer = sent.Answer(now, unknown);
        EXPECT_EQ(answer["state"], now);
        EXPECT_FALSE(answer.contains("state_changes"));
    }
}

TEST(SentStates, APageFurtherBehindThanTheStatesKeptGetsTheWholeState)
{
    SentStates sent;
    const uint64_t oldest = sent.Answer(StateOfFrame(0, 0), std::nullopt)["state_id"];
    for (int frame = 1; frame < static_cast<int>(SentStates::Kept); ++frame)
        sent.Answer(StateOfFrame(frame, frame), std::nullopt);
    EXPECT_TRUE(sent.Answer(StateOfFrame(99, 99), oldest).contains("state"));
    const uint64_t kept = sent.Answer(StateOfFrame(99, 99), std::nullopt)["state_id"];
    EXPECT_TRUE(sent.Answer(StateOfFrame(100, 1), kept).contains("state_changes"));
}

} // namespace
} // namespace gaugehost
