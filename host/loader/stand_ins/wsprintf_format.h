// USER32's wsprintfA formatting, apart from how its arguments arrive: the
// host's stand-in reads them from its own stack, the instruction benchmark
// from the emulated one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace gaugehost {

struct WsprintfArguments {
    // The next 32-bit argument word: every conversion the formatter knows takes one.
    std::function<uint32_t()> NextWord;
    // The string a %s argument word points to.
    std::function<std::string(uint32_t address)> TextAt;
};

// The text wsprintfA writes, without its terminating zero: never more than
// 1023 characters. Nullopt for a conversion USER32's formatter does not
// support (floating point, for one).
std::optional<std::string> FormatLikeWsprintf(const char* format, const WsprintfArguments& arguments);

} // namespace gaugehost
