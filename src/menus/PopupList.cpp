/*
 * Stacks items in a vertical scroll layer and turns touches on them into clicks. Each added item
 * grows the container, gets its own touch handlers, then joins the container as child and
 * responder, and the window jumps back to the list's top. The three handlers of an item share one
 * touch record, which decides at release whether the item is scrolled into view and its click
 * handler run.
 */
#include "menus/PopupList.h"

#include <cmath>

#include "shell/common.h"

namespace {

constexpr float _SCROLL_INTO_VIEW_SECONDS = 0.1f;

// Per item: the path length along the list since its touch began.
struct ItemTouch {
  float totalMoveY = 0;
  engine::Vec2 lastTouch;
};

void _scrollIntoView(ScrollLayer& list, const Layer& item, float gap) {
  const float window = list.getContentSize().height;
  const float y = item.getPosition().y, h = item.getContentSize().height;
  const float low = y - h / 2 - gap, high = y + h / 2 + gap;
  // The offset is the container's shift, so its negative is the container height at the window's
  // bottom edge: offset -220 in a window of 700 shows 220 to 920.
  const float visibleBottom = -list.scrollView->getContentOffset().y;
  if (low < visibleBottom) {
    list.scrollView->setContentOffsetInDuration({0, -low}, _SCROLL_INTO_VIEW_SECONDS);
  } else if (high > visibleBottom + window) {
    list.scrollView->setContentOffsetInDuration({0, window - high}, _SCROLL_INTO_VIEW_SECONDS);
  }
}

}  // namespace

PopupList::PopupList(engine::Size size, float itemGap) : _list(ScrollLayer::create()), _gap(itemGap) {
  _list->setContentSize(size);
  _list->paginated = false;
  _list->direction = SCROLL_DIRECTION_VERTICAL;
  _list->setupScroll();
}

void PopupList::addSubLayer(const LayerPtr& item, int tag, ClickHandler onClick) {
  const engine::Size window = _list->getContentSize();
  const float h = item->getContentSize().height;
  _totalItemHeight += h + _gap;
  _list->containerSize = {_list->containerSize.width, _totalItemHeight};
  _list->container->setContentSize(_list->containerSize);
  // With gap 30 and items 200 high, the first centre is 230 - 30 - 100 = 100, the second 460 - 30
  // - 100 = 330.
  item->setPosition(window.width / 2, _totalItemHeight - _gap - h / 2);

  // A still tap comes from the scroll layer as a press and a release at once; an item handed a
  // sideways swipe gets the moves too, and they decide.
  auto touch = std::make_shared<ItemTouch>();
  item->touchBeganHandler = [touch](Layer&, float x, float y) -> std::optional<bool> {
    *touch = {0, {x, y}};
    return true;
  };
  item->touchMovedHandler = [touch](Layer&, float x, float y) {
    touch->totalMoveY += std::abs(y - touch->lastTouch.y);
    touch->lastTouch = {x, y};
  };
  // Weak, because the list owns the item through its container and a strong reference would close
  // a cycle.
  std::weak_ptr<ScrollLayer> weakList = _list;
  item->touchEndedHandler = [touch, weakList, gap = _gap, onClick = std::move(onClick)](Layer& self, float x,
                                                                                        float y) {
    // The path is summed without sign, so 15 up and 15 back count as 30 although the touch ends
    // where it began.
    if (touch->totalMoveY > __G__iOSValue2(20.0f, 40.0f)) return;
    if (auto list = weakList.lock()) _scrollIntoView(*list, self, gap);
    if (onClick) onClick(self, x, y);
  };

  _list->container->addChild(item, 1, tag);
  _list->container->addToTouchResponders(item);
  _list->scrollView->setContentOffset({0, window.height - _list->containerSize.height});
}
