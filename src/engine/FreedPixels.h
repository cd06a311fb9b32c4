#pragma once
// Pixels of large textures gone, handed back to the system in the time frames leave. A scene's exit drops
// tens of megabytes of pictures at once, and giving their pages back cost the frame that dropped them
// 4 ms on the iPad (half in the exit, half when the last frame's list let go of them). So a large buffer
// is held here when its texture goes, and its whole pages are given back a slice at a time in frames with
// time to spare. The emptied buffers themselves are freed when a caller asks (before memory is trimmed,
// in a frame that builds a scene): freeing one in a game frame let the allocator hand back the free top
// of its heap, a few milliseconds' worth, at once. Past a cap of pages not yet given back, or of emptied
// buffers, the oldest go at once. Without page advice (the browser build) buffers are freed at once.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class FreedPixels {
 public:
  // Buffers smaller than this are freed at once: their pages cost little.
  static constexpr size_t LARGE_BYTES = size_t{1} << 20;
  // Bytes of pages not given back yet past which the oldest buffer is freed at once: some four iPad frames.
  static constexpr size_t BYTE_CAP = size_t{48} << 20;
  // Emptied buffers kept for the next trim, at most: address space only.
  static constexpr size_t EMPTIED_CAP = 64;

  // Takes a texture's buffer of that many bytes; any thread.
  static void hold(std::unique_ptr<uint32_t[]> pixels, size_t bytes);
  // Gives pages back for up to that long, a slice at a time, the oldest buffer first; game thread.
  static void releaseFor(int64_t microseconds);
  // Frees every held buffer now.
  static void releaseAll();
  // Bytes of the buffers held, and of their pages not given back yet.
  static size_t heldBytes();
  static size_t residentBytes();
  static void setByteCap(size_t bytes);  // for tests
};

}  // namespace engine
