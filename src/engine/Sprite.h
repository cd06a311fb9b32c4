#pragma once
// A sprite: a texture (or a rectangle of one) drawn at its content size, anchor at its centre.
// A sprite whose image is missing is an empty sprite of size 0 that still remembers the path it was
// asked for (the cache has reported the miss).

#include <string>

#include "engine/Blend.h"
#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

class Sprite : public Node {
 public:
  static std::shared_ptr<Sprite> create();
  // Through the texture cache and the search paths.
  static std::shared_ptr<Sprite> create(const std::string& imagePath);
  // The whole texture, or the rectangle of it given in points from its top-left corner.
  static std::shared_ptr<Sprite> createWithTexture(const TexturePtr& texture);
  static std::shared_ptr<Sprite> createWithTexture(const TexturePtr& texture, const Rect& rectPoints);

  std::string className() const override { return "Sprite"; }
  std::string imagePath() const override { return _path; }

  void setTexture(const TexturePtr& texture);
  void setTexture(const std::string& imagePath);
  const TexturePtr& getTexture() const { return _texture; }
  // In points from the texture's top-left corner; also sets the content size.
  void setTextureRect(const Rect& rectPoints);
  Rect getTextureRect() const { return _rect; }
  void setBlendFunc(BlendFunc f) { _blend = f; }
  BlendFunc getBlendFunc() const { return _blend; }
  void setFlippedX(bool f) { _flipX = f; }
  void setFlippedY(bool f) { _flipY = f; }
  bool isFlippedX() const { return _flipX; }
  bool isFlippedY() const { return _flipY; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity) override;

  Sprite();

 protected:
  TexturePtr _texture;
  Rect _rect;
  std::string _path;
  BlendFunc _blend;
  bool _flipX = false, _flipY = false;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
