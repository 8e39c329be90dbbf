/*
 * Writes recorded service calls and key events as text. Describe joins a slot's name from SlotName
 * with the arguments in hex, and the stream operators add no newline.
 */
#include "host/panel/service_calls.h"

#include <cstdio>

namespace bench {

const char* SlotName(Slot slot)
{
    // There is no default case, so a compiler that warns of unhandled enumerators can point out a
    // slot added without a name. A value not listed falls out of the switch to "?".
    switch (slot) {
    case Slot::TouchElement: return "TouchElement";
    case Slot::EndElementChange: return "EndElementChange";
    case Slot::BeginElementChange: return "BeginElementChange";
    case Slot::QueryElementList: return "QueryElementList";
    case Slot::InstallElementList: return "InstallElementList";
    case Slot::InitializeElementList: return "InitializeElementList";
    case Slot::UpdateElementList: return "UpdateElementList";
    case Slot::GenerateElementList: return "GenerateElementList";
    case Slot::DrawElementList: return "DrawElementList";
    case Slot::KillElementList: return "KillElementList";
    case Slot::InstallMouseList: return "InstallMouseList";
    case Slot::RegisterMouseList: return "RegisterMouseList";
    case Slot::UnregisterMouseList: return "UnregisterMouseList";
    case Slot::TriggerKeyEvent: return "TriggerKeyEvent";
    case Slot::InitializeVar: return "InitializeVar";
    case Slot::LookupVar: return "LookupVar";
    }
    return "?";
}

std::string Describe(const ServiceCall& call)
{
    // LookupVar with the one argument 0x1F gives "LookupVar(0x1F)"; without arguments the brackets
    // stay, empty.
    std::string text = SlotName(call.Service);
    text += '(';
    for (std::size_t i = 0; i < call.Args.size(); ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "%s0x%X", i == 0 ? "" : ", ", call.Args[i]);
        text += word;
    }
    return text + ')';
}

std::ostream& operator<<(std::ostream& out, const ServiceCall& call) { return out << Describe(call); }

std::ostream& operator<<(std::ostream& out, const KeyEvent& event)
{
    // The longest text, with ten digits of value and eight of id, is 37 characters and a
    // terminator.
    char text[40];
    std::snprintf(text, sizeof text, "key event 0x%X value %u", event.Id, event.Value);
    return out << text;
}

} // namespace bench
