// The page and the JSON API of `gaugehost serve`, one row per route: what
// each reads of its request and what it gives back. The server reads a
// POST's JSON body and refuses an edit without --edit before a route is
// asked, and turns what it gives back into the HTTP answer in one place.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/text/outcome.h"
#include "host/workbench/workbench_view.h"

namespace gaugehost {

// Bytes of another type than JSON: the page, a picture, the panel.cfg's text.
struct Content {
    std::string Bytes;
    std::string Type;
    std::vector<std::pair<std::string, std::string>> Headers;
};

// A JSON document (status 200), other bytes, or a refusal with its reason.
using Reply = std::variant<nlohmann::ordered_json, Content, Refusal>;

// What a route is asked.
struct RouteRequest {
    const nlohmann::json& Body;                                    // a POST's JSON object; null for a GET
    std::function<std::string(const std::string& name)> Parameter; // of the query; empty when not given
    PanelEdits* Edits;                                             // never null for a route that edits
};

struct Route {
    enum class Method { Get, Post };
    Method Verb = Method::Get;
    std::string Path;
    bool Edits = false; // refused without --edit, before its body is read
    std::function<Reply(const RouteRequest&)> Answer;
};

// What the routes tell the server: a page asked for the state (frames run
// while it does), or for the module afresh (the server stops); and how a
// request waits for the next draw: until `ready`, for a while at most.
struct RouteSignals {
    std::function<void()> StateAsked;
    std::function<void()> ReloadAsked;
    std::function<void(const std::function<bool()>& ready)> AwaitDraw;
};

// Every route over `view`; `load` is the module's start on this port.
std::vector<Route> WorkbenchRoutes(WorkbenchView& view, unsigned load, RouteSignals signals);

} // namespace gaugehost
