#include "engine/DecodeAhead.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
struct _Job {
  std::string path;
  bool firstToGo = false;
};

struct _Decoded {
  std::string path;
  TexturePtr texture;
  size_t bytes;
  bool firstToGo;
};

size_t _bytesOf(const Texture& t) { return static_cast<size_t>(t.getPixelsWide()) * t.getPixelsHigh() * 4; }

bool _onOneCore() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return CPU_COUNT(&cores) == 1;
#endif
  return std::thread::hardware_concurrency() == 1;
}
}  // namespace

struct DecodeAhead::Impl {
  mutable std::mutex mutex;
  std::condition_variable wake;     // the worker's: files queued, its turn on a shared core, a clear, the end
  std::condition_variable settled;  // the game thread's: a file done
  std::deque<_Job> queue;
  std::string decoding;  // the file the worker has in hand, if any
  // Files queued or in hand, kept with them under the lock and read without it: a game thread that waits
  // for a worker of its own core looks at this, since the worker takes the lock at every pause, every
  // few kilobytes, and a thread waiting for the lock got it milliseconds late.
  std::atomic<size_t> busy{0};
  uint64_t generation = 0;  // counts clear()s, so that a decode begun before one is dropped
  std::list<_Decoded> decoded;  // most recently used first
  size_t bytes = 0, cap = BYTE_CAP;
  bool stop = false;
  bool sharedCore = _onOneCore();
  // On a shared core the worker decodes while the game gives way, up to the time it gives (the worker
  // itself stops then, at its next pause: the game thread, woken then, would wait for the worker's
  // time slice to end), or the file a tap waits for.
  int givingWay = 0;
  std::chrono::steady_clock::time_point givenUntil;
  std::string awaited;
  std::thread worker;

  bool idle() const { return queue.empty() && decoding.empty(); }
  void noteBusy() { busy.store(queue.size() + (decoding.empty() ? 0 : 1), std::memory_order_release); }

  // Between reads of a file: on a shared core the worker waits for its turn. A clear() or the end stops
  // the file.
  bool pause(uint64_t started) {
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] {
      return stop || started != generation || !sharedCore || decoding == awaited ||
             (givingWay > 0 && std::chrono::steady_clock::now() < givenUntil);
    });
    return !stop && started == generation;
  }

  void run() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Behind the game's own thread, which it must never hold up on a machine of few cores.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || !queue.empty(); });
      if (stop) return;
      _Job job = std::move(queue.front());
      queue.pop_front();
      decoding = job.path;
      noteBusy();
      const uint64_t started = generation;
      lock.unlock();
      TexturePtr texture =
          Texture::loadFile(job.path, CONTENT_IMAGES, nullptr, [this, started] { return pause(started); });
      lock.lock();
      if (texture && started == generation) {
        const size_t size = _bytesOf(*texture);
        decoded.push_front({job.path, std::move(texture), size, job.firstToGo});
        bytes += size;
        while (bytes > cap) evictOne();
      }
      decoding.clear();
      noteBusy();
      settled.notify_all();
    }
  }

  // Gives the worker its turn until done() holds or the deadline passes.
  template <class Done>
  void giveWayUntil(std::unique_lock<std::mutex>& lock, Done done, std::chrono::steady_clock::time_point until) {
    ++givingWay;
    givenUntil = until;
    wake.notify_all();
    settled.wait_until(lock, until, done);
    --givingWay;
  }

  void evictOne() {
    auto victim = std::find_if(decoded.rbegin(), decoded.rend(), [](const _Decoded& d) { return d.firstToGo; });
    auto at = victim != decoded.rend() ? std::prev(victim.base()) : std::prev(decoded.end());
    bytes -= at->bytes;
    decoded.erase(at);
  }

  bool queued(const std::string& path) const {
    return std::any_of(queue.begin(), queue.end(), [&](const _Job& j) { return j.path == path; });
  }

  std::list<_Decoded>::iterator find(const std::string& path) {
    return std::find_if(decoded.begin(), decoded.end(), [&](const _Decoded& d) { return d.path == path; });
  }
};

DecodeAhead& DecodeAhead::getInstance() {
  static DecodeAhead instance;
  return instance;
}

DecodeAhead::DecodeAhead() : _impl(std::make_unique<Impl>()) {}

DecodeAhead::~DecodeAhead() {
  {
    std::lock_guard lock(_impl->mutex);
    _impl->stop = true;
  }
  _impl->wake.notify_all();
  if (_impl->worker.joinable()) _impl->worker.join();
}

void DecodeAhead::prefetch(const std::vector<std::string>& fullPaths, bool firstToGo) {
#ifdef __EMSCRIPTEN__
  (void)fullPaths, (void)firstToGo;  // no worker thread: the texture cache decodes on demand
#else
  Impl& s = *_impl;
  {
    std::lock_guard lock(s.mutex);
    for (const std::string& path : fullPaths) {
      if (path.empty() || path == s.decoding || s.find(path) != s.decoded.end() || s.queued(path)) continue;
      s.queue.push_back({path, firstToGo});
    }
    s.noteBusy();
    if (s.queue.empty()) return;
    if (!s.worker.joinable()) s.worker = std::thread([&s] { s.run(); });
  }
  s.wake.notify_all();
#endif
}

TexturePtr DecodeAhead::take(const std::string& fullPath) {
  Impl& s = *_impl;
  std::unique_lock lock(s.mutex);
  auto queued = std::find_if(s.queue.begin(), s.queue.end(), [&](const _Job& j) { return j.path == fullPath; });
  if (queued != s.queue.end()) {
    s.queue.erase(queued);
    s.noteBusy();
    return nullptr;
  }
  if (s.decoding == fullPath) {
    s.awaited = fullPath;
    s.wake.notify_all();
    s.settled.wait(lock, [&] { return s.decoding != fullPath; });
    s.awaited.clear();
  }
  auto found = s.find(fullPath);
  if (found == s.decoded.end()) return nullptr;
  if (!found->texture->pixelsFixed()) {  // someone has written into it since
    s.bytes -= found->bytes;
    s.decoded.erase(found);
    return nullptr;
  }
  s.decoded.splice(s.decoded.begin(), s.decoded, found);
  return found->texture;
}

void DecodeAhead::giveWay(int64_t microseconds) {
  Impl& s = *_impl;
  std::unique_lock lock(s.mutex);
  if (s.idle() || microseconds <= 0) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  if (s.sharedCore) {
    s.giveWayUntil(lock, [&] { return s.idle(); }, until);
    return;
  }
  // A worker of its own core needs nothing of this thread, which looks on without the lock and keeps
  // its core: a thread that slept or yielded here got it back a time slice late, 2-3 ms.
  lock.unlock();
  while (s.busy.load(std::memory_order_acquire) > 0 && std::chrono::steady_clock::now() < until) {
  }
}

void DecodeAhead::finish() {
  Impl& s = *_impl;
  std::unique_lock lock(s.mutex);
  s.giveWayUntil(lock, [&] { return s.idle(); }, std::chrono::steady_clock::time_point::max());
}

bool DecodeAhead::holds(const Texture* texture) const {
  std::lock_guard lock(_impl->mutex);
  return std::any_of(_impl->decoded.begin(), _impl->decoded.end(),
                     [&](const _Decoded& d) { return d.texture.get() == texture; });
}

void DecodeAhead::clear() {
  {
    std::lock_guard lock(_impl->mutex);
    _impl->queue.clear();
    _impl->noteBusy();
    _impl->decoded.clear();
    _impl->bytes = 0;
    ++_impl->generation;
  }
  _impl->wake.notify_all();  // a file begun before is dropped at its next pause
}

void DecodeAhead::setByteCap(size_t bytes) {
  std::lock_guard lock(_impl->mutex);
  _impl->cap = bytes;
}

void DecodeAhead::setSharedCore(bool shared) {
  {
    std::lock_guard lock(_impl->mutex);
    _impl->sharedCore = shared;
  }
  _impl->wake.notify_all();
}

bool DecodeAhead::sharedCore() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->sharedCore;
}

size_t DecodeAhead::bytes() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->bytes;
}

size_t DecodeAhead::pending() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->queue.size() + (_impl->decoding.empty() ? 0 : 1);
}

std::string DecodeAhead::inHand() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->decoding;
}

}  // namespace engine
