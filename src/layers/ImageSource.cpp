/*
 * A path yields a new sprite per call; a given node is shared.
 */
#include "layers/ImageSource.h"

#include "engine/Sprite.h"

engine::NodePtr ImageSource::makeNode() const {
  if (_isPath) return engine::Sprite::create(_path);
  return _node;
}
