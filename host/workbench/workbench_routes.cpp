#include "host/workbench/workbench_routes.h"

#include <limits>
#include <memory>
#include <optional>

#include "host/report/workbench_documents.h"
#include "host/text/number_parse.h"
#include "host/workbench/bitmap_catalog.h"
#include "host/workbench/edit_requests.h"
#include "host/workbench/gauge_catalog.h"
#include "host/workbench/json_fields.h"
#include "host/workbench/panel_edits.h"
#include "host/workbench/pasted_gauges.h"
#include "host/workbench/sent_states.h"

namespace gaugehost {

extern const char* const WorkbenchPage; // page/workbench.html, built in

namespace {

using Json = nlohmann::ordered_json;
using Method = Route::Method;

constexpr long long IntLimit = std::numeric_limits<int>::max();
const std::pair<std::string, std::string> NotStored{"Cache-Control", "no-store"};

template <typename Document>
Reply Answered(const Outcome<Document>& answer)
{
    if (!answer) return answer.Refused();
    return Json(*answer);
}

// A variable's value: a JSON number, or text such as "nan" or "1e3".
std::optional<double> ValueField(const nlohmann::json& body)
{
    const auto found = body.find("value");
    if (found == body.end()) return std::nullopt;
    if (found->is_number()) return found->get<double>();
    if (found->is_string()) return ParseNumber(found->get<std::string>());
    return std::nullopt;
}

Reply Page(const RouteRequest&)
{
    return Content{.Bytes = WorkbenchPage,
                   .Type = "text/html; charset=utf-8",
                   .Headers = {{"Content-Security-Policy",
                                "default-src 'self'; style-src 'self' 'unsafe-inline'; script-src 'unsafe-inline'; "
                                "img-src 'self'; frame-ancestors 'none'"}}};
}

Reply ThePicture(WorkbenchView& view)
{
    std::string png = view.Picture();
    if (png.empty()) return Refusal{503, "no picture yet"};
    return Content{.Bytes = std::move(png), .Type = "image/png", .Headers = {NotStored}};
}

// Held until a draw after the one the page shows (`after`), then what the
// page lacks of the state it holds (`state`, the state_id of the last answer
// it applied; none: the whole state) and of the picture. A page of an
// earlier load of the module names a draw this one has not made: it is
// answered at once, with the whole picture.
Reply NextFrame(WorkbenchView& view, unsigned load, const RouteSignals& signals, SentStates& sent,
                const RouteRequest& request)
{
    const std::optional<uint64_t> after = ParseWholeInteger<uint64_t>(request.Parameter("after"));
    if (!after) return Refusal{400, "say which draw the page shows: after, a whole number from 0"};
    const std::string heldText = request.Parameter("state");
    const std::optional<uint64_t> held = ParseWholeInteger<uint64_t>(heldText);
    if (!heldText.empty() && !held) return Refusal{400, "say which state the page holds: state, a whole number"};
    signals.StateAsked();
    signals.AwaitDraw([&view, shown = *after] {
        const uint64_t draws = view.Draws();
        return draws > shown || draws < shown;
    });
    signals.StateAsked();
    FrameAnswer frame = view.FrameSince(load, *after);
    SentStates::Sent state = sent.Answer(Json(frame.State), held);
    return Json(SentFrameAnswer{.StateId = state.Id,
                                .State = std::move(state.Whole),
                                .StateChanges = std::move(state.Changes),
                                .Picture = std::move(frame.Picture)});
}

Reply Click(WorkbenchView& view, const nlohmann::json& body)
{
    const std::optional<long long> x = WholeField(body, "x", -IntLimit, IntLimit);
    const std::optional<long long> y = WholeField(body, "y", -IntLimit, IntLimit);
    if (!x || !y) return Refusal{400, "a click needs whole numbers x and y, in gauge pixels"};
    return Answered(view.Click(static_cast<int>(*x), static_cast<int>(*y)));
}

Reply Set(WorkbenchView& view, const nlohmann::json& body)
{
    const std::optional<long long> id = WholeField(body, "id", 0, std::numeric_limits<uint32_t>::max());
    if (!id) return Refusal{400, "a setting needs a variable id, a whole number from 0 to 4294967295"};
    const std::optional<double> value = ValueField(body);
    if (!value) return Refusal{400, "a setting needs a value, a number"};
    return Answered(view.Set(static_cast<uint32_t>(*id), *value));
}

Reply ShowWindow(WorkbenchView& view, const nlohmann::json& body)
{
    const std::optional<long long> number = WholeField(body, "number", 0, 99);
    if (!number) return Refusal{400, "a window needs its number, a whole number from 0 to 99"};
    return Answered(view.ShowWindow(static_cast<int>(*number)));
}

Reply PanelText(PanelEdits& edits)
{
    return Content{.Bytes = edits.PanelText(), .Type = "text/plain; charset=utf-8", .Headers = {NotStored}};
}

Reply CatalogPicture(PanelEdits& edits, const RouteRequest& request)
{
    Outcome<std::string> png = edits.Catalog().Picture(request.Parameter("module"), request.Parameter("gauge"),
                                                       request.Parameter("stage") == "face");
    if (!png) return png.Refused();
    return Content{.Bytes = std::move(*png), .Type = "image/png", .Headers = {}};
}

Reply BitmapPicture(BitmapCatalog& bitmaps, const RouteRequest& request)
{
    Outcome<std::string> png = bitmaps.Picture(request.Parameter("file"));
    if (!png) return png.Refused();
    return Content{.Bytes = std::move(*png), .Type = "image/png", .Headers = {NotStored}};
}

// A panel.cfg made where none is; the server then starts again on it.
Reply StartPanel(WorkbenchView& view, const nlohmann::json& body, const std::function<void()>& restart)
{
    const Outcome<AddWindowRequest> window = AddWindowRequestOf(body);
    if (!window) return window.Refused();
    const Outcome<NewPanelAnswer> started = view.StartPanel(*window);
    if (started) restart();
    return Answered(started);
}

// An edit's answer, with the load it was made in: its revision counts
// within that load alone.
Reply EditAnswered(Outcome<EditAnswerDocument> answer, unsigned load)
{
    if (answer) answer->Load = load;
    return Answered(answer);
}

// The edits kept aside when the panel.cfg changed on disk: {"apply": true} makes them on the file as it is now.
Reply Aside(WorkbenchView& view, unsigned load, const nlohmann::json& body)
{
    const auto apply = body.find("apply");
    if (apply == body.end() || !apply->is_boolean())
        return Refusal{400, "say what becomes of the edits kept aside: apply, true or false"};
    return EditAnswered(view.SettleAside(apply->get<bool>()), load);
}

// Gauge lines from elsewhere, read for a paste into a window; nothing is added.
Reply GaugeLines(PanelEdits& edits, const nlohmann::json& body)
{
    const std::optional<long long> window = WholeField(body, "window", 0, 99);
    const auto text = body.find("text");
    if (!window || text == body.end() || !text->is_string())
        return Refusal{400, "gauge lines need the window they go into, a whole number from 0 to 99, and the text"};
    return Json(PastedGauges(edits, static_cast<int>(*window), text->get<std::string>()));
}

// The one place an edit's JSON is read: from here on it is its typed request.
Reply Edit(WorkbenchView& view, unsigned load, EditAction action, const nlohmann::json& body)
{
    const Outcome<EditRequest> edit = EditRequestOf(action, body);
    if (!edit) return edit.Refused();
    return EditAnswered(view.Edit(*edit), load);
}

} // namespace

std::vector<Route> WorkbenchRoutes(WorkbenchView& view, unsigned load, RouteSignals signals)
{
    std::vector<Route> routes{
        {.Verb = Method::Get, .Path = "/", .Edits = false, .Answer = Page},
        {.Verb = Method::Get,
         .Path = "/api/state",
         .Edits = false,
         .Answer = [&view, load, asked = signals.StateAsked](const RouteRequest&) -> Reply {
             asked();
             return Json(view.State(load));
         }},
        {.Verb = Method::Get,
         .Path = "/api/frame",
         .Edits = false,
         .Answer = [&view, load, signals, sent = std::make_shared<SentStates>()](
                       const RouteRequest& request) { return NextFrame(view, load, signals, *sent, request); }},
        {.Verb = Method::Get,
         .Path = "/api/picture.png",
         .Edits = false,
         .Answer = [&view](const RouteRequest&) { return ThePicture(view); }},
        {.Verb = Method::Post,
         .Path = "/api/click",
         .Edits = false,
         .Answer = [&view](const RouteRequest& request) { return Click(view, request.Body); }},
        {.Verb = Method::Post,
         .Path = "/api/set",
         .Edits = false,
         .Answer = [&view](const RouteRequest& request) { return Set(view, request.Body); }},
        {.Verb = Method::Post,
         .Path = "/api/window",
         .Edits = false,
         .Answer = [&view](const RouteRequest& request) { return ShowWindow(view, request.Body); }},
        // The module afresh, in a new process: the server stops and serve
        // starts it again on the same port. The editor lives in this
        // process: unsaved edits reach the next one through the recovery
        // file, which offers them back; where that holds not all of them,
        // they go with this process, and the answer says so.
        {.Verb = Method::Post,
         .Path = "/api/reload",
         .Edits = false,
         .Answer = [&view, reload = signals.ReloadAsked](const RouteRequest& request) -> Reply {
             const bool discarded =
                 request.Edits != nullptr && request.Edits->Unsaved() && !request.Edits->EditsRecovered();
             reload();
             return Json(ReloadAnswer{discarded});
         }},
        {.Verb = Method::Get,
         .Path = "/api/panel/text",
         .Edits = true,
         .Answer = [](const RouteRequest& request) { return PanelText(*request.Edits); }},
        {.Verb = Method::Get,
         .Path = "/api/panel/gauges",
         .Edits = true,
         .Answer = [](const RouteRequest& request) -> Reply { return Json(request.Edits->Catalog().Listing()); }},
        {.Verb = Method::Get,
         .Path = "/api/panel/gauges/picture",
         .Edits = true,
         .Answer = [](const RouteRequest& request) { return CatalogPicture(*request.Edits, request); }},
        {.Verb = Method::Get,
         .Path = "/api/panel/bitmaps",
         .Edits = false,
         .Answer = [&view](const RouteRequest&) -> Reply {
             if (BitmapCatalog* bitmaps = view.Bitmaps()) return Json(bitmaps->Listing());
             return NotEditing();
         }},
        {.Verb = Method::Get,
         .Path = "/api/panel/bitmaps/picture",
         .Edits = false,
         .Answer = [&view](const RouteRequest& request) -> Reply {
             if (BitmapCatalog* bitmaps = view.Bitmaps()) return BitmapPicture(*bitmaps, request);
             return NotEditing();
         }},
        {.Verb = Method::Post,
         .Path = "/api/panel/new",
         .Edits = false,
         .Answer = [&view, restart = signals.ReloadAsked](
                       const RouteRequest& request) { return StartPanel(view, request.Body, restart); }},
        {.Verb = Method::Post,
         .Path = "/api/panel/gauge_lines",
         .Edits = true,
         .Answer = [](const RouteRequest& request) { return GaugeLines(*request.Edits, request.Body); }},
        {.Verb = Method::Post,
         .Path = "/api/panel/aside",
         .Edits = true,
         .Answer = [&view, load](const RouteRequest& request) { return Aside(view, load, request.Body); }},
    };
    for (const EditActionName& action : EditActionNames) {
        routes.push_back({.Verb = Method::Post,
                          .Path = "/api/panel/" + std::string(action.Name),
                          .Edits = true,
                          .Answer = [&view, load, edit = action.Action](const RouteRequest& request) {
                              return Edit(view, load, edit, request.Body);
                          }});
    }
    return routes;
}

} // namespace gaugehost
