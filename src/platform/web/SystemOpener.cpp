#include "platform/SystemOpener.h"

#include <emscripten.h>

namespace platform {

namespace {

// With "noopener" the page is not told whether a pop-up blocker stopped the tab.
EM_JS(int, _openInBrowser, (const char* url), {
  if (typeof window === 'undefined') return 0;
  window.open(UTF8ToString(url), '_blank', 'noopener');
  return 1;
});

}  // namespace

bool openWithSystem(const std::string& url) { return _openInBrowser(url.c_str()) != 0; }

}  // namespace platform
