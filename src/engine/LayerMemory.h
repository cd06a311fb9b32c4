#pragma once
// Pixel buffers of kept layers. Fresh memory is faulted in page by page on its first write: a large
// figure's new layer cost the frame that filled it some 2,000 faults (4 ms on the iPad). So a reserve of
// pages written beforehand, in the time frames leave, is cut for the next layers, the front first; each
// piece is a mapping of its own, handed back whole when its layer's buffer goes. Without mappings (the
// browser build) buffers are allocated as they come and nothing is reserved.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class LayerMemory {
 public:
  LayerMemory() = default;
  ~LayerMemory();
  LayerMemory(const LayerMemory&) = delete;
  LayerMemory& operator=(const LayerMemory&) = delete;

  // A buffer of at least `pixels` pixels, and how many it holds: the reserve's front when it is that
  // large, else fresh memory.
  std::shared_ptr<uint32_t[]> take(size_t pixels, size_t& capacity);
  // Makes the reserve `bytes` large (what lies beyond goes back to the system) and writes up to `slice`
  // more bytes of its pages. Whether some are left unwritten.
  bool warm(size_t bytes, size_t slice);
  // Bytes of the reserve, and how many of them are written.
  size_t reservedBytes() const { return _size; }
  size_t warmedBytes() const { return _warmed; }

 private:
  void _release(size_t from);
  uint8_t* _base = nullptr;
  size_t _size = 0, _warmed = 0;
};

}  // namespace engine
