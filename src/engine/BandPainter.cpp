#include "engine/BandPainter.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

struct BandPainter::Impl {
  int bands = 1;
  std::vector<std::thread> workers;
  std::mutex mutex;
  std::condition_variable wake, done;
  uint64_t generation = 0;
  int unfinished = 0;
  bool stopping = false;
  // The job of the current generation.
  const DrawList* list = nullptr;
  Texture* target = nullptr;
  float ppp = 1;
  ScaleCache* cache = nullptr;

  void drawBand(int band) const {
    const int h = target->getPixelsHigh();
    Renderer renderer(*target, ppp, h * band / bands, h * (band + 1) / bands);
    renderer.useCache(cache);
    list->replay(renderer);
  }

  void work(int band) {
    uint64_t seen = 0;
    while (true) {
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping) return;
        seen = generation;
      }
      drawBand(band);
      std::lock_guard lock(mutex);
      if (--unfinished == 0) done.notify_one();
    }
  }
};

BandPainter::BandPainter(int threads) : _impl(std::make_unique<Impl>()) {
  _impl->bands = std::max(1, threads);
  for (int band = 1; band < _impl->bands; ++band)
    _impl->workers.emplace_back([this, band] { _impl->work(band); });
}

BandPainter::~BandPainter() {
  {
    std::lock_guard lock(_impl->mutex);
    _impl->stopping = true;
  }
  _impl->wake.notify_all();
  for (auto& t : _impl->workers) t.join();
}

int BandPainter::threads() const { return _impl->bands; }

void BandPainter::paint(const DrawList& list, Texture& target, float pixelsPerPoint, ScaleCache* cache) {
  Impl& s = *_impl;
  target.paintedAll();  // bands do not report what they change
  {
    std::lock_guard lock(s.mutex);
    s.list = &list;
    s.target = &target;
    s.ppp = pixelsPerPoint;
    s.cache = cache;
    s.unfinished = s.bands - 1;
    ++s.generation;
  }
  s.wake.notify_all();
  s.drawBand(0);
  std::unique_lock lock(s.mutex);
  s.done.wait(lock, [&] { return s.unfinished == 0; });
}

}  // namespace engine
