#pragma once
// Pixels of large textures gone, handed back to the system in the time frames leave. A scene's exit drops
// tens of megabytes of pictures at once, and giving their pages back cost the frame that dropped them
// 4 ms on the iPad (half in the exit, half when the last frame's list let go of them). So a large buffer
// is held here when its texture goes, and its pages are given back a slice at a time in frames with time
// to spare, or all at once when the held bytes pass a cap or a caller asks (before memory is trimmed).
// Without page advice (the browser build) buffers are freed at once.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class FreedPixels {
 public:
  // Buffers smaller than this are freed at once: their pages cost little.
  static constexpr size_t LARGE_BYTES = size_t{1} << 20;
  // Held bytes past this are freed at once, the oldest first: some four iPad frames.
  static constexpr size_t BYTE_CAP = size_t{48} << 20;

  // Takes a texture's buffer of that many bytes; any thread.
  static void hold(std::unique_ptr<uint32_t[]> pixels, size_t bytes);
  // Gives pages back for up to that long, a slice at a time, the oldest buffer first; game thread.
  static void releaseFor(int64_t microseconds);
  // Frees every held buffer now.
  static void releaseAll();
  // Bytes held, and of those the ones whose pages are not given back yet.
  static size_t heldBytes();
  static size_t residentBytes();
  static void setByteCap(size_t bytes);  // for tests
};

}  // namespace engine
