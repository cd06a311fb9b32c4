#pragma once
// One queen standing on the carousel: her body image, her angle on the turntable and whether her name
// is showing. Her tag is her character number.

#include <memory>

#include "layers/SpriteLayer.h"

class RevolvingCharacter : public SpriteLayer {
 public:
  static std::shared_ptr<RevolvingCharacter> create(const ImageSource& body);
  // The game treats her as a plain sprite layer; tree dumps say so too.
  std::string className() const override { return "SpriteLayer"; }

  double revolvingAngle = 0;  // kept in [0, 360)
  bool nameShown = false;

  // The name image, a child with the name tag; nullptr when she has none.
  engine::NodePtr getName() const;
};

using RevolvingCharacterPtr = std::shared_ptr<RevolvingCharacter>;
