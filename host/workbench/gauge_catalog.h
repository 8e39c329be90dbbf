// What the page may add to a panel: the modules in the panel's Gauges folder,
// each one's gauges, and a small picture of each. A module's code may do
// anything, so every look into one (its gauges, its picture) is made in a
// child process: a module that crashes or hangs there costs its entry, not
// the server. What a child found is kept, so that each module is looked into
// once while the server runs.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "host/isolation/child_process.h"
#include "host/report/workbench_documents.h"
#include "host/text/outcome.h"

namespace gaugehost {

// The jobs a catalog runs, for main's list of them.
ChildJob ListGaugesChildJob();
ChildJob DrawGaugeChildJob();

class GaugeCatalog {
public:
    explicit GaugeCatalog(std::string folder) : folder_(std::move(folder)) {}

    // The folder's modules, listed the first time it is asked for.
    GaugeCatalogDocument Listing();
    // PNG bytes of gauge `gauge` of module `module`, drawn after one frame;
    // only names the listing gave are looked up (404 for any other), and
    // nothing of either name reaches a path.
    Outcome<std::string> Picture(const std::string& module, const std::string& gauge);

private:
    void ListLocked();

    std::mutex mutex_;
    std::string folder_;
    std::optional<GaugeCatalogDocument> listing_;
    std::map<std::string, std::string> files_; // each listed module's file, by its name
    // By module and gauge: PNG bytes, or why the gauge cannot be drawn.
    std::map<std::pair<std::string, std::string>, std::string> pictures_;
    std::map<std::pair<std::string, std::string>, std::string> pictureProblems_;
};

} // namespace gaugehost
