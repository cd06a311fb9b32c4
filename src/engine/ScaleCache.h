#pragma once
// Filtered drawings of images kept from frame to frame. An image drawn at the same transform and tint in
// three frames running is filtered into a layer of its own in the third; from then on, while it stays put,
// the renderer composites that layer without a transform. The layer holds exactly the samples the
// compositor would have taken, so the pixels are the same either way; only the filtering is saved.
//
// Bands of one frame drawn on several threads share a cache: each band fills the rows of a new layer
// that it draws, and a frame drawn in part fills only the rows of its damage; a layer is settled once every
// row is filled, which may take several frames. Layers live while they are drawn in
// every frame, within a byte cap. The pixels of layers let go wait a while for the next layers: fresh memory
// is faulted in page by page, which costs a frame-sized layer several milliseconds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/LayerMemory.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

class ScaleCache {
 public:
  // Over two full iPad frames; at three, ten trips of the game peaked over the iPad's memory budget.
  static constexpr size_t DEFAULT_CAP_BYTES = 28u << 20;

  explicit ScaleCache(size_t capBytes = DEFAULT_CAP_BYTES) : _cap(capBytes) {}
  // Taken between frames, a copy shares the settled layers' pixels (they never change again) and knows
  // what the original saw in its last frame, so it draws the next frame as the original would.
  ScaleCache(const ScaleCache& other);
  ScaleCache& operator=(const ScaleCache&) = delete;
  // A copy that draws from the settled layers only and makes none: a capture of what the frames show
  // composites the figures they keep, and leaves this cache as it was.
  std::unique_ptr<ScaleCache> settledCopy() const;

  // Ends a frame: layers not drawn in it are let go, layers whole by now are settled.
  void endFrame();
  void clear();
  // Between frames with time to spare: keeps up to `bytes` of memory written ahead for the next new
  // layers, within the cap with the layers and spares, and writes up to `slice` more of it. Whether some is
  // left to write.
  bool prepare(size_t bytes, size_t slice);
  size_t preparedBytes() const;
  // Bytes held by the layers, and by the buffers of layers let go lately; together within the cap.
  size_t bytes() const;
  size_t spareBytes() const;
  size_t layers() const;

  // What a filtered drawing is made of: the source pixels, the compositor's own inverse transform (fixed
  // point, so equal keys sample equal positions) and the target pixels it reaches.
  struct Key {
    const Texture* texture = nullptr;
    // Its count of changes: a texture whose pixels were fixed again after a redraw (a render texture's
    // next capture) is other pixels.
    uint64_t changes = 0;
    int sourceX = 0, sourceY = 0, sourceW = 0, sourceH = 0;
    bool opaqueSource = false;
    int32_t inverse[6] = {};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Color3B tint;
    bool operator==(const Key& o) const;
  };
  struct Layer {
    Key key;
    std::weak_ptr<const Texture> texture;
    int width = 0, height = 0;
    // Shared with copies of the cache once settled; written only while being filled. A buffer taken over
    // from a layer let go may hold more than width x height pixels: `capacity`.
    std::shared_ptr<uint32_t[]> pixels;
    size_t capacity = 0;
    // Rows already filled (bytes, not bits: bands write their own rows at the same time).
    std::vector<uint8_t> rowFilled;
    // Within the layer, once settled: the rectangle where every pixel is opaque, composited as a copy.
    int opaqueX0 = 0, opaqueY0 = 0, opaqueX1 = 0, opaqueY1 = 0;
    // Each filled row's first and last pixel that is not clear (as Texture::rowSpans()): a figure's clear
    // margins are not composited, from the frame that fills the row on.
    std::vector<int32_t> rowSpans;
    // Each filled row's opacity at its two ends and between them, from which settling finds the opaque
    // rectangle without reading the pixels again.
    std::vector<uint8_t> rowOpacity;
    bool settled = false;
    uint64_t lastFrame = 0;
  };

  // The layer to draw `key` from (settled, or still being filled), or null: draw it
  // filtered as usual. A drawing that has not stayed put for two frames is only noted, and so is one
  // that may not make a new layer (`make`).
  std::shared_ptr<Layer> use(const Key& key, const Texture& texture, bool make = true);
  // Notes what the rows [y0, y1) of a layer hold, just after they are filled and while they are still in
  // the processor's cache: reading a large layer again when it settles cost a frame a millisecond.
  static void rowsFilled(Layer& layer, int y0, int y1);

 private:
  struct Seen {
    Key key;
    std::weak_ptr<const Texture> texture;
    uint64_t frame = 0;
    int frames = 1;  // frames running it was drawn in
  };
  struct Spare {
    std::shared_ptr<uint32_t[]> pixels;
    size_t capacity = 0;
    uint64_t frame = 0;  // when its layer was let go
  };
  std::shared_ptr<uint32_t[]> _takeSpare(size_t pixels, size_t& capacity);
  void _letGo(Layer& layer);
  static bool _same(const Key& key, const Texture& texture, const Key& k, const std::weak_ptr<const Texture>& t);

  mutable std::mutex _mutex;
  size_t _cap;
  size_t _bytes = 0, _spareBytes = 0;
  size_t _madePixels = 0;  // of layers made in this frame
  uint64_t _frame = 1;
  std::vector<std::shared_ptr<Layer>> _layers;
  std::vector<Seen> _seen;
  std::vector<Spare> _spares;  // oldest first
  LayerMemory _memory;
};

}  // namespace engine
