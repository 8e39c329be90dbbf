#include "host/workbench/workbench_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <variant>

#include "host/isolation/child_process.h"
#include "host/workbench/frame_beat.h"
#include "host/workbench/request_rules.h"
#include "host/workbench/stop_requests.h"
#include "host/workbench/workbench_routes.h"

namespace gaugehost {
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

// The simulator redraws a panel about 18 times a second.
constexpr auto FramePeriod = std::chrono::microseconds(1'000'000 / 18);
// A page asks for the state every frame; without its asking, no frames run.
constexpr auto PageGone = std::chrono::seconds(2);
// A page's request for the next frame is answered by then without one, so
// that a page of a module that draws nothing (it crashed) still hears of it.
constexpr auto HeldAtMost = std::chrono::seconds(1);

// The state changes with each frame, so the answer must not be cached. The dump is compact and
// pure ASCII, and bytes that are not valid UTF-8 are replaced; by default they would throw.
void SendJson(httplib::Response& response, int status, const Json& body)
{
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(body.dump(-1, ' ', true, Json::error_handler_t::replace), "application/json");
}

// Every answer the server gives goes out here.
void Send(httplib::Response& response, const Reply& reply)
{
    if (const Json* document = std::get_if<Json>(&reply)) return SendJson(response, 200, *document);
    if (const Refusal* refusal = std::get_if<Refusal>(&reply))
        return SendJson(response, refusal->Status, {{"error", refusal->Reason}});
    const Content& content = std::get<Content>(reply);
    for (const auto& [name, value] : content.Headers)
        response.set_header(name, value);
    response.set_content(content.Bytes, content.Type);
}

// A JSON object body, or a refusal saying why not.
std::variant<nlohmann::json, Refusal> ObjectBody(const httplib::Request& request)
{
    if (request.get_header_value("Content-Type").rfind("application/json", 0) != 0)
        return Refusal{400, "the body must be JSON, with Content-Type application/json"};
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return Refusal{400, "the body is not a JSON object"};
    return body;
}

// Refuses an edit without --edit before its body is read, as every POST without a JSON object.
Reply Answer(const Route& route, WorkbenchView& view, const httplib::Request& request)
{
    PanelEdits* edits = view.Edits();
    if (route.Edits && edits == nullptr) return NotEditing();
    nlohmann::json body;
    if (route.Verb == Route::Method::Post) {
        std::variant<nlohmann::json, Refusal> read = ObjectBody(request);
        if (const Refusal* refusal = std::get_if<Refusal>(&read)) return *refusal;
        body = std::move(std::get<nlohmann::json>(read));
    }
    return route.Answer({.Body = body,
                         .Parameter = [&request](const std::string& name) { return request.get_param_value(name); },
                         .Edits = edits});
}

// A POST may have drawn a frame (a click runs one, an edit draws the
// window again): the beat tells the pages waiting for one.
void AddRoutes(httplib::Server& server, WorkbenchView& view, FrameBeat& beat, std::vector<Route> routes)
{
    for (Route& route : routes) {
        const Route::Method verb = route.Verb;
        const std::string path = route.Path;
        auto handler = [&view, &beat, route = std::move(route)](const httplib::Request& request,
                                                                httplib::Response& response) {
            Send(response, Answer(route, view, request));
            if (route.Verb == Route::Method::Post) beat.Beat();
        };
        if (verb == Route::Method::Get) {
            server.Get(path, std::move(handler));
        } else {
            server.Post(path, std::move(handler));
        }
    }
}

// Every request names this server by its loopback address: in Host, and in
// Origin when a browser sends one.
void AddRules(httplib::Server& server, const uint16_t& port)
{
    server.set_pre_routing_handler([&port](const httplib::Request& request, httplib::Response& response) {
        if (!IsLocalHost(request.get_header_value("Host"), port)) {
            Send(response, Refusal{403, "refused: the request's Host is not this workbench's local address"});
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.has_header("Origin") && !IsLocalOrigin(request.get_header_value("Origin"), port)) {
            Send(response, Refusal{403, "refused: the request comes from a page of another origin"});
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        const char* reason = response.status == 404   ? "no such page or API"
                             : response.status == 413 ? "the request's body is too large"
                                                      : "the request cannot be served";
        Send(response, Refusal{response.status, reason});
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

ServeEnd ServeWorkbench(WorkbenchView& view, uint16_t port, unsigned load, std::ostream& out, std::ostream& err,
                        const std::function<bool()>& outdated)
{
    httplib::Server server;
    server.set_payload_max_length(MaxRequestBody);
    // A frame is a small answer now, written as headers and body apart: with
    // Nagle's wait the body would sit for the page's delayed ACK, up to 40 ms.
    // Accepted sockets take it from the listening one.
    server.set_tcp_nodelay(true);
    // The port is this server's alone; on Windows no other program may bind it too.
    server.set_socket_options([](socket_t socket) {
        int yes = 1;
#ifdef _WIN32
        setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
#else
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
#endif
    });
    std::atomic<Clock::rep> lastAsked{0};
    std::atomic<bool> reloadAsked{false};
    uint16_t boundPort = port;
    FrameBeat beat;
    AddRules(server, boundPort);
    AddRoutes(server, view, beat,
              WorkbenchRoutes(
                  view, load,
                  {.StateAsked = [&] { lastAsked = Clock::now().time_since_epoch().count(); },
                   .ReloadAsked = [&] { reloadAsked = true; },
                   .AwaitDraw =
                       [&beat](const std::function<bool()>& ready) { beat.Await(ready, Clock::now() + HeldAtMost); }}));

    const int bound = port == 0                                    ? server.bind_to_any_port(LoopbackAddress)
                      : server.bind_to_port(LoopbackAddress, port) ? port
                                                                   : -1;
    if (bound <= 0) {
        err << "gaugehost: cannot listen on " << LoopbackAddress << ":" << port
            << (port == 0 ? "" : "; is another program using it? --port 0 picks a free one") << '\n';
        return ServeEnd::Failed;
    }
    boundPort = static_cast<uint16_t>(bound);
    out << "gaugehost: the workbench is at http://" << LoopbackAddress << ":" << boundPort << "/ ; Ctrl-C stops it\n";
    out.flush();

    // Before any thread starts, so that each inherits the blocked signals.
    StopRequests stopRequests;
    std::atomic<bool> listenEnded{false};
    std::thread frames([&] {
        auto next = Clock::now();
        while (!listenEnded && !reloadAsked && !stopRequests.StopAsked()) {
            const auto asked = Clock::time_point(Clock::duration(lastAsked.load()));
            if (Clock::now() - asked < PageGone) {
                view.Frame();
                beat.Beat();
            } else {
                view.Idle();
            }
            // In a child process, the sign that the module still returns.
            ReportChildProgress();
            if (outdated && outdated()) reloadAsked = true;
            next += FramePeriod;
            const auto now = Clock::now();
            if (next < now) next = now; // fell behind: no burst of frames to catch up
            std::this_thread::sleep_until(next);
        }
        beat.Stop(); // no request held while the server waits for its threads
        // Until the server has stopped: a stop before it ran would be lost.
        while (!listenEnded) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const bool listened = server.listen_after_bind();
    listenEnded = true;
    frames.join();
    if (!listened) return ServeEnd::Failed;
    if (reloadAsked) return ServeEnd::Reload;
    out << "gaugehost: stopped\n";
    return ServeEnd::Stopped;
}

} // namespace gaugehost
