#include "scenes/MakeupLayer.h"

std::shared_ptr<MakeupLayer> MakeupLayer::create() { return engine::make<MakeupLayer>(); }

MakeupLayer::MakeupLayer() {
  // Scaled and placed by its corner when the dress scene shrinks it onto the body.
  setAnchorPoint({0, 0});
}
