#include "engine/BandPainter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

namespace {

// Bands a thread draws in a frame, on average: enough that a busy or late thread is made up for by
// the others, few enough that each band's pass over the draw list stays cheap.
constexpr int BANDS_PER_THREAD = 4;
// Rows below which a band costs more in its pass over the list than it balances.
constexpr int MIN_BAND_ROWS = 8;
// How long an idle thread keeps looking before it sleeps: frames drawn back to back find the workers
// awake, and a window's frames, a screen refresh apart, let them sleep.
constexpr auto SPIN = std::chrono::microseconds(300);

using Clock = std::chrono::steady_clock;

// Looks until `ready()` or the spin is over; true when ready.
template <class Ready>
bool spinFor(Ready&& ready) {
  const auto until = Clock::now() + SPIN;
  while (!ready()) {
    if (Clock::now() >= until) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

struct BandPainter::Impl {
  int threads = 1;
  std::vector<std::thread> workers;

  // The frame being drawn: written by the caller only while no band of it can be taken.
  const DrawList* list = nullptr;
  Texture* target = nullptr;
  float ppp = 1;
  ScaleCache* cache = nullptr;
  const std::vector<PixelBox>* damage = nullptr;
  std::vector<int> edges;  // band i holds the rows [edges[i], edges[i + 1])
  std::vector<PixelBox> reaches;  // of each command, worked out once for every band

  // The frame's number (high 32 bits), the next band to take and the frame's bands (16 bits each),
  // so that a thread that wakes late never takes a band of a later frame for its own.
  std::atomic<uint64_t> ticket{0};
  std::atomic<int> finished{0};
  std::atomic<uint64_t> frame{0};
  // Counts frames and prepares: what idle workers look for.
  std::atomic<uint64_t> calls{0};
  std::atomic<bool> stopping{false};

  std::mutex mutex;
  std::condition_variable wake, done;
  int sleepers = 0;

  void call() {
    calls.fetch_add(1, std::memory_order_release);
    std::lock_guard lock(mutex);
    if (sleepers > 0) wake.notify_all();
  }

  // Waits for a call after `seen`; false when stopping.
  bool awaitCall(uint64_t seen) {
    auto called = [&] { return stopping.load(std::memory_order_acquire) || calls.load(std::memory_order_acquire) != seen; };
    if (!spinFor(called)) {
      std::unique_lock lock(mutex);
      ++sleepers;
      wake.wait(lock, called);
      --sleepers;
    }
    return !stopping.load(std::memory_order_acquire);
  }

  struct Taken {
    int band = -1, bands = 0;
  };
  Taken take(uint64_t number) {
    uint64_t t = ticket.load(std::memory_order_acquire);
    while (true) {
      const int next = static_cast<int>((t >> 16) & 0xffff), count = static_cast<int>(t & 0xffff);
      if ((t >> 32) != (number & 0xffffffffu) || next >= count) return {};
      if (ticket.compare_exchange_weak(t, t + (1u << 16), std::memory_order_acq_rel, std::memory_order_acquire))
        return {next, count};
    }
  }

  // Draws bands of the frame until none is left to take.
  void drawBands(uint64_t number) {
    for (Taken t = take(number); t.band >= 0; t = take(number)) {
      Renderer renderer(*target, ppp, edges[t.band], edges[t.band + 1]);
      renderer.useCache(cache);
      if (damage) renderer.limitTo(*damage);
      list->replayRows(renderer, reaches, edges[t.band], edges[t.band + 1]);
      // The frame's fields may change as soon as its last band is counted: nothing is read after.
      if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == t.bands) {
        std::lock_guard lock(mutex);
        done.notify_one();
      }
    }
  }

  void work() {
    uint64_t seenCalls = 0, seenFrame = 0;
    while (awaitCall(seenCalls)) {
      seenCalls = calls.load(std::memory_order_acquire);
      const uint64_t number = frame.load(std::memory_order_acquire);
      if (number == seenFrame) continue;  // prepared: look on for the frame itself
      seenFrame = number;
      drawBands(number);
    }
  }
};

BandPainter::BandPainter(int threads) : _impl(std::make_unique<Impl>()) {
  _impl->threads = std::max(1, threads);
  for (int i = 1; i < _impl->threads; ++i) _impl->workers.emplace_back([this] { _impl->work(); });
}

BandPainter::~BandPainter() {
  _impl->stopping.store(true, std::memory_order_release);
  _impl->call();
  for (auto& t : _impl->workers) t.join();
}

int BandPainter::threads() const { return _impl->threads; }

int BandPainter::bandsFor(int rows) const {
  if (_impl->threads == 1) return 1;
  return std::clamp(rows / MIN_BAND_ROWS, 1, _impl->threads * BANDS_PER_THREAD);
}

std::vector<int> BandPainter::bandEdges(int rows, int columns, const std::vector<PixelBox>* damage) const {
  rows = std::max(rows, 0);
  const int even = bandsFor(rows);
  std::vector<int> edges(even + 1);
  for (int i = 0; i <= even; ++i) edges[i] = rows * i / even;
  if (!damage) return edges;
  // Given damage, the bands are also cut at equal shares of its pixels, so that a frame changed in one
  // place still keeps every thread busy. The even cuts stay: filling a new kept layer costs its rows,
  // damaged or not.
  std::vector<int64_t> cost(rows + 1, 0);
  int damagedRows = 0;
  for (const PixelBox& b : *damage) {
    const int y0 = std::clamp(b.y0, 0, rows), y1 = std::clamp(b.y1, 0, rows);
    const int w = std::clamp(b.x1, 0, columns) - std::clamp(b.x0, 0, columns);
    if (y1 <= y0 || w <= 0) continue;
    cost[y0] += w;
    cost[y1] -= w;
  }
  int64_t total = 0;
  for (int y = 0, width = 0; y < rows; ++y) {
    width += static_cast<int>(cost[y]);
    cost[y] = total;  // the damaged pixels above row y
    total += width;
    damagedRows += width > 0;
  }
  if (total == 0) return edges;
  const int shares = bandsFor(damagedRows);
  for (int i = 1, y = 0; i < shares; ++i) {
    const int64_t share = total * i / shares;
    while (y < rows && cost[y] < share) ++y;
    edges.push_back(y);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

void BandPainter::prepare() {
  if (_impl->threads > 1) _impl->call();
}

void BandPainter::paint(const DrawList& list, Texture& target, float pixelsPerPoint, ScaleCache* cache,
                        const std::vector<PixelBox>* damage) {
  Impl& s = *_impl;
  target.paintedAll();  // bands do not report what they change
  s.list = &list;
  s.target = &target;
  s.ppp = pixelsPerPoint;
  s.cache = cache;
  s.damage = damage;
  s.edges = bandEdges(target.getPixelsHigh(), target.getPixelsWide(), damage);
  const int bands = static_cast<int>(s.edges.size()) - 1;
  s.reaches.clear();
  const float ppp = pixelsPerPoint > 0 ? pixelsPerPoint : 1;  // as the renderers take it
  for (const DrawCommand& c : list.commands())
    s.reaches.push_back(Renderer::reach(c, ppp, target.getPixelsWide(), target.getPixelsHigh()));
  s.finished.store(0, std::memory_order_relaxed);
  const uint64_t number = s.frame.load(std::memory_order_relaxed) + 1;
  s.ticket.store(((number & 0xffffffffu) << 32) | static_cast<uint64_t>(bands), std::memory_order_release);
  s.frame.store(number, std::memory_order_release);
  if (s.threads > 1) s.call();
  s.drawBands(number);
  auto painted = [&] { return s.finished.load(std::memory_order_acquire) == bands; };
  if (spinFor(painted)) return;
  std::unique_lock lock(s.mutex);
  s.done.wait(lock, painted);
}

}  // namespace engine
