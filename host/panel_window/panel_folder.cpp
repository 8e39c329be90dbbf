/*
 * Works out which panel.cfg a path leads to, or where a new one would go. FindPanel and
 * NewPanelPath both look for an aircraft.cfg first; where there is one, PanelChoices builds the
 * list of panels from its variants and the disk, and ChosenChoice picks from it. Without one, the
 * folder itself and its Panel folder are looked at. Nothing is cached, so each call reads the disk
 * again and sees files that have come or gone since.
 */
#include "host/panel_window/panel_folder.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "host/panel_config/aircraft_config.h"
#include "host/panel_window/windows_path.h"
#include "host/text/file_bytes.h"
#include "host/text/path_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

constexpr char Takes[] =
    "gaugehost takes a gauge module (FILE.gau), a panel.cfg, a Panel folder or an aircraft's folder";

// For searches where a miss is an ordinary answer, so the reason for it is dropped.
std::optional<std::string> FileIn(const std::string& folder, const std::string& name)
{
    std::string ignored;
    return FindFileNamed(folder, name, ignored);
}

using PanelChoice = AircraftPanelFolder;

// The panels an aircraft's variants fly with, each once, in the order of the
// variants; its Panel folder first where no variant names it.
std::vector<PanelChoice> PanelChoices(const std::string& folder, const std::string& aircraftConfig)
{
    // An aircraft.cfg that can't be read is parsed as empty text rather than reported, so the
    // Panel folder can still be offered.
    std::string ignored;
    const std::optional<std::string> bytes = ReadFileBytes(aircraftConfig, ignored);
    std::vector<PanelChoice> choices;
    for (const AircraftVariant& variant : ParseAircraftVariants(bytes.value_or(""))) {
        const auto same = [&variant](const PanelChoice& choice) {
            return SameWindowsName(choice.Suffix, variant.PanelSuffix);
        };
        // The first variant with a suffix gives the choice its title and line. Later ones with the
        // same suffix, compared as Windows compares names, add nothing: suffixes "", "Night",
        // "night" give two choices.
        if (std::ranges::none_of(choices, same))
            choices.push_back({variant.PanelSuffix, variant.Title, variant.PanelLine, std::nullopt, std::nullopt});
    }
    const bool panelNamed = std::ranges::any_of(choices, [](const PanelChoice& c) { return c.Suffix.empty(); });
    if (!panelNamed && FindFolderNamed(folder, "Panel")) choices.insert(choices.begin(), PanelChoice{});
    for (PanelChoice& choice : choices) {
        // The folder and panel.cfg are looked up after the list is complete, so the added Panel
        // choice gets them too. A choice whose folder is missing stays in the list, which lets
        // AircraftPanel say what is wrong with it.
        choice.Folder = FindFolderNamed(folder, PanelFolderName(choice.Suffix));
        if (choice.Folder) choice.ConfigPath = FileIn(*choice.Folder, "panel.cfg");
    }
    return choices;
}

enum class Option { Unsaid, Said };

// Panel.Night ("Jet at night", --variant Night)
std::string ChoiceText(const PanelChoice& choice, Option option)
{
    std::string notes = choice.Title.empty() ? "" : "\"" + choice.Title + "\"";
    // The Panel folder is offered as "--variant Panel", because an empty variant means the default
    // and could not name it. ChosenChoice accepts that spelling by comparing whole folder names as
    // well.
    if (option == Option::Said)
        notes +=
            (notes.empty() ? "" : ", ") + std::string("--variant ") + (choice.Suffix.empty() ? "Panel" : choice.Suffix);
    return PanelFolderName(choice.Suffix) + (notes.empty() ? "" : " (" + notes + ")");
}

std::string ChoicesText(const std::vector<PanelChoice>& choices, const PanelChoice* except, Option option)
{
    std::string text;
    for (const PanelChoice& choice : choices) {
        // Compared by address, not by content, so `except` must point into `choices` itself; null
        // leaves nothing out.
        if (&choice == except) continue;
        text += (text.empty() ? "" : ", ") + ChoiceText(choice, option);
    }
    return text;
}

// The variant's panel; the end for a variant the aircraft lacks, and for
// none where no variant flies with the Panel folder.
std::vector<PanelChoice>::const_iterator ChosenChoice(const std::vector<PanelChoice>& choices,
                                                      const std::string& variant)
{
    // Both "Night" and "Panel.Night" pick the suffix Night, whatever their case. The iterator
    // returned points into the caller's vector and is good only as long as that is.
    const auto named = [&variant](const PanelChoice& choice) {
        return SameWindowsName(choice.Suffix, variant) || SameWindowsName(PanelFolderName(choice.Suffix), variant);
    };
    return variant.empty() ? std::ranges::find(choices, std::string(), &PanelChoice::Suffix)
                           : std::ranges::find_if(choices, named);
}

std::optional<FoundPanel> AircraftPanel(const std::string& folder, const std::string& aircraftConfig,
                                        const std::string& variant, std::string& error)
{
    const std::vector<PanelChoice> choices = PanelChoices(folder, aircraftConfig);
    if (choices.empty()) {
        error = folder + " is an aircraft's folder with no panel: its aircraft.cfg names no panel folder, and it has "
                         "no Panel folder";
        return std::nullopt;
    }
    const auto chosen = ChosenChoice(choices, variant);
    // With no variant asked for and no Panel choice, the first variant's panel is the default.
    // `choices` is known not to be empty here, so front() is valid; a variant asked for but not
    // found also lands on it, but is turned away next, before the choice is used.
    const PanelChoice& choice = chosen != choices.end() ? *chosen : choices.front();
    if (!variant.empty() && chosen == choices.end()) {
        error = folder + " has no panel \"" + variant + "\"; its aircraft.cfg names " +
                ChoicesText(choices, nullptr, Option::Said);
        return std::nullopt;
    }
    // No other panel is tried when the chosen one has no panel.cfg; the error tells a missing
    // folder from one without the file.
    if (!choice.ConfigPath) {
        error = folder + ": its aircraft.cfg names the panel folder " + PanelFolderName(choice.Suffix) + ", which " +
                (choice.Folder ? "holds no panel.cfg" : "is not there");
        return std::nullopt;
    }
    FoundPanel found{.ConfigPath = *choice.ConfigPath, .Notice = ""};
    // With one panel there is nothing else to offer, so the notice stays empty. Otherwise it names
    // the one opened and lists the rest with the option that opens each.
    if (choices.size() > 1) {
        found.Notice = folder + ": opens " + ChoiceText(choice, Option::Unsaid) +
                       "; its other panels: " + ChoicesText(choices, &choice, Option::Said);
    }
    return found;
}

} // namespace

std::optional<std::string> AircraftConfigOf(const std::string& path)
{
    // The error code overloads are used so that a path that can't be examined counts as not a
    // folder or file instead of throwing.
    std::error_code ignored;
    const fs::path file = PathOf(path);
    if (fs::is_directory(file, ignored)) return FileIn(path, "aircraft.cfg");
    // Unlike FindPanel, which goes by the name alone, this also wants the file to be there.
    if (!SameWindowsName(TextOf(file.filename()), "aircraft.cfg") || !fs::is_regular_file(file, ignored))
        return std::nullopt;
    const std::string parent = file.has_parent_path() ? TextOf(file.parent_path()) : ".";
    // Gives the path as spelled on the disk, or the one passed in if the folder search doesn't
    // find it.
    return FileIn(parent, "aircraft.cfg").value_or(path);
}

std::vector<AircraftPanelFolder> AircraftPanelFolders(const std::string& aircraftConfig)
{
    const fs::path file = PathOf(aircraftConfig);
    // A bare file name has no parent, so "." stands for the current folder.
    return PanelChoices(file.has_parent_path() ? TextOf(file.parent_path()) : ".", aircraftConfig);
}

std::optional<FoundPanel> FindPanel(const std::string& path, const std::string& variant, std::string& error)
{
    std::error_code ignored;
    const bool folder = fs::is_directory(PathOf(path), ignored);
    const fs::path file = PathOf(path);
    if (!folder && SameWindowsName(TextOf(file.filename()), "aircraft.cfg")) {
        const std::string parent = file.has_parent_path() ? TextOf(file.parent_path()) : ".";
        // Named as Windows finds it, whatever the case on the disk.
        return AircraftPanel(parent, FileIn(parent, "aircraft.cfg").value_or(path), variant, error);
    }
    // The aircraft.cfg comes before any panel.cfg: a folder holding both is treated as an
    // aircraft's folder.
    if (folder) {
        if (const std::optional<std::string> aircraft = FileIn(path, "aircraft.cfg"))
            return AircraftPanel(path, *aircraft, variant, error);
    }
    // From here on no aircraft.cfg is involved, so a variant has nothing to choose from and is
    // refused rather than ignored.
    if (!variant.empty()) {
        error = "--variant picks one of an aircraft's panels; " + path + " is not an aircraft's folder";
        return std::nullopt;
    }
    if (!folder) return FoundPanel{.ConfigPath = path, .Notice = ""};
    if (const std::optional<std::string> config = FileIn(path, "panel.cfg")) return FoundPanel{*config, ""};
    // An aircraft's folder without its aircraft.cfg still keeps its panel where the simulator looks.
    if (const std::optional<std::string> panel = FindFolderNamed(path, "Panel")) {
        // A Panel folder without a panel.cfg gets its own error, so the message says where the
        // search ended.
        if (const std::optional<std::string> config = FileIn(*panel, "panel.cfg")) return FoundPanel{*config, ""};
        error = NotAPanelOrModule(path, "a folder whose Panel folder holds no panel.cfg");
        return std::nullopt;
    }
    error = NotAPanelOrModule(path, "a folder with no panel.cfg, no aircraft.cfg and no Panel folder");
    return std::nullopt;
}

std::optional<std::string> NewPanelPath(const std::string& path, const std::string& variant)
{
    std::error_code ignored;
    // Only a folder that exists can get a new panel.cfg, so a file path gives null, even that of
    // an aircraft.cfg.
    if (!fs::is_directory(PathOf(path), ignored)) return std::nullopt;
    std::optional<std::string> folder;
    if (const std::optional<std::string> aircraft = FileIn(path, "aircraft.cfg")) {
        const std::vector<PanelChoice> choices = PanelChoices(path, *aircraft);
        const auto chosen = ChosenChoice(choices, variant);
        // An unknown variant gives null here, since no folder can be told from it; FindPanel is
        // the one that explains why.
        if (!variant.empty() && chosen == choices.end()) return std::nullopt;
        folder = chosen == choices.end() ? FindFolderNamed(path, "Panel") : chosen->Folder;
    } else if (!variant.empty()) {
        return std::nullopt;
    } else {
        // A folder with neither an aircraft.cfg nor a Panel folder is taken as the panel folder
        // itself.
        folder = FindFolderNamed(path, "Panel").value_or(path);
    }
    // Null both when the chosen panel's folder is not on the disk, as no folder is made here, and
    // when a panel.cfg is already there in any case, so the path returned doesn't point at an
    // existing one.
    if (!folder || FileIn(*folder, "panel.cfg")) return std::nullopt;
    return TextOf(PathOf(*folder) / "panel.cfg");
}

std::string NotAPanelOrModule(const std::string& path, const std::string& what)
{
    // `what` has to read on from "is", as in "a folder with no panel.cfg".
    return path + " is " + what + "; " + Takes;
}

} // namespace gaugehost
