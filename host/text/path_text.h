// File and folder names as the host holds them: UTF-8 in a std::string on
// both platforms, whatever script they are in. On Windows every call that
// names a file goes through the system's UTF-16 ("wide") functions with the
// name converted here; the ANSI functions would turn a name outside the
// user's code page into question marks. On Linux a name is its bytes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace gaugehost {

std::filesystem::path PathOf(std::string_view name);
std::string TextOf(const std::filesystem::path& path);
// std::fopen of a name held as above.
std::FILE* OpenFile(const std::string& name, const char* mode);

// How much of `utf8` a writer may convert now: all of it but a last
// character whose bytes have not all come yet, which waits for the next
// write rather than turning into U+FFFD.
std::size_t CompleteUtf8Length(std::string_view utf8);

#ifdef _WIN32
// UTF-8 to UTF-16 and back; a byte sequence that is not UTF-8 becomes
// U+FFFD, as it would in any Windows program.
std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);
#endif

} // namespace gaugehost
