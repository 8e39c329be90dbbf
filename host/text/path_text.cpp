/*
 * Converts file names between the host's UTF-8 strings and the platform's paths, and opens files
 * by such names. On Windows a name passes through the UTF-16 conversions here; elsewhere its bytes
 * are handed on unchanged. A separate helper finds where a text can be cut without splitting its
 * last character.
 */
#include "host/text/path_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace gaugehost {

std::size_t CompleteUtf8Length(std::string_view utf8)
{
    const std::size_t size = utf8.size();
    // Looks back for the last lead byte, at most four bytes, the longest UTF-8 character. For 61
    // E2 82 it finds E2 two bytes back, needing three, so 1 is returned; once AC follows, all 4
    // bytes count.
    for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(utf8[size - back]);
        if ((byte & 0xC0) == 0x80) continue; // a continuation byte
        const std::size_t needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needs > back ? size - back : size;
    }
    // Reached for empty text or a tail of continuation bytes alone, which no later byte could
    // complete, so nothing is held back.
    return size;
}

#ifdef _WIN32
std::wstring WideText(std::string_view utf8)
{
    // The system call fails on a size of zero, so empty text is answered before it.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The first call only measures. As the size is given explicitly, no terminating null is
    // counted in the length.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8Text(std::wstring_view wide)
{
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::filesystem::path PathOf(std::string_view name) { return std::filesystem::path(WideText(name)); }

std::string TextOf(const std::filesystem::path& path) { return Utf8Text(path.native()); }

std::FILE* OpenFile(const std::string& name, const char* mode)
{
    return _wfopen(WideText(name).c_str(), WideText(mode).c_str());
}
#else
std::filesystem::path PathOf(std::string_view name) { return std::filesystem::path(std::string(name)); }

std::string TextOf(const std::filesystem::path& path) { return path.native(); }

std::FILE* OpenFile(const std::string& name, const char* mode) { return std::fopen(name.c_str(), mode); }
#endif

} // namespace gaugehost
