#include "host/loader/stand_ins/windows_stand_ins.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "host/guard/module_fault.h"
#include "host/loader/stand_ins/wsprintf_format.h"
#include "host/text/module_text.h"

namespace gaugehost {
namespace {

// Called from module code, which keeps the stack only 4-byte aligned.
#define STAND_IN extern "C" __attribute__((cdecl, force_align_arg_pointer))

// USER32's formatter: no floating point, and never more than 1024 bytes
// including the terminating zero.
STAND_IN int WsprintfA(char* out, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::optional<std::string> text = FormatLikeWsprintf(
        format, {.NextWord = [&arguments] { return va_arg(arguments, uint32_t); },
                 .TextAt = [](uint32_t address) { return std::string(reinterpret_cast<const char*>(address)); }});
    va_end(arguments);
    if (!text) ReportModuleFault("wsprintfA: unsupported format " + ModuleText(format));
    std::memcpy(out, text->c_str(), text->size() + 1);
    return static_cast<int>(text->size());
}

const StandIn standIns[] = {
    {"USER32.dll", "wsprintfA", reinterpret_cast<const void*>(&WsprintfA)},
};

} // namespace

std::span<const StandIn> WindowsStandIns() { return standIns; }

} // namespace gaugehost
