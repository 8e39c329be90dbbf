// An aircraft's panel.cfg, the part that places gauges: its windows, each
// with a background bitmap, a size in design units and a list of gauges at
// their places. Everything else in the file is kept aside and ignored; a line
// that cannot be read is reported with its file and line and skipped.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gaugehost {

// Places and sizes in the window's units. Beyond these no panel is drawn,
// and sums of them stay far from overflowing an int.
constexpr int MostPanelPlace = 32767;

// gaugeNN=MODULE!GAUGE, X, Y[, W[, H[, PARAMETER]]], or NAME for MODULE!GAUGE
struct GaugePlacement {
    std::string Key;       // "gauge00", as written
    std::string Module;    // "torvik", without ".gau" when written so; "Glider.Compass" for NAME
    std::string Gauge;     // empty: the module's first gauge, or NAME's split
    std::string Parameter; // handed to the gauge by later versions; these gauges take none
    int X = 0;
    int Y = 0;
    std::optional<int> Width;  // the gauge is scaled to this many units across
    std::optional<int> Height; // with Width alone, the gauge's own proportions
    int Line = 0;

    std::string Name() const { return Gauge.empty() ? Module : Module + "!" + Gauge; }
};

struct UnknownEntry {
    std::string Section;
    std::string Key; // empty for a section the reader does not know
    int Line = 0;
};

// A line the reader could not take: its key (lower case; empty for a line
// that is no KEY=VALUE, or for a section name) and what is wrong with it.
struct SkippedLine {
    int Line = 0;
    std::string Section; // as written; empty before the first
    std::string Key;
    std::string What;
};

// A [Window Titles] entry, whether or not its window has a section.
struct WindowTitle {
    int Window = 0;
    std::string Title;
    int Line = 0;
};

struct PanelWindow {
    int Number = 0;                           // NN of [WindowNN]
    std::string Title;                        // from [Window Titles]
    std::string File;                         // the background bitmap, a path from the panel.cfg's folder
    std::optional<uint32_t> BackgroundColour; // 0x00RRGGBB; where no bitmap is
    std::optional<int> SizeWidth;
    std::optional<int> SizeHeight;
    std::string Position; // kept as written: where the simulator puts the window
    bool Visible = true;
    std::string Ident;
    std::vector<GaugePlacement> Gauges;
    // Where an editor adds to the window: the highest NN of its gaugeNN keys,
    // read or skipped (-1 for none), and the last line of its section
    // holding the section's name or a key.
    int HighestGaugeNumber = -1;
    int LastLine = 0;
    // Where an editor changes the window: the line of its [WindowNN] (the
    // first, where the file has more than one, which Sections counts), the
    // last line of each setting read or skipped ("file", "size_mm", ...),
    // and each of its [Window Titles] entries.
    int SectionLine = 0;
    int Sections = 0;
    std::vector<int> SectionLines; // every [WindowNN] of it, the first first
    std::map<std::string, int> SettingLines;
    std::vector<int> TitleLines;
};

struct PanelConfig {
    std::string Path;
    std::vector<PanelWindow> Windows;  // in the order of their sections
    std::vector<std::string> Problems; // "panel.cfg:12: ..." for each line skipped
    std::vector<SkippedLine> Skipped;  // the same lines, as data
    std::vector<WindowTitle> Titles;
    std::vector<UnknownEntry> Unknown;
    // The last line of [Window Titles] holding its name or an entry; 0 without one.
    int TitlesLastLine = 0;

    const PanelWindow* Window(int number) const;
    // The first window that is visible, else the first; null without windows.
    const PanelWindow* FirstVisible() const;
    // Why Window(number), or FirstVisible() for none, found nothing: the
    // windows there are, or that there are none.
    std::string NoWindow(std::optional<int> number) const;
};

// The keys of a [WindowNN] that set up the window itself, as the reader
// takes them (lower case); every other key places a gauge or is unknown.
inline constexpr std::string_view WindowSettingKeys[] = {"file",     "size_mm", "background_color",
                                                         "position", "visible", "ident"};
bool IsWindowSetting(std::string_view lowerKey);

// "Window07", as its section is named.
std::string WindowSectionName(int number);

// The file's bytes, in the code page or UTF-8 (see panel_text.h); `fileName`
// names it in problem reports.
PanelConfig ParsePanelConfig(std::string_view bytes, const std::string& fileName);
// The file's bytes; null when it cannot be read.
std::optional<std::string> ReadPanelBytes(const std::string& path);
// Null with `error` when the file cannot be read at all.
std::optional<PanelConfig> ReadPanelConfig(const std::string& path, std::string& error);

} // namespace gaugehost
