#pragma once
// A texture kept ready for the capture a tap will make at once. Fresh memory is faulted in page by page
// on its first write, which costs the frame that writes a whole iPad frame's pixels several
// milliseconds; the reserve writes them beforehand, in the time frames leave. Game thread only.

#include <cstddef>
#include <cstdint>

#include "engine/Texture.h"

namespace engine {

class PixelReserve {
 public:
  static PixelReserve& getInstance();

  // From now on one transparent texture of that pixel size is kept ready, again after each take.
  void keep(int pixelsWide, int pixelsHigh);
  // Keeps nothing any more.
  void clear();
  // Writes up to `bytes` more of the texture kept ready (made here when there is none).
  void warm(size_t bytes);
  // The same, a slice at a time, for up to that long.
  void warmFor(int64_t microseconds);
  // The texture kept ready when it has that size, transparent however far it was warmed; else null.
  TexturePtr take(int pixelsWide, int pixelsHigh);

  size_t warmedBytes() const { return _warmed; }

 private:
  int _wide = 0, _high = 0;
  TexturePtr _texture;
  size_t _warmed = 0;
};

}  // namespace engine
