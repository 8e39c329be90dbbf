// What the page may add to a panel: the modules in the panel's Gauges folder,
// each one's gauges, and a small picture of each. Looking into a module is
// done in child processes, so that a module that crashes or hangs there costs
// its entry, not the server: first the records and faces of every module,
// read without running any of it, in one child; then the gauges that run
// here, each for one frame, in a few children at once, their live pictures
// replacing the faces. The work goes on behind the server; each listing says
// how far it has come, and what was found is kept in the user's cache
// (catalog_cache.h), so that a folder whose files have not changed lists at
// once on the next serve.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/isolation/child_process.h"
#include "host/report/workbench_documents.h"
#include "host/text/outcome.h"
#include "host/workbench/catalog_cache.h"

namespace gaugehost {

class GaugeCatalog {
public:
    // `cachePath`: where the catalog is kept between serves ("" for nowhere).
    GaugeCatalog(std::string folder, std::string cachePath);
    explicit GaugeCatalog(std::string folder);
    // Ends the children still at work.
    ~GaugeCatalog();
    GaugeCatalog(const GaugeCatalog&) = delete;
    GaugeCatalog& operator=(const GaugeCatalog&) = delete;

    // The folder's modules as far as they are read; the work starts the first
    // time it is asked for.
    GaugeCatalogDocument Listing();
    // PNG bytes of gauge `gauge` of module `module` as it will stay: after
    // one frame, or its face where it does not run here; with `faceWillDo`,
    // its face as soon as there is one. Either waits for what is still to
    // come. Only names the listing gave are looked up (404 for any other),
    // and nothing of either name reaches a path.
    Outcome<std::string> Picture(const std::string& module, const std::string& gauge, bool faceWillDo);

private:
    void StartLocked();
    void Work();
    void ReadFaces();
    void DrawLive();
    GaugeCatalogDocument ListingLocked() const;

    std::string folder_;
    std::string cachePath_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false;
    bool finished_ = false;
    std::optional<std::string> problem_; // why the folder cannot be listed
    std::vector<CatalogModule> modules_; // in the folder's order, each with a placeable name
    std::atomic<bool> ending_{false};
    std::thread worker_;
};

} // namespace gaugehost
