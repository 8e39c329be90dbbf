// The console window gaugehost.exe runs in. Explorer starts a console
// program in a window of its own, which closes the moment the program ends;
// at a prompt the program shares the prompt's window.
#pragma once

namespace gaugehost {

// True where no other program shares this process's console: started from
// Explorer (a double-click, a file dropped on it, Open with). Never so on
// Linux, nor without a console at all, nor under Wine from a Unix terminal.
bool ConsoleIsOurOwn();

// Until a key is pressed in the window (or a byte read, or the end, where
// standard input is not the console).
void WaitForKey();

} // namespace gaugehost
