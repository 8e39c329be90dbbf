// The recovery file beside a panel.cfg: what it keeps reads back as the same
// edits, contents that cannot be trusted are never taken for edits, and a
// damaged file is set aside under a name of its own rather than lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/workbench/edit_requests.h"
#include "host/workbench/recovery_file.h"
#include "test_folder.h"

namespace gaugehost {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Read when first asked, after every reader of the program is set up.
std::vector<EditRequest> SomeEdits()
{
    return json::parse(R"([
    {"edit": "place", "window": 0, "gauge": "gauge01", "x": 10, "y": 20},
    {"edit": "set_window", "window": 1, "title": "R\u00e9glages"},
    {"edit": "batch", "edits": [{"edit": "remove", "window": 0, "gauge": "gauge02"}]}])")
        .get<std::vector<EditRequest>>();
}

// Edits as their requests write them, to compare.
json Written(const std::vector<EditRequest>& edits) { return edits; }

// Gives each test a new folder holding one small panel.cfg, and removes it afterwards, so file
// listings start from a known state.
class Recovery : public testing::Test {
protected:
    // A member, not a global, so the JSON is parsed when a test is set up and not during static
    // initialisation.
    const std::vector<EditRequest> Edits = SomeEdits();
    Recovery() : folder_(NewTestFolder("recovery-file")), panel_((folder_ / "panel.cfg").string())
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the test body runs. Binary mode keeps \r\n as written.
        std::ofstream(panel_, std::ios::binary) << "[Window00]\r\n";
    }
    ~Recovery() override
    {
        // With an error code remove_all reports a failed removal instead of throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    std::string Read(const fs::path& file)
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> Files()
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting lets the tests compare whole lists, which also
        // exposes any stray file left behind.
        std::ranges::sort(names);
        return names;
    }

    // Must stay declared before panel_: members are initialised in this order, and panel_ is built
    // from it.
    fs::path folder_;
    std::string panel_;
};

TEST_F(Recovery, TheEditsKeptReadBackAsTheyWereForTheSamePanelHoweverItsPathIsSpelled)
{
    const std::string bytes = RecoveryBytes(panel_, Edits);
    const RecoveredEdits read = ParseRecovery(bytes, panel_);
    EXPECT_EQ(read.Damage, "");
    EXPECT_EQ(Written(read.Edits), Written(Edits));
    // The extra "." changes the text of the path but not the file it leads to.
    const std::string spelled = (folder_ / "." / "panel.cfg").string();
    EXPECT_EQ(Written(ParseRecovery(bytes, spelled).Edits), Written(Edits));
}

TEST_F(Recovery, ContentsThatCannotBeTrustedAreNeverTakenForEdits)
{
    const std::string other = (folder_ / "other.cfg").string();
    std::ofstream(other) << "[Window00]\r\n";
    const std::string whole = RecoveryBytes(panel_, Edits);
    json nextVersion = json::parse(whole);
    // The expected message below spells out versions 2 and 1, so a change of RecoveryVersion means
    // changing those words as well.
    nextVersion["version"] = RecoveryVersion + 1;
    json undoAmongEdits = json::parse(whole);
    // Added after three good edits: one bad entry must empty the whole result, with no good part
    // kept.
    undoAmongEdits["edits"].push_back({{"edit", "undo"}});
    json wrongField = json::parse(whole);
    wrongField["edits"][0]["x"] = "ten";
    json noList = json::parse(whole);
    // nlohmann reads this list of one pair as an object, {"edit": "place"}, so edits is no longer
    // an array.
    noList["edits"] = {{"edit", "place"}};
    const struct {
        std::string Bytes;
        std::string_view Says;
    } cases[] = {
        {"", "it is empty"},
        {whole.substr(0, whole.size() / 2), "not whole JSON"},
        {"{\"recovery_of\": \"panel.cfg\", \"version\": 1, \"edits\": [}", "not whole JSON"},
        {"\x01\x02\xFF binary", "not whole JSON"},
        {"[1, 2, 3]", "no recovery file"},
        {"{\"version\": 1, \"edits\": []}", "no recovery file"},
        {nextVersion.dump(), "of version 2; this gaugehost reads version 1"},
        {RecoveryBytes(other, Edits), "the edits of another panel.cfg"},
        {undoAmongEdits.dump(), "no edit of a panel.cfg"},
        {wrongField.dump(), "no edit of a panel.cfg: a place needs"},
        {noList.dump(), "its edits are no list"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Says);
        const RecoveredEdits read = ParseRecovery(each.Bytes, panel_);
        EXPECT_NE(read.Damage.find(each.Says), std::string::npos) << read.Damage;
        EXPECT_TRUE(read.Edits.empty());
    }
}

TEST_F(Recovery, KeptInOneStepGoneWithNoEditsAndTakenByTheNextServe)
{
    RecoveryFile recovery(panel_);
    EXPECT_EQ(recovery.Path(), panel_ + ".recover");
    ASSERT_EQ(recovery.Keep(Edits), "");
    // An exact list: Keep must not leave a temporary file beside the other two.
    EXPECT_EQ(Files(), (std::vector<std::string>{"panel.cfg", "panel.cfg.recover"}));
    EXPECT_EQ(Read(panel_), "[Window00]\r\n");

    // Stands for the next serve. The first object is still alive, so the edits must be in the file
    // once Keep returns, not when the object is destroyed.
    RecoveryFile next(panel_);
    std::string notice;
    EXPECT_EQ(Written(next.Take(notice)), Written(Edits));
    EXPECT_EQ(notice, "");
    // Taking them leaves them there until they are saved or discarded.
    EXPECT_EQ(Files(), (std::vector<std::string>{"panel.cfg", "panel.cfg.recover"}));
    // Keeping an empty list removes the file.
    ASSERT_EQ(next.Keep({}), "");
    EXPECT_EQ(Files(), (std::vector<std::string>{"panel.cfg"}));
    // With no file there is nothing to take and nothing to tell: an absent file is not a damaged
    // one.
    EXPECT_TRUE(RecoveryFile(panel_).Take(notice).empty());
    EXPECT_EQ(notice, "");
}

TEST_F(Recovery, ADamagedFileIsSetAsideEachUnderANameOfItsOwnAndNeverWrittenOver)
{
    // The first 40 bytes leave the JSON object unclosed.
    const std::string cut = RecoveryBytes(panel_, Edits).substr(0, 40);
    // The order matters: the first pass leaves its .damaged file in place, which forces the second
    // to find the name ending in -2.
    for (const char* aside : {"panel.cfg.recover.damaged", "panel.cfg.recover.damaged-2"}) {
        SCOPED_TRACE(aside);
        Write(panel_ + ".recover", cut);
        RecoveryFile recovery(panel_);
        std::string notice;
        EXPECT_TRUE(recovery.Take(notice).empty());
        EXPECT_NE(notice.find("cannot be trusted (it is not whole JSON"), std::string::npos) << notice;
        EXPECT_NE(notice.find(std::string("set aside as ") + (folder_ / aside).string()), std::string::npos) << notice;
        // The damaged bytes are kept exactly, so whatever they hold can still be recovered by
        // hand.
        EXPECT_EQ(Read(folder_ / aside), cut);
    }
    // No panel.cfg.recover remains: each damaged file was moved, not copied.
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"panel.cfg", "panel.cfg.recover.damaged", "panel.cfg.recover.damaged-2"}));
}

// A file names the serve that wrote it: one still running keeps it (no
// other serve takes its edits or writes over them); one that ended, or whose
// id a new process has since, leaves it to the next serve.
TEST_F(Recovery, AFileOfAServeStillRunningIsNeitherTakenNorWrittenOver)
{
    // The test's own process serves as the writer that is certainly still running.
    const RecoveryOwner running = ThisProcess();
    RecoveryOwner ended = running, reused = running, emulated = running, elsewhere = running;
    // Has to be an id that no running process holds, or this case would count as held.
    ended.Pid = 0x7FFFFFF0;
    reused.Started = running.Started - 1;   // the id's process now started after the writer
    emulated.Started = running.Started + 5; // the writer told of its start late, as qemu-i386 tells
    elsewhere.Machine = running.Machine + "-elsewhere";
    // The identity of the serve that finds the file. It shares the machine and boot of the running
    // writer, so the two differ by process id and start.
    const RecoveryOwner other{.Pid = 1, .Machine = running.Machine, .Boot = running.Boot, .Started = 1};
    const struct {
        const char* What;
        RecoveryOwner Writer;
        // Worked out for the reused id, since it depends on the real start: with a start of 500
        // the writer says 499 and the file is free, but with 1 or less no positive earlier start
        // is left to record, and the file counts as held.
        bool Held;
    } cases[] = {
        {"running", running, true},
        {"ended", ended, false},
        {"its id reused", reused, running.Started <= 1},
        {"its start seen late by the writer", emulated, true},
        {"on another machine", elsewhere, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.What);
        const std::string bytes = RecoveryBytes(panel_, Edits, each.Writer);
        // Written directly so that the file can name any writer.
        Write(panel_ + ".recover", bytes);
        RecoveryFile next(panel_, other);
        EXPECT_EQ(next.HeldElsewhere().has_value(), each.Held);
        std::string notice;
        const std::vector<EditRequest> taken = next.Take(notice);
        if (each.Held) {
            EXPECT_TRUE(taken.empty());
            EXPECT_NE(notice.find("keeps the unsaved edits of gaugehost process " + std::to_string(each.Writer.Pid)),
                      std::string::npos)
                << notice;
            // Keeping no edits would otherwise delete the file, so this shows that a held file is
            // protected from removal too.
            EXPECT_NE(next.Keep({}).find("nothing written over it"), std::string::npos);
            EXPECT_EQ(Read(panel_ + ".recover"), bytes);
        } else {
            EXPECT_EQ(Written(taken), Written(Edits));
            EXPECT_EQ(notice, "");
            EXPECT_EQ(next.Keep(Edits), "");
            // The rewritten file names the new serve, so ownership passes with the edits.
            EXPECT_EQ(ParseRecovery(Read(panel_ + ".recover"), panel_).Owner, other);
        }
    }
}

} // namespace
} // namespace gaugehost
