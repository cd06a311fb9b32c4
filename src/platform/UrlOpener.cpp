/*
 * Filters addresses before they reach the system opener: the scheme and characters are checked
 * first, and the outcome is traced either way.
 */
#include "platform/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "platform/Platform.h"
#include "platform/SystemOpener.h"

namespace platform {

namespace {

bool _startsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool UrlOpener::isWebAddress(const std::string& url) {
  bool web = _startsWithNoCase(url, "http://") || _startsWithNoCase(url, "https://");
  // Control characters have no business in an address handed to another program.
  return web && std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool UrlOpener::open(const std::string& url) {
  bool opened = isWebAddress(url);
  // A headless run skips the opener but still reports a valid address as opened, so its trace
  // matches a successful desktop run.
  if (opened && !options().headless) opened = openWithSystem(url);
  engine::trace("url", {url, opened ? "opened" : "refused"});
  return opened;
}

}  // namespace platform
