#pragma once
// A texture: premultiplied 32-bit pixels (ARGB in native-endian words, as the compositor wants), row 0
// at the top. Its size in points is its size in pixels divided by its own pixels per point: the frame's
// (the director's factor) for textures drawn into, and what the image density rule gives for image files
// (engine/ImageDensity.h; one pixel a point for an image decoded without a name).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/ImageCheck.h"
#include "engine/Math.h"

namespace engine {

// Whole pixels [x0, x1) x [y0, y1).
// Called now and then while an image is decoded (between reads of its bytes, and between rows of its
// pixels), so that a decoder behind the game can give way; false ends the decoding, which then fails.
using DecodePause = std::function<bool()>;

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PixelBox&) const = default;
};

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // A transparent texture of the given pixel size, at the frame's pixels per point.
  static std::shared_ptr<Texture> create(int pixelsWide, int pixelsHigh);
  // The same with its pixels left unset, for a writer that sets every one of them (a decoder): new
  // memory is written once instead of twice. `spareBytes` more lie past the last pixel, for a decoder
  // that unpacks its data in place.
  static std::shared_ptr<Texture> createUnset(int pixelsWide, int pixelsHigh, size_t spareBytes = 0);
  // Decodes an image file at a full path, checked against the rules first (engine/ImageCheck.h);
  // nullptr when it cannot be read, with the reason in `why`.
  static std::shared_ptr<Texture> loadFile(const std::string& fullPath,
                                           const ImageRules& rules = CONTENT_IMAGES,
                                           std::string* why = nullptr, const DecodePause& pause = nullptr);
  // The same for an image held in memory.
  static std::shared_ptr<Texture> decode(const void* data, size_t size,
                                         const ImageRules& rules = CONTENT_IMAGES,
                                         std::string* why = nullptr, const DecodePause& pause = nullptr);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int getPixelsWide() const { return _width; }
  int getPixelsHigh() const { return _height; }
  Size getContentSize() const;  // points
  float getPixelsPerPoint() const { return _pixelsPerPoint; }
  void setPixelsPerPoint(float f) { _pixelsPerPoint = f > 0 ? f : 1; }
  // Writable pixels: whoever takes them may change any of them, so the texture no longer counts as
  // opaque, and every pixel counts as painted and changed.
  uint32_t* data() {
    _opaque = false;
    _fixed = false;
    paintedAll();
    return _pixels.get();
  }
  // Writable pixels for a writer that reports each change through painted() or filled() (the renderer,
  // the brush painter), so that the painted bounds and the changed rows stay as narrow as its strokes.
  // Several band renderers take them at once, so flags already cleared are left untouched.
  uint32_t* pixelsToPaint() {
    if (_opaque) _opaque = false;
    if (_fixed) _fixed = false;
    return _pixels.get();
  }
  // The pixels in [x0, x1) x [y0, y1) (clamped to the texture) may have changed.
  void painted(int x0, int y0, int x1, int y1);
  void paintedAll();
  // Every pixel now holds the same word; a transparent one leaves nothing painted.
  void filled(bool transparent);
  // A box outside of which every pixel is fully transparent: drawing the texture need cover no more.
  const PixelBox& paintedBounds() const { return _painted; }
  // Changes are numbered: a row unchanged since the count `changes()` gave may keep what was read of it.
  uint64_t changes() const { return _changes; }
  bool rowChangedSince(int y, uint64_t count) const {
    return _allChangedAt > count || (static_cast<size_t>(y) < _rowChangedAt.size() && _rowChangedAt[y] > count);
  }
  const uint32_t* data() const { return _pixels.get(); }
  // Every pixel fully opaque (a JPEG background), as last found by findOpaque(): the compositor then
  // copies it instead of blending it.
  bool isOpaque() const { return _opaque; }
  void findOpaque();
  // What findOpaque() would find, from a writer that has just read every pixel anyway (a copy).
  void setOpaque(bool opaque) { _opaque = opaque; }
  // Pixels final since decoding (until someone takes them writable): filtered drawings of them may be
  // kept from frame to frame. Fixing them finds each row's clear margins.
  bool pixelsFixed() const { return _fixed; }
  void fixPixels();
  // While the pixels are fixed, two columns a row: its first and last pixel that is not clear (the
  // first past the last in a clear row); null otherwise. Scaled figures skip their clear margins.
  const int32_t* rowSpans() const { return _fixed && !_rowSpans.empty() ? _rowSpans.data() : nullptr; }
  // While the pixels are fixed, a few large disjoint boxes of wholly opaque pixels, as last found by
  // findOpaqueBoxes() (engine/OpaqueBoxes.h); none otherwise, and none for a texture opaque as a whole.
  // A figure drawn at full opacity hides what lies under them.
  std::span<const PixelBox> opaqueBoxes() const {
    return _fixed ? std::span<const PixelBox>(_opaqueBoxes) : std::span<const PixelBox>();
  }
  void findOpaqueBoxes();
  int strideBytes() const { return _width * 4; }
  // Straight (non-premultiplied) RGBA of one pixel; row 0 at the top.
  Color4B pixelAt(int x, int y) const;

  // The name the code used for it (dumps and `@PATH` show it).
  const std::string& getName() const { return _name; }
  void setName(std::string name) { _name = std::move(name); }

  // The compositor's image over these pixels (a pixman_image_t*), made on first use.
  void* compositorImage() const;
  // Writes the pixels as PNG or JPEG (quality 0..100) to a full path.
  bool savePNG(const std::string& fullPath) const;
  bool saveJPEG(const std::string& fullPath, int quality = 90) const;

 private:
  Texture(int w, int h, bool zeroed, size_t spareBytes = 0);
  int _width, _height;
  float _pixelsPerPoint = 1;
  std::unique_ptr<uint32_t[]> _pixels;
  std::string _name;
  bool _opaque = false;
  bool _fixed = false;
  PixelBox _painted;  // a new texture is transparent
  uint64_t _changes = 0, _allChangedAt = 0;
  std::vector<uint64_t> _rowChangedAt;  // made at the first change of some rows only
  std::vector<int32_t> _rowSpans;
  std::vector<PixelBox> _opaqueBoxes;
  mutable void* _image = nullptr;
};

using TexturePtr = std::shared_ptr<Texture>;

// Each row's first and last pixel that is not clear, two columns a row (the first past the last in a
// clear row), of `high` rows of `wide` pixels, `stride` pixels apart.
void findRowSpans(const uint32_t* pixels, int wide, int high, size_t stride, int32_t* spans);

// The number of pixels whose alpha is below the threshold (0..255); a tight loop that keeps up with a
// plain copy of the pixels, for transparency measures taken every stroke.
size_t countPixelsBelowAlpha(const Texture& texture, uint8_t threshold);
// The same over n pixels (a row).
size_t countPixelsBelowAlpha(const uint32_t* pixels, size_t n, uint8_t threshold);

}  // namespace engine
