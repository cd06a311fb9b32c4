#pragma once
// Hands a web address to whatever shows it: xdg-open on the desktop, a new tab in the browser.

#include <string>

namespace platform {

bool openWithSystem(const std::string& url);

}  // namespace platform
