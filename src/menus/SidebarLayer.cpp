#include "menus/SidebarLayer.h"

#include <cmath>

#include "engine/Actions.h"
#include "engine/Errors.h"
#include "platform/AudioEngine.h"
#include "shell/common.h"

namespace {

constexpr const char* _CLICK_SOUND = "sfx/common/right side icon click.mp3";
constexpr float _SELECTED_SCALE = 1.2f;
constexpr float _SCROLL_INTO_VIEW_SECONDS = 0.1f;

// Vertical travel above which a release on an item is a drag, not a click; per device class.
float _clickMoveLimit() { return __G__iOSPoints2(20.0f, 40.0f); }

// The item's own working state, shared by its three handlers: the path length along the list since
// its touch began, and the previous touch point.
struct ItemTouch {
  float _totalMoveY = 0;
  engine::Vec2 _lastTouch;
};

}  // namespace

std::shared_ptr<SidebarLayer> SidebarLayer::create(float width, float height, float centerXOffset,
                                                   float buttonYPadding, bool noScaleOnClick,
                                                   bool noSoundOnClick) {
  auto sidebar = engine::make<SidebarLayer>();
  sidebar->setContentSize({width, height});
  sidebar->paginated = false;
  sidebar->direction = SCROLL_DIRECTION_VERTICAL;
  sidebar->setupScroll();
  sidebar->centerXOffset = centerXOffset;
  sidebar->buttonYPadding = buttonYPadding;
  sidebar->noScaleOnClick = noScaleOnClick;
  sidebar->noSoundOnClick = noSoundOnClick;
  return sidebar;
}

SpriteLayerPtr SidebarLayer::addItem(const ImageSource& image, int tag, ClickHandler onClick,
                                     const Attributes& attrs) {
  auto item = SpriteLayer::create(image);
  addSubLayer(item, tag, std::move(onClick), attrs);
  return item;
}

LayerPtr SidebarLayer::addSubLayer(const LayerPtr& layer, int tag, ClickHandler onClick,
                                   const Attributes& attrs) {
  if (!layer || !container) return layer;
  const engine::Size window = getContentSize();
  const float h = layer->getContentSize().height;
  const float p = buttonYPadding;
  totalItemHeight += h + p;
  containerSize = {container->getContentSize().width, totalItemHeight};
  // The scroll layer's border and settling read the container's own size.
  container->setContentSize(containerSize);
  layer->setPosition(window.width / 2 + centerXOffset, totalItemHeight - p - h / 2);

  // A still tap arrives from the scroll layer as a press and a release at once, so the path stays 0;
  // an item handed a sideways swipe gets the moves as well, and they decide.
  auto touch = std::make_shared<ItemTouch>();
  layer->touchBeganHandler = [touch](Layer&, float x, float y) -> std::optional<bool> {
    *touch = {0, {x, y}};
    return true;
  };
  layer->touchMovedHandler = [touch](Layer&, float x, float y) {
    touch->_totalMoveY += std::fabs(y - touch->_lastTouch.y);
    touch->_lastTouch = {x, y};
  };
  // Weak: the sidebar owns the item through its container.
  std::weak_ptr<SidebarLayer> weakSelf = std::static_pointer_cast<SidebarLayer>(shared_from_this());
  layer->touchEndedHandler = [touch, weakSelf, onClick = std::move(onClick)](Layer& item, float x, float y) {
    if (auto self = weakSelf.lock()) self->clickItem(item, x, y, touch->_totalMoveY, onClick);
  };
  if (attrs) engine::guard([&] { attrs(*layer); });

  container->addChild(layer, 1, tag);
  container->addToTouchResponders(layer);
  scrollView->setContentOffset({0, window.height - containerSize.height});
  return layer;
}

void SidebarLayer::clickItem(Layer& item, float x, float y, float totalMoveY, const ClickHandler& onClick) {
  if (totalMoveY > _clickMoveLimit()) return;
  if (!noScaleOnClick) {
    if (auto previous = lastItemSelected.lock()) previous->setScale(1.0f);
    item.setScale(_SELECTED_SCALE);
  }
  lastItemSelected = std::static_pointer_cast<Layer>(item.shared_from_this());
  scrollIntoView(item);
  if (!noSoundOnClick) platform::AudioEngine::getInstance().playEffect(_CLICK_SOUND, false);
  if (onClick) onClick(item, x, y);
}

void SidebarLayer::scrollIntoView(const Layer& item) {
  const float window = getContentSize().height;
  const float y = item.getPosition().y, h = item.getContentSize().height;
  const float low = y - h / 2 - buttonYPadding, high = y + h / 2 + buttonYPadding;
  const float visibleBottom = -scrollView->getContentOffset().y;
  if (low < visibleBottom) {
    scrollView->setContentOffsetInDuration({0, -low}, _SCROLL_INTO_VIEW_SECONDS);
  } else if (high > visibleBottom + window) {
    scrollView->setContentOffsetInDuration({0, window - high}, _SCROLL_INTO_VIEW_SECONDS);
  }
}

void SidebarLayer::clear() {
  if (!container) return;
  container->removeAllTouchResponders();
  container->removeAllChildren(true);
  totalItemHeight = 0;
  lastItemSelected.reset();
  containerSize = getContentSize();
  container->setContentSize(containerSize);
}

void SidebarLayer::scanThroughAnimate(float delay, float duration) {
  if (!scrollView) return;
  scrollView->setContentOffset({0, 0});
  // The top as it is when the sweep starts; the call is the sidebar's own and dies with it.
  performWithDelay(
      [this, duration] {
        scrollView->setContentOffsetInDuration({0, getContentSize().height - containerSize.height}, duration);
      },
      delay);
}
