#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>

#include "engine/Log.h"
#include "platform/Platform.h"

extern char** environ;

namespace platform {

namespace {

bool _startsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool _spawnOpener(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Reap the opener when it ends, without holding up the game.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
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
  if (opened && !options().headless) {
    opened = _spawnOpener(url);
    if (!opened) std::fprintf(stderr, "salon: cannot start xdg-open for %s\n", url.c_str());
  }
  engine::trace("url", {url, opened ? "opened" : "refused"});
  return opened;
}

}  // namespace platform
