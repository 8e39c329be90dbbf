// The host owns the thread's x87 control word: a Direct3D host runs at 24-bit
// precision, and nothing stops a host from choosing another rounding. The
// display tests run under each setting here; the module must give the same
// texts under all of them and hand the control word back as it found it.
#pragma once

#include <cstdint>

#include "host/guard/x87_state.h"

namespace gaugehost {

struct X87Setting {
    const char* Name;
    uint16_t ControlWord; // every exception masked; precision and rounding vary
};

inline constexpr X87Setting X87Settings[] = {
    {"64-bit, to nearest", 0x037F}, {"53-bit, to nearest", 0x027F}, {"24-bit, to nearest", 0x007F},
    {"64-bit, chop", 0x0F7F},       {"24-bit, chop", 0x0C7F},       {"53-bit, down", 0x067F},
    {"53-bit, up", 0x0A7F},
};

// Sets a control word for one scope and restores the one before it.
class X87Scope {
public:
    explicit X87Scope(uint16_t word) : saved_(X87ControlWord()) { SetX87ControlWord(word); }
    ~X87Scope() { SetX87ControlWord(saved_); }
    X87Scope(const X87Scope&) = delete;
    X87Scope& operator=(const X87Scope&) = delete;

private:
    uint16_t saved_;
};

} // namespace gaugehost
