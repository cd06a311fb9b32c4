#pragma once
// A render texture: a node that owns a texture of a size in points (times the points-to-pixels
// factor) and a sprite showing it, centred on the node. Between begin() and end(), Node::visit()
// without arguments draws into it.

#include <string>

#include "engine/ImageWriter.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

class RenderTexture : public Node {
 public:
  static std::shared_ptr<RenderTexture> create(float widthPoints, float heightPoints);
  std::string className() const override { return "RenderTexture"; }

  // Captures from now on composite the layers that cache keeps for what they draw alike (the shown
  // frames'), instead of filtering those images again; the pixels are the same (nullptr: none).
  static void drawFromLayersOf(const ScaleCache* cache);

  // One render texture of that size is made ahead, its pages written over the next frames
  // (engine/PixelReserve), for the next create() of that size.
  static void keepOneReady(float widthPoints, float heightPoints);

  void begin();
  // begin() for a capture of what the shown frame began with (the scene under its menu): the capture
  // starts from that frame's pixels when it can (engine/ShownFrame); the pixels are the same.
  void beginCapture();
  void beginWithClear(float r, float g, float b, float a);
  void end();
  void clear(float r, float g, float b, float a);
  const SpritePtr& getSprite() const { return _sprite; }
  Texture& getTexture() { return *_texture; }
  const TexturePtr& getTexturePtr() const { return _texture; }
  // Writes the texture into the writable directory under the name; false on failure.
  bool saveToFile(const std::string& fileName, ImageFormat format);
  // Straight RGBA pixels, row 0 at the top.
  std::vector<Color4B> readPixels() const;

  RenderTexture();

 protected:
  // Sets up the pixels and the sprite of a new render texture; subclasses call it from their create().
  bool initWithSize(float widthPoints, float heightPoints);

 private:
  TexturePtr _texture;
  SpritePtr _sprite;
  std::unique_ptr<Renderer> _renderer;
  std::unique_ptr<ScaleCache> _layers;  // while drawing
  DrawList _captured;                   // while capturing
  bool _capturing = false;
  bool _drawing = false;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
