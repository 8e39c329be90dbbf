// The panel.cfg editor: a save keeps every byte that was not edited, an edit
// changes exactly its own line, and a save replaces the file whole or not at
// all, never over a change made by another program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "edited_panel.h"
#include "host/panel_edit/panel_editor.h"
#include "host/text/windows_name.h"
#include "test_folder.h"

namespace gaugehost {
namespace {

// Runs each byte string through open and save with no edit between, and compares the result twice:
// what the editor holds in memory, then what lands on disk. The inputs are three whole files, four
// variants of each, and nine short edge cases, 24 in all.
TEST(PanelEdit, OpenedAndSavedWithNoEditEveryFileKeepsItsBytes)
{
    const std::string fixture = ReadAll(fs::path(PANEL_FIXTURE_DIR) / "Aircraft" / "Fixture" / "Panel" / "panel.cfg");
    ASSERT_FALSE(fixture.empty());
    std::vector<std::string> files = {fixture, std::string(Styles1252), std::string(StylesUtf8)};
    // Each again with its line ends all LF, all CRLF, none at the end, and a blank line at the end.
    for (const std::string& file : std::vector(files)) {
        // The loop walks a copy of the list, because push_back on `files` itself may reallocate it
        // and invalidate the loop's iterators. The LF form is made first and the CRLF form from
        // it: replacing "\n" in a text that has CRLF already would give "\r\r\n".
        const std::string lf = Replaced(file, "\r\n", "\n");
        files.push_back(lf);
        files.push_back(Replaced(lf, "\n", "\r\n"));
        // Cuts every LF after the last other character. A text of nothing but LFs would give npos
        // + 1, which wraps to 0, and so an empty string.
        files.push_back(lf.substr(0, lf.find_last_not_of('\n') + 1));
        // Appended to the file as it is, so where the last line had no end, as in Styles1252, the
        // first CRLF ends that line and the second makes the blank one.
        files.push_back(file + "\r\n\r\n");
    }
    std::string everyByte;
    // The counter is an int, since an unsigned char wraps from 255 to 0 and would never reach 256.
    // The string holds a zero byte, so it has to travel with its length and not as a C string.
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    // Edge cases for the line splitter and the decoder: no bytes at all, bare line ends, a lone
    // CR, a CR inside a line, a section header without its bracket, a byte order mark with nothing
    // after it, and one followed by bytes that are not valid UTF-8.
    files.insert(files.end(), {"", "\n", "\r\n\r\n", "\r", "[Window00]", "a\rb\r\r\n[Window00\n", everyByte,
                               "\xEF\xBB\xBF", "\xEF\xBB\xBF[Window00]\r\ngauge00=\xFF\xFE, 1, 2\r\n"});
    for (const std::string& bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes.substr(0, 60)));
        // Destroyed at the end of each pass, which removes its folder, so the file list checked
        // below is that of this pass alone. The editor is declared after it and is therefore gone
        // before the folder is.
        const EditedPanel panel(bytes);
        std::optional<PanelEditor> editor = panel.Open();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->Bytes(), bytes);
        EXPECT_FALSE(editor->Changed());
        const EditOutcome saved = editor->Save();
        EXPECT_EQ(StatusOf(saved), 200) << MessageOf(saved);
        EXPECT_EQ(panel.OnDisk(), bytes);
        // A save makes the backup even when nothing was edited, and leaves no lock file behind.
        EXPECT_EQ(panel.Files(), (std::vector<std::string>{"panel.cfg", "panel.cfg.bak"}));
    }
}

// Each case edits a fresh copy of its file and compares all lines of the result with the
// original's, one line replaced. The lines are checked in memory after the edit and again on disk
// after the save. New numbers take over the separators the line already uses: gauge01 writes " , "
// between its values, so an added height 60 comes out as "100 , 60".
TEST(PanelEdit, AMoveRewritesOnlyItsGaugesNumbersInItsLine)
{
    const struct {
        std::string_view File;
        // Filled by position: window, gauge key, X, Y, width, height, parameter, line number, new
        // key. An empty width, height or parameter leaves what the line has; SizeEdit::Removed()
        // takes a size out, and an empty string takes the parameter out.
        PlaceRequest Request;
        std::string_view LineStart; // of the line the gauge is on
        std::string_view Text;
    } cases[] = {
        {Styles1252,
         {0, "GAUGE00", 25, -40, {}, {}, {}, {}, {}},
         "\tGauge00=",
         "\tGauge00=torvik!TAVO_TORVIK,25,-40\r\n"},
        {Styles1252,
         {0, "gauge00", 25, 40, 120, {}, {}, {}, {}},
         "\tGauge00=",
         "\tGauge00=torvik!TAVO_TORVIK,25,40,120\r\n"},
        {Styles1252,
         {0, "gauge01", 410, 40, {}, 60, {}, {}, {}},
         "gauge01 =",
         "gauge01 = selvane!selvane , 410 , 40 , 100 , 60 ; top right\r\n"},
        {Styles1252,
         {0, "gauge01", 400, 40, SizeEdit::Removed(), {}, {}, {}, {}},
         "gauge01 =",
         "gauge01 = selvane!selvane , 400 , 40 ; top right\r\n"},
        {Styles1252,
         {0, "gauge02", 710, 5, {}, {}, {}, {}, {}},
         "Gauge02 =",
         "Gauge02 =  selvane!selvane ,710, 5 , 50,20, engine2   // right engine\r\n"},
        {Styles1252,
         {0, "gauge02", 700, 100, 60, 30, {}, {}, {}},
         "Gauge02 =",
         "Gauge02 =  selvane!selvane ,700, 100 , 60,30, engine2   // right engine\r\n"},
        {Styles1252,
         {1, "gauge07", -32767, 32767, 1, 32767, {}, {}, {}},
         "gauge07=",
         "gauge07=h\xE9lice, -32767, 32767, 1, 32767"},
        // A parameter set, changed and taken out; the rest of the line as it was.
        {Styles1252,
         {0, "gauge01", 400, 40, {}, 60, "left, 2", {}, {}},
         "gauge01 =",
         "gauge01 = selvane!selvane , 400 , 40 , 100 , 60 , left, 2 ; top right\r\n"},
        {Styles1252,
         {0, "gauge02", 700, 100, {}, {}, "engine3", {}, {}},
         "Gauge02 =",
         "Gauge02 =  selvane!selvane ,700, 100 , 50,20, engine3   // right engine\r\n"},
        {Styles1252,
         {0, "gauge02", 700, 100, {}, {}, "", {}, {}},
         "Gauge02 =",
         "Gauge02 =  selvane!selvane ,700, 100 , 50,20   // right engine\r\n"},
        {StylesUtf8,
         {0, "gauge01", 1, 2, {}, {}, {}, {}, {}},
         "gauge01=",
         "gauge01=selvane!selvane, 1, 2  // \xE6\x97\xA5\xE6\x9C\xAC\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Text);
        const EditedPanel panel(each.File);
        std::optional<PanelEditor> editor = panel.Open();
        ASSERT_TRUE(editor);
        const EditOutcome answer = editor->Place(each.Request);
        ASSERT_EQ(StatusOf(answer), 200) << MessageOf(answer);
        ExpectOneLineChanged(each.File, editor->Bytes(), each.LineStart, each.Text);
        // The parsed config has to follow the edit too, not just the bytes.
        const PanelWindow* window = editor->Config().Window(each.Request.Window);
        ASSERT_NE(window, nullptr);
        // The config holds keys in lower case, so the request's key is lowered before the search:
        // "GAUGE00" finds the line written as "Gauge00".
        const auto moved = std::ranges::find(window->Gauges, LowerCase(each.Request.Gauge), &GaugePlacement::Key);
        ASSERT_NE(moved, window->Gauges.end());
        EXPECT_EQ(moved->X, each.Request.X);
        EXPECT_EQ(moved->Y, each.Request.Y);
        ASSERT_EQ(StatusOf(editor->Save()), 200);
        ExpectOneLineChanged(each.File, panel.OnDisk(), each.LineStart, each.Text);
    }
}

// One editor serves all the refusals, so the checks at the end cover them together: the bytes are
// still those of the file and there is nothing to undo. A refused edit that left a trace would
// show up there.
TEST(PanelEdit, RefusesWhatWouldNotReadBackAndChangesNothing)
{
    const EditedPanel panel(Styles1252);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    // The refusals depend on what the lines hold. In [WINDOW00] gauge00 has no size, so a height
    // or a parameter alone would be read as the wrong value; gauge02 ends in engine2, so taking
    // out its height would move the parameter into the height's place. Coordinates run from -32767
    // to 32767, both of which the move test has accepted, so 32768 is the first one too large.
    const struct {
        PlaceRequest Request;
        std::string_view Says;
    } places[] = {
        {{5, "gauge00", 0, 0, {}, {}, {}, {}, {}}, "has no [Window05]"},
        {{0, "gauge09", 0, 0, {}, {}, {}, {}, {}}, "it has gauge00, gauge01, gauge02"},
        {{0, "gauge00", 32768, 0, {}, {}, {}, {}, {}}, "X 32768"},
        {{0, "gauge00", 0, 0, 0, {}, {}, {}, {}}, "the width 0"},
        {{0, "gauge00", 0, 0, {}, 10, {}, {}, {}}, "only with a width"},
        {{0, "gauge02", 0, 0, {}, SizeEdit::Removed(), {}, {}, {}}, "its parameter, engine2"},
        {{0, "gauge00", 0, 0, {}, {}, "p", {}, {}}, "a parameter only with a width and a height"},
        {{0, "gauge02", 0, 0, {}, {}, "a;b", {}, {}}, "would start a comment"},
        {{0, "gauge02", 0, 0, {}, {}, "\xE6\x97\xA5", {}, {}}, "cannot hold in its code page"},
    };
    for (const auto& each : places) {
        SCOPED_TRACE(each.Says);
        ExpectRefused(editor->Place(each.Request), each.Says);
    }
    // A remove request is the window, the key and an optional line number.
    ExpectRefused(editor->Remove({0, "gauge09", {}}), "has no gauge \"gauge09\"");
    // An add request is the window, the gauge name, X, Y, width, height and parameter. -32768 is
    // refused although a signed 16-bit number could hold it: the range is the same on both sides
    // of zero.
    ExpectRefused(editor->Add({0, "selvane", 0, -32768, {}, {}, ""}), "Y -32768");
    ExpectRefused(editor->Add({3, "selvane", 0, 0, {}, {}, ""}), "has no [Window03]");
    ExpectRefused(editor->Undo(), "nothing to undo");
    ExpectRefused(editor->Redo(), "nothing to redo");
    // Names that would break the line, or that the file cannot hold.
    for (const std::string_view name :
         {"", "a,b", "a=b", "[Window01]", "a;b", "a//b", "a\nb", "a\r", "a\tb", "a\xC2\x85", " a", "!gauge", "a!b!c",
          "..\\a", "a/b!c", "\xE6\x97\xA5", "a\xFF"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(name)));
        // Everything but the name is valid here, so the name alone can be the cause of the
        // refusal.
        const AddRequest add{0, std::string(name), 1, 1, {}, {}, ""};
        // The check a paste asks beforehand is the add's own.
        const std::string problem = editor->AddProblem(add);
        // Made after AddProblem was asked, so the two answers are given for the same state of the
        // file and their texts must match exactly.
        const EditOutcome answer = editor->Add(add);
        EXPECT_EQ(StatusOf(answer), 400);
        EXPECT_EQ(problem, MessageOf(answer));
    }
    // The good case: an empty string means the add would be accepted. The checks below show that
    // asking did not make the add.
    EXPECT_EQ(editor->AddProblem({0, "selvane!selvane", 1, 1, 50, 20, "engine2"}), "");
    EXPECT_EQ(editor->Bytes(), Styles1252);
    EXPECT_FALSE(editor->CanUndo());
}

// Keeps the bytes after each successful edit in `states`, with the original at index 0, then walks
// the history back and forth against that list. Five edits give six states, so five undos lead
// from states[5] to states[0] and five redos lead back.
TEST(PanelEdit, AddAndRemoveChangeOnlyTheirLineAndUndoRedoGiveTheExactBytes)
{
    const EditedPanel panel(Styles1252);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    std::vector<std::string> states = {std::string(Styles1252)};
    // Used for successful edits only: it records the bytes as the next state, which the undo and
    // redo loops rely on to have one entry per edit.
    const auto expectDone = [&](const EditOutcome& answer) {
        EXPECT_EQ(StatusOf(answer), 200) << MessageOf(answer);
        states.push_back(editor->Bytes());
    };

    // After the window's last gauge line, in its style; the name in the file's code page.
    const EditOutcome added = editor->Add({0, "H\xC3\xA9lice!dial", 5, 6, {}, {}, ""});
    expectDone(added);
    // The answer names the new key in lower case, while the line in the file is spelled Gauge03,
    // after the Gauge02 line it follows. The number is the one after the window's last gauge.
    EXPECT_EQ(added->Gauge, "gauge03");
    std::vector<std::string> lines = LinesOf(Styles1252);
    const std::size_t lastGauge = LineStarting(Styles1252, "Gauge02 =");
    const std::size_t gauge01 = LineStarting(Styles1252, "gauge01 =");
    ASSERT_LT(lastGauge, lines.size());
    ASSERT_LT(gauge01, lastGauge); // so the line added after the last leaves gauge01 where it is
    // The new line copies the spacing of Gauge02: the two blanks after '=' and the " ," before its
    // first number, which is then used before both numbers. The UTF-8 name is written as the
    // single byte E9 of the file's code page.
    lines.insert(lines.begin() + lastGauge + 1, "Gauge03 =  H\xE9lice!dial ,5 ,6\r\n");
    EXPECT_EQ(LinesOf(editor->Bytes()), lines);
    const PanelWindow* main = editor->Config().Window(0);
    ASSERT_NE(main, nullptr);
    // Reading goes the other way: the config gives the name in UTF-8 again, though the file holds
    // it in Windows-1252.
    EXPECT_EQ(main->Gauges.back().Name(), "H\xC3\xA9lice!dial");

    // The last line had no line end: it takes the file's, and the new last line has none.
    expectDone(editor->Add({1, "selvane", 30, 40, {}, {}, ""}));
    EXPECT_TRUE(editor->Bytes().ends_with("gauge07=h\xE9lice, 10, 10\r\ngauge08=selvane, 30, 40"));
    expectDone(editor->Remove({1, "gauge08", {}}));
    // Taking the added last line out also takes back the line end that gauge07 had been given, so
    // the file ends without one, exactly as before the add.
    EXPECT_EQ(editor->Bytes(), states[1]);
    expectDone(editor->Remove({0, "Gauge01", {}}));
    lines.erase(lines.begin() + gauge01);
    EXPECT_EQ(LinesOf(editor->Bytes()), lines);
    expectDone(editor->Place({0, "gauge03", 7, 8, {}, {}, {}, {}, {}}));

    // The condition tests and then decrements, so the body sees 4 down to 0 when there are six
    // states; the unsigned counter wraps only after the test has ended the loop.
    for (std::size_t state = states.size() - 1; state-- > 0;) {
        ASSERT_EQ(StatusOf(editor->Undo()), 200);
        EXPECT_EQ(editor->Bytes(), states[state]) << "undone to " << state;
    }
    EXPECT_FALSE(editor->CanUndo());
    for (std::size_t state = 1; state < states.size(); ++state) {
        ASSERT_EQ(StatusOf(editor->Redo()), 200);
        EXPECT_EQ(editor->Bytes(), states[state]) << "redone to " << state;
    }
    // A new edit after an undo ends what could be redone.
    editor->Undo();
    // The undo just before leaves one edit that could be redone, so this edit has something to
    // discard.
    expectDone(editor->Remove({0, "gauge00", {}}));
    EXPECT_FALSE(editor->CanRedo());
}

// A key written twice in one window: the reader lists the second line and
// keeps both; each line is moved, renamed or removed by its number.
TEST(PanelEdit, AKeyUsedTwiceIsListedAndEachOfItsLinesIsEditedOnItsOwn)
{
    constexpr std::string_view twice = "[Window00]\r\n"
                                       "gauge03=torvik, 10, 10\r\n"
                                       "gauge01=selvane, 50, 10\r\n"
                                       "Gauge03 = selvane , 90, 10   // pasted\r\n";
    const EditedPanel panel(twice);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    const std::vector<std::string>& problems = editor->Config().Problems;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(":4: gauge03 is used twice in [Window00], first on line 2"), std::string::npos)
        << problems[0];
    ASSERT_EQ(editor->Config().Window(0)->Gauges.size(), 3u);

    // Without a line number the key is ambiguous, and the edit is refused rather than applied to
    // the first match.
    ExpectRefused(editor->Place({0, "gauge03", 1, 1, {}, {}, {}, {}, {}}), "on lines 2 and 4; name the line");
    ExpectRefused(editor->Remove({0, "gauge03", {}}), "on lines 2 and 4");
    ExpectRefused(editor->Place({0, "gauge03", 1, 1, {}, {}, {}, 3, {}}), "has no gauge \"gauge03\" on line 3");
    const struct {
        std::string_view Key;
        std::string_view Says;
    } badKeys[] = {{"gauge01", "uses gauge01 already, on line 3"},
                   {"gauge03", "uses gauge03 already, on line 2"},
                   {"dial", "gauge and a number"},
                   {"gauge", "gauge and a number"},
                   {"gauge0x", "gauge and a number"}};
    for (const auto& each : badKeys) {
        SCOPED_TRACE(each.Key);
        ExpectRefused(editor->Place({0, "gauge03", 90, 10, {}, {}, {}, 4, std::string(each.Key)}), each.Says);
    }
    EXPECT_EQ(editor->Bytes(), twice);

    // The second moved and renamed in one edit, its spacing and comment kept; the first untouched.
    EXPECT_EQ(StatusOf(editor->Place({0, "gauge03", 95, 12, {}, {}, {}, 4, "gauge04"})), 200);
    ExpectOneLineChanged(twice, editor->Bytes(), "Gauge03", "gauge04 = selvane , 95, 12   // pasted\r\n");
    // With the second line renamed no key is used twice, and the reader's complaint is gone from
    // the config.
    EXPECT_TRUE(editor->Config().Problems.empty());
    // Brings the duplicate back, so that the remove below has to pick its line by number.
    editor->Undo();
    EXPECT_EQ(StatusOf(editor->Remove({0, "gauge03", 2})), 200);
    EXPECT_EQ(LinesOf(editor->Bytes()), (std::vector<std::string>{"[Window00]\r\n", "gauge01=selvane, 50, 10\r\n",
                                                                  "Gauge03 = selvane , 90, 10   // pasted\r\n"}));
}

// [Window01] has no gauge line to take a style or a number from, so numbering starts at gauge00
// and the line is written plainly, with "=" and ", ". It goes below visible=0 and gets the file's
// LF.
TEST(PanelEdit, AWindowWithoutGaugesTakesOneAfterItsLastLineAndAUtf8FileKeepsItsCharacters)
{
    const EditedPanel panel(StylesUtf8);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    const EditOutcome added = editor->Add({1, "\xE6\x97\xA5\xE6\x9C\xAC!dial", 1, 2, {}, {}, ""});
    ASSERT_EQ(StatusOf(added), 200) << MessageOf(added);
    EXPECT_EQ(added->Gauge, "gauge00");
    EXPECT_EQ(editor->Bytes(), std::string(StylesUtf8) + "gauge00=\xE6\x97\xA5\xE6\x9C\xAC!dial, 1, 2\n");
}

// The first half compares both the written line and the values read back from it; the second half
// shows that an add obeys the same limits on size and parameter as a move, and that its refusals
// leave no trace.
TEST(PanelEdit, AnAddWritesTheSizeAndParameterItCarriesAsACopyOfAGaugeHasThem)
{
    const struct {
        AddRequest Request;
        std::string_view Line; // added after Gauge02, in its style
        // Empty when the line has no such number. An empty optional is not equal to 0, so the
        // first case shows that a missing height stays missing.
        std::optional<int> Width;
        std::optional<int> Height;
        // The literals with an accented letter before "ft" are split after it, because a hex
        // escape takes in all hex digits that follow and would swallow the f.
        std::string_view Parameter; // as the reader gives it, in UTF-8
    } cases[] = {
        {{0, "selvane", 5, 6, 80, {}, ""}, "Gauge03 =  selvane ,5 ,6 ,80\r\n", 80, {}, ""},
        {{0, "selvane", 5, 6, 80, 30, ""}, "Gauge03 =  selvane ,5 ,6 ,80 ,30\r\n", 80, 30, ""},
        // The parameter takes the rest of the value, commas and all; in the file's code page, read back as UTF-8.
        {{0, "selvane", 5, 6, 80, 30,
          "engine2, l\xC3\xA9"
          "ft"},
         "Gauge03 =  selvane ,5 ,6 ,80 ,30 ,engine2, l\xE9"
         "ft\r\n",
         80,
         30,
         "engine2, l\xC3\xA9"
         "ft"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Line);
        const EditedPanel panel(Styles1252);
        std::optional<PanelEditor> editor = panel.Open();
        ASSERT_TRUE(editor);
        const EditOutcome added = editor->Add(each.Request);
        ASSERT_EQ(StatusOf(added), 200) << MessageOf(added);
        EXPECT_EQ(added->Added, std::vector<std::string>{"gauge03"});
        std::vector<std::string> lines = LinesOf(Styles1252);
        // One past the Gauge02 line, the last gauge line of its window; the blank line that ends
        // the section stays below the new one.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(LineStarting(Styles1252, "Gauge02 =")) + 1,
                     std::string(each.Line));
        EXPECT_EQ(LinesOf(editor->Bytes()), lines);
        const GaugePlacement& gauge = editor->Config().Window(0)->Gauges.back();
        EXPECT_EQ(gauge.Key, "gauge03");
        EXPECT_EQ(gauge.Width, each.Width);
        EXPECT_EQ(gauge.Height, each.Height);
        EXPECT_EQ(gauge.Parameter, each.Parameter);
    }

    const EditedPanel panel(Styles1252);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    const struct {
        AddRequest Request;
        std::string_view Says;
    } refused[] = {
        {{0, "selvane", 1, 1, {}, 30, ""}, "a height only with a width"},
        {{0, "selvane", 1, 1, 80, {}, "engine2"}, "a parameter only with a width and a height"},
        {{0, "selvane", 1, 1, 0, 30, ""}, "the width 0"},
        {{0, "selvane", 1, 1, 80, 32768, ""}, "the height 32768"},
        {{0, "selvane", 1, 1, 80, 30, "a;b"}, "would start a comment"},
        {{0, "selvane", 1, 1, 80, 30, "a//b"}, "would start a comment"},
        {{0, "selvane", 1, 1, 80, 30, "a\r\nb"}, "a line break"},
        {{0, "selvane", 1, 1, 80, 30, " a"}, "starts or ends with a blank"},
        {{0, "selvane", 1, 1, 80, 30, "\xE6\x97\xA5"}, "cannot hold in its code page"},
    };
    // The same editor takes all of these, so the unchanged bytes and the empty undo history below
    // are checked for the whole list at once.
    for (const auto& each : refused) {
        SCOPED_TRACE(each.Says);
        const EditOutcome answer = editor->Add(each.Request);
        EXPECT_EQ(StatusOf(answer), 400);
        EXPECT_NE(MessageOf(answer).find(each.Says), std::string::npos) << MessageOf(answer);
    }
    EXPECT_EQ(editor->Bytes(), Styles1252);
    EXPECT_FALSE(editor->CanUndo());
}

TEST(PanelEdit, ABatchChangesOnlyItsGaugesLinesAndIsUndoneAndRedoneAsOneEdit)
{
    const EditedPanel panel(Styles1252);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    // Two gauges moved together, one copied into the other window with its
    // size and parameter, one removed, and the copy moved on.
    const std::vector<GaugeEdit> batch = {
        PlaceRequest{0, "gauge00", 30, 50, {}, {}, {}, {}, {}},
        PlaceRequest{0, "gauge02", 710, 110, {}, {}, {}, {}, {}},
        AddRequest{1, "selvane!selvane", 60, 70, 50, 20, "engine2"},
        AddRequest{1, "selvane!selvane", 60, 100, 50, 20, "engine2"},
        RemoveRequest{0, "gauge01", {}},
        PlaceRequest{1, "gauge08", 61, 71, {}, {}, {}, {}, {}},
    };
    // The edits are applied in order, each on the result of those before it: the last one moves
    // gauge08, which the first add of this same batch has made.
    const EditOutcome answer = editor->Batch(batch);
    ASSERT_EQ(StatusOf(answer), 200) << MessageOf(answer);
    EXPECT_EQ(answer->Added, (std::vector<std::string>{"gauge08", "gauge09"}));

    // The expected lines are built from the original. Lines are replaced first and gauge01 is
    // erased last, because the indexes come from Styles1252 and an earlier erase would shift those
    // of the lines below it.
    std::vector<std::string> lines = LinesOf(Styles1252);
    // The leading tab tells this line from the gauge00 line of [Vcockpit01], which has to stay as
    // it is.
    lines[LineStarting(Styles1252, "\tGauge00=")] = "\tGauge00=torvik!TAVO_TORVIK,30,50\r\n";
    lines[LineStarting(Styles1252, "Gauge02 =")] =
        "Gauge02 =  selvane!selvane ,710, 110 , 50,20, engine2   // right engine\r\n";
    // No longer the last line, so it now needs a line end; gauge09 takes over the place at the end
    // of the file without one.
    lines.back() = "gauge07=h\xE9lice, 10, 10\r\n";
    // Added at 60, 70 and then moved to 61, 71 by the last edit of the batch.
    lines.push_back("gauge08=selvane!selvane, 61, 71, 50, 20, engine2\r\n");
    lines.push_back("gauge09=selvane!selvane, 60, 100, 50, 20, engine2");
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(LineStarting(Styles1252, "gauge01 =")));
    EXPECT_EQ(LinesOf(editor->Bytes()), lines);
    const std::string batched = editor->Bytes();

    // A single undo takes back all six edits, and nothing is left to undo after it.
    ASSERT_EQ(StatusOf(editor->Undo()), 200);
    EXPECT_EQ(editor->Bytes(), Styles1252);
    EXPECT_FALSE(editor->CanUndo());
    ASSERT_EQ(StatusOf(editor->Redo()), 200);
    EXPECT_EQ(editor->Bytes(), batched);
    EXPECT_FALSE(editor->CanRedo());
    ASSERT_EQ(StatusOf(editor->Save()), 200);
    EXPECT_EQ(panel.OnDisk(), batched);
}

TEST(PanelEdit, ABatchWithOneEditRefusedMakesNoneAndKeepsWhatCouldBeUndoneAndRedone)
{
    const EditedPanel panel(Styles1252);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    // Two moves and one undo leave the history with one edit to undo and one to redo, so a refused
    // batch that touched either side would be noticed.
    ASSERT_EQ(StatusOf(editor->Place({0, "gauge00", 1, 2, {}, {}, {}, {}, {}})), 200);
    const std::string placed = editor->Bytes();
    ASSERT_EQ(StatusOf(editor->Place({0, "gauge00", 3, 4, {}, {}, {}, {}, {}})), 200);
    ASSERT_EQ(StatusOf(editor->Undo()), 200);

    // A valid add, put ahead of the edit that fails, so that the batch has made a change which
    // must be taken back.
    const AddRequest copy{1, "selvane", 1, 1, 50, 20, ""};
    const struct {
        std::vector<GaugeEdit> Batch;
        std::string_view Says;
    } cases[] = {
        {{}, "a batch needs at least one edit"},
        {{PlaceRequest{0, "gauge01", 5, 5, {}, {}, {}, {}, {}}, copy,
          PlaceRequest{0, "gauge09", 0, 0, {}, {}, {}, {}, {}}},
         "edit 3 of 3 of the batch: [Window00] of"},
        {{copy, RemoveRequest{0, "gauge02", {}}, RemoveRequest{0, "gauge02", {}}},
         "edit 3 of 3 of the batch: [Window00]"},
        {{copy, AddRequest{1, "a;b", 1, 1, {}, {}, ""}, copy}, "edit 2 of 3 of the batch: the gauge name"},
        // The copy the batch made is there for the next edit, which is refused all the same.
        {{copy, PlaceRequest{1, "gauge08", 1, 1, 0, {}, {}, {}, {}}}, "edit 2 of 2 of the batch: the width 0"},
    };
    // The message counts edits from 1 and names the first one that failed. Removing gauge02 twice
    // fails at the second removal because the first has already taken effect within the batch.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Says);
        const EditOutcome answer = editor->Batch(each.Batch);
        EXPECT_EQ(StatusOf(answer), 400);
        EXPECT_NE(MessageOf(answer).find(each.Says), std::string::npos) << MessageOf(answer);
        EXPECT_FALSE(answer); // a refusal, which adds no gauge
        EXPECT_EQ(editor->Bytes(), placed);
        // [Window01] still has its gauge07 alone, so the copy is gone from the config as well as
        // from the bytes.
        EXPECT_EQ(editor->Config().Window(1)->Gauges.size(), 1u);
    }
    // The second move can still be redone, and two undos then reach the original: the refused
    // batches added nothing to the history and removed nothing from it.
    ASSERT_EQ(StatusOf(editor->Redo()), 200);
    ASSERT_EQ(StatusOf(editor->Undo()), 200);
    ASSERT_EQ(StatusOf(editor->Undo()), 200);
    EXPECT_EQ(editor->Bytes(), Styles1252);
    EXPECT_FALSE(editor->CanUndo());
}

TEST(PanelEdit, ASaveStoppedBeforeTheReplaceLeavesTheFileWhole)
{
    const EditedPanel panel(Styles1252);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    ASSERT_EQ(StatusOf(editor->Place({0, "gauge00", 1, 2, {}, {}, {}, {}, {}})), 200);
    const fs::path lock = panel.File().string() + ".lock";
    bool stopped = false;
    // Stop is called once the new bytes are complete in the lock file and before they replace
    // panel.cfg. Returning false ends the save there, which is the state a save cut short would
    // leave.
    const EditOutcome answer = editor->Save({.Overwrite = false, .RenewBackup = false, .Stop = [&] {
                                                 stopped = true;
                                                 EXPECT_EQ(panel.OnDisk(), Styles1252);
                                                 EXPECT_EQ(ReadAll(lock), editor->Bytes());
                                                 return false;
                                             }});
    EXPECT_TRUE(stopped);
    // 500 marks a save that could not be carried out, as opposed to the 400 of an edit that is
    // refused.
    EXPECT_EQ(StatusOf(answer), 500);
    EXPECT_NE(MessageOf(answer).find("stopped before the file was replaced"), std::string::npos) << MessageOf(answer);
    EXPECT_EQ(panel.OnDisk(), Styles1252);
    // The stopped save removes its lock file, but the backup, made before the stop, remains.
    EXPECT_EQ(panel.Files(), (std::vector<std::string>{"panel.cfg", "panel.cfg.bak"}));

    // A lock left by a save cut short stops the next one, which says how to go on.
    WriteAll(lock, "half a file");
    const EditOutcome locked = editor->Save();
    EXPECT_EQ(StatusOf(locked), 500);
    EXPECT_NE(MessageOf(locked).find("remove " + lock.string()), std::string::npos) << MessageOf(locked);
    EXPECT_EQ(panel.OnDisk(), Styles1252);
    fs::remove(lock);
    // The two failed saves have not cost the editor its edit: once the lock is gone, the same
    // bytes are written.
    ASSERT_EQ(StatusOf(editor->Save()), 200);
    EXPECT_EQ(panel.OnDisk(), editor->Bytes());
    EXPECT_FALSE(editor->Changed());
}

TEST(PanelEdit, AChangeMadeOnDiskIsNeverSavedOverUnlessAsked)
{
    const EditedPanel panel(Styles1252);
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    ASSERT_EQ(StatusOf(editor->Place({0, "gauge00", 1, 2, {}, {}, {}, {}, {}})), 200);
    // Starts with a CRLF because Styles1252 ends without one; the comment would otherwise become
    // part of the gauge07 line.
    const std::string outside = std::string(Styles1252) + "\r\n; added in another editor\r\n";
    WriteAll(panel.File(), outside);
    // The file no longer holds the bytes the editor knows, which is answered with 409, a conflict.
    const EditOutcome refused = editor->Save();
    EXPECT_EQ(StatusOf(refused), 409);
    EXPECT_NE(MessageOf(refused).find("changed on disk"), std::string::npos) << MessageOf(refused);
    EXPECT_EQ(panel.OnDisk(), outside);
    // The refusal comes before anything is written: there is neither a backup nor a lock file.
    EXPECT_EQ(panel.Files(), std::vector<std::string>{"panel.cfg"});

    // Overwrite writes the editor's own bytes and merges nothing, so the other program's line is
    // gone from panel.cfg and lives on in the backup.
    ASSERT_EQ(StatusOf(editor->Save({.Overwrite = true, .RenewBackup = false, .Stop = {}})), 200);
    EXPECT_EQ(panel.OnDisk(), editor->Bytes());
    // The backup holds the file as the save found it.
    EXPECT_EQ(ReadAll(panel.File().string() + ".bak"), outside);
}

// Follows one backup through two editors of the same file. The first save creates it from the file
// as found, later saves leave it alone, and a save with RenewBackup replaces it.
TEST(PanelEdit, TheBackupIsTheFirstOriginalAndIsKeptUnlessRenewed)
{
    const EditedPanel panel(StylesUtf8);
    const fs::path backup = panel.File().string() + ".bak";
    {
        std::optional<PanelEditor> editor = panel.Open();
        ASSERT_TRUE(editor);
        ASSERT_EQ(StatusOf(editor->Place({0, "gauge00", 1, 1, {}, {}, {}, {}, {}})), 200);
        ASSERT_EQ(StatusOf(editor->Save()), 200);
        ASSERT_EQ(StatusOf(editor->Place({0, "gauge00", 2, 2, {}, {}, {}, {}, {}})), 200);
        ASSERT_EQ(StatusOf(editor->Save()), 200);
        // The second save found the file with gauge00 at 1, 1, and yet the backup still has the
        // bytes from before the first save.
        EXPECT_EQ(ReadAll(backup), StylesUtf8);
    }
    // A new editor opens the file as the first one left it, with gauge00 at 2, 2. Its saves must
    // not take that for the original and write it over the existing backup.
    std::optional<PanelEditor> editor = panel.Open();
    ASSERT_TRUE(editor);
    const std::string secondOriginal = panel.OnDisk();
    ASSERT_EQ(StatusOf(editor->Place({0, "gauge00", 3, 3, {}, {}, {}, {}, {}})), 200);
    ASSERT_EQ(StatusOf(editor->Save()), 200);
    EXPECT_EQ(ReadAll(backup), StylesUtf8);
    ASSERT_EQ(StatusOf(editor->Place({0, "gauge00", 4, 4, {}, {}, {}, {}, {}})), 200);
    // The file as the plain save just above left it, with gauge00 at 3, 3; the move to 4, 4 is so
    // far in memory only.
    const std::string beforeRenewal = panel.OnDisk();
    ASSERT_EQ(StatusOf(editor->Save({.Overwrite = false, .RenewBackup = true, .Stop = {}})), 200);
    EXPECT_EQ(ReadAll(backup), beforeRenewal);
    // Shows that the renewed backup is the file as it stood right before that save, and not as
    // this editor opened it, since the two differ.
    EXPECT_NE(beforeRenewal, secondOriginal);
}

} // namespace
} // namespace gaugehost
