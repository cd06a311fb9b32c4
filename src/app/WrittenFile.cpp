/*
 * Closes the file even after a failed flush, yet reports that failure.
 */
#include "app/WrittenFile.h"

namespace app {

bool closeWritten(std::FILE* file) {
  if (!file) return true;
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  return std::fclose(file) == 0 && flushed;
}

}  // namespace app
