// Checks that feed a gauge's callbacks and handlers the values a careless
// simulator might give them: not-a-numbers, infinities, both zeros, huge,
// tiny and negative numbers. The host already refuses a write outside a text
// buffer; these checks add that every text ends inside its buffer.
#include "host/checks/check_support.h"
#include "host/module_host/panel_state.h"

namespace gaugehost {

namespace {

// Every element of one kind, fed every adversarial value by `feed`, which
// returns "" or what went wrong.
CheckResult FeedEachElement(const std::string& path, uint32_t kind, const char* callback,
                            const std::function<std::string(PanelHost&, ElementHeader&, const AdversarialValue&)>& feed)
{
    // The lambda holds kind, callback and feed by reference, which works because ForEachGauge
    // makes all its calls before it returns.
    return ForEachGauge(path, [&](PanelHost& host) {
        if (const Completion started = StartGauge(host); !started)
            return Skipped("the gauge does not start: " + started.Refused().Reason);
        // Counts elements, not calls: three text elements report "3 text callbacks", though each
        // is called once for every value.
        std::size_t fed = 0;
        for (const PlacedElement& placed : PlacedElementTree(host.Gauge())) {
            if (placed.Element->ElementKind != kind) continue;
            ++fed;
            for (const AdversarialValue& value : AdversarialValues()) {
                // The same host serves every element and value, so whatever one call leaves in the
                // gauge is still there for the next. The first problem ends the check.
                const std::string problem = feed(host, *placed.Element, value);
                if (!problem.empty()) return Failed(placed.Place + " given " + value.Name + ": " + problem);
            }
        }
        // Without this a gauge that has no such element would pass having tested nothing.
        if (fed == 0) return Skipped("no " + ElementKindName(kind) + " element");
        return Passed(Counted(fed, callback));
    });
}

} // namespace

CheckResult CheckTextCallbacks(const std::string& path)
{
    return FeedEachElement(path, StringKind, "text callback",
                           [](PanelHost& host, ElementHeader& element, const AdversarialValue& value) -> std::string {
                               // The cast relies on FeedEachElement passing on only elements whose
                               // kind is StringKind.
                               if (!host.CallText(reinterpret_cast<StringElement&>(element), value.Value))
                                   return host.Failure();
                               // A call can succeed and still leave a text without its zero, so
                               // the buffers are scanned after each value, before the next call
                               // can write over them.
                               if (!UnterminatedText(host).empty()) return "its text has no end inside its buffer";
                               return "";
                           });
}

// The value reaches the callback both in the icon's own bound variable and as
// the host's value of the variable it binds.
CheckResult CheckIconCallbacks(const std::string& path)
{
    return FeedEachElement(path, IconKind, "icon callback",
                           [](PanelHost& host, ElementHeader& element, const AdversarialValue& value) -> std::string {
                               auto& icon = reinterpret_cast<IconElement&>(element);
                               icon.BoundVar.Value = value.Value;
                               // An id of 0 is taken as no bound variable, and then the value goes
                               // into the icon's own field alone. Both places are set before the
                               // call, so the callback finds the same value whichever it reads.
                               if (icon.BoundVar.VarId != 0) host.SetVar(icon.BoundVar.VarId, value.Value);
                               return host.CallIcon(icon) ? "" : host.Failure();
                           });
}

CheckResult CheckMouseHandlers(const std::string& path)
{
    return ForEachGauge(path, [](PanelHost& host) {
        if (const Completion started = StartGauge(host); !started)
            return Skipped("the gauge does not start: " + started.Refused().Reason);
        int handlers = 0, keyEvents = 0;
        // A gauge that registered no table gives null here: the loop is not entered, and the check
        // ends as skipped with no handlers.
        for (const MouseRect* rect = host.RegisteredMouseTable(); rect && rect->RectKind != MouseTableEnd; ++rect) {
            if (rect->RectKind != MouseChild) continue;
            // A record with both a handler and a key event counts as a handler only. The key
            // events are merely reported, since there is no module code to call for them.
            if (rect->ClickHandler != nullptr) {
                ++handlers;
            } else if (rect->KeyEventId != 0) {
                ++keyEvents;
            }
        }
        const std::string found =
            Counted(handlers, "handler") + ", " + Counted(keyEvents, "record") + " that send a key event";
        if (handlers == 0) return Skipped(found);
        // The corners of 32 bits: all zeros, ones, all bits set (-1 if read as signed), and the
        // smallest and largest signed values side by side.
        const uint32_t arguments[][2] = {{0, 0}, {1, 1}, {0xFFFFFFFF, 0xFFFFFFFF}, {0x80000000, 0x7FFFFFFF}};
        for (const auto& pair : arguments) {
            // A handler that returns anything but 1 stops the round here too, not only one that
            // fails to run.
            if (const Completion called = CallEveryHandler(host, pair[0], pair[1]); !called)
                return Failed(called.Refused().Reason);
            // The texts are scanned once a whole round is over, so the failure names the text
            // element left without an end, not the handler that wrote it.
            if (!UnterminatedText(host).empty())
                return Failed("after the handlers, " + UnterminatedText(host) + " has no end inside its buffer");
        }
        return Passed(found);
    });
}

CheckResult CheckAdversarialVariables(const std::string& path)
{
    return ForEachGauge(path, [](PanelHost& host) {
        if (const Completion started = StartGauge(host); !started)
            return Skipped("the gauge does not start: " + started.Refused().Reason);
        // A handler may look up variables no update reads.
        if (const Completion called = CallEveryHandler(host); !called)
            return Skipped("its handlers fail: " + called.Refused().Reason);
        // Taken from the calls recorded so far, so it has to follow both the start and the
        // handlers.
        const std::set<uint32_t> ids = VariablesRead(host, host.Calls());
        if (ids.empty()) return Skipped("the gauge reads no variable");
        for (const AdversarialValue& value : AdversarialValues()) {
            // All the variables take the same value before the update, so the gauge computes with,
            // say, NaN in every input at once.
            for (uint32_t id : ids)
                host.SetVar(id, value.Value);
            const std::string what = std::string("every variable ") + value.Name + ": ";
            if (!host.Update() || !host.RefreshElements()) return Failed(what + host.Failure());
            if (const Completion called = CallEveryHandler(host); !called)
                return Failed(what + called.Refused().Reason);
            // One scan covers the update, the refresh and the handlers, as all of them have run by
            // now with this value.
            if (const std::string place = UnterminatedText(host); !place.empty())
                return Failed(what + place + " has no end inside its buffer");
        }
        return Passed(Counted(ids.size(), "variable"));
    });
}

} // namespace gaugehost
