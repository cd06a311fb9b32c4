#include "engine/ScaleCache.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Drawings that move every frame (particles) are noted each time; a bound keeps that list short.
constexpr size_t MAX_SEEN = 64;
// Frames a let-go layer's buffer waits for a new layer: longer than a loading screen, so that a scene's
// first layers take over the last scene's.
constexpr uint64_t SPARE_FRAMES = 90;
// Pixels of new layers one frame fills. Figures that come to rest together (a carousel stopping, a
// scene's first whole redraw) are taken over a few frames, each drawn filtered until its turn, instead
// of all filled in one frame. A frame always takes its first layer, however large.
constexpr size_t MAKE_PIXELS_PER_FRAME = size_t{1} << 20;

// A row's opacity: its first two and last two pixels, and every pixel between them.
enum : uint8_t { LEFT_0 = 1, LEFT_1 = 2, RIGHT_1 = 4, RIGHT_0 = 8, MIDDLE = 16 };

uint8_t _columnBit(int x, int w) { return x == 0 ? LEFT_0 : x == 1 ? LEFT_1 : x == w - 2 ? RIGHT_1 : RIGHT_0; }

// The opaque rectangle of a settled layer, from its rows' opacity. Filtered edges are partly transparent,
// so it is the layer shrunk by its soft border when the image is opaque. Only a soft border of up to two
// pixels is looked for: a layer with holes inside is simply not copied.
void _findOpaque(ScaleCache::Layer& layer) {
  const int w = layer.width, h = layer.height;
  layer.opaqueX0 = layer.opaqueY0 = layer.opaqueX1 = layer.opaqueY1 = 0;
  if (w < 4) return;
  const uint8_t* rows = layer.rowOpacity.data();
  // [x0, x1) reaches at most two pixels into either end.
  auto opaqueRow = [&](int y, int x0, int x1) {
    if (!(rows[y] & MIDDLE)) return false;
    for (int x = x0; x < 2; ++x)
      if (!(rows[y] & _columnBit(x, w))) return false;
    for (int x = w - 2; x < x1; ++x)
      if (!(rows[y] & _columnBit(x, w))) return false;
    return true;
  };
  auto opaqueColumn = [&](int x, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      if (!(rows[y] & _columnBit(x, w))) return false;
    return true;
  };
  int x0 = 0, y0 = 0, x1 = w, y1 = h;
  for (int i = 0; i < 2 && y0 < y1 && !opaqueRow(y0, x0, x1); ++i) ++y0;
  for (int i = 0; i < 2 && y1 > y0 && !opaqueRow(y1 - 1, x0, x1); ++i) --y1;
  for (int i = 0; i < 2 && x0 < x1 && !opaqueColumn(x0, y0, y1); ++i) ++x0;
  for (int i = 0; i < 2 && x1 > x0 && !opaqueColumn(x1 - 1, y0, y1); ++i) --x1;
  bool whole = x0 < x1 && y0 < y1;
  for (int y = y0; whole && y < y1; ++y) whole = opaqueRow(y, x0, x1);
  if (whole) layer.opaqueX0 = x0, layer.opaqueY0 = y0, layer.opaqueX1 = x1, layer.opaqueY1 = y1;
}

size_t _layerBytes(const ScaleCache::Layer& layer) { return layer.capacity * 4; }

}  // namespace

bool ScaleCache::Key::operator==(const Key& o) const {
  return texture == o.texture && changes == o.changes && sourceX == o.sourceX && sourceY == o.sourceY && sourceW == o.sourceW &&
         sourceH == o.sourceH && opaqueSource == o.opaqueSource &&
         std::memcmp(inverse, o.inverse, sizeof inverse) == 0 && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 &&
         y1 == o.y1 && tint == o.tint;
}

ScaleCache::ScaleCache(const ScaleCache& other) {
  std::lock_guard lock(other._mutex);
  _cap = other._cap;
  _frame = other._frame;
  _seen = other._seen;
  for (const auto& layer : other._layers) {
    if (!layer->settled) continue;
    _layers.push_back(std::make_shared<Layer>(*layer));
    _bytes += _layerBytes(*layer);
  }
}

std::unique_ptr<ScaleCache> ScaleCache::settledCopy() const {
  auto copy = std::make_unique<ScaleCache>(*this);
  copy->_seen.clear();  // nothing it draws can have stayed put for three frames
  return copy;
}

bool ScaleCache::_same(const Key& key, const Texture& texture, const Key& k, const std::weak_ptr<const Texture>& t) {
  if (!(k == key)) return false;
  // The same object, not only the same address: a texture made where a dropped one was is another one.
  const std::weak_ptr<const Texture> w = texture.weak_from_this();
  return !t.owner_before(w) && !w.owner_before(t);
}

std::shared_ptr<ScaleCache::Layer> ScaleCache::use(const Key& key, const Texture& texture, bool make) {
  std::lock_guard lock(_mutex);
  for (auto& layer : _layers) {
    if (!_same(key, texture, layer->key, layer->texture)) continue;
    layer->lastFrame = _frame;
    return layer;
  }
  auto seen = std::find_if(_seen.begin(), _seen.end(),
                           [&](const Seen& s) { return _same(key, texture, s.key, s.texture); });
  if (seen == _seen.end()) {
    if (_seen.size() >= MAX_SEEN) _seen.erase(_seen.begin());
    _seen.push_back({key, texture.weak_from_this(), _frame});
    return nullptr;
  }
  if (seen->frame == _frame) return nullptr;
  seen->frame = _frame;
  // Keeping a layer costs a frame a little more than filtering: only what stayed put is worth it (a
  // figure that moves every other frame, or stops for one, is not).
  if (++seen->frames < 3 || !make) return nullptr;
  const int w = key.x1 - key.x0, h = key.y1 - key.y0;
  if (w <= 0 || h <= 0) return nullptr;
  const size_t count = static_cast<size_t>(w) * h;
  if (_madePixels > 0 && _madePixels + count > MAKE_PIXELS_PER_FRAME) return nullptr;
  size_t capacity = count;
  std::shared_ptr<uint32_t[]> pixels = _takeSpare(count, capacity);
  if (!pixels) {
    if (_bytes + count * 4 > _cap) return nullptr;
    while (_bytes + _spareBytes + count * 4 > _cap) {
      _spareBytes -= _spares.front().capacity * 4;
      _spares.erase(_spares.begin());
    }
    pixels = _memory.take(count, capacity);
  }
  auto layer = std::make_shared<Layer>();
  layer->key = key;
  layer->texture = texture.weak_from_this();
  layer->width = w;
  layer->height = h;
  layer->pixels = std::move(pixels);
  layer->capacity = capacity;
  layer->rowFilled.assign(static_cast<size_t>(h), 0);
  layer->rowSpans.assign(static_cast<size_t>(h) * 2, 0);
  layer->rowOpacity.assign(static_cast<size_t>(h), 0);
  layer->lastFrame = _frame;
  _bytes += _layerBytes(*layer);
  _madePixels += count;
  _layers.push_back(layer);
  _seen.erase(seen);
  return layer;
}

void ScaleCache::rowsFilled(Layer& layer, int y0, int y1) {
  const int w = layer.width;
  const uint32_t* pixels = layer.pixels.get();
  findRowSpans(pixels + static_cast<size_t>(y0) * w, w, y1 - y0, static_cast<size_t>(w), layer.rowSpans.data() + 2 * y0);
  if (w < 4) return;
  auto opaque = [](uint32_t p) { return (p >> 24) == 0xff; };
  for (int y = y0; y < y1; ++y) {
    const uint32_t* p = pixels + static_cast<size_t>(y) * w;
    uint8_t o = (opaque(p[0]) ? LEFT_0 : 0) | (opaque(p[1]) ? LEFT_1 : 0) | (opaque(p[w - 2]) ? RIGHT_1 : 0) |
                (opaque(p[w - 1]) ? RIGHT_0 : 0);
    // One AND a run of words, which vectorises; a figure's row stops at its first clear run.
    uint32_t alphas = 0xff000000u;
    constexpr int RUN = 64;
    for (int x = 2; x < w - 2 && alphas == 0xff000000u; x += RUN)
      for (int i = x, end = std::min(w - 2, x + RUN); i < end; ++i) alphas &= p[i];
    if (alphas == 0xff000000u) o |= MIDDLE;
    layer.rowOpacity[y] = o;
  }
}

void ScaleCache::endFrame() {
  std::lock_guard lock(_mutex);
  std::erase_if(_layers, [&](const std::shared_ptr<Layer>& layer) {
    const bool keep = layer->lastFrame == _frame && !layer->texture.expired();
    const bool whole = keep && !layer->settled &&
                       std::all_of(layer->rowFilled.begin(), layer->rowFilled.end(), [](uint8_t f) { return f; });
    if (whole) {
      _findOpaque(*layer);
      layer->settled = true;
    }
    if (!keep) _letGo(*layer);
    return !keep;
  });
  std::erase_if(_spares, [&](const Spare& spare) {
    const bool old = spare.frame + SPARE_FRAMES < _frame;
    if (old) _spareBytes -= spare.capacity * 4;
    return old;
  });
  std::erase_if(_seen, [&](const Seen& s) { return s.frame != _frame || s.texture.expired(); });
  _madePixels = 0;
  ++_frame;
}

// The smallest spare buffer that holds `pixels` and wastes less than a third of itself.
std::shared_ptr<uint32_t[]> ScaleCache::_takeSpare(size_t pixels, size_t& capacity) {
  auto best = _spares.end();
  for (auto s = _spares.begin(); s != _spares.end(); ++s)
    if (s->capacity >= pixels && s->capacity <= pixels + pixels / 2 &&
        (best == _spares.end() || s->capacity < best->capacity))
      best = s;
  if (best == _spares.end()) return nullptr;
  std::shared_ptr<uint32_t[]> taken = std::move(best->pixels);
  capacity = best->capacity;
  _spareBytes -= capacity * 4;
  _spares.erase(best);
  return taken;
}

// A layer's buffer becomes a spare, unless a copy of the cache still draws from it.
void ScaleCache::_letGo(Layer& layer) {
  _bytes -= _layerBytes(layer);
  if (layer.pixels.use_count() != 1) return;
  _spares.push_back({std::move(layer.pixels), layer.capacity, _frame});
  _spareBytes += layer.capacity * 4;
}

void ScaleCache::clear() {
  std::lock_guard lock(_mutex);
  _layers.clear();
  _seen.clear();
  _spares.clear();
  _memory.warm(0, 0);
  _bytes = _spareBytes = 0;
  _madePixels = 0;
}

bool ScaleCache::prepare(size_t bytes, size_t slice) {
  std::lock_guard lock(_mutex);
  const size_t held = _bytes + _spareBytes;
  return _memory.warm(held < _cap ? std::min(bytes, _cap - held) : 0, slice);
}

size_t ScaleCache::preparedBytes() const {
  std::lock_guard lock(_mutex);
  return _memory.warmedBytes();
}

size_t ScaleCache::bytes() const {
  std::lock_guard lock(_mutex);
  return _bytes;
}

size_t ScaleCache::spareBytes() const {
  std::lock_guard lock(_mutex);
  return _spareBytes;
}

size_t ScaleCache::layers() const {
  std::lock_guard lock(_mutex);
  return _layers.size();
}

}  // namespace engine
