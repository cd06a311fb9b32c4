/*
 * Trims the glibc heap and counts the calls; elsewhere only the count moves on.
 */
#include "app/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

namespace {
uint64_t _returns = 0;
}  // namespace

void returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  ++_returns;
}

uint64_t freedMemoryReturns() { return _returns; }

}  // namespace app
