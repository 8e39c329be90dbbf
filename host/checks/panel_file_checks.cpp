// Checks of the panel.cfg's own text: its lines, its numbers, keys written
// twice or misspelt, and its window titles.
#include <algorithm>

#include "host/checks/key_resemblance.h"
#include "host/checks/panel_check_support.h"
#include "host/panel_config/aircraft_config.h"
#include "host/panel_config/config_line.h"
#include "host/text/number_parse.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

// The window of a section's name ("Window03"), or none.
std::optional<int> WindowOfSection(const std::string& section) { return Numbered(LowerCase(section), "window"); }

// The nine places the simulator puts a window, 0 (top left) to 8 (bottom right).
constexpr int MostPosition = 8;

} // namespace

// Takes the skipped lines that have no key, which are those that could not be read as a line at
// all, and then looks at whether the panel has a window. Both findings can arise for one file.
void CheckLinesRead(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings)
{
    for (const CheckedPanel& panel : subject.Panels) {
        for (const SkippedLine& line : panel.Config.Skipped) {
            if (!line.Key.empty()) continue; // a known key's value: values-in-range
            findings.push_back(
                PanelFindingAt("lines-read", panel, {.Line = line.Line, .Key = "", .Window = {}, .Gauge = ""},
                               FindingSeverity::Failed, line.What + "; the simulator reads no key of the line"));
        }
        // Read without a fault, such a file still gives the simulator nothing to show.
        if (panel.Config.Windows.empty()) {
            findings.push_back(PanelFindingAt("lines-read", panel, {.Line = 0, .Key = "", .Window = {}, .Gauge = ""},
                                              FindingSeverity::Failed,
                                              "no line opens a [WindowNN] section, so the simulator would show no "
                                              "panel window"));
        }
    }
}

// Works in two passes: first the lines the reader skipped although it knew their key, then the
// position of each window, which the reader keeps as text and which is therefore judged here.
void CheckValuesInRange(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings)
{
    for (const CheckedPanel& panel : subject.Panels) {
        for (const SkippedLine& line : panel.Config.Skipped) {
            if (line.Key.empty()) continue;
            // Empty when the line stands outside a numbered window section; the finding then
            // selects no window.
            const std::optional<int> window = WindowOfSection(line.Section);
            // A numbered gauge key also fills the finding's Gauge, so that the gauge itself can be
            // selected; a key such as size_mm leaves it empty and points at the window alone.
            const bool gauge = Numbered(line.Key, "gauge").has_value();
            // A gauge line's reason names its key, which the finding names already.
            const std::string what =
                line.What.starts_with(line.Key + ": ") ? line.What.substr(line.Key.size() + 2) : line.What;
            // The text after the key's prefix is used: for the key gauge03, a reason starting
            // "gauge03: " loses 9 characters, the key's 7 and the 2 of the colon and space.
            findings.push_back(
                PanelFindingAt("values-in-range", panel,
                               {.Line = line.Line, .Key = line.Key, .Window = window, .Gauge = gauge ? line.Key : ""},
                               FindingSeverity::Failed, what + "; the line is not used"));
        }
        for (const PanelWindow& window : panel.Config.Windows) {
            // A window that sets no position is not a fault.
            if (window.Position.empty()) continue;
            const std::optional<int> position = ParseWholeInteger<int>(window.Position);
            // Text that is no whole number gives no value and falls through to the finding, as do
            // numbers outside the range: "8" passes, while "9", "-1" and "left" are reported.
            if (position && *position >= 0 && *position <= MostPosition) continue;
            const auto line = window.SettingLines.find("position");
            findings.push_back(PanelFindingAt(
                "values-in-range", panel,
                {.Line = line == window.SettingLines.end() ? 0 : line->second,
                 .Key = "position",
                 .Window = window.Number,
                 .Gauge = ""},
                FindingSeverity::Failed,
                "position=" + window.Position +
                    " is not one of the nine places the simulator puts a window, 0 (top left) to 8 (bottom right)"));
        }
    }
}

// Relies on the reader merging repeated sections into one window that remembers each section's
// line, and on it keeping repeated gauge keys as separate placements.
void CheckDuplicates(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings)
{
    for (const CheckedPanel& panel : subject.Panels) {
        for (const PanelWindow& window : panel.Config.Windows) {
            for (std::size_t i = 1; i < window.SectionLines.size(); ++i) {
                findings.push_back(PanelFindingAt("duplicates", panel,
                                                  {.Line = window.SectionLines[i],
                                                   .Key = SectionText(window.Number),
                                                   .Window = window.Number,
                                                   .Gauge = ""},
                                                  FindingSeverity::Failed,
                                                  SectionText(window.Number) + " again: its first section is at line " +
                                                      std::to_string(window.SectionLines[0]) +
                                                      "; write each window's keys in one section"));
            }
            for (auto gauge = window.Gauges.begin(); gauge != window.Gauges.end(); ++gauge) {
                // Searches only the gauges before this one, so the search ends at the gauge itself
                // when its key is new. For the keys gauge00, gauge01, gauge00 the third finds the
                // first and is reported; a further gauge00 would also be reported against the
                // first.
                const auto first = std::ranges::find(window.Gauges.begin(), gauge, gauge->Key, &GaugePlacement::Key);
                if (first == gauge) continue;
                findings.push_back(PanelFindingAt(
                    "duplicates", panel,
                    {.Line = gauge->Line, .Key = gauge->Key, .Window = window.Number, .Gauge = gauge->Key},
                    FindingSeverity::Failed,
                    gauge->Key + " again in " + SectionText(window.Number) + " (first at line " +
                        std::to_string(first->Line) + "): the simulator places only one of them"));
            }
        }
    }
}

// Goes over the entries the reader did not know and reports those that resemble a known name. An
// entry without a key is a section header; the others are keys, compared with the names that make
// sense in their section.
void CheckMisspeltKeys(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings)
{
    static constexpr std::string_view Gauge[] = {"gauge"};
    static constexpr std::string_view Window[] = {"window"};
    static constexpr std::string_view Titles[] = {"window titles"};
    for (const CheckedPanel& panel : subject.Panels) {
        for (const UnknownEntry& entry : panel.Config.Unknown) {
            const std::optional<int> window = WindowOfSection(entry.Section);
            std::string resembled;
            if (entry.Key.empty()) {
                resembled = ResembledKey(LowerCase(entry.Section), Titles, Window);
                // Written as the sections are written.
                if (resembled == "window titles") resembled = "Window Titles";
                // The resembled name is in lower case here, so a numbered one is rebuilt from its
                // number: window01 becomes Window01.
                if (const std::optional<int> number = Numbered(resembled, "window"))
                    resembled = WindowSectionName(*number);
            } else if (window) {
                // Inside a window section, a key may resemble one of the window's settings or a
                // numbered gauge key.
                resembled = ResembledKey(entry.Key, WindowSettingKeys, Gauge);
            } else if (LowerCase(entry.Section) == "window titles") {
                // Under the titles section only the numbered window keys are candidates.
                resembled = ResembledKey(entry.Key, {}, Window);
            }
            // Also reached by keys of other sections, for which nothing was compared; they are
            // ignored without a finding.
            if (resembled.empty()) continue;
            const std::string what = entry.Key.empty() ? "[" + entry.Section + "]" : entry.Key;
            const std::string meant = entry.Key.empty() ? "[" + resembled + "]" : resembled;
            // A warning, since the simulator passes over the entry and still loads the panel.
            findings.push_back(PanelFindingAt(
                "misspelt-keys", panel,
                {.Line = entry.Line, .Key = entry.Key.empty() ? what : entry.Key, .Window = window, .Gauge = ""},
                FindingSeverity::Warning,
                what + " is " + (entry.Key.empty() ? "a section" : "a key") + " the simulator ignores; it looks like " +
                    meant));
        }
    }
}

// Compares titles and windows in both directions: a title whose window has no section, then a
// window that no title names.
void CheckWindowTitles(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings)
{
    for (const CheckedPanel& panel : subject.Panels) {
        for (const WindowTitle& title : panel.Config.Titles) {
            if (panel.Config.Window(title.Window) != nullptr) continue;
            // Lower case, as the key of a title entry is shown. The finding carries no window
            // number, because there is no such window to select.
            const std::string key = LowerCase(WindowSectionName(title.Window));
            findings.push_back(PanelFindingAt("window-titles", panel,
                                              {.Line = title.Line, .Key = key, .Window = {}, .Gauge = ""},
                                              FindingSeverity::Warning,
                                              "[Window Titles] names " + key + " (\"" + title.Title +
                                                  "\"), which has no " + SectionText(title.Window) + " section"));
        }
        for (const PanelWindow& window : panel.Config.Windows) {
            // TitleLines holds the lines of the titles that name this window, so an empty list
            // means it has none.
            if (!window.TitleLines.empty()) continue;
            findings.push_back(PanelFindingAt(
                "window-titles", panel,
                {.Line = window.SectionLine, .Key = SectionText(window.Number), .Window = window.Number, .Gauge = ""},
                FindingSeverity::Warning,
                SectionText(window.Number) + " has no title in [Window Titles]; the simulator's menus have no name "
                                             "for it"));
        }
    }
}

void CheckVariantPanels(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings)
{
    // A panel.cfg checked on its own has no aircraft.cfg and so no variants to go over; the path
    // is also dereferenced below and must be set.
    if (!subject.AircraftConfig) return;
    for (const AircraftPanelFolder& panel : subject.AircraftPanels) {
        // A path here means the panel.cfg was found, so the variant is in order.
        if (panel.ConfigPath) continue;
        const std::string folder = PanelFolderName(panel.Suffix);
        const std::string variant = panel.Title.empty() ? "" : " (\"" + panel.Title + "\")";
        // The finding belongs to the aircraft.cfg, not to a panel.cfg, so it is built with that
        // file's path. A PanelLine of 0 means there is no panel= line to point at, and the key is
        // then left empty too. Whether Folder is set separates a folder without a panel.cfg from
        // one that does not exist.
        findings.push_back(
            FindingIn("variant-panels", *subject.AircraftConfig,
                      {.Line = panel.PanelLine, .Key = panel.PanelLine == 0 ? "" : "panel", .Window = {}, .Gauge = ""},
                      FindingSeverity::Failed,
                      "the variant's panel folder " + folder + variant + " " +
                          (panel.Folder ? "holds no panel.cfg" : "is not there")));
    }
}

} // namespace gaugehost
