// `gaugehost serve` in the background, as a user starts it, talked to through
// its API and ended: on Linux through the shell (behind the runner this build
// needs), on Windows through CreateProcess. GAUGEHOST_PROGRAM and
// GAUGEHOST_RUNNER name the program.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include "program_run.h"
#include "test_folder.h"

#ifndef _WIN32
#include <csignal>
#include <cstdio>
#include <cstdlib>
#endif

namespace gaugehost {

// For every gaugehost served from now on: the Gauges folders' catalogs kept
// in `folder`.
inline void KeepCatalogsIn(const std::string& folder)
{
#ifdef _WIN32
    _putenv_s("GAUGEHOST_CACHE_DIR", folder.c_str());
#else
    setenv("GAUGEHOST_CACHE_DIR", folder.c_str(), 1);
#endif
}

class ServedWorkbench {
public:
    // `args`: the module or panel.cfg, and options, each Quoted where needed.
    explicit ServedWorkbench(const std::string& args)
    {
        // A test's catalogs never go to the user's cache, unless it chose a folder.
        static const bool keptAside = [] {
            if (std::getenv("GAUGEHOST_CACHE_DIR") == nullptr) KeepCatalogsIn(NewTestFolder("catalogs").string());
            return true;
        }();
        (void)keptAside;
        const std::string command = GaugehostCommand("serve " + args + " --port 0");
#ifdef _WIN32
        SECURITY_ATTRIBUTES inherit{.nLength = sizeof inherit, .lpSecurityDescriptor = nullptr, .bInheritHandle = TRUE};
        HANDLE out = OutputFile(out_, inherit, FILE_SHARE_READ | FILE_SHARE_WRITE);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        if (!StartProcess(command, startup, 0, process_)) process_ = {};
        CloseHandle(out);
        // A new process under Wine in an emulator takes a while to say where it is.
        for (int tries = 0; tries < 1200 && process_.hProcess != nullptr && port_ == 0; ++tries) {
            FindPort(Slurp(out_));
            if (port_ == 0) Sleep(100);
        }
#else
        // The shell's process id first, which exec makes gaugehost's.
        pipe_ = popen(("echo $$; exec " + command).c_str(), "r");
        if (pipe_ == nullptr) return;
        pid_ = std::atoi(Line().c_str());
        FindPort(Line());
#endif
    }

    ~ServedWorkbench() { Kill(); }

    int Port() const { return port_; }

    // Ends gaugehost at once, as a closed terminal or a task manager does.
    void Kill()
    {
#ifdef _WIN32
        if (process_.hProcess == nullptr) return;
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        process_ = {};
        std::remove(out_.c_str());
#else
        if (pipe_ == nullptr) return;
        if (pid_ > 0) kill(pid_, SIGKILL);
        pclose(pipe_);
        pipe_ = nullptr;
#endif
    }

#ifndef _WIN32
    // Ctrl-C; gaugehost's exit status, and in `said`, where given, what it printed after.
    int Stop(std::string* said = nullptr)
    {
        kill(pid_, SIGINT);
        for (std::string line; said != nullptr && !(line = Line()).empty();)
            *said += line;
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
#endif

private:
    void FindPort(const std::string& text)
    {
        std::smatch found;
        if (std::regex_search(text, found, std::regex(R"(http://127\.0\.0\.1:(\d+)/)"))) port_ = std::stoi(found[1]);
    }

#ifdef _WIN32
    std::string out_ = TempPath("serve-stdout");
    PROCESS_INFORMATION process_{};
#else
    std::string Line()
    {
        char line[512];
        return fgets(line, sizeof line, pipe_) != nullptr ? line : "";
    }

    FILE* pipe_ = nullptr;
    pid_t pid_ = 0;
#endif
    int port_ = 0;
};

// The state once `ready` holds of it, within a limit long enough for a new
// process to start under an emulator (or `tries` tenths of a second, for
// what takes many such processes); null when it never did.
inline nlohmann::json StateWhen(httplib::Client& client, const std::function<bool(const nlohmann::json&)>& ready,
                                int tries = 600)
{
    for (int tried = 0; tried < tries; ++tried) {
        if (const httplib::Result got = client.Get("/api/state"); got && got->status == 200) {
            nlohmann::json state = nlohmann::json::parse(got->body, nullptr, false);
            if (!state.is_discarded() && ready(state)) return state;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

// The Gauges folder's catalog, as /api/panel/gauges answers it once
// complete, within a limit long enough for an emulator; "" when it never was.
inline std::string CatalogWhenComplete(httplib::Client& client)
{
    for (int tries = 0; tries < 600; ++tries) {
        const httplib::Result got = client.Get("/api/panel/gauges");
        if (!got || got->status != 200) return "";
        const nlohmann::json catalog = nlohmann::json::parse(got->body, nullptr, false);
        if (!catalog.is_discarded() && catalog["complete"] == true) return got->body;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

inline bool Framed(const nlohmann::json& state) { return state["frame"].get<int>() > 0; }

// Any state: the server answers, whatever became of the module.
inline bool Answering(const nlohmann::json&) { return true; }

// The module's `load`th start on the port, once it has run a frame.
inline std::function<bool(const nlohmann::json&)> Loaded(int load)
{
    return [load](const nlohmann::json& state) { return state["load"] == load && Framed(state); };
}

// A served workbench and a client for it, once `ready` holds of its state:
// unless said otherwise, once its first load has run a frame. `first` is
// that state; null, and not started, when it never came.
struct Served {
    explicit Served(const std::string& args, const std::function<bool(const nlohmann::json&)>& ready = Loaded(1))
        : workbench(args), client("127.0.0.1", workbench.Port())
    {
        client.set_read_timeout(60, 0);
        if (workbench.Port() != 0) first = StateWhen(client, ready);
        started = !first.is_null();
    }
    ServedWorkbench workbench;
    httplib::Client client;
    nlohmann::json first;
    bool started = false;
};

// Status and body of a POST to the API.
inline std::pair<int, nlohmann::json> Post(httplib::Client& client, const std::string& path, const std::string& body)
{
    const httplib::Result result = client.Post(path, body, "application/json");
    if (!result) return {0, nullptr};
    return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
}

// The panel.cfg as the workbench's editor holds it.
inline std::string PanelText(httplib::Client& client)
{
    const httplib::Result text = client.Get("/api/panel/text");
    EXPECT_TRUE(text && text->status == 200) << (text ? text->body : "no answer");
    return text ? text->body : "";
}

} // namespace gaugehost
