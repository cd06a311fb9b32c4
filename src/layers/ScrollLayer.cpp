#include "layers/ScrollLayer.h"

#include <cmath>

#include "engine/Errors.h"
#include "layers/SpriteLayer.h"
#include "platform/AudioEngine.h"
#include "platform/Utils.h"
#include "shell/common.h"

namespace {
constexpr const char* _SWIPE_LEFT_SOUND = "sfx/common/swipe left.mp3";
constexpr const char* _SWIPE_RIGHT_SOUND = "sfx/common/swipe right.mp3";
constexpr int _PICKUP_SAMPLES = 4;  // touch-down point, two between, the current point

void _dim(const LayerPtr& layer, bool on) {
  if (layer) platform::Utils::sharedUtils()->setColorDim(layer.get(), on);
}
}  // namespace

float SCROLL_TOOL_PICKUP_THRESHOLD() { return __G__iOSPoints2(30.0f, 30.0f); }
float SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD() { return __G__iOSPoints2(20.0f, 30.0f); }

std::shared_ptr<ScrollLayer> ScrollLayer::create() { return engine::make<ScrollLayer>(); }

ScrollLayer::ScrollLayer() {
  setIgnoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
}

void ScrollLayer::setupScroll() {
  const engine::Size window = getContentSize();
  if (!scrollView) {
    scrollView = engine::ScrollView::create(window);
    scrollView->setIgnoreAnchorPointForPosition(false);
    scrollView->setAnchorPoint({0.5f, 0.5f});
    scrollView->setPosition(window.width / 2, window.height / 2);
    scrollView->setClippingToBounds(true);
    scrollView->setBounceable(true);
    addChild(scrollView);
  }
  scrollView->setDirection(direction);
  if (!container) {
    container = Layer::create();
    scrollView->setContainer(container);
  }
  // The viewport keeps its first size; only the container follows a change of pages.
  const engine::Size view = scrollView->getViewSize();
  if (!paginated) {
    containerSize = view;
  } else if (direction == SCROLL_DIRECTION_VERTICAL) {
    containerSize = {view.width, view.height * pages};
  } else {
    containerSize = {view.width * pages, view.height};
  }
  container->setContentSize(containerSize);
}

bool ScrollLayer::hasContainerItemTouched() {
  if (!container) return false;
  auto responders = container->liveTouchResponders();
  return !responders.empty() && responders.front()->touchPriority == MAX_TOUCH_PRIORITY;
}

void ScrollLayer::touchContainer(float x, float y) {
  containerTouched = true;
  if (container) container->onTouch("began", x, y);
}

engine::Vec2 ScrollLayer::withAlong(engine::Vec2 offset, float value) const {
  if (direction == SCROLL_DIRECTION_VERTICAL)
    offset.y = value;
  else
    offset.x = value;
  return offset;
}

bool ScrollLayer::toolTouchedAllowsPickUp() const {
  auto tool = toolTouched.lock();
  if (!tool) return true;
  auto* sprite = dynamic_cast<SpriteLayer*>(tool.get());
  return sprite && sprite->moveOnTouch;
}

LayerPtr ScrollLayer::itemAt(float x, float y) {
  if (!container) return nullptr;
  for (const auto& responder : container->liveTouchResponders()) {
    if (responder->touchHit(x, y)) return responder;
  }
  return nullptr;
}

// --- gesture -------------------------------------------------------------------------------------------

bool ScrollLayer::doTouch(std::string_view kind, float x, float y) {
  if (!scrollView || !container) return true;
  auto keepAlive = shared_from_this();  // a click may remove the bench with its scene
  if (kind == "began") {
    scrollBegan(x, y);
  } else if (kind == "moved") {
    scrollMoved(x, y);
  } else if (kind == "ended" || kind == "cancelled") {
    // A cancelled touch ends the gesture as a release does, or the item keeps holding the touch and
    // every later touch on the container is refused.
    scrollEnded(kind, x, y);
  }
  return true;
}

void ScrollLayer::scrollBegan(float x, float y) {
  touchPoint = lastPoint = {x, y};
  touchOffset = scrollView->getContentOffset();
  totalMoveDistance = 0;
  toolTouched.reset();
  // Nothing goes to the container yet: the gesture may still turn out to be a scroll.
  if (auto item = itemAt(x, y)) {
    toolTouched = item;
    _dim(item, true);
  }
}

void ScrollLayer::scrollMoved(float x, float y) {
  const engine::Vec2 point(x, y);
  if (containerTouched && hasContainerItemTouched()) {
    container->onTouch("moved", x, y);
    lastPoint = point;
    return;
  }

  const float d = along(point - touchPoint);
  const float d2 = across(point - touchPoint);
  const float window = pageSize();
  const float candidate = along(touchOffset) + d;
  totalMoveDistance += std::fabs(along(point - lastPoint));
  const float slack = window * SCROLL_BORDER_RESTRICTION_FACTOR;
  const bool allowed =
      (d >= 0 && candidate <= slack) || (d < 0 && candidate >= -containerLength() + window - slack);

  bool pickedUp = false;
  if (toolTouchedAllowsPickUp() && std::fabs(d2) >= SCROLL_TOOL_PICKUP_THRESHOLD() &&
      std::fabs(d2) > std::fabs(d) && std::fabs(d) <= window * paginateFactor) {
    for (int k = 0; k < _PICKUP_SAMPLES; ++k) {
      // Multiplied before dividing, so that thirds of whole distances land on whole points.
      const engine::Vec2 sample =
          touchPoint + (point - touchPoint) * static_cast<float>(k) / (_PICKUP_SAMPLES - 1);
      if (!itemAt(sample.x, sample.y)) continue;
      touchContainer(sample.x, sample.y);
      if (hasContainerItemTouched()) {
        pickedUp = true;
        container->onTouch("moved", x, y);
        untouchScrollOnToolPickup = true;
        scrollEnded("ended", x, y);
        _dim(toolTouched.lock(), false);
      } else {
        // Closes the container's sequence so that its dispatch takes the next began.
        container->onTouch("ended", sample.x, sample.y);
      }
      break;
    }
  }

  if (!pickedUp) {
    const bool inBand = d >= -SCROLL_MOVE_THRESHOLD && d <= SCROLL_MOVE_THRESHOLD;
    if (isScrollMoving || !inBand) {
      isScrollMoving = true;
      if (allowed) scrollView->setContentOffset(withAlong(touchOffset, candidate));
    }
  }
  lastPoint = point;
}

void ScrollLayer::scrollEnded(std::string_view kind, float x, float y) {
  isScrollMoving = false;
  if (untouchScrollOnToolPickup || !hasContainerItemTouched()) settle(x, y);
  if (untouchScrollOnToolPickup) {
    untouchScrollOnToolPickup = false;
    return;
  }

  auto tool = toolTouched.lock();
  if (tool && !hasContainerItemTouched()) {
    _dim(tool, false);
    // A cancelled touch clicks too, as it taps any other layer and drops a picked-up item.
    if (totalMoveDistance <= SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD()) {
      // Straight to the item, past the container's dispatch: it never becomes the touch holder.
      tool->onTouch("began", x, y);
      tool->onTouch("ended", x, y);
    }
  }
  if (containerTouched) {
    containerTouched = false;
    container->onTouch(kind, x, y);
  }
}

void ScrollLayer::settle(float x, float y) {
  const engine::Vec2 point(x, y);
  const float d = along(point - touchPoint);
  const float window = pageSize();
  if (paginated) {
    const int previous = currentPage;
    if (!untouchScrollOnToolPickup && std::fabs(d) >= window * paginateFactor) {
      currentPage = d < 0 ? std::min(currentPage + 1, pages) : std::max(currentPage - 1, 1);
      // Also at either end, where the page stays: the sound tells the finger it was heard.
      platform::AudioEngine::getInstance().playEffect(d < 0 ? _SWIPE_LEFT_SOUND : _SWIPE_RIGHT_SOUND, false);
    }
    scrollView->setContentOffsetInDuration(withAlong(touchOffset, -window * (currentPage - 1)),
                                           SCROLL_MOVE_DURATION);
    if (currentPage != previous && onPagingDone) {
      auto handler = onPagingDone;
      const int page = currentPage;
      engine::guard([&] { handler(*this, page, previous); });
    }
    return;
  }

  const float start = along(touchOffset);
  const float limit = window - containerLength();
  if (d > 0 && start + d > 0) {
    // A vertical container shorter than the window lines up with the window's top.
    const float target = direction == SCROLL_DIRECTION_VERTICAL ? std::max(0.0f, limit) : 0.0f;
    scrollView->setContentOffsetInDuration(withAlong(touchOffset, target), SCROLL_MOVE_DURATION);
  } else if (d < 0 && start + d < limit) {
    scrollView->setContentOffsetInDuration(withAlong(touchOffset, limit), SCROLL_MOVE_DURATION);
  }
}
