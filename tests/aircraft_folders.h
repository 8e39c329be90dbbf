// An aircraft's folders as builders have them, made at test time under
// Aircraft/ of a simulator folder with its Gauges: Jet, whose aircraft.cfg
// (from Notepad: the code page, CR LF, keys in any case) has a variant that
// flies with Panel.Night, a window with one gauge; Bare, an aircraft folder
// with its Panel but no aircraft.cfg; and Docs, a folder of neither.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace gaugehost {

// "Jet de nuit, équipage" as Windows-1252 writes it, and as UTF-8.
inline constexpr char NightTitle1252[] = "Jet de nuit, \xE9quipage";
inline constexpr char NightTitleUtf8[] = "Jet de nuit, \xC3\xA9quipage";

struct AircraftFolders {
    std::filesystem::path Sim;
    std::filesystem::path Jet;
    std::filesystem::path Bare;
    std::filesystem::path Docs;
};

// `fixturePanel`: the test panel's folder (its panel.cfg places five
// gauges); `modules`: the folder of the built modules.
inline AircraftFolders MakeAircraftFolders(const std::filesystem::path& sim, const std::filesystem::path& fixturePanel,
                                           const std::filesystem::path& modules)
{
    namespace fs = std::filesystem;
    const AircraftFolders folders{sim, sim / "Aircraft" / "Jet", sim / "Aircraft" / "Bare", sim / "Aircraft" / "Docs"};
    fs::remove_all(sim);
    for (const fs::path& folder : {folders.Jet, folders.Bare, folders.Docs, sim / "Gauges"})
        fs::create_directories(folder);
    for (const fs::path& aircraft : {folders.Jet, folders.Bare})
        fs::copy(fixturePanel, aircraft / "Panel");
    for (const char* module : {"torvik.gau", "selvane.gau"})
        fs::copy_file(modules / module, sim / "Gauges" / module);
    fs::create_directories(folders.Jet / "panel.night");
    std::ofstream(folders.Jet / "panel.night" / "PANEL.CFG", std::ios::binary)
        << "[Window00]\r\nsize_mm=100,50\r\nbackground_color=0,0,64\r\ngauge00=selvane!selvane, 25, 15\r\n";
    std::ofstream(folders.Jet / "Aircraft.cfg", std::ios::binary)
        << "[fltsim.0]\r\ntitle=Jet\r\nmodel=\r\npanel=\r\n\r\n"
           "[FLTSIM.1]\r\nTitle="
        << NightTitle1252 << "\r\nPanel=Night // the crew's night lighting\r\n\r\n[General]\r\natc_type=JET\r\n";
    std::ofstream(folders.Docs / "readme.txt") << "not a panel\n";
    return folders;
}

} // namespace gaugehost
