/*
 * Queues jobs for one worker thread, or runs them in the calling thread while the background is
 * off. write() and then() add to the same queue, and the worker takes jobs from its front one at a
 * time, which keeps their order. One mutex guards the queue and `running`; `wake` tells the worker
 * of a job or a stop, and `idle` tells wait() that nothing is left.
 */
#include "engine/ImageWriter.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

namespace {

bool _encode(const Texture& pixels, const std::string& path, ImageFormat format) {
  return format == ImageFormat::PNG ? pixels.savePNG(path) : pixels.saveJPEG(path);
}

// Encodes under a temporary name beside the file, then renames: the name holds a whole file or none.
void _writeWhole(const Texture& pixels, const std::string& path, const std::string& part, ImageFormat format) {
  std::error_code error;
  if (_encode(pixels, part, format)) {
    std::filesystem::rename(part, path, error);
    if (!error) return;
  }
  std::fprintf(stderr, "salon: cannot write %s\n", path.c_str());
  std::filesystem::remove(part, error);
  std::filesystem::remove(path, error);  // an older picture under the name is not this one
}

}  // namespace

struct ImageWriter::Impl {
  mutable std::mutex mutex;
  std::condition_variable wake;
  mutable std::condition_variable idle;
  std::deque<std::function<void()>> jobs;
  // Covers the time from the pop to the job's end, when the queue may be empty but the file is not
  // yet written.
  bool running = false;  // the worker has a job in hand
  bool on = false, stop = false;
  std::thread worker;

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || !jobs.empty(); });
      if (jobs.empty()) return;  // stopping, with nothing left
      auto job = std::move(jobs.front());
      jobs.pop_front();
      running = true;
      // Unlocked while the job runs, so that other threads can queue more and the job itself may
      // call then().
      lock.unlock();
      job();
      lock.lock();
      running = false;
      if (jobs.empty()) idle.notify_all();
    }
  }

  void queue(std::function<void()> job) {
    {
      std::lock_guard lock(mutex);
      jobs.push_back(std::move(job));
      if (!worker.joinable()) worker = std::thread([this] { run(); });
    }
    wake.notify_one();
  }

  void finish() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
    // Cleared so that a worker started by a later queue() does not quit as soon as the queue runs
    // empty.
    stop = false;
  }
};

ImageWriter& ImageWriter::getInstance() {
  static ImageWriter instance;
  return instance;
}

ImageWriter::ImageWriter() : _impl(std::make_unique<Impl>()) {}

ImageWriter::~ImageWriter() { _impl->finish(); }

void ImageWriter::setBackground(bool on) {
#ifdef __EMSCRIPTEN__
  (void)on;
#else
  // Done before the lock is taken: finish() locks the same mutex, and the worker needs it to empty
  // the queue.
  if (!on) _impl->finish();
  std::lock_guard lock(_impl->mutex);
  _impl->on = on;
#endif
}

bool ImageWriter::background() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->on;
}

bool ImageWriter::write(TexturePtr pixels, const std::string& fullPath, ImageFormat format) {
  if (!pixels) return false;
  if (!background()) return _encode(*pixels, fullPath, format);
  // The one check the caller needs at once: can the file be made at all.
  std::string part = fullPath + ".part";
  std::FILE* probe = std::fopen(part.c_str(), "wb");
  if (!probe) return false;
  std::fclose(probe);
  _impl->queue([pixels = std::move(pixels), fullPath, part = std::move(part), format] {
    _writeWhole(*pixels, fullPath, part, format);
  });
  return true;
}

void ImageWriter::then(std::function<void()> work) {
  if (!work) return;
  if (!background()) {
    work();
    return;
  }
  _impl->queue(std::move(work));
}

bool ImageWriter::busy() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->running || !_impl->jobs.empty();
}

void ImageWriter::wait() const {
  std::unique_lock lock(_impl->mutex);
  // A job must not call this: `running` stays true until the job returns, so the wait would never
  // end.
  _impl->idle.wait(lock, [&] { return !_impl->running && _impl->jobs.empty(); });
}

}  // namespace engine
