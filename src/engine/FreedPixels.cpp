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
  std::deque<_Held> held;  // the oldest first
  size_t heldBytes = 0, residentBytes = 0, cap = FreedPixels::BYTE_CAP;
};

// Never destroyed: textures may still go while the program's statics are torn down.
_State& _state() {
  static _State* state = new _State;
  return *state;
}

using Freed = std::vector<std::unique_ptr<uint32_t[]>>;

// Under the lock: the oldest buffer leaves, to be freed by the caller outside it.
void _popOldest(_State& s, Freed& freed) {
  _Held& oldest = s.held.front();
  s.heldBytes -= oldest.bytes;
  s.residentBytes -= oldest.end - oldest.next;
  freed.push_back(std::move(oldest.pixels));
  s.held.pop_front();
}

}  // namespace

void FreedPixels::hold(std::unique_ptr<uint32_t[]> pixels, size_t bytes) {
#ifdef SALON_PAGE_ADVICE
  if (!pixels || bytes < LARGE_BYTES) return;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t at = reinterpret_cast<uintptr_t>(pixels.get());
  // Whole pages only: the allocator's own words lie just outside the buffer.
  const uintptr_t next = (at + page - 1) / page * page, end = (at + bytes) / page * page;
  _State& s = _state();
  Freed freed;
  std::lock_guard lock(s.mutex);
  s.held.push_back({std::move(pixels), bytes, next, std::max(next, end)});
  s.heldBytes += bytes;
  s.residentBytes += s.held.back().end - next;
  while (s.heldBytes > s.cap && !s.held.empty()) _popOldest(s, freed);
#else
  (void)pixels, (void)bytes;
#endif
}

void FreedPixels::releaseFor(int64_t microseconds) {
#ifdef SALON_PAGE_ADVICE
  if (microseconds <= 0) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  _State& s = _state();
  Freed freed;
  std::lock_guard lock(s.mutex);
  while (!s.held.empty() && std::chrono::steady_clock::now() < until) {
    _Held& oldest = s.held.front();
    if (oldest.next == oldest.end) {
      _popOldest(s, freed);
      continue;
    }
    const size_t slice = std::min<size_t>(SLICE_BYTES, oldest.end - oldest.next);
    madvise(reinterpret_cast<void*>(oldest.next), slice, MADV_DONTNEED);
    oldest.next += slice;
    s.residentBytes -= slice;
  }
#else
  (void)microseconds;
#endif
}

void FreedPixels::releaseAll() {
  _State& s = _state();
  Freed freed;
  std::lock_guard lock(s.mutex);
  while (!s.held.empty()) _popOldest(s, freed);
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
  while (s.heldBytes > s.cap && !s.held.empty()) _popOldest(s, freed);
}

}  // namespace engine
