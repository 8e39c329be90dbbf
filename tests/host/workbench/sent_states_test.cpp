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
    const SentStates::Sent first = sent.Answer(StateOfFrame(1, 10), std::nullopt);
    ASSERT_TRUE(first.Whole);
    EXPECT_FALSE(first.Changes);
    EXPECT_EQ(*first.Whole, StateOfFrame(1, 10));
    const uint64_t firstId = first.Id;

    // The same state again keeps its number, and nothing changed.
    const SentStates::Sent again = sent.Answer(StateOfFrame(1, 10), firstId);
    EXPECT_EQ(again.Id, firstId);
    ASSERT_TRUE(again.Changes);
    EXPECT_EQ(*again.Changes, Json::array());

    // Three states on, a page at the first is brought to the last; one that
    // names no state it was sent gets the whole of it.
    std::vector<uint64_t> ids = {firstId};
    for (int frame = 2; frame <= 4; ++frame)
        ids.push_back(sent.Answer(StateOfFrame(frame, 10 * frame), std::nullopt).Id);
    EXPECT_EQ(std::set<uint64_t>(ids.begin(), ids.end()).size(), ids.size());
    const Json now = StateOfFrame(5, 50);
    for (const uint64_t held : ids) {
        SCOPED_TRACE(held);
        const SentStates::Sent answer = sent.Answer(now, held);
        ASSERT_TRUE(answer.Changes);
        EXPECT_FALSE(answer.Whole);
        const int frame = static_cast<int>(held - firstId) + 1;
        const Json base = StateOfFrame(frame, 10 * frame);
        EXPECT_EQ(base.patch(*answer.Changes), now);
    }
    for (const std::optional<uint64_t> unknown :
         {std::optional<uint64_t>{}, std::optional<uint64_t>{0}, std::optional<uint64_t>{ids.back() + 100}}) {
        const SentStates::Sent answer = sent.Answer(now, unknown);
        ASSERT_TRUE(answer.Whole);
        EXPECT_EQ(*answer.Whole, now);
        EXPECT_FALSE(answer.Changes);
    }
}

TEST(SentStates, APageFurtherBehindThanTheStatesKeptGetsTheWholeState)
{
    SentStates sent;
    const uint64_t oldest = sent.Answer(StateOfFrame(0, 0), std::nullopt).Id;
    for (int frame = 1; frame < static_cast<int>(SentStates::Kept); ++frame)
        sent.Answer(StateOfFrame(frame, frame), std::nullopt);
    EXPECT_TRUE(sent.Answer(StateOfFrame(99, 99), oldest).Whole);
    const uint64_t kept = sent.Answer(StateOfFrame(99, 99), std::nullopt).Id;
    EXPECT_TRUE(sent.Answer(StateOfFrame(100, 1), kept).Changes);
}

} // namespace
} // namespace gaugehost
