/*
 * Reads a panel.cfg line by line into a PanelConfig, and answers questions about the windows
 * found. The bytes become UTF-8, then Reader takes each line with its number, keeping the current
 * section between calls, and Finish gives the windows their titles once every line is in. A value
 * that can't be read ends only its own line: it is recorded both as a message and as data, and
 * reading goes on. Line numbers are kept beside the values so that an editor can find its way back
 * into the file.
 */
#include "host/panel_config/panel_config.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string_view>

#include "host/panel_config/config_line.h"
#include "host/panel_config/panel_text.h"
#include "host/text/file_bytes.h"
#include "host/text/module_text.h"
#include "host/text/number_parse.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

// At most `most` parts: the last takes the rest of the text, commas and all.
std::vector<std::string_view> SplitCommas(std::string_view text, std::size_t most = SIZE_MAX)
{
    // There is at least one part, empty for empty text, so callers may read parts[0] unchecked.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        // Once only the last allowed part is left, commas are no longer looked for: "a,b,c" with
        // `most` 2 gives "a" and "b,c".
        const std::size_t comma = parts.size() + 1 == most ? std::string_view::npos : text.find(',', start);
        parts.push_back(Trim(text.substr(start, comma - start)));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// A panel.cfg may write "+5".
std::optional<int> Integer(std::string_view text)
{
    return ParseWholeInteger<int>(text.starts_with('+') ? text.substr(1) : text);
}

// "" when the number is read into `value`, else what is wrong with it.
std::string ReadPlace(std::string_view text, int& value)
{
    // `value` is written only after both checks pass, so a refused number leaves it as it was.
    const std::optional<int> number = Integer(text);
    if (!number) return "\"" + std::string(text) + "\" is not a whole number";
    if (*number < -MostPanelPlace || *number > MostPanelPlace) {
        return "\"" + std::string(text) + "\" is beyond " + std::to_string(MostPanelPlace) + " either way";
    }
    value = *number;
    return "";
}

// The name part: MODULE!GAUGE, or a name alone, which the window host looks
// for as a module file or MODULE.GAUGE (the first version's form).
std::string ReadGaugeName(std::string_view name, GaugePlacement& placement)
{
    // Without a '!' the whole name goes to Module and Gauge stays empty. "torvik!" ends the same
    // way, while "!speed" is refused for its empty module.
    const std::size_t bang = name.find('!');
    placement.Module = std::string(Trim(name.substr(0, bang)));
    if (bang != std::string_view::npos) placement.Gauge = std::string(Trim(name.substr(bang + 1)));
    if (placement.Module.empty()) {
        return bang == std::string_view::npos ? "no gauge named before the first ','"
                                              : "no module named before the '!'";
    }
    return "";
}

// "" when read, else what is wrong with the value.
std::string ReadPlacement(std::string_view value, GaugePlacement& placement)
{
    // Later versions hand a sixth field, whatever follows the size, to the gauge.
    constexpr std::size_t MostParts = 6;
    // The parts are name, X, Y, width, height and parameter. In "torvik!speed, 10, 20, 100, 80,
    // a,b" the sixth is "a,b", its comma kept.
    const std::vector<std::string_view> parts = SplitCommas(value, MostParts);
    if (parts.size() < 3) return "expected MODULE!GAUGE, X, Y[, WIDTH[, HEIGHT]]";
    if (std::string problem = ReadGaugeName(parts[0], placement); !problem.empty()) return problem;
    for (const auto& [text, place] : {std::pair{parts[1], &placement.X}, {parts[2], &placement.Y}}) {
        if (std::string problem = ReadPlace(text, *place); !problem.empty()) return problem;
    }
    // Stops before the parameter at index 5, which may be any text. With three parts the loop
    // doesn't run, and both sizes stay null.
    for (std::size_t i = 3; i < std::min<std::size_t>(parts.size(), 5); ++i) {
        int size = 0;
        if (std::string problem = ReadPlace(parts[i], size); !problem.empty()) return problem;
        if (size <= 0) return "a gauge's width and height must be above 0";
        (i == 3 ? placement.Width : placement.Height) = size;
    }
    if (parts.size() == MostParts) placement.Parameter = std::string(parts[5]);
    return "";
}

// Holds what one line leaves for the next: the section it stands in and the titles seen so far.
// Lines must come in file order, with Finish after the last. The config and the file name are held
// by reference and must outlive the reader.
class Reader {
public:
    Reader(PanelConfig& config, const std::string& fileName) : config_(config), fileName_(fileName) {}

    void Line(std::string_view raw, int number)
    {
        line_ = number;
        const std::string_view line = Trim(WithoutComment(raw));
        if (line.empty()) return;
        if (line.front() == '[') return Section(line);
        const std::size_t equals = line.find('=');
        // Without a '=' the key is the whole line, which does no harm, as the next check refuses
        // that line before the key is used.
        const std::string key = LowerCase(Trim(line.substr(0, equals)));
        if (equals == std::string_view::npos || key.empty()) return Problem("expected KEY=VALUE or [SECTION]", "");
        const std::string_view value = Trim(line.substr(equals + 1));
        if (window_ != nullptr) return WindowKey(key, value);
        // An entry here that isn't windowNN falls through to the unknown keys, as does a key
        // before the first section, which is listed under an empty section name.
        if (inTitles_) {
            config_.TitlesLastLine = line_;
            if (const std::optional<int> window = Numbered(key, "window")) {
                // The map keeps the last title of a window, the one Finish hands out, while Titles
                // and titleLines_ keep every entry, repeated ones too.
                titles_[*window] = std::string(value);
                config_.Titles.push_back({*window, std::string(value), line_});
                titleLines_[*window].push_back(line_);
                return;
            }
        }
        // Keys of sections this reader skips are theirs to mean.
        if (!inUnknownSection_) config_.Unknown.push_back({sectionName_, key, line_});
    }

    void Finish()
    {
        // Titles are joined to windows only now, because [Window Titles] may stand before or after
        // the sections it names. A title whose window has no section stays in Titles alone.
        for (PanelWindow& window : config_.Windows) {
            if (const auto title = titles_.find(window.Number); title != titles_.end()) window.Title = title->second;
            if (const auto lines = titleLines_.find(window.Number); lines != titleLines_.end())
                window.TitleLines = lines->second;
        }
    }

private:
    void Section(std::string_view line)
    {
        // The old section is left before the new name is checked. Otherwise the keys after a
        // broken section name would change the window above it.
        window_ = nullptr;
        inTitles_ = inUnknownSection_ = false;
        if (line.back() != ']') {
            // The lines up to the next section are skipped with it, unread.
            inUnknownSection_ = true;
            return Problem("a section name without its closing ']'", "");
        }
        sectionName_ = std::string(Trim(line.substr(1, line.size() - 2)));
        const std::string lower = LowerCase(sectionName_);
        if (lower == "window titles") {
            inTitles_ = true;
            config_.TitlesLastLine = line_;
        } else if (const std::optional<int> number = Numbered(lower, "window")) {
            // A section written again goes on filling the same window: its gauges are added to
            // those before, and its settings replace the earlier ones.
            const auto found = std::ranges::find(config_.Windows, *number, &PanelWindow::Number);
            // emplace_back may move the windows already there, so a pointer or reference to one
            // must not be kept across this line. window_ itself is set anew from the result.
            window_ = found != config_.Windows.end() ? &*found : &config_.Windows.emplace_back();
            window_->Number = *number;
            window_->LastLine = line_;
            if (window_->Sections++ == 0) window_->SectionLine = line_;
            window_->SectionLines.push_back(line_);
        } else {
            inUnknownSection_ = true;
            config_.Unknown.push_back({sectionName_, "", line_});
        }
    }

    void WindowKey(const std::string& key, std::string_view value)
    {
        PanelWindow& window = *window_;
        // The line is noted before the value is read, here and in SettingLines, so that a refused
        // setting can still be found and corrected in the file.
        window.LastLine = line_;
        if (IsWindowSetting(key)) window.SettingLines[key] = line_;
        if (key == "file") {
            window.File = std::string(value);
        } else if (key == "size_mm") {
            // "400,300" sets both sides. "400" sets the width and clears a height that an earlier
            // size_mm gave. Nothing is stored until every check has passed, so a refused line
            // leaves the earlier size in place.
            const std::vector<std::string_view> parts = SplitCommas(value);
            const std::optional<int> width = Integer(parts[0]);
            const std::optional<int> height = parts.size() == 2 ? Integer(parts[1]) : std::nullopt;
            if (parts.size() > 2 || !width || *width <= 0 || (parts.size() == 2 && (!height || *height <= 0))) {
                return Problem("size_mm must be a width, or a width and a height, above 0", key);
            }
            if (*width > MostPanelPlace || height.value_or(0) > MostPanelPlace) {
                return Problem("size_mm must be at most " + std::to_string(MostPanelPlace) + " either way", key);
            }
            window.SizeWidth = width;
            window.SizeHeight = height;
        } else if (key == "background_color") {
            const std::vector<std::string_view> parts = SplitCommas(value);
            uint32_t colour = 0;
            // The count is tested inside the loop, which is enough because there is at least one
            // part: a wrong count fails on the first.
            for (const std::string_view part : parts) {
                const std::optional<int> level = Integer(part);
                if (parts.size() != 3 || !level || *level < 0 || *level > 255) {
                    return Problem("background_color must be R,G,B, each from 0 to 255", key);
                }
                // Each level moves the ones before it up by 8 bits: 255,128,0 goes through 0xFF
                // and 0xFF80 to 0xFF8000.
                colour = colour << 8 | static_cast<uint32_t>(*level);
            }
            window.BackgroundColour = colour;
        } else if (key == "position") {
            window.Position = std::string(value);
        } else if (key == "visible") {
            const std::optional<int> visible = Integer(value);
            if (!visible || (*visible != 0 && *visible != 1)) return Problem("visible must be 0 or 1", key);
            window.Visible = *visible == 1;
        } else if (key == "ident") {
            window.Ident = std::string(value);
        } else if (const std::optional<int> gaugeNumber = Numbered(key, "gauge")) {
            // Counted before the value is read, so the number of a skipped gauge line is still
            // taken when an editor picks the next free one.
            window.HighestGaugeNumber = std::max(window.HighestGaugeNumber, *gaugeNumber);
            GaugePlacement placement;
            placement.Key = key;
            placement.Line = line_;
            // The placement may be half filled by now. Returning drops it, so only gauges read in
            // full reach the window.
            if (const std::string problem = ReadPlacement(value, placement); !problem.empty()) {
                return Problem(key + ": " + problem, key);
            }
            // Both stay, so that the editor can move or rename either; the
            // second is listed, since a key names one gauge of its window.
            const auto first = std::ranges::find(window.Gauges, key, &GaugePlacement::Key);
            if (first != window.Gauges.end()) {
                // Written straight to Problems and not through Problem(), which would call the
                // line skipped and list it in Skipped, though its gauge is kept.
                config_.Problems.push_back(fileName_ + ":" + std::to_string(line_) + ": " + key +
                                           " is used twice in [" + WindowSectionName(window.Number) +
                                           "], first on line " + std::to_string(first->Line) +
                                           ": the simulator may show only one of them; give this line a key of "
                                           "its own");
            }
            window.Gauges.push_back(std::move(placement));
        } else {
            config_.Unknown.push_back({sectionName_, key, line_});
        }
    }

    void Problem(const std::string& what, const std::string& key)
    {
        config_.Problems.push_back(fileName_ + ":" + std::to_string(line_) + ": " + what + "; line skipped");
        // After a section name without its ']', sectionName_ still holds the section before it, so
        // the entry gets an empty name instead of a wrong one.
        config_.Skipped.push_back({line_, inUnknownSection_ && key.empty() ? "" : sectionName_, key, what});
    }

    PanelConfig& config_;
    const std::string& fileName_;
    int line_ = 0;
    std::string sectionName_;
    // Points into config_.Windows and owns nothing. Null outside a [WindowNN], which is how Line
    // tells whether a key belongs to a window.
    PanelWindow* window_ = nullptr;
    bool inTitles_ = false;
    bool inUnknownSection_ = false;
    std::map<int, std::string> titles_;
    std::map<int, std::vector<int>> titleLines_;
};

} // namespace

const PanelWindow* PanelConfig::Window(int number) const
{
    // The result points into Windows and holds only until that list changes or the config goes.
    // FirstVisible's does too.
    const auto found = std::ranges::find(Windows, number, &PanelWindow::Number);
    return found == Windows.end() ? nullptr : &*found;
}

const PanelWindow* PanelConfig::FirstVisible() const
{
    const auto found = std::ranges::find(Windows, true, &PanelWindow::Visible);
    if (found != Windows.end()) return &*found;
    return Windows.empty() ? nullptr : &Windows.front();
}

std::string PanelConfig::NoWindow(std::optional<int> number) const
{
    std::string names;
    for (const PanelWindow& window : Windows)
        names += (names.empty() ? "" : ", ") + WindowSectionName(window.Number);
    // FirstVisible finds nothing only when there are no windows, so a caller without a number ends
    // here and the 0 below isn't shown for it.
    if (names.empty()) return Path + " places no gauges: it has no [WindowNN] section";
    return Path + " has no [" + WindowSectionName(number.value_or(0)) + "]; it has " + names;
}

bool IsWindowSetting(std::string_view lowerKey)
{
    // The match is exact, so a key that isn't in lower case yet is not found.
    return std::ranges::find(WindowSettingKeys, lowerKey) != std::end(WindowSettingKeys);
}

std::string WindowSectionName(int number)
{
    // Pads to two digits and cuts nothing: 7 gives "Window07", 12 gives "Window12" and 123 gives
    // "Window123".
    return std::string("Window") + (number < 10 ? "0" : "") + std::to_string(number);
}

PanelConfig ParsePanelConfig(std::string_view bytes, const std::string& fileName)
{
    const std::string text = PanelTextAsUtf8(bytes);
    PanelConfig config;
    config.Path = fileName;
    Reader reader(config, fileName);
    std::istringstream lines(text);
    int number = 0;
    // Numbers start at 1 and blank lines count, so they match what an editor shows.
    for (std::string line; std::getline(lines, line);)
        reader.Line(line, ++number);
    reader.Finish();
    return config;
}

std::optional<std::string> ReadPanelBytes(const std::string& path)
{
    // The reason for a failure is dropped here. ReadPanelConfig is the one that passes it on.
    std::string ignored;
    return ReadFileBytes(path, ignored);
}

std::optional<PanelConfig> ReadPanelConfig(const std::string& path, std::string& error)
{
    std::string why;
    const std::optional<std::string> bytes = ReadFileBytes(path, why);
    if (!bytes) {
        error = "cannot read the panel configuration " + ShownFileText(path) + ": " + why;
        return std::nullopt;
    }
    return ParsePanelConfig(*bytes, path);
}

} // namespace gaugehost
