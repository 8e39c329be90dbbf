// The workbench's edits of a panel.cfg apart from the server: the names
// the routes, the answers and the journal give the actions, the journal a
// later process makes the unsaved edits again from, and what the page is
// told of edits kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/workbench/edit_journal.h"
#include "host/workbench/edit_requests.h"
#include "host/workbench/edits_aside.h"

namespace gaugehost {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

TEST(WorkbenchEdits, EachActionGoesByItsOneName)
{
    const struct {
        EditAction Action;
        const char* Name;
    } cases[] = {
        {EditAction::Place, "place"},
        {EditAction::Add, "add"},
        {EditAction::Remove, "remove"},
        {EditAction::Batch, "batch"},
        {EditAction::AddWindow, "add_window"},
        {EditAction::RemoveWindow, "remove_window"},
        {EditAction::SetWindow, "set_window"},
        {EditAction::Undo, "undo"},
        {EditAction::Redo, "redo"},
        {EditAction::Save, "save"},
    };
    ASSERT_EQ(std::size(cases), std::size(EditActionNames));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(NameOf(c.Action), c.Name);
        EXPECT_EQ(EditActionNamed(c.Name), c.Action);
    }
    for (const char* name : {"aside", "Place", "place ", ""})
        EXPECT_FALSE(EditActionNamed(name).has_value()) << name;
}

TEST(WorkbenchEdits, JournalKeepsTheChangesSinceTheSaveUntilAnUndoGoesPastIt)
{
    const json place = {{"window", 0}, {"gauge", "gauge01"}, {"x", 1}, {"y", 2}};
    const json add = {{"window", 1}, {"name", "selvane!selvane"}, {"x", 3}, {"y", 4}};
    EditJournal journal;
    journal.Took(EditAction::Place, place);
    journal.Took(EditAction::Save, json::object());
    journal.Took(EditAction::Add, add);
    json added = add;
    added["edit"] = "add";
    EXPECT_EQ(journal.Unsaved(), json::array({added}));
    journal.Took(EditAction::Undo, json::object());
    EXPECT_EQ(journal.Unsaved(), json::array());
    journal.Took(EditAction::Redo, json::object());
    EXPECT_EQ(journal.Unsaved(), json::array({added}));
    journal.Took(EditAction::Undo, json::object());
    journal.Took(EditAction::Undo, json::object()); // back past the save: the saved text is out of reach
    EXPECT_EQ(journal.Unsaved(), std::nullopt);

    // What the journal kept reads back as the same edit.
    std::string invalid;
    const std::optional<EditCall> call = JournalledEditCall(added, invalid);
    ASSERT_TRUE(call) << invalid;
    EXPECT_EQ(call->Action, EditAction::Add);
    EXPECT_EQ(call->Window, 1);
}

TEST(WorkbenchEdits, JournalledEditsOfNoSuchActionOrWithoutTheirFieldsAreRefused)
{
    const struct {
        json Edit;
        const char* Invalid;
    } cases[] = {
        {{{"edit", "grow"}, {"window", 0}}, "no such edit: grow"},
        {{{"window", 0}}, "no such edit: "},
        {{{"edit", "place"}, {"window", 0}, {"gauge", "gauge01"}}, "a place needs window"},
        {{{"edit", "save"}, {"overwrite", "yes"}}, "a save's overwrite, if given, is true or false"},
        {{{"edit", "add"}, {"window", 0}, {"name", "selvane"}, {"x", 1}, {"y", 2}, {"width", "50"}},
         "an add needs window"},
        {{{"edit", "add"}, {"window", 0}, {"name", "selvane"}, {"x", 1}, {"y", 2}, {"parameter", 2}},
         "an add needs window"},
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Edit.dump());
        std::string invalid;
        EXPECT_FALSE(JournalledEditCall(c.Edit, invalid).has_value());
        EXPECT_EQ(invalid.rfind(c.Invalid, 0), 0u) << invalid;
    }
}

TEST(WorkbenchEdits, ABatchIsOneJournalledEditOverTheWindowItChanges)
{
    const json place = {{"edit", "place"}, {"window", 1}, {"gauge", "gauge01"}, {"x", 1}, {"y", 2}};
    const json copy = {{"edit", "add"}, {"window", 1},  {"name", "selvane!selvane"}, {"x", 3}, {"y", 4},
                       {"width", 50},   {"height", 20}, {"parameter", "engine2"}};
    const json remove = {{"edit", "remove"}, {"window", 0}, {"gauge", "gauge02"}};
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
        std::string invalid;
        const std::optional<EditCall> call = EditCallOf(EditAction::Batch, body, invalid);
        ASSERT_TRUE(call) << invalid;
        EXPECT_EQ(call->Action, EditAction::Batch);
        EXPECT_EQ(call->Window, c.Window);

        EditJournal journal;
        journal.Took(EditAction::Batch, body);
        json kept = body;
        kept["edit"] = "batch";
        EXPECT_EQ(journal.Unsaved(), json::array({kept}));
        journal.Took(EditAction::Undo, json::object());
        EXPECT_EQ(journal.Unsaved(), json::array());
        EXPECT_TRUE(JournalledEditCall(kept, invalid)) << invalid;
    }
}

TEST(WorkbenchEdits, EditsKeptAsideAreMadeAgainEachBatchWhollyOrNotAtAll)
{
    const fs::path file = fs::path(testing::TempDir()) / "workbench_edits_aside_panel.cfg";
    const std::string bytes = "[Window00]\r\ngauge00=torvik, 0, 0\r\ngauge01=selvane, 700, 40\r\n";
    std::ofstream(file, std::ios::binary) << bytes;
    std::string error;
    std::optional<PanelEditor> editor = PanelEditor::Open(file.string(), error);
    fs::remove(file);
    ASSERT_TRUE(editor) << error;

    const json moved = {{"edit", "place"}, {"window", 0}, {"gauge", "gauge00"}, {"x", 5}, {"y", 6}};
    const json gone = {{"edit", "place"}, {"window", 0}, {"gauge", "gauge05"}, {"x", 5}, {"y", 6}};
    const json removed = {{"edit", "remove"}, {"window", 0}, {"gauge", "gauge01"}};
    EditsAside aside;
    aside.Keep(json::array({{{"edit", "batch"}, {"edits", json::array({removed, gone})}},
                            {{"edit", "batch"}, {"edits", json::array({moved, removed})}}}));
    EditJournal journal;
    const std::string message = aside.ApplyTo(*editor, journal);
    EXPECT_EQ(message.rfind("1 of 2 edits kept aside applied; not applied: batch of 2 edits: edit 2 of 2 of the "
                            "batch: [Window00]",
                            0),
              0u)
        << message;
    EXPECT_EQ(editor->Bytes(), "[Window00]\r\ngauge00=torvik, 5, 6\r\n");
    ASSERT_TRUE(journal.Unsaved());
    EXPECT_EQ(journal.Unsaved()->size(), 1u);
}

TEST(WorkbenchEdits, NoticeSaysWhatBecameOfTheUnsavedEdits)
{
    const json edit = {{"edit", "remove"}, {"window", 0}, {"gauge", "gauge03"}};
    const struct {
        std::optional<json> Aside;
        const char* Notice;
    } cases[] = {
        {json::array(), "panel.cfg changed on disk; loaded again"},
        {json::array({edit}), "panel.cfg changed on disk; your 1 unsaved edit is kept aside: apply them to the file "
                              "as it is now, or discard them"},
        {json::array({edit, edit}), "panel.cfg changed on disk; your 2 unsaved edits are kept aside: apply them to "
                                    "the file as it is now, or discard them"},
        {std::nullopt, "panel.cfg changed on disk; loaded again; your unsaved edits could not be kept, since an undo "
                       "went back past the last save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Notice);
        EXPECT_EQ(LoadedAgainNotice("panel.cfg", c.Aside), c.Notice);
    }
    EXPECT_EQ(LoadedAgainNotice("torvik.gau"), "torvik.gau changed on disk; loaded again");

    EditsAside aside;
    aside.Keep(json::array({edit, edit}));
    EXPECT_EQ(aside.Count(), 2u);
    EXPECT_EQ(aside.Discard(), "2 edits kept aside discarded");
    EXPECT_EQ(aside.Count(), 0u);
    aside.Keep(nullptr); // what a process hands on when it kept nothing
    EXPECT_EQ(aside.Count(), 0u);
}

} // namespace
} // namespace gaugehost
