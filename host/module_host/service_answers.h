// What the host gives a module back from its services, as plain words: the
// panel host stores them through native pointers, the instruction benchmark
// into an emulator's memory, and a module sees the same from both.
#pragma once

#include <cstdint>

#include "frame/service_slots.h"

namespace gaugehost {

// A word of the host's own, which a gauge's query routine hands back to it.
inline constexpr uint32_t QueryElementListAnswer = 0x5157;

// What a service leaves in EAX. One that answers nothing leaves zero, which
// no caller reads.
constexpr uint32_t AnswerOf(ServiceSlot slot)
{
    return slot == ServiceSlot::QueryElementList ? QueryElementListAnswer : 0;
}

// The host's record that InstallElementList names in the root's LoadedImage;
// InstallMouseList is later given the address of its second word.
inline constexpr uint32_t LoadedImageRecordWords[4] = {0x1A4E0001, 0x1A4E0002, 0x1A4E0003, 0x1A4E0004};

} // namespace gaugehost
