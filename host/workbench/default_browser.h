// The page shown in the user's default browser: xdg-open on Linux,
// ShellExecute on Windows. GAUGEHOST_BROWSER, where set, names a program to
// run with the address instead (the tests' stand-in for a browser).
#pragma once

#include <string>

namespace gaugehost {

inline constexpr char BrowserVariable[] = "GAUGEHOST_BROWSER";

// Starts the browser on `url` without waiting for it; "" once started, else
// why it could not be.
std::string OpenInDefaultBrowser(const std::string& url);

} // namespace gaugehost
