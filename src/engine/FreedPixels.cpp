#include "engine/FreedPixels.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#define SALON_PAGE_ADVICE 1
#endif

// Held pixels are still allocated, so the address sanitizer would not see a read of a texture's pixels
// after it went: they are poisoned while held.
#if defined(__SANITIZE_ADDRESS__)
#define SALON_POISON_HELD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SALON_POISON_HELD 1
#endif
#endif
#ifdef SALON_POISON_HELD
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

struct _Held {
  std::unique_ptr<uint32_t[]> pixels;
  size_t bytes;
  uintptr_t next, end;  // the whole pages within the buffer not given back yet
};

// Pages given back at a time: some 30 microseconds.
constexpr size_t SLICE_BYTES = size_t{256} << 10;

struct _State {
  std::mutex mutex;
  // The oldest first; the first `emptied` have given back all their pages.
  std::deque<_Held> held;
  size_t emptied = 0;
  size_t heldBytes = 0, residentBytes = 0, cap = FreedPixels::BYTE_CAP;
};

// Never destroyed: textures may still go while the program's statics are torn down.
_State& _state() {
  static _State* state = new _State;
  return *state;
}

using Freed = std::vector<std::unique_ptr<uint32_t[]>>;

// Under the lock: the held buffer at `at` leaves, to be freed by the caller once the lock is let go.
void _drop(_State& s, size_t at, Freed& freed) {
  _Held& h = s.held[at];
#ifdef SALON_POISON_HELD
  ASAN_UNPOISON_MEMORY_REGION(h.pixels.get(), h.bytes);
#endif
  s.heldBytes -= h.bytes;
  s.residentBytes -= h.end - h.next;
  freed.push_back(std::move(h.pixels));
  s.held.erase(s.held.begin() + static_cast<std::ptrdiff_t>(at));
  if (at < s.emptied) --s.emptied;
}

void _keepWithinCaps(_State& s, Freed& freed) {
  while (s.residentBytes > s.cap && s.emptied < s.held.size()) _drop(s, s.emptied, freed);
  while (s.emptied > FreedPixels::EMPTIED_CAP) _drop(s, 0, freed);
}

}  // namespace

void FreedPixels::hold(std::unique_ptr<uint32_t[]> pixels, size_t bytes) {
#ifdef SALON_PAGE_ADVICE
  if (!pixels || bytes < LARGE_BYTES) return;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t at = reinterpret_cast<uintptr_t>(pixels.get());
  // Whole pages only: the allocator's own words lie just outside the buffer.
  const uintptr_t next = (at + page - 1) / page * page, end = std::max(next, (at + bytes) / page * page);
  _State& s = _state();
#ifdef SALON_POISON_HELD
  ASAN_POISON_MEMORY_REGION(pixels.get(), bytes);
#endif
  Freed freed;  // destroyed after the lock
  std::lock_guard lock(s.mutex);
  s.held.push_back({std::move(pixels), bytes, next, end});
  s.heldBytes += bytes;
  s.residentBytes += end - next;
  _keepWithinCaps(s, freed);
#else
  (void)pixels, (void)bytes;
#endif
}

void FreedPixels::releaseFor(int64_t microseconds) {
#ifdef SALON_PAGE_ADVICE
  if (microseconds <= 0) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  _State& s = _state();
  Freed freed;  // destroyed after the lock
  std::lock_guard lock(s.mutex);
  while (s.emptied < s.held.size() && std::chrono::steady_clock::now() < until) {
    _Held& oldest = s.held[s.emptied];
    const size_t slice = std::min<size_t>(SLICE_BYTES, oldest.end - oldest.next);
    if (slice > 0) madvise(reinterpret_cast<void*>(oldest.next), slice, MADV_DONTNEED);
    oldest.next += slice;
    s.residentBytes -= slice;
    if (oldest.next == oldest.end) ++s.emptied;
  }
  _keepWithinCaps(s, freed);
#else
  (void)microseconds;
#endif
}

void FreedPixels::releaseAll() {
  _State& s = _state();
  Freed freed;
  std::lock_guard lock(s.mutex);
  while (!s.held.empty()) _drop(s, s.held.size() - 1, freed);
}

size_t FreedPixels::heldBytes() {
  _State& s = _state();
  std::lock_guard lock(s.mutex);
  return s.heldBytes;
}

size_t FreedPixels::residentBytes() {
  _State& s = _state();
  std::lock_guard lock(s.mutex);
  return s.residentBytes;
}

void FreedPixels::setByteCap(size_t bytes) {
  _State& s = _state();
  Freed freed;
  std::lock_guard lock(s.mutex);
  s.cap = bytes;
  _keepWithinCaps(s, freed);
}

}  // namespace engine
