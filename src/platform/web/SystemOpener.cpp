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

// The album lives in the page's storage, out of the player's reach: the photo also comes as a download.
EM_JS(void, _download, (const char* path), {
  if (typeof document === 'undefined') return;
  var file = UTF8ToString(path);
  var link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([FS.readFile(file)], {type: file.endsWith('.png') ? 'image/png' : 'image/jpeg'}));
  link.download = file.substring(file.lastIndexOf('/') + 1);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
});

}  // namespace

void handOverPhoto(const std::string& path) { _download(path.c_str()); }

bool openWithSystem(const std::string& url) { return _openInBrowser(url.c_str()) != 0; }

}  // namespace platform
