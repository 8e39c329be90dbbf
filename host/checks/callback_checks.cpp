// Checks that feed a gauge's callbacks and handlers the values a careless
// simulator might give them: not-a-numbers, infinities, both zeros, huge,
// tiny and negative numbers. The host already refuses a write outside a text
// buffer; these checks add that every text ends inside its buffer.
#include "host/checks/check_support.h"
#include "host/panel/panel_state.h"

namespace bench {

CheckResult CheckTextCallbacks(const std::string& path)
{
    return ForEachGauge(path, [](PanelHost& host) {
        const std::string failure = StartGauge(host);
        if (!failure.empty()) return Skipped("the gauge does not start: " + failure);
        int texts = 0;
        for (const PlacedElement& placed : PlacedElementTree(host.Gauge())) {
            if (placed.Element->ElementKind != StringKind) continue;
            ++texts;
            auto& text = *reinterpret_cast<StringElement*>(placed.Element);
            for (const AdversarialValue& value : AdversarialValues()) {
                const std::string what = placed.Place + " given " + value.Name + ": ";
                if (!host.CallText(text, value.Value)) return Failed(what + host.Failure());
                if (!UnterminatedText(host).empty()) return Failed(what + "its text has no end inside its buffer");
            }
        }
        if (texts == 0) return Skipped("no text element");
        return Passed(Counted(texts, "text callback"));
    });
}

CheckResult CheckIconCallbacks(const std::string& path)
{
    return ForEachGauge(path, [](PanelHost& host) {
        const std::string failure = StartGauge(host);
        if (!failure.empty()) return Skipped("the gauge does not start: " + failure);
        int icons = 0;
        for (const PlacedElement& placed : PlacedElementTree(host.Gauge())) {
            if (placed.Element->ElementKind != IconKind) continue;
            ++icons;
            auto& icon = *reinterpret_cast<IconElement*>(placed.Element);
            for (const AdversarialValue& value : AdversarialValues()) {
                icon.BoundVar.Value = value.Value;
                if (icon.BoundVar.VarId != 0) host.SetVar(icon.BoundVar.VarId, value.Value);
                if (!host.CallIcon(icon))
                    return Failed(placed.Place + " bound to " + value.Name + ": " + host.Failure());
            }
        }
        if (icons == 0) return Skipped("no icon element");
        return Passed(Counted(icons, "icon callback"));
    });
}

CheckResult CheckMouseHandlers(const std::string& path)
{
    return ForEachGauge(path, [](PanelHost& host) {
        const std::string failure = StartGauge(host);
        if (!failure.empty()) return Skipped("the gauge does not start: " + failure);
        int handlers = 0, keyEvents = 0;
        for (const MouseRect* rect = host.RegisteredMouseTable(); rect && rect->RectKind != MouseTableEnd; ++rect) {
            if (rect->RectKind != MouseChild) continue;
            if (rect->ClickHandler != nullptr) {
                ++handlers;
            } else if (rect->KeyEventId != 0) {
                ++keyEvents;
            }
        }
        const std::string found =
            Counted(handlers, "handler") + ", " + Counted(keyEvents, "record") + " that send a key event";
        if (handlers == 0) return Skipped(found);
        const uint32_t arguments[][2] = {{0, 0}, {1, 1}, {0xFFFFFFFF, 0xFFFFFFFF}, {0x80000000, 0x7FFFFFFF}};
        for (const auto& pair : arguments) {
            const std::string problem = CallEveryHandler(host, pair[0], pair[1]);
            if (!problem.empty()) return Failed(problem);
            if (!UnterminatedText(host).empty())
                return Failed("after the handlers, " + UnterminatedText(host) + " has no end inside its buffer");
        }
        return Passed(found);
    });
}

CheckResult CheckAdversarialVariables(const std::string& path)
{
    return ForEachGauge(path, [](PanelHost& host) {
        const std::string failure = StartGauge(host);
        if (!failure.empty()) return Skipped("the gauge does not start: " + failure);
        // A handler may look up variables no update reads.
        if (const std::string problem = CallEveryHandler(host); !problem.empty())
            return Skipped("its handlers fail: " + problem);
        const std::set<uint32_t> ids = VariablesRead(host, host.Calls());
        if (ids.empty()) return Skipped("the gauge reads no variable");
        for (const AdversarialValue& value : AdversarialValues()) {
            for (uint32_t id : ids)
                host.SetVar(id, value.Value);
            const std::string what = std::string("every variable ") + value.Name + ": ";
            if (!host.Update() || !host.RefreshElements()) return Failed(what + host.Failure());
            if (const std::string problem = CallEveryHandler(host); !problem.empty()) return Failed(what + problem);
            if (const std::string place = UnterminatedText(host); !place.empty())
                return Failed(what + place + " has no end inside its buffer");
        }
        return Passed(Counted(ids.size(), "variable"));
    });
}

} // namespace bench
