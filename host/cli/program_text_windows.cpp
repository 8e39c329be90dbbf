#include "host/cli/program_text.h"

#include <windows.h>

#include <shellapi.h>

#include <iostream>
#include <streambuf>

#include "host/text/path_text.h"

namespace gaugehost {
namespace {

// A stream's bytes written to a console as the UTF-16 text they spell. A
// character split between two writes waits for its last byte.
class ConsoleText final : public std::streambuf {
public:
    explicit ConsoleText(HANDLE console) : console_(console) {}

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            pending_ += traits_type::to_char_type(c);
            Write();
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        pending_.append(text, static_cast<std::size_t>(count));
        Write();
        return count;
    }

private:
    // The length of `pending_` less a last character whose bytes have not all come.
    std::size_t CompleteLength() const
    {
        const std::size_t size = pending_.size();
        for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
            const auto byte = static_cast<unsigned char>(pending_[size - back]);
            if ((byte & 0xC0) == 0x80) continue; // a continuation byte
            const std::size_t needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return needs > back ? size - back : size;
        }
        return size;
    }
    void Write()
    {
        const std::size_t complete = CompleteLength();
        const std::wstring wide = WideText(std::string_view(pending_).substr(0, complete));
        pending_.erase(0, complete);
        for (std::size_t at = 0; at < wide.size();) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 8192));
            if (!WriteConsoleW(console_, wide.data() + at, chunk, &written, nullptr) || written == 0) return;
            at += written;
        }
    }

    HANDLE console_;
    std::string pending_;
};

bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

} // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i)
        args.push_back(Utf8Text(wide[i]));
    LocalFree(wide);
    return args;
}

void ShowOutputAsText()
{
    // Kept for the program's life: the streams write to them until its end.
    static ConsoleText* out = nullptr;
    static ConsoleText* err = nullptr;
    if (const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE); IsConsole(handle)) {
        std::cout.flush();
        out = new ConsoleText(handle);
        std::cout.rdbuf(out);
    }
    if (const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE); IsConsole(handle)) {
        err = new ConsoleText(handle);
        std::cerr.rdbuf(err);
    }
}

} // namespace gaugehost
