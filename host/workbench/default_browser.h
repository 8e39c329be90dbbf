// The page shown in the user's default browser: xdg-open on Linux,
// ShellExecute on Windows. GAUGEHOST_BROWSER, where set, names a program to
// run with the address instead (the tests' stand-in for a browser).
#pragma once

#include <string>

#include "host/text/outcome.h"

namespace gaugehost {

inline constexpr char BrowserVariable[] = "GAUGEHOST_BROWSER";

// Starts the browser on `url` without waiting for it; refused with why it
// could not be.
Completion OpenInDefaultBrowser(const std::string& url);

} // namespace gaugehost
