/*
 * Carries touches down a tree of layers, builds that tree from layout tables and runs actions with
 * touch switched off. The director hands an event to a registered layer's onTouch; doTouch offers
 * it to the responders in priority order, and a responder by default repeats the same dispatch one
 * level down. If no swallowing responder stops it, the layer's own handlers run last. A began
 * raises the chosen responder to MAX_TOUCH_PRIORITY, which is how later moves and the end find it
 * without a hit test; the end puts the saved priority back. touchHasBegan limits a layer to one
 * open touch at a time.
 */
#include "layers/Layer.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Errors.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "platform/Utils.h"
#include "shell/common.h"

namespace {

constexpr const char* _QUIT_MESSAGE = "Are you sure you want to quit the game? Your current progress will be lost.";

bool _isEndKind(std::string_view kind) { return kind == "ended" || kind == "cancelled"; }

// A game callback: an exception stops it alone and is reported; the caller's bookkeeping goes on.
template <class R, class F>
R _guarded(R fallback, F&& fn) {
  // If fn throws, the assignment never happens and the fallback is what the caller gets.
  R result = fallback;
  engine::guard([&] { result = fn(); });
  return result;
}

engine::NodePtr _layoutImage(const LayoutEntry& entry) {
  // An image wins over a sprite frame name. With neither, the child simply gets no picture; only a
  // name absent from the cache is reported.
  if (entry.image) return engine::Sprite::create(*entry.image);
  if (!entry.spriteFrameName) return nullptr;
  if (auto texture = engine::TextureCache::getInstance().getTextureForKey(*entry.spriteFrameName)) {
    return engine::Sprite::createWithTexture(texture);
  }
  engine::reportMissing(*entry.spriteFrameName, "no such sprite frame");
  return nullptr;
}

}  // namespace

std::shared_ptr<Layer> Layer::create() { return engine::make<Layer>(); }

Layer::Layer() = default;

void Layer::setGlobalTouchIntercepted(bool intercepted) { GLOBAL_TOUCH_INTERCEPTED = intercepted; }

// --- hit test ------------------------------------------------------------------------------------------

bool Layer::touchHit(float x, float y) {
  if (!isTouchEnabled || !isVisible()) return false;
  const engine::Size size = getContentSize();
  const float w = size.width * touchHitScaleX, h = size.height * touchHitScaleY;
  // The box grows evenly on both sides of the content: width 100 with touchHitScaleX 1.5 gives w =
  // 150 and a left edge of -25, so it spans -25 to 125 before the offset is added.
  const engine::Rect box(-(w - size.width) / 2 + touchHitOffset.x, -(h - size.height) / 2 + touchHitOffset.y, w,
                         h);
  const engine::Vec2 local = convertToNodeSpace({x, y});
  if (!box.containsPoint(local)) return false;
  // The strict flag is tested first, so with both flags set the responders are not consulted.
  if (touchThroughTransparentStrict) return !platform::Utils::transparentHitTest(this, local);
  if (touchThroughTransparent) {
    // The children get the world point, not the local one, because touchHit converts it into its
    // own space.
    for (const auto& responder : liveTouchResponders()) {
      if (responder->touchHit(x, y)) return true;
    }
    return false;
  }
  return true;
}

// --- default handlers ----------------------------------------------------------------------------------

bool Layer::doTouchBegan(float x, float y) {
  if (!touchBeganHandler) return true;
  auto handler = touchBeganHandler;  // the handler may replace itself
  std::optional<bool> accepted;
  // Three outcomes: an exception refuses the touch, an empty answer accepts it, and a bool is
  // taken as given.
  if (!engine::guard([&] { accepted = handler(*this, x, y); })) return false;
  return accepted.value_or(true);
}

void Layer::doTouchMoved(float x, float y) {
  if (auto handler = touchMovedHandler) engine::guard([&] { handler(*this, x, y); });
}

void Layer::doTouchEnded(float x, float y) {
  if (auto handler = touchEndedHandler) engine::guard([&] { handler(*this, x, y); });
  // Read only after touchEndedHandler has run, so a tap handler set or cleared there already
  // counts for this touch. An exception in the first handler does not keep the tap from running.
  if (auto handler = tapHandler) engine::guard([&] { handler(*this); });
}

// --- dispatch ------------------------------------------------------------------------------------------

bool Layer::doTouch(std::string_view kind, float x, float y) {
  if (__G__isAndroid && __G__isBackground) {
    cclog("++++++ discard touch events when application is in background ++++++");
    // Without an advertisement afterwards nothing would close this touch, and every later one would be
    // refused as a second finger; the next began closes it as the intercept flag does.
    if (touchHasBegan && _isEndKind(kind)) _touchEndLost = true;
    return false;
  }
  const bool began = kind == "began";
  const bool ending = _isEndKind(kind);
  if (!began && !ending && kind != "moved") return false;

  if (began) {
    // A began while a touch is open is refused even when it closes the old one; the began after it
    // starts a new sequence. The close goes through the onTouch slot, so a replacement sees it
    // too.
    if (touchHasBegan) {
      // A full-screen advertisement swallowed the end of the last touch: close it where the new one is.
      if (GLOBAL_TOUCH_INTERCEPTED || _touchEndLost) onTouch("ended", x, y);
      return false;
    }
    touchHasBegan = true;
  } else if (ending) {
    // An end without an open touch, such as one following a refused began, stops here and reaches
    // neither responders nor handlers.
    if (!touchHasBegan) return true;
    touchHasBegan = false;
    _touchEndLost = false;
  }
  GLOBAL_TOUCH_INTERCEPTED = false;

  // A snapshot of strong references: handlers may remove responders, popups or the whole scene.
  auto keepAlive = shared_from_this();
  for (const auto& responder : liveTouchResponders()) {
    // Moves and ends go only to a holder; a began also goes to responders under the point. The hit
    // test is skipped for a holder, so a finger that slides off the layer keeps sending it events.
    const bool holds = responder->touchPriority == MAX_TOUCH_PRIORITY;
    if (!holds && !(began && responder->touchHit(x, y))) continue;
    if (!isResponder(responder.get())) continue;  // removed by an earlier responder of this walk

    if (began && !holds) {  // a holder left over from a lost ended keeps its saved priority
      // The order matters: the own priority must be saved before it is overwritten. A responder of
      // priority 5 stores 5, moves to the front of the list at MAX_TOUCH_PRIORITY, and returns to
      // 5 on release. The reordering does not disturb this walk, which uses the snapshot.
      responder->oldTouchPriority = responder->touchPriority;
      responder->setTouchPriority(MAX_TOUCH_PRIORITY);
    }
    // The fallback depends on the kind: a began that throws counts as refused, a move or end that
    // throws counts as handled.
    const bool result = _guarded(!began, [&] { return responder->onTouch(kind, x, y); });
    // A refused began brings no ended, so the responder must not go on holding the touch.
    if (ending || (began && !result)) responder->setTouchPriority(responder->oldTouchPriority);

    // A swallowing responder ends the walk even if it refused the began; the layer then forgets
    // the touch so that the next began is not taken for a second finger. Without swallowTouch,
    // lower responders and finally this layer's own handlers get the event as well.
    if (responder->swallowTouch) {
      if (began && !result) touchHasBegan = false;
      return result;
    }
  }

  if (began) {
    const bool accepted = _guarded(false, [&] { return onTouchBegan(x, y); });
    if (!accepted) touchHasBegan = false;
    return accepted;
  }
  if (ending) {
    engine::guard([&] { onTouchEnded(x, y); });
  } else {
    engine::guard([&] { onTouchMoved(x, y); });
  }
  return true;
}

void Layer::enableTouchDispatching(bool enable) {
  auto& director = engine::Director::getInstance();
  if (enable) {
    // The director's callback holds the layer weakly, so registering does not keep it alive. The
    // layer must already be owned by a shared_ptr here; in a constructor weak_from_this is empty
    // and the callback would refuse all touches.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    director.addTouchHandler(this, [weak](engine::TouchKind kind, engine::Vec2 world) {
      auto node = weak.lock();
      if (!node) return false;
      auto* layer = static_cast<Layer*>(node.get());
      return layer->onTouch(engine::touchKindName(kind), world.x, world.y);
    });
  } else {
    director.removeTouchHandler(this);
  }
}

void Layer::enableKeypadHandling(bool enable) {
  if (!__G__isAndroid) return;
  auto& director = engine::Director::getInstance();
  if (enable) {
    director.addKeyBackHandler(this, [] {
      platform::Utils::sharedUtils()->startAlertView(
          "", _QUIT_MESSAGE, "Yes", "Cancel", [](const std::string& event, platform::Utils*) {
            // Other answers fall through and the game goes on.
            if (event == "alertViewYes") engine::Director::getInstance().end();
          });
    });
  } else {
    director.removeKeyBackHandler(this);
  }
}

// --- responder list ------------------------------------------------------------------------------------

void Layer::setTouchPriority(int priority) {
  if (priority == touchPriority) return;
  touchPriority = priority;
  // The dispatcher's list is sorted by this value, so it must be re-sorted at once. A layer that
  // has no dispatcher yet just stores the number and is placed by it when added.
  if (auto dispatcher = touchDispatcher.lock()) dispatcher->reorderTouchResponders();
}

void Layer::addToTouchResponders(const std::shared_ptr<Layer>& child) {
  if (!child) return;
  child->isTouchEnabled = true;
  child->touchDispatcher = std::static_pointer_cast<Layer>(shared_from_this());
  // Must come before the search, which dereferences the locked pointers without a check.
  std::erase_if(touchResponders, [](const auto& weak) { return weak.expired(); });
  // Before the first one of the same or a lower priority: among equals the newest is asked first.
  auto at = std::find_if(touchResponders.begin(), touchResponders.end(),
                         [&](const auto& weak) { return weak.lock()->touchPriority <= child->touchPriority; });
  // Adding a 5 to priorities 10, 5, 1 puts it between the 10 and the old 5.
  touchResponders.insert(at, child);
}

void Layer::removeFromTouchResponders(const std::shared_ptr<Layer>& child) {
  if (!child) return;
  child->isTouchEnabled = false;
  child->touchDispatcher.reset();
  auto at = std::find_if(touchResponders.begin(), touchResponders.end(),
                         [&](const auto& weak) { return weak.lock() == child; });
  // Leaving the list also makes a dispatch already under way skip the child, since doTouch checks
  // isResponder before calling it.
  if (at != touchResponders.end()) touchResponders.erase(at);
}

// Empties the list only; the children keep their isTouchEnabled and touchDispatcher.
void Layer::removeAllTouchResponders() { touchResponders.clear(); }

void Layer::reorderTouchResponders() {
  std::erase_if(touchResponders, [](const auto& weak) { return weak.expired(); });
  // Equals keep their order, so a responder released from MAX_TOUCH_PRIORITY, which stood in
  // front, stays ahead of others with its own priority.
  std::stable_sort(touchResponders.begin(), touchResponders.end(), [](const auto& a, const auto& b) {
    return a.lock()->touchPriority > b.lock()->touchPriority;
  });
}

std::vector<std::shared_ptr<Layer>> Layer::liveTouchResponders() {
  std::vector<std::shared_ptr<Layer>> live;
  live.reserve(touchResponders.size());
  bool expired = false;
  for (const auto& weak : touchResponders) {
    if (auto responder = weak.lock()) {
      live.push_back(std::move(responder));
    } else {
      expired = true;
    }
  }
  if (expired) std::erase_if(touchResponders, [](const auto& weak) { return weak.expired(); });
  return live;
}

bool Layer::isResponder(const Layer* layer) const {
  return std::any_of(touchResponders.begin(), touchResponders.end(),
                     [&](const auto& weak) { return weak.lock().get() == layer; });
}

// --- layout --------------------------------------------------------------------------------------------

void Layer::layout(const std::vector<LayoutEntry>& entries) {
  for (const auto& entry : entries) {
    auto child = entry.layerClass ? entry.layerClass() : Layer::create();
    if (!child) continue;
    if (auto image = _layoutImage(entry)) child->takeLayoutImage(image);
    // After the image, so that an explicit size overrides one the image may have brought.
    if (entry.width && entry.height) child->setContentSize({*entry.width, *entry.height});
    const engine::Size size = child->getContentSize();
    // Turns the corner into a centre position: x = 10 with width 100 gives 60. The scale set
    // further down is not part of this sum.
    child->setPosition(entry.x + size.width / 2, entry.y + size.height / 2);
    if (entry.color) child->setColor(*entry.color);
    if (entry.visible) child->setVisible(*entry.visible);
    if (entry.scale) child->setScale(*entry.scale);
    addChild(child, entry.z, entry.tag);
    if (entry.touch >= 0) {
      // Set before joining the list, because addToTouchResponders picks the place by priority.
      child->setTouchPriority(entry.touch);
      addToTouchResponders(child);
    }
    // Runs once the child is in the tree and in the responder list, but before its nested children
    // exist. An exception leaves the child in place and the layout continues.
    if (entry.attributes) engine::guard([&] { entry.attributes(*child); });
    if (!entry.layout.empty()) child->layout(entry.layout);
  }
}

// --- actions -------------------------------------------------------------------------------------------

engine::Action* Layer::runActionSafe(const engine::ActionPtr& action) {
  if (_actionRunningSafe) {
    stopAction(_actionRunningSafe.get());
    _actionRunningSafe.reset();
    // Nothing is saved yet if the first action was stopped before its opening step ran.
    if (_origIsTouchEnabled) isTouchEnabled = *_origIsTouchEnabled;
    _touchOffBySafeAction = false;
  }
  // The steps run on this layer and die with it, so a raw pointer is safe here.
  auto sequence = engine::actions::sequence({
      engine::actions::call([this] {
        _origIsTouchEnabled = isTouchEnabled;
        isTouchEnabled = false;
        _touchOffBySafeAction = true;
      }),
      action,
      engine::actions::call([this] {
        // Reads the saved value at the end rather than capturing it at the start, so a change made
        // meanwhile through setTouchEnabledAfterSafeAction takes effect here.
        isTouchEnabled = _origIsTouchEnabled.value_or(isTouchEnabled);
        _touchOffBySafeAction = false;
      }),
  });
  _actionRunningSafe = sequence;
  return runAction(sequence);
}

void Layer::setTouchEnabledAfterSafeAction(bool enabled) {
  if (_touchOffBySafeAction) {
    _origIsTouchEnabled = enabled;
  } else {
    isTouchEnabled = enabled;
  }
}

// --- node events ---------------------------------------------------------------------------------------

void Layer::onNodeEvent(engine::NodeEvent event) {
  // Goes through the slots, not the doX methods, so per-object replacements run; the guard keeps
  // an exception from reaching the engine's own event walk.
  switch (event) {
    case engine::NodeEvent::Enter:
      engine::guard([&] { onEnter(); });
      break;
    case engine::NodeEvent::Exit:
      engine::guard([&] { onExit(); });
      break;
    case engine::NodeEvent::EnterTransitionFinish:
      engine::guard([&] { onEnterTransitionFinish(); });
      break;
    case engine::NodeEvent::ExitTransitionStart:
      engine::guard([&] { onExitTransitionStart(); });
      break;
    case engine::NodeEvent::Cleanup:
      engine::guard([&] { onCleanup(); });
      break;
  }
}
