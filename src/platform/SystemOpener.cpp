/*
 * Starts xdg-open as a separate process with the address as its single argument and does not wait
 * for it.
 */
#include "platform/SystemOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

extern char** environ;

namespace platform {

bool openWithSystem(const std::string& url) {
  std::string program = "xdg-open";
  // argv needs writable characters, so the constant address is copied.
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "salon: cannot start xdg-open for %s\n", url.c_str());
    return false;
  }
  // Reap the opener when it ends, without holding up the game.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  // True means the opener was started, not that it managed to show the address.
  return true;
}

void handOverPhoto(const std::string&) {}

}  // namespace platform
