// The panel.cfg editor's edits of windows: a window's settings and title,
// a window added over a bitmap of the panel's folder or at a size, one taken
// out, and a new panel.cfg, each changing only its own lines, and never
// written over a file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "edited_panel.h"
#include "host/panel_edit/panel_editor.h"

namespace gaugehost {
namespace {

// A 40 x 30 bitmap, as a paint program saves it.
std::string SmallBitmap()
{
    // A row of 40 pixels at 3 bytes each is 120 bytes, already a multiple of four, so no row needs
    // padding and the pixels take 120 x 30 = 3600 bytes. Another width would have to allow for the
    // padding a bitmap's rows carry.
    const std::vector<uint8_t> bytes =
        BmpBytes({.Width = 40, .Height = 30, .BitCount = 24, .Pixels = std::vector<uint8_t>(40 * 3 * 30, 0x80)});
    return {bytes.begin(), bytes.end()};
}

// The panel in `bytes` beside a bitmap, panel2.bmp, and a file that only
// looks like one, junk.bmp.
class PanelWithBitmaps : public EditedPanel {
public:
    // Given std::nullopt the folder holds the two bitmaps and no panel.cfg, which is the state
    // PanelEditor::Create is tested from.
    explicit PanelWithBitmaps(std::optional<std::string_view> bytes) : EditedPanel(bytes)
    {
        Write("panel2.bmp", SmallBitmap());
        // It has the name and the two signature bytes of a bitmap but no header after them. So it
        // is listed among the folder's bitmaps, yet a window cannot be added over it.
        Write("junk.bmp", "BM, but no bitmap");
    }
};

// Window `window`'s settings with those `set` gives.
template <typename Set>
WindowSettingsRequest Settings(int window, Set set)
{
    // The fields start as not given, and set assigns just those the edit is about. A callable that
    // assigns nothing therefore makes a request without any setting, which the editor refuses.
    WindowSettingsRequest request;
    request.Window = window;
    set(request);
    return request;
}

// One line of the file as an edit changes it: the one starting with Start
// rewritten to Text or taken out, or Text added after it.
struct LineChange {
    // A line may be named by two changes at once: an insertion goes after the line's place whether
    // that line is kept, rewritten or erased.
    enum Kind { Rewritten, Erased, Inserted } Change;
    std::string_view Start;
    // In the file's own bytes and with its line end, because whole lines are compared. An e with
    // an acute accent is the single byte E9 in a Styles1252 line but two bytes in a StylesUtf8
    // one. An erased line leaves this empty.
    std::string_view Text = "";
};

// Builds the whole expected file from the old one and the listed changes, then compares line by
// line. A line the edit touched without its being listed fails the test just as a missing change
// does.
void ExpectLinesChanged(std::string_view before, std::string_view after, const std::vector<LineChange>& changes)
{
    std::vector<std::string> expected = LinesOf(before);
    // An erased line becomes an empty optional and stays in the vector, so the indexes of the
    // lines after it still hold for the changes that follow.
    std::vector<std::optional<std::string>> edited(expected.begin(), expected.end());
    std::vector<std::vector<std::string>> insertedAfter(expected.size());
    for (const LineChange& change : changes) {
        // Looked up in the text before the edit, so Start names the old line and the order of the
        // changes does not matter between different lines. In the case with three changes,
        // visible=0 still finds its line after that line has been rewritten to visible=1.
        const std::size_t line = LineStarting(before, change.Start);
        // A Start that fits no line would index past the vectors below. The assertion leaves only
        // this helper; the calling test goes on with its next checks.
        ASSERT_LT(line, expected.size());
        if (change.Change == LineChange::Rewritten) edited[line] = std::string(change.Text);
        if (change.Change == LineChange::Erased) edited[line] = std::nullopt;
        if (change.Change == LineChange::Inserted) insertedAfter[line].emplace_back(change.Text);
    }
    expected.clear();
    for (std::size_t line = 0; line < edited.size(); ++line) {
        if (edited[line]) expected.push_back(*edited[line]);
        // Done for an erased line as well, so text inserted after it still lands where the line
        // was.
        expected.insert(expected.end(), insertedAfter[line].begin(), insertedAfter[line].end());
    }
    EXPECT_EQ(LinesOf(after), expected);
}

// Each case is one request on a fresh copy of a file. It is applied, compared line by line, undone
// to the original bytes, redone and saved, so the same table covers the edit, its history and what
// reaches the disk.
TEST(WindowEdit, ASettingChangesAddsOrTakesOutOnlyItsOwnLine)
{
    using Change = LineChange;
    const struct {
        std::string_view File;
        WindowSettingsRequest Request;
        // Must hold at least one change, since the trace below reads the first one's Start.
        std::vector<LineChange> Changes;
    } cases[] = {
        {Styles1252,
         Settings(0, [](WindowSettingsRequest& r) { r.Title = "Main"; }),
         {{Change::Rewritten, "Window00=", "Window00=Main\r\n"}}},
        {Styles1252,
         Settings(1, [](WindowSettingsRequest& r) { r.Title = "Cockpit"; }),
         {{Change::Rewritten, "Window01 =", "Window01 = Cockpit\r\n"}}},
        {Styles1252,
         Settings(0, [](WindowSettingsRequest& r) { r.Title = "\xC3\xA9t\xC3\xA9"; }),
         {{Change::Rewritten, "Window00=", "Window00=\xE9t\xE9\r\n"}}},
        {Styles1252,
         Settings(0, [](WindowSettingsRequest& r) { r.Title = FieldEdit<std::string>::Removed(); }),
         {{Change::Erased, "Window00="}}},
        {Styles1252,
         Settings(0, [](WindowSettingsRequest& r) { r.File = "PANEL2.BMP"; }),
         {{Change::Rewritten, "FILE =", "FILE = panel2.bmp   // the background\r\n"}}},
        {Styles1252,
         Settings(0, [](WindowSettingsRequest& r) { r.File = FieldEdit<std::string>::Removed(); }),
         {{Change::Erased, "FILE ="}}},
        {Styles1252,
         Settings(0,
                  [](WindowSettingsRequest& r) {
                      // Width and height share one line, and that line ends in \n alone among
                      // others ending in \r\n. The rewritten line has to keep its own end, not
                      // take the file's more common one.
                      r.Size = WindowSize{640, 480};
                  }),
         {{Change::Rewritten, "size_mm=800", "size_mm=640,480\n"}}},
        {Styles1252,
         Settings(0,
                  [](WindowSettingsRequest& r) {
                      // Without a height only the width is written, with no comma after it.
                      r.Size = WindowSize{640, std::nullopt};
                  }),
         {{Change::Rewritten, "size_mm=800", "size_mm=640\n"}}},
        {Styles1252,
         Settings(0, [](WindowSettingsRequest& r) { r.Size = FieldEdit<WindowSize>::Removed(); }),
         {{Change::Erased, "size_mm=800"}}},
        // A setting the window lacks follows its last, in that line's style and with its line end.
        {Styles1252,
         Settings(0, [](WindowSettingsRequest& r) { r.Visible = false; }),
         {{Change::Inserted, "size_mm=800", "visible=0\n"}}},
        {Styles1252,
         Settings(0, [](WindowSettingsRequest& r) { r.Ident = "MAIN_PANEL"; }),
         {{Change::Inserted, "size_mm=800", "ident=MAIN_PANEL\n"}}},
        {Styles1252,
         Settings(0, [](WindowSettingsRequest& r) { r.BackgroundColour = 0x102030u; }),
         {{Change::Inserted, "size_mm=800", "background_color=16,32,48\n"}}},
        {Styles1252,
         Settings(1, [](WindowSettingsRequest& r) { r.Visible = true; }),
         {{Change::Rewritten, "visible=0", "visible=1\r\n"}}},
        {Styles1252,
         Settings(1, [](WindowSettingsRequest& r) { r.Visible = FieldEdit<bool>::Removed(); }),
         {{Change::Erased, "visible=0"}}},
        {Styles1252,
         Settings(1, [](WindowSettingsRequest& r) { r.Position = 8; }),
         {{Change::Inserted, "visible=0", "position=8\r\n"}}},
        {Styles1252,
         Settings(1,
                  [](WindowSettingsRequest& r) {
                      // Three settings in one request touch the titles section and the window's
                      // section. They count as one step: the single Undo below has to bring all
                      // three back. The new position line follows visible, the window's last
                      // setting, which is itself rewritten in the same edit.
                      r.Title = "Nav";
                      r.Position = 4;
                      r.Visible = true;
                  }),
         {{Change::Rewritten, "Window01 =", "Window01 = Nav\r\n"},
          {Change::Rewritten, "visible=0", "visible=1\r\n"},
          {Change::Inserted, "visible=0", "position=4\r\n"}}},
        // A window without a title takes one after the last, in its style; UTF-8 stays UTF-8.
        {StylesUtf8,
         Settings(1, [](WindowSettingsRequest& r) { r.Title = "R\xC3\xA9glages"; }),
         {{Change::Inserted, "Window00=", "Window01=R\xC3\xA9glages\n"}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(each.Changes.front().Start)));
        // A new folder for each case, because the case ends by saving over its panel.cfg.
        const PanelWithBitmaps panel(each.File);
        std::optional<PanelEditor> editor = panel.Open();
        ASSERT_TRUE(editor);
        // Kept from before the edit, since the file may have problems of its own. An edit must
        // neither add one nor make one disappear.
        const std::vector<std::string> problems = editor->Config().Problems;
        const EditOutcome answer = editor->SetWindow(each.Request);
        ASSERT_EQ(StatusOf(answer), 200) << MessageOf(answer);
        ExpectLinesChanged(each.File, editor->Bytes(), each.Changes);
        EXPECT_EQ(editor->Config().Problems, problems);
        // Copied now because Undo changes the editor's bytes. The copy is what the file on disk
        // must equal after Redo and Save, so a redo that gave other bytes would show there.
        const std::string edited = editor->Bytes();
        ASSERT_EQ(StatusOf(editor->Undo()), 200);
        EXPECT_EQ(editor->Bytes(), each.File);
        ASSERT_EQ(StatusOf(editor->Redo()), 200);
        ASSERT_EQ(StatusOf(editor->Save()), 200);
        EXPECT_EQ(panel.OnDisk(), edited);
    }
}

TEST(WindowEdit, TheReaderTakesEverySettingAsSet)
{
    const PanelWithBitmaps panel(Styles1252);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    // All seven settings go in by one request and are read back through Config() without a save or
    // a second Open, so the editor's parsed panel has to follow its edited bytes.
    const EditOutcome answer = editor->SetWindow(Settings(1, [](WindowSettingsRequest& r) {
        r.Title = "Radio stack";
        r.File = "panel2.bmp";
        r.Size = WindowSize{300, 100};
        r.Position = 2;
        r.Visible = true;
        r.Ident = "10000";
        r.BackgroundColour = 0xFF8000u;
    }));
    ASSERT_EQ(StatusOf(answer), 200) << MessageOf(answer);
    const PanelWindow* window = editor->Config().Window(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Title, "Radio stack");
    EXPECT_EQ(window->File, "panel2.bmp");
    EXPECT_EQ(window->SizeWidth, 300);
    EXPECT_EQ(window->SizeHeight, 100);
    // The request takes the position as a number, but the reader keeps it as the text of the line.
    EXPECT_EQ(window->Position, "2");
    EXPECT_TRUE(window->Visible);
    EXPECT_EQ(window->Ident, "10000");
    EXPECT_EQ(window->BackgroundColour, 0xFF8000u);
    // The gauges stay where they were.
    ASSERT_EQ(window->Gauges.size(), 1u);
    EXPECT_EQ(window->Gauges[0].Key, "gauge07");
}

// One editor takes all the refused requests in the two tables in turn and is compared with the
// original bytes only after the last. A refusal that left a trace would therefore show at the end,
// whichever request caused it.
TEST(WindowEdit, RefusesWhatCannotStandAndChangesNothing)
{
    const PanelWithBitmaps panel(Styles1252);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    const struct {
        WindowSettingsRequest Request;
        // A part of the message, enough to tell that the request was refused for this reason and
        // not for another.
        std::string_view Says;
    } settings[] = {
        {Settings(5, [](WindowSettingsRequest& r) { r.Title = "x"; }), "has no [Window05]"},
        {Settings(0, [](WindowSettingsRequest&) {}), "at least one of title"},
        {Settings(0, [](WindowSettingsRequest& r) { r.Position = 9; }), "one of the nine places"},
        {Settings(0, [](WindowSettingsRequest& r) { r.Position = -1; }), "one of the nine places"},
        {Settings(0, [](WindowSettingsRequest& r) { r.Title = "a;b"; }), "would start a comment"},
        {Settings(0, [](WindowSettingsRequest& r) { r.Title = "a//b"; }), "would start a comment"},
        {Settings(0, [](WindowSettingsRequest& r) { r.Title = ""; }), "not empty; null takes it out"},
        {Settings(0, [](WindowSettingsRequest& r) { r.Title = " a"; }), "starts or ends with a blank"},
        {Settings(0, [](WindowSettingsRequest& r) { r.Ident = "a\nb"; }), "control character"},
        {Settings(0, [](WindowSettingsRequest& r) { r.Title = "\xE6\x97\xA5"; }), "cannot hold in its code page"},
        {Settings(0, [](WindowSettingsRequest& r) { r.File = "missing.bmp"; }),
         "has no bitmap \"missing.bmp\"; it has junk.bmp, panel2.bmp"},
        {Settings(0, [](WindowSettingsRequest& r) { r.File = "../panel2.bmp"; }), "has no bitmap"},
        {Settings(0,
                  [](WindowSettingsRequest& r) {
                      r.Size = WindowSize{0, std::nullopt};
                  }),
         "the window's width 0"},
        {Settings(0,
                  [](WindowSettingsRequest& r) {
                      r.Size = WindowSize{10, 40000};
                  }),
         "the window's height 40000"},
        {Settings(0, [](WindowSettingsRequest& r) { r.BackgroundColour = 0x1000000u; }), "R,G,B"},
        // Sizes the file can hold but the picture would not draw, refused with the limit.
        {Settings(0,
                  [](WindowSettingsRequest& r) {
                      // 5000 x 5000 is 25000000 pixels, above the limit of 16777216 the message
                      // names, though neither side is refused by itself.
                      r.Size = WindowSize{5000, 5000};
                  }),
         "window 0 of 5000 x 5000 pixels is larger than gaugehost draws (16777216 pixels"},
        // Its height from the 40 x 30 bitmap's proportions: 20000 x 15000.
        {Settings(0,
                  [](WindowSettingsRequest& r) {
                      // The proportions come from the bitmap named in this same request, so the
                      // size has to be checked against the new background: 20000 * 30 / 40 =
                      // 15000.
                      r.File = "panel2.bmp";
                      r.Size = WindowSize{20000, std::nullopt};
                  }),
         "of 20000 x 15000 pixels is larger than gaugehost draws"},
        // The first problem stops the edit before any line changes.
        {Settings(0,
                  [](WindowSettingsRequest& r) {
                      r.Title = "fine";
                      r.Position = 12;
                  }),
         "one of the nine places"},
    };
    for (const auto& each : settings) {
        SCOPED_TRACE(each.Says);
        ExpectRefused(editor->SetWindow(each.Request), each.Says);
    }
    const struct {
        // An empty File or Title and an empty Size or BackgroundColour stand for not given. A
        // width alone takes its height from the bitmap, as in SetWindow: 6000 over the 40 x 30
        // bitmap gives 4500, and 6000 x 4500 is 27000000 pixels, too many to draw.
        AddWindowRequest Request;
        std::string_view Says;
    } adds[] = {
        {{.File = "", .Size = std::nullopt, .BackgroundColour = std::nullopt, .Title = ""},
         "needs a bitmap of the panel's folder, or a size"},
        {{.File = "nope.bmp", .Size = std::nullopt, .BackgroundColour = std::nullopt, .Title = ""},
         "has no bitmap \"nope.bmp\""},
        {{.File = "junk.bmp", .Size = std::nullopt, .BackgroundColour = std::nullopt, .Title = ""}, "junk.bmp"},
        {{.File = "", .Size = WindowSize{0, 10}, .BackgroundColour = std::nullopt, .Title = ""},
         "the window's width 0"},
        {{.File = "panel2.bmp", .Size = std::nullopt, .BackgroundColour = std::nullopt, .Title = "a;b"},
         "would start a comment"},
        {{.File = "", .Size = WindowSize{10, 10}, .BackgroundColour = 0xFFFFFFFFu, .Title = ""}, "R,G,B"},
        {{.File = "", .Size = WindowSize{5000, 5000}, .BackgroundColour = std::nullopt, .Title = ""},
         "of 5000 x 5000 pixels is larger than gaugehost draws"},
        {{.File = "panel2.bmp", .Size = WindowSize{6000, std::nullopt}, .BackgroundColour = std::nullopt, .Title = ""},
         "of 6000 x 4500 pixels is larger than gaugehost draws"},
    };
    for (const auto& each : adds) {
        SCOPED_TRACE(each.Says);
        ExpectRefused(editor->AddWindow(each.Request), each.Says);
    }
    ExpectRefused(editor->RemoveWindow({7}), "has no [Window07]");
    // Covers every refusal above made on this editor: the bytes are the original ones, and no
    // refused request left a step that Undo would take back.
    EXPECT_EQ(editor->Bytes(), Styles1252);
    EXPECT_FALSE(editor->CanUndo());

    const PanelWithBitmaps alone("[Window00]\r\nfile=panel2.bmp\r\n");
    std::optional<PanelEditor> lone = alone.Open();
    ASSERT_TRUE(lone);
    ExpectRefused(lone->RemoveWindow({0}), "the panel's only window");
    // Window 0 is split around window 1. The second window keeps the request from being refused as
    // the removal of the only one, so the reason left is that the settings stand in two sections.
    const PanelWithBitmaps split("[Window00]\r\nfile=a.bmp\r\n[Window01]\r\n[Window00]\r\nvisible=0\r\n");
    std::optional<PanelEditor> twice = split.Open();
    ASSERT_TRUE(twice);
    ExpectRefused(twice->RemoveWindow({0}), "in 2 sections");
}

TEST(WindowEdit, AWindowAddedAndTakenOutChangesOnlyItsSectionAndItsTitle)
{
    const PanelWithBitmaps panel(Styles1252);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    // The bytes after each edit, starting with the file as opened. The undo and redo loops below
    // walk this list in both directions, so each successful edit has to push exactly one state.
    std::vector<std::string> states = {std::string(Styles1252)};

    // Over a bitmap, at its size, after the last window's section; its title after the last, in its style.
    const EditOutcome overBitmap = editor->AddWindow(
        {.File = "Panel2.bmp", .Size = std::nullopt, .BackgroundColour = std::nullopt, .Title = "Radios 2"});
    ASSERT_EQ(StatusOf(overBitmap), 200) << MessageOf(overBitmap);
    // The file has windows 0 and 1, so the new one is 2. The caller learns the number from the
    // answer, as the request does not name one.
    EXPECT_EQ(overBitmap->Window, 2);
    // The original file ends without a line end. The first \r\n therefore closes its last line,
    // the second makes the blank line before the new section, and the section again ends without
    // one. The file's name is written as the folder has it, not as the request spelled it.
    const std::string withBitmap =
        Replaced(std::string(Styles1252), "Window01 = Radios\r\n", "Window01 = Radios\r\nWindow02 = Radios 2\r\n") +
        "\r\n\r\n[Window02]\r\nfile=panel2.bmp\r\nsize_mm=40,30";
    EXPECT_EQ(editor->Bytes(), withBitmap);
    const PanelWindow* added = editor->Config().Window(2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Title, "Radios 2");
    EXPECT_EQ(added->File, "panel2.bmp");
    EXPECT_EQ(added->SizeWidth, 40);
    EXPECT_EQ(added->SizeHeight, 30);
    states.push_back(editor->Bytes());

    // At a size, with a colour and no title.
    const EditOutcome atSize =
        editor->AddWindow({.File = "", .Size = WindowSize{300, 200}, .BackgroundColour = 0x010203u, .Title = ""});
    ASSERT_EQ(StatusOf(atSize), 200) << MessageOf(atSize);
    EXPECT_EQ(atSize->Window, 3);
    // Without a title the titles section is left as it was. The colour is written as three decimal
    // bytes, red first: 0x010203 becomes 1,2,3.
    const std::string withBoth = withBitmap + "\r\n\r\n[Window03]\r\nsize_mm=300,200\r\nbackground_color=1,2,3";
    EXPECT_EQ(editor->Bytes(), withBoth);
    EXPECT_EQ(editor->Config().Window(3)->BackgroundColour, 0x010203u);
    states.push_back(editor->Bytes());

    // Its section, the blank line after it and its title go; nothing else.
    ASSERT_EQ(StatusOf(editor->RemoveWindow({2})), 200);
    // Window 3 keeps its number when window 2 goes, so a gap in the numbers is allowed. The title
    // line added with window 2 leaves with it, which brings the front of the file back to the
    // original bytes.
    EXPECT_EQ(editor->Bytes(),
              std::string(Styles1252) + "\r\n\r\n[Window03]\r\nsize_mm=300,200\r\nbackground_color=1,2,3");
    states.push_back(editor->Bytes());

    // With four states the body runs for 2, 1 and 0. The condition compares before it decrements,
    // so the unsigned index can still reach 0; a plain state >= 0 would never end.
    for (std::size_t state = states.size() - 1; state-- > 0;) {
        ASSERT_EQ(StatusOf(editor->Undo()), 200);
        EXPECT_EQ(editor->Bytes(), states[state]) << "undone to " << state;
    }
    // Starts at 1, because the undo loop has left the editor at state 0 and the first Redo leads
    // to the state after it.
    for (std::size_t state = 1; state < states.size(); ++state) {
        ASSERT_EQ(StatusOf(editor->Redo()), 200);
        EXPECT_EQ(editor->Bytes(), states[state]) << "redone to " << state;
    }

    const struct {
        int Window;
        // In the second row the position of the Day line is found in the original text, where the
        // title line still stands before it. The cut is therefore moved back by that line's 19
        // bytes; the 15 added is the length of the Day text itself, which is kept.
        std::string Expected;
    } removals[] = {
        // Amid other sections: from its name to its last key, and the blank line after.
        {0, Replaced(Replaced(std::string(Styles1252), "Window00=Tableau de bord \xE9t\xE9\r\n", ""),
                     std::string(Styles1252)
                         .substr(Styles1252.find("[WINDOW00]"),
                                 Styles1252.find("[Default View]") - Styles1252.find("[WINDOW00]")),
                     "")},
        // At the file's end: the blank line before it too, and the file still ends without a line end.
        {1, Replaced(std::string(Styles1252), "Window01 = Radios\r\n", "")
                .substr(0, Styles1252.find("Day=255,255,255") + 15 - std::string_view("Window01 = Radios\r\n").size())},
    };
    for (const auto& each : removals) {
        SCOPED_TRACE(each.Window);
        // Opened anew for each removal. On a shared editor the second one would ask for the
        // panel's only remaining window and be refused.
        const PanelWithBitmaps fresh(Styles1252);
        std::optional<PanelEditor> remover = fresh.Open();
        ASSERT_TRUE(remover);
        ASSERT_EQ(StatusOf(remover->RemoveWindow({each.Window})), 200);
        EXPECT_EQ(remover->Bytes(), each.Expected);
        EXPECT_EQ(remover->Config().Window(each.Window), nullptr);
        EXPECT_EQ(remover->Config().Windows.size(), 1u);
    }
}

// The titles section does not exist yet, so setting a title has to create it. It goes directly
// before the first window, below the comment at the top, and a blank line parts it from that
// window.
TEST(WindowEdit, AFileWithoutTitlesTakesTheirSectionBeforeItsFirstWindow)
{
    const PanelWithBitmaps panel("; made by hand\r\n[Window00]\r\nsize_mm=10\r\n");
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    ASSERT_EQ(StatusOf(editor->SetWindow(Settings(0, [](WindowSettingsRequest& r) { r.Title = "Main"; }))), 200);
    EXPECT_EQ(editor->Bytes(),
              "; made by hand\r\n[Window Titles]\r\nWindow00=Main\r\n\r\n[Window00]\r\nsize_mm=10\r\n");
    EXPECT_EQ(editor->Config().Window(0)->Title, "Main");
}

TEST(WindowEdit, ANewPanelIsMadeFromABitmapAndNeverOverAFile)
{
    const PanelWithBitmaps folder(std::nullopt);
    const std::string path = folder.File().string();
    // Tried first, while the folder has no panel.cfg, so the next check can show that a refused
    // request does not leave an empty or half-written file behind.
    EXPECT_EQ(StatusOf(PanelEditor::Create(
                  path, {.File = "nope.bmp", .Size = std::nullopt, .BackgroundColour = std::nullopt, .Title = ""})),
              400);
    EXPECT_FALSE(fs::exists(folder.File()));

    const EditOutcome made = PanelEditor::Create(
        path, {.File = "PANEL2.bmp", .Size = std::nullopt, .BackgroundColour = std::nullopt, .Title = "Main panel"});
    ASSERT_EQ(StatusOf(made), 200) << MessageOf(made);
    EXPECT_EQ(made->Window, 0);
    // Create ends the file with a line end, unlike a section AddWindow puts after a file that had
    // none. The size is the bitmap's own, 40 x 30, since the request gave none.
    const std::string text = "[Window Titles]\r\nWindow00=Main panel\r\n\r\n[Window00]\r\nfile=panel2.bmp\r\n"
                             "size_mm=40,30\r\n";
    // Read from the disk at once: Create writes the file itself and needs no Save after it.
    EXPECT_EQ(folder.OnDisk(), text);
    std::optional<PanelEditor> editor = folder.Open();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->Config().Windows.size(), 1u);
    EXPECT_EQ(editor->Config().Windows[0].File, "panel2.bmp");
    EXPECT_TRUE(editor->Config().Problems.empty());

    // A file of that name, however it came, is never written over.
    const EditOutcome again = PanelEditor::Create(
        path, {.File = "", .Size = WindowSize{10, 10}, .BackgroundColour = std::nullopt, .Title = ""});
    // This request is good in itself, with a size and no bitmap, so the conflict can only come
    // from the file already there.
    EXPECT_EQ(StatusOf(again), 409);
    EXPECT_NE(MessageOf(again).find("is there already"), std::string::npos) << MessageOf(again);
    EXPECT_EQ(folder.OnDisk(), text);
    // The full list of the folder's files also shows that neither Create call left a temporary
    // file next to the panel.
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"junk.bmp", "panel.cfg", "panel2.bmp"}));
}

} // namespace
} // namespace gaugehost
