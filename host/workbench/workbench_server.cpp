/*
 * Serves the workbench page and its JSON API over HTTP while a second thread runs the gauge's
 * frames. Requests pass the Host and Origin check, then a route reads the body, calls the view and
 * sends its answer or refusal. The handlers run on the server's own threads, so the view must do
 * its own locking. Asking for the state keeps the frames going; a reload, a stop request or an
 * outdated file ends the frame loop, which then stops the server. ServeWorkbench returns once both
 * have ended and tells which case it was.
 */
#include "host/workbench/workbench_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "host/isolation/child_process.h"
#include "host/report/workbench_documents.h"
#include "host/text/number_parse.h"
#include "host/workbench/edit_requests.h"
#include "host/workbench/gauge_catalog.h"
#include "host/workbench/json_fields.h"
#include "host/workbench/request_rules.h"
#include "host/workbench/stop_requests.h"

namespace gaugehost {

// Declared outside the unnamed namespace, where it would name a different variable; extern is
// needed because a const at namespace scope is otherwise private to its source file.
extern const char* const WorkbenchPage; // page/workbench.html, built in

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

// The simulator redraws a panel about 18 times a second.
constexpr auto FramePeriod = std::chrono::microseconds(1'000'000 / 18);
// A page asks for the state every frame; without its asking, no frames run.
constexpr auto PageGone = std::chrono::seconds(2);

// The state changes with each frame, so the answer must not be cached. The dump is compact and
// pure ASCII, and bytes that are not valid UTF-8 are replaced; by default they would throw.
void SendJson(httplib::Response& response, int status, const Json& body)
{
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(body.dump(-1, ' ', true, Json::error_handler_t::replace), "application/json");
}

void Refuse(httplib::Response& response, int status, const std::string& reason)
{
    SendJson(response, status, {{"error", reason}});
}

// A JSON object body, or a refusal saying why not.
std::optional<nlohmann::json> ObjectBody(const httplib::Request& request, httplib::Response& response)
{
    // Matches only at position 0, so "application/json; charset=utf-8" passes too.
    if (request.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
        Refuse(response, 400, "the body must be JSON, with Content-Type application/json");
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches along with arrays and plain values.
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        Refuse(response, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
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

// Without --edit each is refused before its body is read.
void AddEditRoutes(httplib::Server& server, WorkbenchView& view)
{
    // The handlers keep a reference to the view, which therefore has to outlive the server.
    server.Get("/api/panel/text", [&](const httplib::Request&, httplib::Response& response) {
        Refusal refusal;
        const std::string text = view.PanelText(refusal);
        // A status of 0 is how a Refusal says that nothing was refused; the other routes test it
        // in the same way.
        if (refusal.Status != 0) return Refuse(response, refusal.Status, refusal.Reason);
        response.set_header("Cache-Control", "no-store");
        response.set_content(text, "text/plain; charset=utf-8");
    });
    server.Get("/api/panel/gauges", [&](const httplib::Request&, httplib::Response& response) {
        // A null catalogue means editing is off, so it serves as the check that Editing() does
        // elsewhere.
        GaugeCatalog* catalog = view.Catalog();
        if (catalog == nullptr) return Refuse(response, NotEditing().Status, NotEditing().Reason);
        SendJson(response, 200, catalog->Listing());
    });
    server.Get("/api/panel/gauges/picture", [&](const httplib::Request& request, httplib::Response& response) {
        GaugeCatalog* catalog = view.Catalog();
        if (catalog == nullptr) return Refuse(response, NotEditing().Status, NotEditing().Reason);
        Refusal refusal;
        const std::string png =
            catalog->Picture(request.get_param_value("module"), request.get_param_value("gauge"), refusal);
        if (refusal.Status != 0) return Refuse(response, refusal.Status, refusal.Reason);
        response.set_content(png, "image/png");
    });
    // The edits kept aside when the panel.cfg changed on disk: {"apply": true} makes them on the file as it is now.
    server.Post("/api/panel/aside", [&view](const httplib::Request& request, httplib::Response& response) {
        if (!view.Editing()) {
            const Refusal refusal = NotEditing();
            return Refuse(response, refusal.Status, refusal.Reason);
        }
        const std::optional<nlohmann::json> body = ObjectBody(request, response);
        if (!body) return;
        const auto apply = body->find("apply");
        // There is no default, because false throws the edits away: a missing field, 1 or "true"
        // is refused instead of being taken as a choice.
        if (apply == body->end() || !apply->is_boolean())
            return Refuse(response, 400, "say what becomes of the edits kept aside: apply, true or false");
        Refusal refusal;
        const Json result = view.Aside(apply->get<bool>(), refusal);
        if (refusal.Status != 0) return Refuse(response, refusal.Status, refusal.Reason);
        SendJson(response, 200, result);
    });
    // One route for each name in EditActions. The handler captures its action by value, as the
    // loop variable is gone when a request comes.
    for (const std::string action : EditActions) {
        server.Post("/api/panel/" + action,
                    [&view, action](const httplib::Request& request, httplib::Response& response) {
                        if (!view.Editing()) {
                            const Refusal refusal = NotEditing();
                            return Refuse(response, refusal.Status, refusal.Reason);
                        }
                        const std::optional<nlohmann::json> body = ObjectBody(request, response);
                        if (!body) return;
                        std::string invalid;
                        const std::optional<EditCall> call = EditCallOf(action, *body, invalid);
                        // An edit that cannot be understood is answered with 400 here and does not
                        // reach the view.
                        if (!call) return Refuse(response, 400, invalid);
                        Refusal refusal;
                        const Json result = view.Edit(*call, refusal);
                        if (refusal.Status != 0) return Refuse(response, refusal.Status, refusal.Reason);
                        SendJson(response, 200, result);
                    });
    }
}

void AddRoutes(httplib::Server& server, WorkbenchView& view, unsigned load, std::atomic<Clock::rep>& lastAsked,
               std::atomic<bool>& reloadAsked)
{
    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        // The page carries its script and styles inline, so these must be allowed. Images and
        // requests may go only to this server, and no other page may frame this one.
        response.set_header("Content-Security-Policy",
                            "default-src 'self'; style-src 'self' 'unsafe-inline'; script-src 'unsafe-inline'; "
                            "img-src 'self'; frame-ancestors 'none'");
        response.set_content(WorkbenchPage, "text/html; charset=utf-8");
    });
    // load is captured by value because it is a parameter of AddRoutes, which has returned by the
    // time a request comes. The references lead to objects of ServeWorkbench, which live as long
    // as the server.
    server.Get("/api/state", [&, load](const httplib::Request&, httplib::Response& response) {
        // This is the only route that counts as a sign of a watching page; fetching pictures or
        // clicking does not keep the frames running.
        lastAsked = Clock::now().time_since_epoch().count();
        SendJson(response, 200, view.State(load));
    });
    server.Get("/api/picture.png", [&](const httplib::Request&, httplib::Response& response) {
        const std::string png = view.Picture();
        // An empty picture means nothing has been drawn, which can change with a later frame,
        // hence 503 and not 404.
        if (png.empty()) return Refuse(response, 503, "no picture yet");
        response.set_header("Cache-Control", "no-store");
        response.set_content(png, "image/png");
    });
    server.Post("/api/click", [&](const httplib::Request& request, httplib::Response& response) {
        const std::optional<nlohmann::json> body = ObjectBody(request, response);
        if (!body) return;
        // Keeps x and y within -2147483647 to 2147483647, so that the casts to int below lose
        // nothing.
        constexpr long long limit = std::numeric_limits<int>::max();
        const std::optional<long long> x = WholeField(*body, "x", -limit, limit);
        const std::optional<long long> y = WholeField(*body, "y", -limit, limit);
        if (!x || !y) return Refuse(response, 400, "a click needs whole numbers x and y, in gauge pixels");
        Refusal refusal;
        const Json result = view.Click(static_cast<int>(*x), static_cast<int>(*y), refusal);
        if (refusal.Status != 0) return Refuse(response, refusal.Status, refusal.Reason);
        SendJson(response, 200, result);
    });
    server.Post("/api/set", [&](const httplib::Request& request, httplib::Response& response) {
        const std::optional<nlohmann::json> body = ObjectBody(request, response);
        if (!body) return;
        // The upper limit makes the cast to uint32_t exact: 4294967295 is accepted and 4294967296
        // refused, not wrapped to 0.
        const std::optional<long long> id = WholeField(*body, "id", 0, std::numeric_limits<uint32_t>::max());
        if (!id) return Refuse(response, 400, "a setting needs a variable id, a whole number from 0 to 4294967295");
        const std::optional<double> value = ValueField(*body);
        if (!value) return Refuse(response, 400, "a setting needs a value, a number");
        Refusal refusal;
        const Json result = view.Set(static_cast<uint32_t>(*id), *value, refusal);
        if (refusal.Status != 0) return Refuse(response, refusal.Status, refusal.Reason);
        SendJson(response, 200, result);
    });
    server.Post("/api/window", [&](const httplib::Request& request, httplib::Response& response) {
        const std::optional<nlohmann::json> body = ObjectBody(request, response);
        if (!body) return;
        const std::optional<long long> number = WholeField(*body, "number", 0, 99);
        if (!number) return Refuse(response, 400, "a window needs its number, a whole number from 0 to 99");
        Refusal refusal;
        const Json result = view.ShowWindow(static_cast<int>(*number), refusal);
        if (refusal.Status != 0) return Refuse(response, refusal.Status, refusal.Reason);
        SendJson(response, 200, result);
    });
    // The module afresh, in a new process: the server stops and serve starts
    // it again on the same port.
    server.Post("/api/reload", [&](const httplib::Request& request, httplib::Response& response) {
        // Nothing is read from the body, but it must still be a JSON object; {} is enough.
        if (!ObjectBody(request, response)) return;
        // The editor lives in this process: unsaved edits go with it, and the answer says so.
        const bool discarded = view.UnsavedEdits();
        // Only raises a flag. The frame thread sees it on its next pass and stops the server from
        // there, so this handler does not have to stop the server it runs in.
        reloadAsked = true;
        SendJson(response, 200, ReloadAnswer{discarded});
    });
    AddEditRoutes(server, view);
}

// Every request names this server by its loopback address: in Host, and in
// Origin when a browser sends one.
void AddRules(httplib::Server& server, const uint16_t& port)
{
    // Runs before any route is looked up. The port is captured by reference because the handler is
    // set before binding, and with port 0 the number is known only afterwards.
    server.set_pre_routing_handler([&port](const httplib::Request& request, httplib::Response& response) {
        if (!IsLocalHost(request.get_header_value("Host"), port)) {
            Refuse(response, 403, "refused: the request's Host is not this workbench's local address");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.has_header("Origin") && !IsLocalOrigin(request.get_header_value("Origin"), port)) {
            Refuse(response, 403, "refused: the request comes from a page of another origin");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // A refusal made by a handler already has its JSON reason and is left as it is; only
        // errors raised by the library itself get one here.
        if (!response.body.empty()) return;
        const char* reason = response.status == 404   ? "no such page or API"
                             : response.status == 413 ? "the request's body is too large"
                                                      : "the request cannot be served";
        Refuse(response, response.status, reason);
    });
}

} // namespace

// Binds a probe socket to port 0, so that the system picks a port, and reads the choice back.
// Answers 0 when a step fails. The probe is closed before returning, so the port is not reserved
// for the caller.
uint16_t FreeLoopbackPort()
{
    const socket_t probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe == INVALID_SOCKET) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname runs only after a successful bind and overwrites address with the port that was
    // picked.
    const bool bound = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
#ifdef _WIN32
    closesocket(probe);
#else
    close(probe);
#endif
    // The port is in network byte order and has to be turned round before use.
    return bound ? ntohs(address.sin_port) : 0;
}

// Blocks until the server has ended. A non-zero port is used as given, and 0 lets the system
// choose; outdated may be empty, and is otherwise asked once per pass of the frame loop.
ServeEnd ServeWorkbench(WorkbenchView& view, uint16_t port, unsigned load, std::ostream& out, std::ostream& err,
                        const std::function<bool()>& outdated)
{
    httplib::Server server;
    server.set_payload_max_length(MaxRequestBody);
    // The port is this server's alone; on Windows no other program may bind it too.
    server.set_socket_options([](socket_t socket) {
        int yes = 1;
#ifdef _WIN32
        setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
#else
        // Lets a restarted server bind again at once while old connections on the port are still
        // timing out, which a reload on the same port needs.
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
#endif
    });
    // Zero is the clock's epoch, normally long past, so the loop idles until a page first asks for
    // the state.
    std::atomic<Clock::rep> lastAsked{0};
    std::atomic<bool> reloadAsked{false};
    uint16_t boundPort = port;
    AddRules(server, boundPort);
    AddRoutes(server, view, load, lastAsked, reloadAsked);

    // All outcomes are brought to one number: the port in use, or a value not above 0 for failure.
    const int bound = port == 0                                    ? server.bind_to_any_port(LoopbackAddress)
                      : server.bind_to_port(LoopbackAddress, port) ? port
                                                                   : -1;
    if (bound <= 0) {
        err << "gaugehost: cannot listen on " << LoopbackAddress << ":" << port
            << (port == 0 ? "" : "; is another program using it? --port 0 picks a free one") << '\n';
        return ServeEnd::CannotListen;
    }
    // Must be set before listening starts, because the Host check compares with this variable;
    // with port 0 it would otherwise expect ":0".
    boundPort = static_cast<uint16_t>(bound);
    out << "gaugehost: the workbench is at http://" << LoopbackAddress << ":" << boundPort << "/ ; Ctrl-C stops it\n";
    // Flushed so that a program reading the output through a pipe learns the address now and not
    // when the server ends.
    out.flush();

    // Before any thread starts, so that each inherits the blocked signals.
    StopRequests stopRequests;
    std::atomic<bool> listenEnded{false};
    std::thread frames([&] {
        auto next = Clock::now();
        // StopAsked uses up the request it reports, so it is asked only here and its answer ends
        // the loop for good.
        while (!listenEnded && !reloadAsked && !stopRequests.StopAsked()) {
            const auto asked = Clock::time_point(Clock::duration(lastAsked.load()));
            // A state request 1.5 seconds ago still gets a frame; after 2 seconds without one the
            // gauge rests until the page asks again.
            if (Clock::now() - asked < PageGone) {
                view.Frame();
            } else {
                view.Idle();
            }
            // In a child process, the sign that the module still returns.
            ReportChildProgress();
            // A changed file is handled like a reload asked for by the page, so the caller sees
            // the same ServeEnd for both.
            if (outdated && outdated()) reloadAsked = true;
            next += FramePeriod;
            const auto now = Clock::now();
            // The period is 55,555 microseconds. A frame of 30 ms leaves about 25 ms to sleep;
            // after one of 200 ms the schedule restarts from now and the next frame follows at
            // once.
            if (next < now) next = now; // fell behind: no burst of frames to catch up
            std::this_thread::sleep_until(next);
        }
        // Until the server has stopped: a stop before it ran would be lost.
        while (!listenEnded) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // Blocks this thread and serves requests until stop() is called or listening fails.
    const bool listened = server.listen_after_bind();
    // Has to be set before the join: the frame thread repeats stop() until it sees this flag, so
    // joining first would never end.
    listenEnded = true;
    frames.join();
    // A failure to listen is told first, even if a reload was asked for as well; what is left
    // after both tests is an ordinary stop.
    if (!listened) return ServeEnd::CannotListen;
    if (reloadAsked) return ServeEnd::ReloadAsked;
    out << "gaugehost: stopped\n";
    return ServeEnd::Stopped;
}

} // namespace gaugehost
