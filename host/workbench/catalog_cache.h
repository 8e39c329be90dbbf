// What the catalog found in a Gauges folder, kept between serves in the
// user's cache folder (never in the Gauges folder, which is the simulator's),
// so that the next serve lists a folder at once. A module's record is used
// again only while its file keeps its size and time; a cache file that cannot
// be read as one is ignored, and written anew.
#pragma once

#include <string>
#include <vector>

#include "host/text/file_stamp.h"

namespace gaugehost {

// A gauge of a module, with its pictures once drawn.
struct CatalogGauge {
    std::string Name;
    std::string Face;    // PNG bytes of its face, read without running it; empty: none
    std::string Live;    // PNG bytes of it run for one frame; empty: it does not run here
    std::string Problem; // why neither picture could be drawn
    bool Drawn = false;  // Live is what it will be
    bool Keep = true;    // false: lost with a child, which may go otherwise next time
};

// A module file of the folder, and what was read of it.
struct CatalogModule {
    std::string File;  // the file's name in the folder
    FileStamp Stamp;   // as it was read
    bool Read = false; // its gauges and faces are known (or Problem why not)
    bool Keep = true;  // as CatalogGauge's
    std::string Problem;
    std::vector<CatalogGauge> Gauges;
};

// Where the catalog of `folder` is kept: GAUGEHOST_CACHE_DIR, else the
// user's cache folder (%LOCALAPPDATA%\gaugehost on Windows,
// $XDG_CACHE_HOME/gaugehost or ~/.cache/gaugehost elsewhere), one file for
// each folder and build; "" where the user has none.
std::string CatalogCachePath(const std::string& folder);

// The modules kept at `path`; none from a file missing, damaged or of
// another folder or format.
std::vector<CatalogModule> ReadCatalogCache(const std::string& path, const std::string& folder);

// Keeps every module read and drawn whole, and not lost with a child, of `modules` at `path`, replacing the file
// in one step; "" once done, else why not.
std::string WriteCatalogCache(const std::string& path, const std::string& folder,
                              const std::vector<CatalogModule>& modules);

} // namespace gaugehost
