// A Windows error code as the system words it, for messages of the Windows
// build only.
#pragma once

#ifdef _WIN32
#include <string>

namespace gaugehost {

// "Windows error 5: Access is denied"; the code alone where the system has no
// words for it. An insert the message leaves for its caller ("Bad EXE format
// for %1.") reads "the file": the file the call was about.
std::string WindowsErrorMessage(unsigned long code);

} // namespace gaugehost
#endif
