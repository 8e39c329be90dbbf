// The catalog's two jobs in a child process, each over many modules or
// gauges in one child, each one's result handed over as soon as it is done,
// so that a module that brings the child down costs only itself: the next
// child resumes after it (RunResumingBatch).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "host/isolation/child_process.h"

namespace gaugehost {

// A picture of a gauge as PNG bytes, or why there is none.
struct DrawnPicture {
    std::string Png; // empty: not drawn
    std::string Problem;
};

// What was read of a module without running any of it: its gauges by the
// names it spells them with, and the face of each, in the same order.
struct ModuleFaces {
    bool Loaded = false;
    std::vector<std::string> Names;
    std::vector<DrawnPicture> Faces;
    std::string Problem; // why nothing could be read
};

struct GaugeToDraw {
    std::string ModulePath;
    std::string Gauge;
};

// A gauge run for one frame: Live with its picture, or not Live with why it
// does not run here (its face then stands for it).
struct LiveDrawing {
    bool Live = false;
    DrawnPicture Picture;
};

// The jobs, for main's list of them.
ChildJob ReadFacesChildJob();
ChildJob DrawGaugesChildJob();

// Each module's faces, handed to `found` by its index in `modulePaths`; a
// module whose reading the child did not survive goes to `lost` with what
// became of the child, and the reading resumes with the next module.
void ReadFacesResuming(const std::vector<std::string>& modulePaths,
                       const std::function<void(std::size_t index, ModuleFaces faces)>& found,
                       const std::function<void(std::size_t index, const std::string& problem)>& lost,
                       const ChildEndRequest& endRequest);
// The same for gauges run and drawn.
void DrawGaugesResuming(const std::vector<GaugeToDraw>& gauges,
                        const std::function<void(std::size_t index, LiveDrawing drawn)>& drawn,
                        const std::function<void(std::size_t index, const std::string& problem)>& lost,
                        const ChildEndRequest& endRequest);

} // namespace gaugehost
