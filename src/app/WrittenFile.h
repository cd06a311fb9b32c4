#pragma once
// Closing a file written through stdio. Buffered writes fail late: a full disk or a device that takes
// nothing (/dev/full) only shows in the flush or the close, so a writer asks here whether all of it went out.

#include <cstdio>

namespace app {

// Flushes and closes the file; false when any write to it failed. Nothing to close is no failure.
bool closeWritten(std::FILE* file);

}  // namespace app
