#pragma once
// The dress scene's bench: an unpaged horizontal scroll layer whose items (tags 1 to 9) click by a
// handler per tag, so that plain sprite layers and the next button click the same way, and only when
// the finger did not travel along the row.

#include <functional>
#include <map>
#include <memory>

#include "layers/ScrollLayer.h"

class DressBenchLayer : public ScrollLayer {
 public:
  using ClickHandler = std::function<void(Layer& sender)>;

  static std::shared_ptr<DressBenchLayer> create(float width, float height);
  // The game knows the dress bench as a scroll layer with an operation more; tree dumps say so too.
  std::string className() const override { return "ScrollLayer"; }

  // Per item tag; the dress scene assigns them.
  std::map<int, ClickHandler> onClick;

  // Shows the right end of the row at once, then after delay seconds scrolls to the left end over
  // duration seconds.
  void scanThroughAnimate(float delay, float duration);
  // Calls the item's click handler, if any, guarded.
  void clickItem(Layer& item);
};

using DressBenchLayerPtr = std::shared_ptr<DressBenchLayer>;
