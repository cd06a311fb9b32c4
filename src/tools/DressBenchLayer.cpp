/*
 * Sets up the unpaged dress row, slides it from its right end to its left, and sends an item's
 * click to the handler stored under its tag.
 */
#include "tools/DressBenchLayer.h"

#include "engine/Actions.h"
#include "engine/Errors.h"

std::shared_ptr<DressBenchLayer> DressBenchLayer::create(float width, float height) {
  auto bench = engine::make<DressBenchLayer>();
  bench->setContentSize({width, height});
  bench->paginated = false;
  bench->direction = SCROLL_DIRECTION_HORIZONTAL;
  bench->setupScroll();
  return bench;
}

void DressBenchLayer::scanThroughAnimate(float delay, float duration) {
  if (!scrollView) return;
  const float viewWidth = scrollView->getViewSize().width;
  // Lines up the right edges of row and view: a 999 wide row in a 640 wide view gets offset -359.
  scrollView->setContentOffset({viewWidth - containerSize.width, 0});
  std::weak_ptr<engine::ScrollView> view = scrollView;
  performWithDelay(
      [view, duration] {
        if (auto v = view.lock()) v->setContentOffsetInDuration({0, 0}, duration);
      },
      delay);
}

void DressBenchLayer::clickItem(Layer& item) {
  auto it = onClick.find(item.getTag());
  if (it == onClick.end() || !it->second) return;
  auto handler = it->second;  // the handler may replace itself
  engine::guard([&] { handler(item); });
}
