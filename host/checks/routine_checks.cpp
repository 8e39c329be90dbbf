// Checks that drive a gauge's seven routines: each runs, calls only services
// the host offers, and kill undoes what install did, again and again.
#include <algorithm>

#include "host/checks/check_support.h"

namespace gaugehost {
namespace {

// A linear scan of the recorded calls: it tells that the slot was used at least once, not how
// often or with what arguments.
bool Called(const std::vector<ServiceCall>& calls, Slot slot)
{
    return std::any_of(calls.begin(), calls.end(), [&](const ServiceCall& call) { return call.Service == slot; });
}

} // namespace

CheckResult CheckRoutines(const std::string& path)
{
    return ForEachGauge(path, [](PanelHost& host) {
        // The chain stops at the first routine that returns false: when Initialize fails, Update
        // to Kill are not run, and Failure() is read right after the routine that failed.
        const bool ok = host.Install() && host.Initialize() && host.Update() && host.Generate() && host.Draw() &&
                        host.Query() && host.Kill();
        return ok ? Passed() : Failed(host.Failure());
    });
}

CheckResult CheckServiceSlots(const std::string& path)
{
    return ForEachGauge(path, [](PanelHost& host) {
        std::vector<ServiceCall> calls;
        Completion ran = StartGauge(host);
        // The handlers run only on a started gauge. After a refusal in either step the routines
        // below are not run, and the refusal's reason is what gets judged.
        if (ran) ran = CallEveryHandler(host);
        std::string failure = ran ? "" : ran.Refused().Reason;
        if (ran && !(host.Generate() && host.Draw() && host.Query() && host.Kill())) failure = host.Failure();
        // A slot the host does not offer ends the call that used it; the
        // host's message names the slot.
        if (failure.find("which the host does not offer") != std::string::npos) return Failed(failure);
        // Any other failure is a skip, since the list of slots would be incomplete and a pass
        // would claim more than was seen.
        if (!failure.empty()) return Skipped("the gauge fails before all its calls are seen: " + failure);
        // The set drops repeats and sorts by number: calls to slots 5, 2 and 5 are listed as
        // "slots 2, 5".
        std::set<uint32_t> slots;
        for (const ServiceCall& call : host.Calls())
            slots.insert(static_cast<uint32_t>(call.Service));
        std::string list;
        for (uint32_t slot : slots)
            list += (list.empty() ? "" : ", ") + std::to_string(slot);
        return Passed("slots " + list);
    });
}

CheckResult CheckKillReleases(const std::string& path)
{
    return ForEachGauge(path, [](PanelHost& host) {
        if (const Completion started = StartGauge(host); !started)
            return Skipped("the gauge does not start: " + started.Refused().Reason);
        // Read before kill: a gauge that registers no mouse table has none to release, so its kill
        // is not asked to.
        const bool registered = host.RegisteredMouseTable() != nullptr;
        // Drops the calls recorded while starting, so that those searched below were made by kill.
        host.ClearRecords();
        if (!host.Kill()) return Failed(host.Failure());
        const std::vector<ServiceCall>& calls = host.Calls();
        const auto unregister = std::find_if(calls.begin(), calls.end(), [](const ServiceCall& call) {
            return call.Service == Slot::UnregisterMouseList;
        });
        const auto killList = std::find_if(
            calls.begin(), calls.end(), [](const ServiceCall& call) { return call.Service == Slot::KillElementList; });
        if (killList == calls.end()) return Failed("kill did not kill the element list");
        if (killList->Args[0] != Word(&host.Root())) return Failed("kill killed an element list other than the root");
        if (registered && host.RegisteredMouseTable() != nullptr) return Failed("kill left the mouse table registered");
        // Both iterators point into one vector, so the later position is the later call:
        // unregister at 0 and kill at 1 passes, the reverse fails.
        if (unregister != calls.end() && unregister > killList)
            return Failed("kill killed the element list before it unregistered the mouse table");
        return Passed();
    });
}

CheckResult CheckReinstall(const std::string& path)
{
    // As a constexpr it can be read in the lambda without a capture.
    constexpr int Rounds = 3;
    return ForEachGauge(path, [](PanelHost& host) {
        bool registeredFirst = false;
        for (int round = 1; round <= Rounds; ++round) {
            // Without this, round 1's InstallElementList call would still be found in round 2 and
            // hide an install that made none. The host itself is kept, so what a kill leaves
            // behind meets the next install.
            host.ClearRecords();
            const Completion started = StartGauge(host);
            const std::string when = "install " + std::to_string(round) + ": ";
            if (!started) return Failed(when + started.Refused().Reason);
            if (!Called(host.Calls(), Slot::InstallElementList)) return Failed(when + "no element list installed");
            const bool registered = host.RegisteredMouseTable() != nullptr;
            // Round 1 sets what later rounds must match: a gauge that never registers a table
            // passes, one that registers it only the first time fails at "install 2".
            if (round == 1) registeredFirst = registered;
            if (registered != registeredFirst) return Failed(when + "the mouse table is not registered again");
            if (!host.Kill()) return Failed("kill " + std::to_string(round) + ": " + host.Failure());
        }
        return Passed(std::to_string(Rounds) + " rounds");
    });
}

} // namespace gaugehost
