#include "engine/DecodeAhead.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
struct _Job {
  std::string path;
  bool firstToGo = false;
  bool abandoned = false;  // taken while being decoded: the game thread decodes it itself
};

struct _Decoded {
  std::string path;
  TexturePtr texture;
  size_t bytes;
  bool firstToGo;
};

size_t _bytesOf(const Texture& t) { return static_cast<size_t>(t.getPixelsWide()) * t.getPixelsHigh() * 4; }
}  // namespace

struct DecodeAhead::Impl {
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<_Job> queue;
  _Job decoding;  // the file the worker has in hand, if any
  uint64_t generation = 0;  // counts clear()s, so that a decode begun before one is dropped
  std::list<_Decoded> decoded;  // most recently used first
  size_t bytes = 0, cap = BYTE_CAP;
  bool stop = false;
  std::thread worker;

  void run() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Behind the game's own thread, which it must never hold up on a machine of few cores.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || !queue.empty(); });
      if (stop) return;
      decoding = std::move(queue.front());
      queue.pop_front();
      const uint64_t started = generation;
      lock.unlock();
      TexturePtr texture = Texture::loadFile(decoding.path);
      lock.lock();
      if (texture && started == generation && !decoding.abandoned) {
        const size_t size = _bytesOf(*texture);
        decoded.push_front({decoding.path, std::move(texture), size, decoding.firstToGo});
        bytes += size;
        while (bytes > cap) evictOne();
      }
      decoding = {};
    }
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
      if (path.empty() || path == s.decoding.path || s.find(path) != s.decoded.end() || s.queued(path)) continue;
      s.queue.push_back({path, firstToGo});
    }
    if (s.queue.empty()) return;
    if (!s.worker.joinable()) s.worker = std::thread([&s] { s.run(); });
  }
  s.wake.notify_one();
#endif
}

TexturePtr DecodeAhead::take(const std::string& fullPath) {
  Impl& s = *_impl;
  std::unique_lock lock(s.mutex);
  auto queued = std::find_if(s.queue.begin(), s.queue.end(), [&](const _Job& j) { return j.path == fullPath; });
  if (queued != s.queue.end()) {
    s.queue.erase(queued);
    return nullptr;
  }
  // Never waits: on a busy machine the worker may be far behind the game.
  if (s.decoding.path == fullPath) {
    s.decoding.abandoned = true;
    return nullptr;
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

bool DecodeAhead::holds(const Texture* texture) const {
  std::lock_guard lock(_impl->mutex);
  return std::any_of(_impl->decoded.begin(), _impl->decoded.end(),
                     [&](const _Decoded& d) { return d.texture.get() == texture; });
}

void DecodeAhead::clear() {
  std::lock_guard lock(_impl->mutex);
  _impl->queue.clear();
  _impl->decoded.clear();
  _impl->bytes = 0;
  ++_impl->generation;
}

void DecodeAhead::setByteCap(size_t bytes) {
  std::lock_guard lock(_impl->mutex);
  _impl->cap = bytes;
}

size_t DecodeAhead::bytes() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->bytes;
}

size_t DecodeAhead::pending() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->queue.size() + (_impl->decoding.path.empty() ? 0 : 1);
}

}  // namespace engine
