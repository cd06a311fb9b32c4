#pragma once
// Image files written off the game thread. Encoding a full-screen photo takes longer than a frame, so
// with a worker the game thread only checks that the file can be made, and the worker encodes it under
// a temporary name and renames it whole: whoever reads the name reads a whole file or none. Jobs run in
// the order given, so work queued with then() after a write sees it done. Without a worker (the
// default, and the web build, which has no threads) every job runs at once.

#include <functional>
#include <memory>
#include <string>

#include "engine/Texture.h"

namespace engine {

enum class ImageFormat { JPEG, PNG };

class ImageWriter {
 public:
  static ImageWriter& getInstance();
  ~ImageWriter();
  ImageWriter(const ImageWriter&) = delete;
  ImageWriter& operator=(const ImageWriter&) = delete;

  // Whether jobs go to the worker; turning it off first finishes what is queued.
  void setBackground(bool on);
  bool background() const;

  // Writes the pixels (which nobody may change any more) to the full path. False when the file cannot
  // be made; a write that fails later leaves no file under the name, and says so on standard error.
  bool write(TexturePtr pixels, const std::string& fullPath, ImageFormat format);
  // Runs the work after every job queued before it (on the worker, or at once without one).
  void then(std::function<void()> work);
  // Jobs queued or running; waits until none is left.
  bool busy() const;
  void wait() const;

 private:
  ImageWriter();
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
