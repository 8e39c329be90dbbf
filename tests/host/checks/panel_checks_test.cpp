// The panel's checks on panels as builders have them: a sound aircraft
// finds nothing, and each faulty panel gives the one finding its fault
// must give. The checks that run a module's code run in children of
// gaugehost, and are proved through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "checked_aircraft.h"
#include "host/checks/checked_panel.h"
#include "host/checks/key_resemblance.h"
#include "host/checks/panel_checks.h"
#include "host/text/module_text.h"
#include "host/text/path_text.h"
#include "test_folder.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// Runs the two stages that need no module code: reading the panel or aircraft, then checking what
// was read. A subject that can't be read gives an empty list too, but the failed expectation has
// already marked the test, so it can't pass for a sound panel.
std::vector<PanelFinding> FindingsWithoutRunning(const std::string& path, const std::string& variant = "")
{
    std::string error;
    bool usage = false;
    const std::optional<PanelCheckSubject> subject = ReadCheckSubject(path, variant, "", error, usage);
    EXPECT_TRUE(subject.has_value()) << error;
    if (!subject) return {};
    return PanelFindingsWithoutRunning(*subject);
}

// One line for each finding, used as the failure text, so that a wrong count shows at once which
// findings were made.
std::string Listed(const std::vector<PanelFinding>& findings)
{
    std::string text;
    for (const PanelFinding& finding : findings)
        text += finding.Check + " " + finding.File + ":" + std::to_string(finding.Line) + " " + finding.Key + ": " +
                finding.Message + "\n";
    return text;
}

// Gives each test an aircraft of its own on disk, which the test may then damage: tests overwrite
// the panel, rewrite Aircraft.cfg or delete the gauges without touching one another.
class PanelChecksTest : public ::testing::Test {
protected:
    void SetUp() override { aircraft_ = MakeCheckedAircraft(NewTestFolder("panel-checks") / "Sim", GAUGE_DIST_DIR); }
    // The simulator's folder is "Sim" inside the test folder, so its parent is removed, which
    // takes the test folder itself away as well.
    void TearDown() override { fs::remove_all(aircraft_.Sim.parent_path()); }

    CheckedAircraft aircraft_;
};

TEST_F(PanelChecksTest, ASoundAircraftFindsNothingInAnyVariant)
{
    // Given the aircraft's folder and no variant, the check covers the panels of all variants, not
    // just the first.
    const std::vector<PanelFinding> findings = FindingsWithoutRunning(aircraft_.Aircraft.string());
    EXPECT_TRUE(findings.empty()) << Listed(findings);
    std::string error;
    bool usage = false;
    const std::optional<PanelCheckSubject> subject =
        ReadCheckSubject(aircraft_.Aircraft.string(), "", "", error, usage);
    ASSERT_TRUE(subject.has_value()) << error;
    // Panel and Panel.Night once each, though two variants fly with the one.
    ASSERT_EQ(subject->Panels.size(), 2u);
    // The window's extent is worked out while reading. The 800 x 200 here is what the
    // gauges-inside case below measures its overhang against.
    EXPECT_EQ(subject->Panels[0].Windows[0].Extent.Width, 800);
    EXPECT_EQ(subject->Panels[0].Windows[0].Extent.Height, 200);
    // Titles are held as UTF-8 after reading: the two bytes C3 A9 stand for one accented letter,
    // whatever the encoding of the file on disk.
    EXPECT_EQ(subject->Panels[0].Config.Windows[0].Title, "Tableau de bord \xC3\xA9quipage");
    EXPECT_EQ(subject->Panels[1].Config.Windows[0].Title, "Nuit \xC3\xA9quipage");
}

// Each fault alone in the sound panel, and the one finding it gives.
TEST_F(PanelChecksTest, EachFaultGivesItsOneFinding)
{
    using enum FindingSeverity;
    const std::string sound = CheckedPanelText();
    const std::size_t titles = sound.find("[Window Titles]");
    // Cuts from the title section up to, but not including, [Views]. Deleting this piece leaves a
    // file that still parses line by line but has no window in it, which is the last case of the
    // table.
    const std::string everyWindow = sound.substr(titles, sound.find("[Views]") - titles);
    const struct {
        std::string From, To;
        std::string Check;
        int Line;
        std::string Key;
        FindingSeverity Severity;
        std::string Message;
        std::optional<int> Window;
    } cases[] = {
        {"gauge01=Selvane", "gauge01=bendix", "gauge-modules", 14, "gauge01", Failed,
         "gauge01 (bendix): no module bendix in", 0},
        // Near the edge, its size unknown: only the module is missing.
        {"gauge01=Selvane, 700, 40", "gauge01=bendix, 790, 190", "gauge-modules", 14, "gauge01", Failed,
         "no module bendix in", 0},
        {"torvik!TAVO_TORVIK", "torvik!NOPE", "gauge-modules", 13, "gauge00", Failed,
         "no gauge named \"NOPE\"; the module has: \"TAVO_TORVIK\"", 0},
        {"file=Bitmaps\\main.bmp", "file=Bitmaps\\gone.bmp", "window-bitmaps", 7, "file", Failed,
         "[Window00] file=Bitmaps\\gone.bmp: no file", 0},
        {"file=Bitmaps\\main.bmp", "file=NOTES.TXT", "window-bitmaps", 7, "file", Failed,
         "[Window00] file=NOTES.TXT: ", 0},
        {"700, 100, 50, 20", "780, 190, 50, 20", "gauges-inside", 15, "gauge02", Warning,
         "reaches 30 units past the right edge and 10 past the bottom edge of [Window00] (800 x 200)", 0},
        {"0, 0\r\n", "-5, 0\r\n", "gauges-inside", 13, "gauge00", Warning, "reaches 5 units past the left edge", 0},
        {"engine2\r\n", "engine2\r\ngauge01=selvane, 0, 150\r\n", "duplicates", 16, "gauge01", Failed,
         "gauge01 again in [Window00] (first at line 14)", 0},
        {"[Views]", "[window00]", "duplicates", 23, "[Window00]", Failed, "its first section is at line 6", 0},
        {"gauge02=", "guage02=", "misspelt-keys", 15, "guage02", Warning, "it looks like gauge02", 0},
        {"gauge02=", "gauge2x=", "misspelt-keys", 15, "gauge2x", Warning, "it looks like gauge2", 0},
        {"visible=1", "Vislble=1", "misspelt-keys", 10, "vislble", Warning,
         "vislble is a key the simulator ignores; it looks like visible", 0},
        {"0.0, 0.0, 0.0\r\n", "0.0, 0.0, 0.0\r\n[Windw02]\r\n", "misspelt-keys", 25, "[Windw02]", Warning,
         "[Windw02] is a section the simulator ignores; it looks like [Window02]", std::nullopt},
        {"Window01=Radios\r\n", "Window01=Radios\r\nWindow05=Spare\r\n", "window-titles", 5, "window05", Warning,
         "[Window Titles] names window05 (\"Spare\"), which has no [Window05] section", std::nullopt},
        {"Window01=Radios\r\n", "", "window-titles", 16, "[Window01]", Warning, "[Window01] has no title", 1},
        {"size_mm=100,50", "size_mm=0,50", "values-in-range", 18, "size_mm", Failed, "above 0", 1},
        {"background_color=0,64,128", "background_color=0,64,300", "values-in-range", 19, "background_color", Failed,
         "each from 0 to 255", 1},
        {"visible=0", "visible=2", "values-in-range", 20, "visible", Failed, "visible must be 0 or 1", 1},
        {"position=7", "position=9", "values-in-range", 9, "position", Failed,
         "position=9 is not one of the nine places", 0},
        {"25, 15 //", "25, 99999 //", "values-in-range", 21, "gauge00", Failed, "\"99999\" is beyond 32767 either way",
         1},
        {"[Views]\r\n", "[Views]\r\nno key here\r\n", "lines-read", 24, "", Failed, "expected KEY=VALUE or [SECTION]",
         std::nullopt},
        // Every line read, and nothing for the simulator to show.
        {everyWindow, "", "lines-read", 0, "", Failed,
         "no line opens a [WindowNN] section, so the simulator would show no panel window", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.From + " -> " + c.To);
        // Each round starts from the sound text again, so faults don't pile up from one case to
        // the next.
        std::string text = CheckedPanelText();
        const std::size_t at = text.find(c.From);
        // If the sound panel is reworded and From no longer occurs, the case stops here instead of
        // letting replace throw on a position past the end.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.From.size(), c.To);
        WriteBytes(aircraft_.Panel, text);
        const std::vector<PanelFinding> findings = FindingsWithoutRunning(aircraft_.Panel.string());
        // Exactly one finding is the point of the test: a fault must not also set off a
        // neighbouring check. That is why a missing module near the edge gives no gauges-inside
        // warning, its size being unknown. The assertion also guards the index below.
        ASSERT_EQ(findings.size(), 1u) << Listed(findings);
        const PanelFinding& finding = findings[0];
        EXPECT_EQ(finding.Check, c.Check);
        EXPECT_EQ(finding.File, aircraft_.Panel.string());
        EXPECT_EQ(finding.Line, c.Line);
        EXPECT_EQ(finding.Key, c.Key);
        EXPECT_EQ(finding.Severity, c.Severity);
        EXPECT_NE(finding.Message.find(c.Message), std::string::npos) << finding.Message;
        EXPECT_EQ(finding.Window, c.Window);
    }
}

TEST_F(PanelChecksTest, AVariantsPanelFolderThatIsNotThereIsNamedWithItsLine)
{
    // The folder is made as Panel.Empty while the variant asks for "empty". The second finding
    // must therefore complain of a missing panel.cfg and not of a missing folder, which shows that
    // letter case is ignored even where the file system minds it.
    fs::create_directories(aircraft_.Aircraft / "Panel.Empty");
    WriteBytes(aircraft_.Aircraft / "Aircraft.cfg",
               CheckedAircraftConfig("[fltsim.3]\r\ntitle=Jet at dusk\r\npanel=Dusk\r\n\r\n"
                                     "[fltsim.4]\r\ntitle=Jet, empty\r\npanel=empty\r\n\r\n"));
    const std::vector<PanelFinding> findings = FindingsWithoutRunning(aircraft_.Aircraft.string());
    ASSERT_EQ(findings.size(), 2u) << Listed(findings);
    EXPECT_EQ(findings[0].Check, "variant-panels");
    EXPECT_EQ(findings[0].Line, 16);
    EXPECT_EQ(findings[0].Key, "panel");
    EXPECT_EQ(findings[0].Message, "the variant's panel folder Panel.Dusk (\"Jet at dusk\") is not there");
    EXPECT_EQ(findings[1].Line, 20);
    EXPECT_NE(findings[1].Message.find("Panel.empty (\"Jet, empty\") holds no panel.cfg"), std::string::npos)
        << findings[1].Message;
    // --variant checks that panel alone; the aircraft.cfg's faults are still named.
    EXPECT_EQ(FindingsWithoutRunning(aircraft_.Aircraft.string(), "Night").size(), 2u);
}

// Windows' users keep aircraft in folders named in their own script: each
// variant's panel is found there as in any other folder.
TEST(PanelChecksInAnyScript, AnAircraftNamedInAnyScriptIsCheckedWithEveryVariant)
{
    // There is no fixture here, so the test makes and removes its own folder, with one aircraft in
    // it for each name.
    const fs::path folder = NewTestFolder("panel-checks-script");
    // The names are written as UTF-8 bytes, so they don't depend on the encoding in which the
    // compiler reads the source.
    for (const char* name : {"J\xC3\xBCrgen \xC3\x84", "\xD0\xA1\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBB\xD1\x91\xD1\x82",
                             "\xE9\xA3\x9B\xE8\xA1\x8C\xE6\xA9\x9F"}) {
        SCOPED_TRACE(name);
        // PathOf and TextOf convert between UTF-8 text and paths. The path's own string() would go
        // through the ANSI code page on Windows, which need not have these characters.
        const CheckedAircraft aircraft = MakeCheckedAircraft(folder / PathOf(name), GAUGE_DIST_DIR);
        WriteBytes(aircraft.Aircraft / "Aircraft.cfg",
                   CheckedAircraftConfig("[fltsim.3]\r\ntitle=Jet at dusk\r\npanel=Dusk\r\n\r\n"));
        std::string error;
        bool usage = false;
        const std::optional<PanelCheckSubject> subject =
            ReadCheckSubject(TextOf(aircraft.Aircraft), "", "", error, usage);
        ASSERT_TRUE(subject.has_value()) << error;
        EXPECT_TRUE(subject->AircraftConfig.has_value());
        // The added variant has no folder and so contributes no panel: the count stays at the two
        // of the sound aircraft.
        EXPECT_EQ(subject->Panels.size(), 2u);
        const std::vector<PanelFinding> findings = FindingsWithoutRunning(TextOf(aircraft.Aircraft));
        // The single finding can only come from the rewritten Aircraft.cfg, so it proves that the
        // file was found and read under this name, not quietly passed over.
        ASSERT_EQ(findings.size(), 1u) << Listed(findings);
        EXPECT_EQ(findings[0].Check, "variant-panels");
        EXPECT_EQ(findings[0].File, TextOf(aircraft.Aircraft / "Aircraft.cfg"));
    }
    fs::remove_all(folder);
}

TEST_F(PanelChecksTest, AMissingGaugesFolderIsOneFindingInPlainWords)
{
    // Several gauges of the panel now lack their module, but they share one cause, so one finding
    // must stand for them all.
    fs::remove_all(aircraft_.Sim / "GAUGES");
    const std::vector<PanelFinding> findings = FindingsWithoutRunning(aircraft_.Panel.string());
    ASSERT_EQ(findings.size(), 1u) << Listed(findings);
    EXPECT_EQ(findings[0].Check, "gauge-modules");
    EXPECT_NE(findings[0].Message.find("Gauges is not there; --gauges DIR names the folder of the modules"),
              std::string::npos)
        << findings[0].Message;
    // A panel of bitmaps alone asks for no module.
    WriteBytes(aircraft_.Panel, "[Window Titles]\r\nWindow00=Main\r\n\r\n[Window00]\r\nfile=Bitmaps\\main.bmp\r\n");
    // The gauges folder is still gone at this point; only the panel was rewritten. An empty list
    // shows that the missing folder counts as a fault only when a gauge needs it.
    EXPECT_TRUE(FindingsWithoutRunning(aircraft_.Panel.string()).empty())
        << Listed(FindingsWithoutRunning(aircraft_.Panel.string()));
}

TEST_F(PanelChecksTest, WhatIsNoPanelIsSaidAsTheOtherCommandsSayIt)
{
    std::string error;
    bool usage = false;
    EXPECT_FALSE(ReadCheckSubject(aircraft_.Sim.string(), "", "", error, usage));
    // The flag separates two kinds of refusal: true when what was asked for names no panel, such
    // as a wrong folder or an unknown variant, and false when a named file can't be read.
    EXPECT_TRUE(usage);
    EXPECT_NE(error.find("is a folder with no panel.cfg, no aircraft.cfg and no Panel folder"), std::string::npos);
    // An aircraft's folder whose Panel folder is empty is said so, not as a folder with no Panel folder.
    fs::create_directories(aircraft_.Sim / "Bare" / "panel");
    EXPECT_FALSE(ReadCheckSubject((aircraft_.Sim / "Bare").string(), "", "", error, usage));
    EXPECT_TRUE(usage);
    EXPECT_NE(error.find("Bare is a folder whose Panel folder holds no panel.cfg"), std::string::npos) << error;
    EXPECT_FALSE(ReadCheckSubject(aircraft_.Aircraft.string(), "Dusk", "", error, usage));
    EXPECT_TRUE(usage);
    // The flag is still true from the call before, so finding it false afterwards shows that the
    // reader sets it both ways and doesn't merely raise it.
    EXPECT_FALSE(ReadCheckSubject((aircraft_.Aircraft / "Panel" / "gone.cfg").string(), "", "", error, usage));
    EXPECT_FALSE(usage);
    EXPECT_NE(error.find("cannot read the panel configuration"), std::string::npos) << error;
}

// What a finding quotes is shown escaped wherever it came from: the panel's
// text, the aircraft.cfg's, or a path that a reason quotes (a folder named
// with a control byte and a byte that is no UTF-8, where Linux allows it).
TEST(PanelFindingText, EveryTextAFindingQuotesIsEscaped)
{
#ifdef _WIN32
    // Windows allows no control characters in file names, so there a letter outside ASCII has to
    // do.
    const std::string odd = "Sim \xC3\x84";
#else
    const std::string odd = "Sim\x1B[31m\xFF";
#endif
    const fs::path folder = NewTestFolder("panel-finding-text");
    const CheckedAircraft aircraft = MakeCheckedAircraft(folder / PathOf(odd), GAUGE_DIST_DIR);
    std::string text = CheckedPanelText();
    // Puts three faults into one panel, each quoting text from the file. The last literal is split
    // before "are" because a hex escape swallows all hex digits after it, and "a" is one.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"Bitmaps\\main.bmp", "Bitmaps\\gone.bmp"},
                                   {"gauge01=Selvane", "gauge01=bendix\x81\x1B"},
                                   {"Window01=Radios\r\n", "Window01=Radios\r\nWindow05=Sp\x1B"
                                                           "are\r\n"}})
        text.replace(text.find(from), from.size(), to);
    WriteBytes(aircraft.Panel, text);
    WriteBytes(aircraft.Aircraft / "Aircraft.cfg",
               CheckedAircraftConfig("[fltsim.3]\r\ntitle=Jet \x1B at dusk\r\npanel=Dusk\r\n\r\n"));

    const std::vector<PanelFinding> findings = FindingsWithoutRunning(TextOf(aircraft.Aircraft));
    // Three findings come from the panel and one from the aircraft.cfg.
    ASSERT_EQ(findings.size(), 4u) << Listed(findings);
    for (const PanelFinding& finding : findings) {
        SCOPED_TRACE(finding.Check);
        // Escaping a text that is already escaped changes nothing, so equality here means that no
        // raw byte is left in it. Gauge is checked too, though it may be empty.
        for (const std::string* shown : {&finding.File, &finding.Key, &finding.Message, &finding.Gauge})
            EXPECT_EQ(*shown, ShownFileText(*shown));
        EXPECT_NE(finding.File.find(ShownFileText(odd)), std::string::npos) << finding.File;
    }
    // Fetches the message by the check's name, so the order of the findings doesn't matter. A
    // check that found nothing gives an empty text, and the comparison then fails instead of
    // reading past the end.
    const auto message = [&findings](const std::string& check) {
        const auto found = std::ranges::find(findings, check, &PanelFinding::Check);
        return found == findings.end() ? std::string() : found->Message;
    };
    // The reason quotes the folder it looked in.
    EXPECT_NE(
        message("window-bitmaps").find("no file gone.bmp in " + ShownFileText(TextOf(aircraft.Panel.parent_path()))),
        std::string::npos)
        << message("window-bitmaps");
    // The bytes 81 and 1B must each appear as four plain characters, both where the gauge is named
    // and where the module is.
    EXPECT_NE(message("gauge-modules").find("gauge01 (bendix\\x81\\x1B): no module bendix\\x81\\x1B in "),
              std::string::npos)
        << message("gauge-modules");
    EXPECT_NE(message("window-titles").find("(\"Sp\\x1Bare\")"), std::string::npos) << message("window-titles");
    EXPECT_NE(message("variant-panels").find("Panel.Dusk (\"Jet \\x1B at dusk\") is not there"), std::string::npos)
        << message("variant-panels");
    fs::remove_all(folder);
}

// Known keys of later versions and of other sections are nobody's misspelling.
TEST(KeyResemblance, NamesTheKeyAMisspellingMeantAndNoOtherKey)
{
    // The stem of the numbered keys, given without digits. The number typed is kept in the answer:
    // gage12 resembles gauge12, and gauge_05 resembles gauge05 with its leading zero.
    static constexpr std::string_view Gauge[] = {"gauge"};
    // An empty Resembled means that no suggestion may be made. The misspellings are small slips,
    // such as a letter left out, swapped or replaced; pixel_size must stay unmatched although it
    // shares "size" with size_mm.
    const struct {
        const char* Key;
        const char* Resembled;
    } cases[] = {
        {"guage05", "gauge05"},    {"gauge5x", "gauge5"},  {"gauge_05", "gauge05"},
        {"gage12", "gauge12"},     {"vislble", "visible"}, {"visibel", "visible"},
        {"size_m", "size_mm"},     {"fiel", "file"},       {"pixel_size", ""},
        {"window_size_ratio", ""}, {"nomenu", ""},         {"zorder", ""},
        {"child_3d", ""},          {"type", ""},           {"render_3d_window", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResembledKey(c.Key, WindowSettingKeys, Gauge), c.Resembled) << c.Key;
    }
}

} // namespace
} // namespace gaugehost
