#include "engine/BandPainter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/DrawCost.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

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
  Costs costs;
  std::vector<std::thread> workers;

  // The frame being drawn: written by the caller only while no band of it can be taken.
  const DrawList* list = nullptr;
  Texture* target = nullptr;
  float ppp = 1;
  ScaleCache* cache = nullptr;
  const std::vector<PixelBox>* damage = nullptr;
  Bands bands;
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

  void drawRows(int begin, int end) {
    Renderer renderer(*target, ppp, begin, end);
    renderer.useCache(cache);
    if (damage) renderer.limitTo(*damage);
    list->replayRows(renderer, reaches, begin, end);
  }

  // Draws bands of the frame until none is left to take.
  void drawBands(uint64_t number) {
    for (Taken t = take(number); t.band >= 0; t = take(number)) {
      const int band = bands.order[t.band];
      drawRows(bands.edges[band], bands.edges[band + 1]);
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

BandPainter::BandPainter(int threads, Costs costs) : _impl(std::make_unique<Impl>()) {
  _impl->threads = std::max(1, threads);
  _impl->costs = costs;
  for (int i = 1; i < _impl->threads; ++i) _impl->workers.emplace_back([this] { _impl->work(); });
}

BandPainter::~BandPainter() {
  _impl->stopping.store(true, std::memory_order_release);
  _impl->call();
  for (auto& t : _impl->workers) t.join();
}

int BandPainter::threads() const { return _impl->threads; }

BandPainter::Bands BandPainter::cut(const std::vector<int64_t>& rowCosts) const {
  const int rows = static_cast<int>(rowCosts.size()), threads = _impl->threads;
  const int64_t least = _impl->costs.band;
  int64_t total = 0;
  for (int64_t c : rowCosts) total += c;
  if (threads == 1 || total <= _impl->costs.shared || rows < 2 * MIN_BAND_ROWS) return {{0, rows}, {0}};
  // Shares of the cost, largest first: on four threads, one each of an eighth of it, then of a
  // sixteenth, then two each of a thirty-second, so that the bands taken last are small and a thread
  // held up leaves little behind; fewer and larger shares when those would be too small to pay.
  // Bands are cut between rows, so a share is off by up to a row.
  std::vector<int> shares;
  auto add = [&](int count, int part) { shares.insert(shares.end(), count, part); };
  if (total >= int64_t(8) * threads * least) add(threads, 4);
  if (total >= int64_t(4) * threads * least) add(threads, 2);
  add(shares.empty() ? threads : 2 * threads, 1);
  std::vector<int64_t> ends;
  int64_t parts = 0;
  for (const int part : shares) ends.push_back(parts += part);
  for (int64_t& e : ends) e = total * e / parts;
  // No band taller than this, in case the estimate misses what some rows cost.
  const int tallest = std::max(MIN_BAND_ROWS, (rows + 2 * threads - 1) / (2 * threads));
  Bands b;
  b.edges.push_back(0);
  size_t next = 0;
  int64_t above = 0;
  bool due = false;
  for (int y = 0; y < rows; ++y) {
    above += rowCosts[y];
    while (next + 1 < ends.size() && above >= ends[next]) ++next, due = true;
    const int height = y + 1 - b.edges.back();
    if (y + 1 < rows && ((due && height >= MIN_BAND_ROWS) || height >= tallest)) {
      b.edges.push_back(y + 1);
      due = false;
    }
  }
  if (b.edges.size() > 1 && rows - b.edges.back() < MIN_BAND_ROWS) b.edges.pop_back();
  b.edges.push_back(rows);
  std::vector<int64_t> cost(b.edges.size() - 1, 0);
  for (size_t i = 0; i < cost.size(); ++i)
    for (int y = b.edges[i]; y < b.edges[i + 1]; ++y) cost[i] += rowCosts[y];
  b.order.resize(cost.size());
  for (size_t i = 0; i < cost.size(); ++i) b.order[i] = static_cast<int>(i);
  std::stable_sort(b.order.begin(), b.order.end(), [&](int x, int y) { return cost[x] > cost[y]; });
  return b;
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
  s.reaches.clear();
  const float ppp = pixelsPerPoint > 0 ? pixelsPerPoint : 1;  // as the renderers take it
  const int wide = target.getPixelsWide(), high = target.getPixelsHigh();
  for (const DrawCommand& c : list.commands()) s.reaches.push_back(Renderer::reach(c, ppp, wide, high));
  s.bands = cut(drawCostByRow(list, s.reaches, ppp, wide, high, damage));
  const int bands = static_cast<int>(s.bands.order.size());
  if (bands == 1) {
    s.drawRows(0, high);
    return;
  }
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
