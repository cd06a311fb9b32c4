#pragma once
// Opening addresses with the system. Only http and https are opened; the address goes to the opener as
// one argument of its own, never through a shell.

#include <string>

namespace platform {

class UrlOpener {
 public:
  static bool isWebAddress(const std::string& url);
  // Traces `url URL opened|refused`; headless runs only trace.
  static bool open(const std::string& url);
};

}  // namespace platform
