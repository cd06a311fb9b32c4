#pragma once
// A touchable image: a Layer placed by its centre that shows one image as a child, takes the image's
// size, and can follow the finger while touched, kept inside a rectangle and flying back at release.

#include <memory>
#include <optional>
#include <string>

#include "engine/Sprite.h"
#include "layers/ImageSource.h"
#include "layers/Layer.h"

class SpriteLayer : public Layer {
 public:
  // Tag of the image child, at z order 0.
  static constexpr int kTagSprite = 10086;

  // Empty, of a plain layer's size.
  static std::shared_ptr<SpriteLayer> create();
  static std::shared_ptr<SpriteLayer> create(const ImageSource& image);
  // Empty, of that size: a touch area or a holder of other nodes.
  static std::shared_ptr<SpriteLayer> create(float width, float height);
  // The layout entry of a sprite layer showing the image, with its bottom-left corner at `corner`,
  // that takes no touch: the common entry of the scenes' tables.
  static LayoutEntry layoutEntry(const std::string& image, engine::Vec2 corner, int z, int tag = 0);
  SpriteLayer();
  std::string className() const override { return "SpriteLayer"; }

  bool autosize = true;  // the first image sets the layer's size
  bool moveOnTouch = false;
  bool moveOnTouchAutoCenter = false;  // at began, jump so the finger holds moveOnTouchCenterOffset
  engine::Vec2 moveOnTouchCenterOffset;  // from the centre, in unscaled layer units
  std::optional<engine::Rect> moveBounds;  // world rectangle the unscaled box stays inside while dragged
  bool restoreOnTouchEnded = false;  // fly back to where the drag began
  engine::Vec2 originalPosition;
  engine::Vec2 touchOffset;  // finger minus centre at began, in the parent's space

  // Sets or replaces the image; a replacement takes the old one's place and leaves the size alone.
  void setSprite(const ImageSource& image);
  // The image child as a sprite; nullptr when there is none or it is another kind of node.
  engine::SpritePtr getSprite() const;

 protected:
  bool doTouchBegan(float x, float y) override;
  void doTouchMoved(float x, float y) override;
  void doTouchEnded(float x, float y) override;
  void takeLayoutImage(const engine::NodePtr& image) override;

 private:
  engine::Vec2 toParentSpace(engine::Vec2 world) const;
  engine::Vec2 scaledCenterOffset() const;
};

using SpriteLayerPtr = std::shared_ptr<SpriteLayer>;
