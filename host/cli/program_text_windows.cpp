/*
 * Converts between the system's UTF-16 and the program's UTF-8 at both ends. Arguments are
 * converted once on entry, and a standard stream that goes to a console gets a buffer that decodes
 * its bytes before writing them.
 */
#include "host/cli/program_text.h"

#include <windows.h>

#include <iostream>
#include <streambuf>

#include "host/text/path_text.h"

namespace gaugehost {
namespace {

// A stream's bytes written to a console as the UTF-16 text they spell.
class ConsoleText final : public std::streambuf {
public:
    explicit ConsoleText(HANDLE console) : console_(console) {}

protected:
    // No put area is ever set, so a character written singly arrives here at once.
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
    void Write()
    {
        // A character may be split between writes: of "é" (C3 A9), a lone C3 stays in pending_
        // until A9 follows.
        const std::size_t complete = CompleteUtf8Length(pending_);
        const std::wstring wide = WideText(std::string_view(pending_).substr(0, complete));
        pending_.erase(0, complete);
        for (std::size_t at = 0; at < wide.size();) {
            DWORD written = 0;
            // Long text goes in pieces, 20000 units as 8192, 8192 and 3616; `at` moves by what was
            // really written.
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
    // GetConsoleMode fails for a pipe or a file, which thus keeps its own buffer.
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

} // namespace

std::vector<std::string> ProgramArguments(int argc, ArgumentChar** argv)
{
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(Utf8Text(argv[i]));
    return args;
}

void ShowOutputAsText()
{
    // Kept for the program's life: the streams write to them until its end.
    static ConsoleText* out = nullptr;
    static ConsoleText* err = nullptr;
    if (const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE); IsConsole(handle)) {
        // Earlier output leaves through the old buffer first, which keeps the order.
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
