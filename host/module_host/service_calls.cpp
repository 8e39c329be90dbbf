/*
 * Turns recorded service calls and key events into text: SlotName looks up the name that Describe
 * puts before the arguments, and the stream operators add no newline.
 */
#include "host/module_host/service_calls.h"

#include <cstdio>

namespace gaugehost {

const char* SlotName(Slot slot)
{
    const OfferedService* service = FindOfferedService(SlotIndex(slot));
    return service != nullptr ? service->Name : "?";
}

std::string Describe(const ServiceCall& call)
{
    std::string text = SlotName(call.Service);
    text += '(';
    for (std::size_t i = 0; i < call.Args.size(); ++i) {
        // The longest piece, ", 0xFFFFFFFF", takes twelve characters and a terminator, so it fits.
        char word[16];
        std::snprintf(word, sizeof word, "%s0x%X", i == 0 ? "" : ", ", call.Args[i]);
        text += word;
    }
    return text + ')';
}

std::ostream& operator<<(std::ostream& out, const ServiceCall& call) { return out << Describe(call); }

std::ostream& operator<<(std::ostream& out, const KeyEvent& event)
{
    char text[40];
    std::snprintf(text, sizeof text, "key event 0x%X value %u", event.Id, event.Value);
    return out << text;
}

} // namespace gaugehost
