// Text where the program meets the system: its arguments and what it prints.
// Inside, the program holds every name as UTF-8 on both platforms.
#pragma once

#include <string>
#include <vector>

namespace gaugehost {

// What the system hands the program its arguments in. On Windows the UTF-16
// ones wmain receives: the ANSI ones main receives have lost every character
// outside the user's code page (a folder named in Cyrillic on a Western
// Windows) to question marks.
#ifdef _WIN32
using ArgumentChar = wchar_t;
#else
using ArgumentChar = char;
#endif

// The program's arguments, its own name first, as UTF-8.
std::vector<std::string> ProgramArguments(int argc, ArgumentChar** argv);

// From here on, std::cout and std::cerr, which carry UTF-8, show as that
// text in a Windows console window (through its UTF-16 call, whatever the
// console's code page); where either goes to a pipe or a file it stays
// UTF-8, byte for byte. Nothing to do on Linux.
void ShowOutputAsText();

} // namespace gaugehost
