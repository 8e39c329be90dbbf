// A simulator folder of a test's own, gone afterwards: the test panel in
// Aircraft/Fixture/Panel, both modules in Gauges, for a test to edit the
// panel.cfg or rebuild a module as a builder would.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "program_run.h"
#include "test_folder.h"

namespace gaugehost {

class SimulatorCopy {
public:
    explicit SimulatorCopy(const std::string& name) : folder_(NewTestFolder("gaugehost-" + name))
    {
        std::filesystem::create_directories(PanelFolder());
        std::filesystem::create_directories(Gauges());
        std::filesystem::copy(std::string(PANEL_FIXTURE_DIR) + "/Aircraft/Fixture/Panel", PanelFolder());
        for (const char* module : {"torvik.gau", "selvane.gau"})
            std::filesystem::copy_file(std::string(GAUGE_DIST_DIR) + "/" + module, Gauges() / module);
    }
    ~SimulatorCopy()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    SimulatorCopy(const SimulatorCopy&) = delete;
    SimulatorCopy& operator=(const SimulatorCopy&) = delete;

    std::filesystem::path PanelFolder() const { return folder_ / "Aircraft" / "Fixture" / "Panel"; }
    std::filesystem::path Gauges() const { return folder_ / "Gauges"; }
    std::string Panel() const { return (PanelFolder() / "panel.cfg").string(); }
    std::string Backup() const { return Panel() + ".bak"; }
    std::string Bytes() const { return Slurp(Panel()); }
    // Written in place, as a program that opens the file and writes it does.
    void Write(const std::string& bytes) const { std::ofstream(Panel(), std::ios::binary) << bytes; }
    // As a text editor saves: a new file renamed over the old one.
    void Save(const std::string& bytes) const
    {
        const std::string written = Panel() + ".new";
        std::ofstream(written, std::ios::binary) << bytes;
        std::filesystem::rename(written, Panel());
    }

private:
    std::filesystem::path folder_;
};

} // namespace gaugehost
