// The workbench's edits of a panel.cfg apart from the server: each edit read
// from its JSON once and written back the same, the names the routes, the
// answers and the journal give the actions, the journal a later process
// makes the unsaved edits again from, and what the page is told of edits
// kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/workbench/edit_journal.h"
#include "host/workbench/edit_requests.h"
#include "host/workbench/edits_aside.h"
#include "host/workbench/panel_edits.h"

namespace gaugehost {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The request a body asks for, as the route reads it.
EditRequest Read(EditAction action, const json& body)
{
    // A refusal is recorded along with the body and its reason, but the test runs on. A refused
    // read holds no request to dereference, so an undo is returned in its place.
    const Outcome<EditRequest> read = EditRequestOf(action, body);
    EXPECT_TRUE(read) << body.dump() << ": " << (read ? "" : read.Refused().Reason);
    return read ? *read : EditRequest(UndoRequest{});
}

EditRequest ReadNamed(const json& edit)
{
    // The action comes from the JSON's own "edit" field here, the form the journal writes and a
    // batch holds, whereas Read is told the action by its caller.
    const Outcome<EditRequest> read = NamedEditRequest(edit);
    EXPECT_TRUE(read) << edit.dump() << ": " << (read ? "" : read.Refused().Reason);
    return read ? *read : EditRequest(UndoRequest{});
}

// The journal's unsaved edits in the form they cross to the next process.
std::optional<json> AsJson(const std::optional<std::vector<EditRequest>>& edits)
{
    // No list and an empty list stay apart: nullopt means the unsaved edits can't be given as a
    // list, an empty array that there are none. A comparison with json::array() therefore fails on
    // nullopt.
    if (!edits) return std::nullopt;
    return json(*edits);
}

TEST(WorkbenchEdits, EachEditReadsBackAsItsActionAndTheSameFields)
{
    // Each body sits at the index equal to its action's numeric value, so adding or reordering an
    // EditAction means placing its body to match. The null width, the one-number size_mm and the
    // plain number for position show that reading keeps such values as given and does not refuse
    // them at this stage.
    const json bodies[] = {
        {{"window", 0},
         {"gauge", "gauge01"},
         {"x", 1},
         {"y", -2},
         {"width", nullptr},
         {"height", 30},
         {"parameter", "engine2"},
         {"line", 12},
         {"new_key", "gauge09"}},
        {{"window", 1}, {"name", "selvane!selvane"}, {"x", 3}, {"y", 4}, {"width", 50}},
        {{"window", 0}, {"gauge", "GAUGE02"}, {"line", 14}},
        {{"edits", json::array({{{"edit", "remove"}, {"window", 0}, {"gauge", "gauge01"}},
                                {{"edit", "add"}, {"window", 2}, {"name", "torvik"}, {"x", 0}, {"y", 0}}})}},
        {{"size_mm", {400, 300}}, {"background_color", {0, 128, 255}}, {"title", "Main"}},
        {{"window", 3}},
        {{"window", 0},
         {"title", nullptr},
         {"size_mm", {400}},
         {"position", 7},
         {"visible", false},
         {"background_color", {1, 2, 3}}},
        json::object(),
        json::object(),
        {{"overwrite", true}},
    };
    // This has to stop the test, since the loop below indexes bodies by action: with eleven
    // actions and ten bodies the last lookup would run past the array.
    ASSERT_EQ(std::size(bodies), std::size(EditActionNames));
    for (const EditActionName& entry : EditActionNames) {
        SCOPED_TRACE(entry.Name);
        EXPECT_FALSE(entry.Name.empty());
        EXPECT_EQ(EditActionNamed(entry.Name), entry.Action);
        EXPECT_EQ(NameOf(entry.Action), entry.Name);
        const json& body = bodies[static_cast<std::size_t>(entry.Action)];
        const EditRequest request = Read(entry.Action, body);
        EXPECT_EQ(ActionOf(request), entry.Action);
        // Its own form is the body with its name, and reads back as the same request.
        json named = body;
        named["edit"] = entry.Name;
        const json written = request;
        // Equality covers the fields left out as well: the first body's null width must come back
        // as null, while the second body, which gives no height, must come back without one.
        EXPECT_EQ(written, named);
        EXPECT_EQ(json(ReadNamed(written)), written);
        // The JSON library's own conversion has to agree with NamedEditRequest on the same text,
        // as both are ways back from the written form.
        EXPECT_EQ(json(written.get<EditRequest>()), written);
    }
    // A name matches whole and by case: "place" is an action, but "Place", "place " with its
    // trailing space and the empty name are not.
    for (const char* name : {"aside", "Place", "place ", ""})
        EXPECT_FALSE(EditActionNamed(name).has_value()) << name;
}

TEST(WorkbenchEdits, JournalKeepsTheChangesSinceTheSaveUntilAnUndoGoesPastIt)
{
    // These bodies carry no "edit" field, as Read is given the action apart. What the journal
    // hands back does carry it, so the expected JSON below is the body plus its name.
    const json place = {{"window", 0}, {"gauge", "gauge01"}, {"x", 1}, {"y", 2}};
    const json add = {{"window", 1}, {"name", "selvane!selvane"}, {"x", 3}, {"y", 4}};
    EditJournal journal;
    journal.Took(Read(EditAction::Place, place));
    // The save makes everything before it part of the saved text, so the place drops out of the
    // unsaved edits and the add that follows is the only one listed.
    journal.Took(SaveRequest{});
    journal.Took(Read(EditAction::Add, add));
    json added = add;
    added["edit"] = "add";
    EXPECT_EQ(AsJson(journal.Unsaved()), json::array({added}));
    journal.Took(UndoRequest{});
    // Taking the add back leaves exactly the saved text: the list is empty but still there, unlike
    // the nullopt expected at the end.
    EXPECT_EQ(AsJson(journal.Unsaved()), json::array());
    // The redo carries no fields, so the journal must have held on to the undone add to list it
    // again with its name, window and position.
    journal.Took(RedoRequest{});
    EXPECT_EQ(AsJson(journal.Unsaved()), json::array({added}));
    journal.Took(UndoRequest{});
    journal.Took(UndoRequest{}); // back past the save: the saved text is out of reach
    // The first of the two undos drops the add, the second takes back the place that was saved.
    // The panel now lacks something the saved text has, and no list of edits made on top of that
    // text describes this, hence nullopt and not an empty list.
    EXPECT_EQ(journal.Unsaved(), std::nullopt);

    // What the journal kept reads back as the same edit.
    const EditRequest call = ReadNamed(added);
    EXPECT_EQ(ActionOf(call), EditAction::Add);
    EXPECT_EQ(WindowOf(call), 1);
}

TEST(WorkbenchEdits, EditsOfNoSuchActionWithoutTheirFieldsOrWithOthersAreRefused)
{
    // All the fields a place needs are here, so the stray "name" alone causes the refusal. It is
    // used twice below, by itself and inside a batch, where the same reason must follow the edit's
    // number.
    const json odd = {{"edit", "place"}, {"window", 0}, {"gauge", "gauge01"}, {"x", 650}, {"y", 20}, {"name", 5}};
    // Refusals are decided from the JSON alone, with no panel open. Edits in a batch are numbered
    // from 1, so a good remove followed by a place without x and y is reported as edit 2. A batch
    // may not be empty, nor hold a save or another batch. A control character in a field name is
    // spelled out in the reason, the byte 1 as the four characters \x01.
    const struct {
        json Edit;
        // Only the start of the expected reason, so that the wording after it can change without
        // touching the case.
        const char* Invalid;
    } cases[] = {
        {{{"edit", "grow"}, {"window", 0}}, "no such edit: grow"},
        {{{"window", 0}}, "no such edit: "},
        {json::array({1}), "no such edit: "},
        {{{"edit", "place"}, {"window", 0}, {"gauge", "gauge01"}}, "a place needs window"},
        {{{"edit", "save"}, {"overwrite", "yes"}}, "a save's overwrite, if given, is true or false"},
        {{{"edit", "add"}, {"window", 0}, {"name", "selvane"}, {"x", 1}, {"y", 2}, {"width", "50"}},
         "an add needs window"},
        {{{"edit", "add"}, {"window", 0}, {"name", "selvane"}, {"x", 1}, {"y", 2}, {"parameter", 2}},
         "an add needs window"},
        {odd, "place takes no field \"name\": only window, gauge, x, y, width, height, parameter"},
        {{{"edit", "undo"}, {"steps", 2}}, "undo takes no field \"steps\""},
        {{{"edit", "set_window"}, {"window", 0}, {"colour", {1, 2, 3}}}, "set_window takes no field \"colour\""},
        {{{"edit", "remove"}, {"window", 0}, {"gauge", "gauge01"}, {"g\x01", 1}}, "remove takes no field \"g\\x01\""},
        {{{"edit", "batch"}}, "a batch needs edits"},
        {{{"edit", "batch"}, {"edits", json::array()}}, "a batch needs edits"},
        {{{"edit", "batch"}, {"edits", json::array({1})}}, "edit 1 of the batch: \"\" is no edit a batch holds"},
        {{{"edit", "batch"}, {"edits", json::array({{{"edit", 5}}})}},
         "edit 1 of the batch: \"\" is no edit a batch holds"},
        {{{"edit", "batch"}, {"edits", json::array({{{"edit", "save"}}})}},
         "edit 1 of the batch: \"save\" is no edit a batch holds"},
        {{{"edit", "batch"}, {"edits", json::array({{{"edit", "batch"}, {"edits", json::array()}}})}},
         "edit 1 of the batch: \"batch\" is no edit a batch holds"},
        {{{"edit", "batch"},
          {"edits", json::array({{{"edit", "remove"}, {"window", 0}, {"gauge", "gauge01"}},
                                 {{"edit", "place"}, {"window", 0}, {"gauge", "gauge01"}}})}},
         "edit 2 of the batch: a place needs window"},
        {{{"edit", "batch"}, {"edits", json::array({odd})}}, "edit 1 of the batch: place takes no field \"name\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Edit.dump());
        const Outcome<EditRequest> read = NamedEditRequest(c.Edit);
        // Refused() is read right after this, which makes sense only for a refusal, so an edit
        // wrongly accepted ends the test here.
        ASSERT_FALSE(read);
        // 400 is HTTP's Bad Request: the fault lies in what was sent, whichever field or name it
        // is.
        EXPECT_EQ(read.Refused().Status, 400);
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means the reason begins with the expected text.
        EXPECT_EQ(read.Refused().Reason.rfind(c.Invalid, 0), 0u) << read.Refused().Reason;
        // Handed over as JSON, it is refused as a JSON error, not made as something else.
        EXPECT_THROW(c.Edit.get<EditRequest>(), json::exception);
    }
}

TEST(WorkbenchEdits, ABatchIsOneJournalledEditOverTheWindowItChanges)
{
    const json place = {{"edit", "place"}, {"window", 1}, {"gauge", "gauge01"}, {"x", 1}, {"y", 2}};
    const json copy = {{"edit", "add"}, {"window", 1},  {"name", "selvane!selvane"}, {"x", 3}, {"y", 4},
                       {"width", 50},   {"height", 20}, {"parameter", "engine2"}};
    const json remove = {{"edit", "remove"}, {"window", 0}, {"gauge", "gauge02"}};
    // A batch has a window of its own only if its edits agree on one. Place and add both name
    // window 1, giving 1; add and remove name windows 1 and 0, giving -1.
    const struct {
        json Edits;
        int Window; // loaded again after it
    } cases[] = {
        {json::array({place, copy}), 1},
        {json::array({copy, remove}), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Edits.dump());
        const json body = {{"edits", c.Edits}};
        const EditRequest call = Read(EditAction::Batch, body);
        EXPECT_EQ(ActionOf(call), EditAction::Batch);
        EXPECT_EQ(WindowOf(call), c.Window);

        EditJournal journal;
        journal.Took(call);
        json kept = body;
        kept["edit"] = "batch";
        EXPECT_EQ(AsJson(journal.Unsaved()), json::array({kept}));
        // One undo takes back the whole batch, both edits together, so nothing is left unsaved and
        // no half of it stays behind.
        journal.Took(UndoRequest{});
        EXPECT_EQ(AsJson(journal.Unsaved()), json::array());
        EXPECT_TRUE(NamedEditRequest(kept));
    }
}

TEST(WorkbenchEdits, EditsKeptAsideAreMadeAgainEachBatchWhollyOrNotAtAll)
{
    const fs::path file = fs::path(testing::TempDir()) / "workbench_edits_aside_panel.cfg";
    const std::string bytes = "[Window00]\r\ngauge00=torvik, 0, 0\r\ngauge01=selvane, 700, 40\r\n";
    // Binary mode keeps the line ends as written, which the byte comparison further down relies
    // on. The stream is a temporary, so the file is flushed and closed by the end of this
    // statement, before the editor opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    std::string error;
    std::optional<PanelEditor> editor = PanelEditor::Open(file.string(), error);
    // Removed ahead of the check below, so that a failed open leaves no file behind in the
    // temporary directory.
    fs::remove(file);
    ASSERT_TRUE(editor) << error;

    const json moved = {{"edit", "place"}, {"window", 0}, {"gauge", "gauge00"}, {"x", 5}, {"y", 6}};
    // The section holds only gauge00 and gauge01, so this reads as a proper edit and is refused
    // only when it is applied.
    const json gone = {{"edit", "place"}, {"window", 0}, {"gauge", "gauge05"}, {"x", 5}, {"y", 6}};
    const json removed = {{"edit", "remove"}, {"window", 0}, {"gauge", "gauge01"}};
    EditsAside aside;
    aside.Keep({ReadNamed({{"edit", "batch"}, {"edits", json::array({removed, gone})}}),
                ReadNamed({{"edit", "batch"}, {"edits", json::array({moved, removed})}})});
    EditJournal journal;
    // The first batch removes gauge01 and then fails on gauge05, so its removal must be taken
    // back. If it were not, the second batch would find no gauge01 to remove and would fail too,
    // giving 0 of 2 instead of 1 of 2.
    const std::string message = aside.ApplyTo(*editor, journal);
    EXPECT_EQ(message.rfind("1 of 2 edits kept aside applied; not applied: batch of 2 edits: edit 2 of 2 of the "
                            "batch: [Window00]",
                            0),
              0u)
        << message;
    EXPECT_EQ(editor->Bytes(), "[Window00]\r\ngauge00=torvik, 5, 6\r\n");
    ASSERT_TRUE(journal.Unsaved());
    // The batch that went through is journalled as one edit, not as its two parts, and the refused
    // one leaves no trace.
    EXPECT_EQ(journal.Unsaved()->size(), 1u);
    // The refused batch is dropped along with the applied one: it is reported once in the message
    // and not kept for another try.
    EXPECT_EQ(aside.Count(), 0u);

    // An edit whose gauge is gone is named, and the rest are made.
    aside.Keep({ReadNamed(gone), ReadNamed(moved)});
    // The batch above already moved gauge00 to 5, 6, so the second edit alters nothing here, yet
    // it counts as applied. Only the missing gauge05 is reported.
    const std::string named = aside.ApplyTo(*editor, journal);
    EXPECT_EQ(named.rfind("1 of 2 edits kept aside applied; not applied: place gauge05 of window 0: ", 0), 0u) << named;
}

// The editor hands the panel an edit leaves, with the window whose gauges
// changed, to the view that shows it; an edit that changes nothing, or is
// refused, hands none, and journals nothing. Each edit made has a revision
// of its own, which the history then names; a refusal has none.
TEST(WorkbenchEdits, AnEditGivesItsOwnerThePanelItLeaves)
{
    const fs::path file = fs::path(testing::TempDir()) / "workbench_edits_owner_panel.cfg";
    std::ofstream(file, std::ios::binary) << "[Window00]\r\ngauge00=torvik, 0, 0\r\n\r\n[Window01]\r\n"
                                             "gauge00=selvane, 700, 40\r\n";
    std::string error;
    std::optional<PanelEditor> editor = PanelEditor::Open(file.string(), error);
    fs::remove(file);
    ASSERT_TRUE(editor) << error;
    // The editor is moved into the owner, so from here on the panel is reached through `edits`
    // alone.
    PanelEdits edits(std::move(*editor), testing::TempDir());

    const Outcome<EditMade> moved =
        edits.Edit(Read(EditAction::Place, {{"window", 1}, {"gauge", "gauge00"}, {"x", 5}, {"y", 6}}));
    ASSERT_TRUE(moved) << moved.Refused().Reason;
    ASSERT_TRUE(moved->Changed);
    EXPECT_EQ(moved->Window, 1);
    EXPECT_EQ(moved->Changed->Window(1)->Gauges[0].X, 5);
    EXPECT_EQ(moved->Answer.Edit, "place");
    EXPECT_TRUE(moved->Answer.Unsaved);
    EXPECT_EQ(moved->Answer.Revision, 1u);

    // The same place again finds gauge00 already at 5, 6. It succeeds without a changed panel, but
    // still takes revision 2.
    const Outcome<EditMade> unchanged =
        edits.Edit(Read(EditAction::Place, {{"window", 1}, {"gauge", "gauge00"}, {"x", 5}, {"y", 6}}));
    ASSERT_TRUE(unchanged);
    EXPECT_FALSE(unchanged->Changed);
    EXPECT_EQ(unchanged->Answer.Revision, 2u);

    // The file has windows 0 and 1 only, so window 2 is refused. The refusal uses up no revision,
    // which is why the next edit gets 3 and not 4.
    const Outcome<EditMade> refused = edits.Edit(Read(EditAction::Remove, {{"window", 2}, {"gauge", "gauge00"}}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Refused().Status, 400);

    const Outcome<EditMade> added = edits.Edit(Read(EditAction::AddWindow, {{"size_mm", {10, 10}}}));
    ASSERT_TRUE(added) << added.Refused().Reason;
    EXPECT_EQ(added->Window, 2); // the window it made is the one to load
    EXPECT_EQ(added->Answer.Revision, 3u);
    const EditHistory history = edits.History();
    EXPECT_EQ(history.Revision, 3u);
    EXPECT_EQ(history.LastEdit, "add_window");

    const std::optional<std::vector<EditRequest>> kept = edits.EditsToKeep();
    ASSERT_TRUE(kept);
    // Four edits were asked for and two are kept: the repeated place changed nothing and the
    // remove was refused, which leaves the first place and the added window, in the order they
    // were made.
    ASSERT_EQ(kept->size(), 2u);
    EXPECT_EQ(ActionOf((*kept)[0]), EditAction::Place);
    EXPECT_EQ(ActionOf((*kept)[1]), EditAction::AddWindow);
}

TEST(WorkbenchEdits, NoticeSaysWhatBecameOfTheUnsavedEdits)
{
    const struct {
        // How many edits were put aside: 0 when there was nothing unsaved, nullopt when there were
        // edits but the journal could no longer list them. The two need different notices, as only
        // the second loses work.
        std::optional<std::size_t> Aside;
        const char* Notice;
    } cases[] = {
        {0, "panel.cfg changed on disk; loaded again"},
        {1, "panel.cfg changed on disk; your 1 unsaved edit is kept aside: apply them to the file as it is now, or "
            "discard them"},
        {2, "panel.cfg changed on disk; your 2 unsaved edits are kept aside: apply them to the file as it is now, or "
            "discard them"},
        {std::nullopt, "panel.cfg changed on disk; loaded again; your unsaved edits could not be kept, since an undo "
                       "went back past the last save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Notice);
        EXPECT_EQ(LoadedAgainNotice("panel.cfg", c.Aside), c.Notice);
    }
    // Without a count the notice is the same as for a count of 0, with no word about unsaved
    // edits.
    EXPECT_EQ(LoadedAgainNotice("torvik.gau"), "torvik.gau changed on disk; loaded again");

    const EditRequest edit = RemoveRequest{.Window = 0, .Gauge = "gauge03", .Line = {}};
    EditsAside aside;
    // The same edit twice counts as two: edits kept aside are not merged, since each is a step to
    // be made again.
    aside.Keep({edit, edit});
    EXPECT_EQ(aside.Count(), 2u);
    EXPECT_EQ(aside.Discard(), "2 edits kept aside discarded");
    EXPECT_EQ(aside.Count(), 0u);
    aside.Keep({}); // what a process hands on when it kept nothing
    EXPECT_EQ(aside.Count(), 0u);
}

} // namespace
} // namespace gaugehost
