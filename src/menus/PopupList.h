#pragma once
// The vertical list of the more-games popup, made as the item sidebar makes its lists: items stacked
// from the bottom up, each new one above the others, the window opening on the top of the list. An
// item is clicked only by a touch that travelled little along the list, and a clicked item is scrolled
// fully into view; no enlarging, no sound of its own.

#include <functional>
#include <memory>

#include "engine/Math.h"
#include "layers/Layer.h"
#include "layers/ScrollLayer.h"

class PopupList {
 public:
  using ClickHandler = std::function<void(Layer& item, float x, float y)>;

  // A list of that window size, with the gap left above every item.
  PopupList(engine::Size size, float itemGap);

  // The next item, above the ones before, as a responder of the container at the default priority.
  void addSubLayer(const LayerPtr& item, int tag, ClickHandler onClick);

  const ScrollLayerPtr& layer() const { return _list; }

 private:
  ScrollLayerPtr _list;
  float _gap;
  float _totalItemHeight = 0;  // also the container's height
};
