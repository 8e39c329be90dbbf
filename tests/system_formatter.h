// USER32's wsprintfA as a module meets it: the system's own on Windows, the
// bench's stand-in elsewhere. Where Windows versions may format a value
// differently, a test asks it for the text rather than fixing one.
#pragma once

#include <cstdint>
#include <string>

#ifdef _WIN32
extern "C" __declspec(dllimport) int __cdecl wsprintfA(char* out, const char* format, ...);
#else
#include <gtest/gtest.h>

#include "host/loader/stand_ins/windows_stand_ins.h"
#endif

namespace gaugehost {

#ifndef _WIN32
using Wsprintf = int(__attribute__((cdecl)) *)(char*, const char*, ...);

// The bench's stand-in, as the loader binds it to a module's import.
inline Wsprintf StandInWsprintf()
{
    for (const StandIn& standIn : WindowsStandIns()) {
        if (standIn.Name == "wsprintfA") return reinterpret_cast<Wsprintf>(standIn.Address);
    }
    ADD_FAILURE() << "no stand-in for wsprintfA";
    return nullptr;
}
#endif

inline std::string SystemWsprintf(const char* format, int32_t value)
{
    char text[1025] = {};
#ifdef _WIN32
    const int length = wsprintfA(text, format, value);
#else
    const Wsprintf wsprintf = StandInWsprintf();
    if (wsprintf == nullptr) return "";
    const int length = wsprintf(text, format, value);
#endif
    return std::string(text, static_cast<std::size_t>(length < 0 ? 0 : length));
}

} // namespace gaugehost
