/*
 * Loads a module's gauges one at a time, runs a given check on each and folds the results into one
 * verdict. ForEachGauge hands the check a loaded host that has not been started; the check brings
 * it up with StartGauge before calling into it further. CallEveryHandler and UnterminatedText then
 * work on that running gauge, the first reporting a failed call and the second looking at what the
 * calls left in the text buffers. Failures travel as a Completion holding a reason, which the
 * checks turn into a failed or skipped result.
 */
#include "host/checks/check_support.h"

#include <cstring>
#include <limits>

#include "host/module_host/panel_state.h"
#include "host/text/module_text.h"

namespace gaugehost {

std::string Counted(std::size_t count, const std::string& thing)
{
    // Only 1 is singular, so none gives "0 handlers". The "s" goes on the end, so the thing's last
    // word must be the one to take it.
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

CheckResult Passed(std::string detail) { return {CheckOutcome::Passed, std::move(detail)}; }
CheckResult Failed(std::string detail) { return {CheckOutcome::Failed, std::move(detail)}; }
CheckResult Skipped(std::string detail) { return {CheckOutcome::Skipped, std::move(detail)}; }

CheckResult ForEachGauge(const std::string& modulePath, const std::function<CheckResult(PanelHost&)>& check)
{
    // Copies of the names, because the probe and the records it read are gone at the end of the
    // block.
    std::vector<std::string> names;
    {
        PanelHost probe;
        std::string error;
        // Its records read, the first gauge may still be one that does not run here.
        if (!probe.Load(modulePath, error) && probe.Records().Gauges.empty())
            return Failed("the module does not load: " + error);
        for (const GaugeHeader* gauge : probe.Records().Gauges)
            names.emplace_back(gauge->GaugeName);
    }
    std::vector<std::string> passed, skipped;
    for (const std::string& name : names) {
        const auto host = std::make_unique<PanelHost>();
        std::string error;
        const bool loaded = host->Load(modulePath, error, name);
        // No records at all means the file could not be read as a module, a failure; records
        // without a successful load mean a gauge that cannot run here, which is skipped.
        if (!loaded && host->Records().Gauges.empty()) return Failed("gauge " + ModuleText(name) + ": " + error);
        const CheckResult result = loaded ? check(*host) : Skipped(error);
        const std::string detail = "gauge " + ModuleText(name) + (result.Detail.empty() ? "" : ": " + result.Detail);
        // The first failure is the whole verdict: gauges already passed are not mentioned and
        // those after it are not run.
        if (result.Outcome == CheckOutcome::Failed) return Failed(detail);
        (result.Outcome == CheckOutcome::Passed ? passed : skipped).push_back(detail);
    }
    const auto join = [](const std::vector<std::string>& parts) {
        std::string text;
        for (const std::string& part : parts)
            text += (text.empty() ? "" : "; ") + part;
        return text;
    };
    // One pass is enough to pass the module, and the reasons of skipped gauges are then left out
    // of the detail.
    if (passed.empty()) return Skipped(join(skipped));
    return Passed(join(passed));
}

Completion StartGauge(PanelHost& host)
{
    // Each step runs only if the one before it succeeded, so Failure speaks of the step that
    // stopped.
    if (!host.Install() || !host.Initialize() || !host.Update() || !host.RefreshElements())
        return Refusal{500, host.Failure()};
    return Done{};
}

Completion CallEveryHandler(PanelHost& host, uint32_t first, uint32_t second)
{
    const MouseRect* table = host.RegisteredMouseTable();
    for (int i = 0; table != nullptr && table[i].RectKind != MouseTableEnd; ++i) {
        if (table[i].RectKind != MouseChild || table[i].ClickHandler == nullptr) continue;
        uint32_t result = 0;
        // Counts from 1 over every record, those without a handler included, so the number is the
        // record's position in the table.
        const std::string what = "mouse record " + std::to_string(i + 1) + ": ";
        if (!host.CallHandler(table[i], first, second, &result)) return Refusal{500, what + host.Failure()};
        if (result != 1) return Refusal{500, what + "its handler returned " + std::to_string(result) + ", not 1"};
    }
    return Done{};
}

std::string UnterminatedText(const PanelHost& host)
{
    for (const PlacedElement& placed : PlacedElementTree(host.Gauge())) {
        if (placed.Element->ElementKind != StringKind) continue;
        const auto* text = reinterpret_cast<const StringElement*>(placed.Element);
        // CharCount leaves out the terminator: a count of 8 means 9 bytes are searched. An element
        // with no buffer has nothing to end and is passed over.
        if (text->TextBuffer != nullptr && std::memchr(text->TextBuffer, 0, text->CharCount + 1) == nullptr)
            return placed.Place;
    }
    return "";
}

std::span<const AdversarialValue> AdversarialValues()
{
    using limits = std::numeric_limits<double>;
    // Static, so the returned span stays valid. Several values sit at the edge of a 32-bit
    // integer: 2^31 is one above the largest and -2^31 - 1 one below the smallest, while 0.999999
    // truncates to 0.
    static const AdversarialValue values[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {limits::quiet_NaN(), "NaN"},
        {-limits::quiet_NaN(), "-NaN"},
        {limits::infinity(), "infinity"},
        {-limits::infinity(), "-infinity"},
        {limits::max(), "the largest double"},
        {-limits::max(), "the most negative double"},
        {1e300, "1e300"},
        {-1e300, "-1e300"},
        {2147483648.0, "2^31"},
        {-2147483649.0, "-2^31 - 1"},
        {1e10, "1e10"},
        {-123456.75, "-123456.75"},
        {-1.0, "-1"},
        {0.999999, "0.999999"},
        {limits::denorm_min(), "the smallest denormal"},
        {-limits::min(), "the smallest negative normal"},
    };
    return values;
}

} // namespace gaugehost
