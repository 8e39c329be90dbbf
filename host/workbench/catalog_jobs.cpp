#include "host/workbench/catalog_jobs.h"

#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <utility>

#include "host/isolation/child_operation.h"
#include "host/module_host/panel_host.h"
#include "host/picture/face_frame.h"
#include "host/picture/png_output.h"
#include "host/simulator/simulator_model.h"
#include "host/text/base64_text.h"
#include "host/workbench/gauge_workbench.h"

namespace gaugehost {

// Pictures as base64, which costs a fraction of what their bytes as JSON's
// escapes would to write and read.
void to_json(nlohmann::json& json, const DrawnPicture& drawn)
{
    json = {{"png", Base64Text(drawn.Png)}, {"problem", drawn.Problem}};
}

void from_json(const nlohmann::json& json, DrawnPicture& drawn)
{
    std::optional<std::string> png = Base64Bytes(json.at("png").get<std::string>());
    if (!png) throw std::invalid_argument("the picture is not base64");
    drawn.Png = std::move(*png);
    json.at("problem").get_to(drawn.Problem);
}

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ModuleFaces, Loaded, Names, Faces, Problem)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(GaugeToDraw, ModulePath, Gauge)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LiveDrawing, Live, Picture)

namespace {

// As long as serve's default for a frame that does not return; each module
// or gauge handed over starts it again.
constexpr double ChildTimeoutSeconds = 5;

// A gauge that does not run here: its face, framed as the panel frames it.
DrawnPicture FacePicture(const std::string& modulePath, const std::string& gauge)
{
    PanelHost face;
    DrawnPicture drawn;
    if (!face.LoadFace(modulePath, drawn.Problem, gauge)) return drawn;
    PanelRenderer renderer;
    std::optional<gaugehost::Picture> picture = renderer.Render(face, drawn.Problem);
    if (!picture) return drawn;
    DrawFaceFrame(picture->Bounds(), *picture);
    drawn.Png = EncodePng(*picture);
    return drawn;
}

// The module mapped without running it, so that a gauge listed may be one
// that does not run here; the file may still be anything.
ModuleFaces ReadFaces(const std::string& modulePath)
{
    PanelHost host;
    ModuleFaces found;
    if (!host.LoadFace(modulePath, found.Problem)) return found;
    found.Loaded = true;
    for (const GaugeHeader* gauge : host.Records().Gauges)
        found.Names.emplace_back(gauge->GaugeName);
    for (const std::string& name : found.Names)
        found.Faces.push_back(FacePicture(modulePath, name));
    return found;
}

LiveDrawing DrawLive(const GaugeToDraw& request)
{
    GaugeWorkbench workbench(SimulatorModel::Default(), std::cerr);
    LiveDrawing drawn;
    if (const Completion started = workbench.Start(request.ModulePath, request.Gauge); !started) {
        drawn.Picture.Problem = started.Refused().Reason;
        return drawn;
    }
    drawn.Live = true;
    workbench.Frame();
    drawn.Picture.Png = workbench.Picture();
    if (drawn.Picture.Png.empty()) {
        const nlohmann::ordered_json state = workbench.State(1);
        const nlohmann::ordered_json& why = state["fault"].is_null() ? state["draw_error"] : state["fault"];
        drawn.Picture.Problem = why.is_string() ? why.get<std::string>() : std::string("the gauge drew nothing");
    }
    return drawn;
}

// In the child: each item's result handed over as it is done, with its index.
template <class Item, auto Each>
std::size_t EachHandedOver(const std::vector<Item>& items)
{
    for (std::size_t index = 0; index < items.size(); ++index)
        ReportChildPart({{"index", index}, {"value", Each(items[index])}});
    return items.size();
}

constexpr ChildOperation<std::vector<std::string>, std::size_t> ReadFacesOperation{
    "read-faces", EachHandedOver<std::string, ReadFaces>};
constexpr ChildOperation<std::vector<GaugeToDraw>, std::size_t> DrawGaugesOperation{
    "draw-gauges", EachHandedOver<GaugeToDraw, DrawLive>};

// The items run in as few children as they allow: one, unless one of them
// brings its child down, which costs that item; the next child starts after it.
template <class Item, class Value>
void RunResumingBatch(const ChildOperation<std::vector<Item>, std::size_t>& operation, const std::vector<Item>& items,
                      const std::function<void(std::size_t, Value)>& done,
                      const std::function<void(std::size_t, const std::string&)>& lost,
                      const ChildEndRequest& endRequest)
{
    std::size_t next = 0;
    while (next < items.size()) {
        if (endRequest && endRequest()) return;
        const std::size_t first = next;
        std::string malformed;
        const ChildResult<std::size_t> result =
            RunInChild(operation, std::vector<Item>(items.begin() + static_cast<std::ptrdiff_t>(first), items.end()),
                       ChildTimeoutSeconds, endRequest, [&](const nlohmann::json& part) {
                           try {
                               const std::size_t index = first + part.at("index").get<std::size_t>();
                               Value value = part.at("value").get<Value>();
                               if (index != next) throw std::invalid_argument("a part out of order");
                               done(index, std::move(value));
                               ++next;
                           } catch (const std::exception& why) {
                               if (malformed.empty()) malformed = MalformedAnswer(why);
                           }
                       });
        if (next >= items.size()) return;
        if (endRequest && endRequest()) return;
        // The child ended before it handed this one over: this one ended it.
        lost(next, !result.Problem.empty() ? result.Problem
                   : !malformed.empty()    ? malformed
                                           : std::string("the child process ended without a word of it"));
        ++next;
    }
}

} // namespace

ChildJob ReadFacesChildJob() { return ReadFacesOperation.Job(); }

ChildJob DrawGaugesChildJob() { return DrawGaugesOperation.Job(); }

void ReadFacesResuming(const std::vector<std::string>& modulePaths,
                       const std::function<void(std::size_t index, ModuleFaces faces)>& found,
                       const std::function<void(std::size_t index, const std::string& problem)>& lost,
                       const ChildEndRequest& endRequest)
{
    RunResumingBatch<std::string, ModuleFaces>(ReadFacesOperation, modulePaths, found, lost, endRequest);
}

void DrawGaugesResuming(const std::vector<GaugeToDraw>& gauges,
                        const std::function<void(std::size_t index, LiveDrawing drawn)>& drawn,
                        const std::function<void(std::size_t index, const std::string& problem)>& lost,
                        const ChildEndRequest& endRequest)
{
    RunResumingBatch<GaugeToDraw, LiveDrawing>(DrawGaugesOperation, gauges, drawn, lost, endRequest);
}

} // namespace gaugehost
