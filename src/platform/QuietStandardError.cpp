/*
 * Points the standard error descriptor at /dev/null and later restores a saved duplicate, which
 * also silences libraries that bypass this program's own logging.
 */
#include "platform/QuietStandardError.h"

#include <cstdio>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
QuietStandardError::QuietStandardError() {
  std::fflush(stderr);
  _saved = dup(STDERR_FILENO);
  int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // If either descriptor is missing, standard error stays as it was.
  if (_saved >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
  if (devNull >= 0) close(devNull);
}

QuietStandardError::~QuietStandardError() {
  // Without a saved duplicate there is nothing to restore.
  if (_saved < 0) return;
  std::fflush(stderr);
  dup2(_saved, STDERR_FILENO);
  close(_saved);
}
#else
QuietStandardError::QuietStandardError() = default;
QuietStandardError::~QuietStandardError() = default;
#endif

}  // namespace platform
