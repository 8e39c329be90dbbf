// The x87 state around a call into module code that was abandoned by a jump:
// the module may have left values on the register stack, and the host's
// control word (its precision and masked exceptions) must be the one it had.
#pragma once

#include <cstdint>

namespace gaugehost {

inline uint16_t X87ControlWord()
{
    uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void SetX87ControlWord(uint16_t controlWord) { asm volatile("fldcw %0" : : "m"(controlWord)); }

// Empties the register stack and puts back `controlWord`.
inline void ResetX87(uint16_t controlWord) { asm volatile("fninit\n\tfldcw %0" : : "m"(controlWord)); }

} // namespace gaugehost
