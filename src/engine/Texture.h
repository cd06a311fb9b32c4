#pragma once
// A texture: premultiplied 32-bit pixels (ARGB in native-endian words, as the compositor wants), row 0
// at the top. Its size in points is its size in pixels divided by its own pixels per point: the frame's
// (the director's factor) for textures drawn into, and what the image density rule gives for image files
// (engine/ImageDensity.h; one pixel a point for an image decoded without a name).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ImageCheck.h"
#include "engine/Math.h"

namespace engine {

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // A transparent texture of the given pixel size, at the frame's pixels per point.
  static std::shared_ptr<Texture> create(int pixelsWide, int pixelsHigh);
  // Decodes an image file at a full path, checked against the rules first (engine/ImageCheck.h);
  // nullptr when it cannot be read, with the reason in `why`.
  static std::shared_ptr<Texture> loadFile(const std::string& fullPath,
                                           const ImageRules& rules = CONTENT_IMAGES,
                                           std::string* why = nullptr);
  // The same for an image held in memory.
  static std::shared_ptr<Texture> decode(const void* data, size_t size,
                                         const ImageRules& rules = CONTENT_IMAGES,
                                         std::string* why = nullptr);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int getPixelsWide() const { return _width; }
  int getPixelsHigh() const { return _height; }
  Size getContentSize() const;  // points
  float getPixelsPerPoint() const { return _pixelsPerPoint; }
  void setPixelsPerPoint(float f) { _pixelsPerPoint = f > 0 ? f : 1; }
  // Writable pixels: whoever takes them may change them, so the texture no longer counts as opaque.
  uint32_t* data() {
    _opaque = false;
    _fixed = false;
    return _pixels.data();
  }
  const uint32_t* data() const { return _pixels.data(); }
  // Every pixel fully opaque (a JPEG background), as last found by findOpaque(): the compositor then
  // copies it instead of blending it.
  bool isOpaque() const { return _opaque; }
  void findOpaque();
  // Pixels final since decoding (until someone takes them writable): filtered drawings of them may be
  // kept from frame to frame.
  bool pixelsFixed() const { return _fixed; }
  void fixPixels() { _fixed = true; }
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
  Texture(int w, int h);
  int _width, _height;
  float _pixelsPerPoint = 1;
  std::vector<uint32_t> _pixels;
  std::string _name;
  bool _opaque = false;
  bool _fixed = false;
  mutable void* _image = nullptr;
};

using TexturePtr = std::shared_ptr<Texture>;

// The number of pixels whose alpha is below the threshold (0..255); a tight loop that keeps up with a
// plain copy of the pixels, for transparency measures taken every stroke.
size_t countPixelsBelowAlpha(const Texture& texture, uint8_t threshold);

}  // namespace engine
