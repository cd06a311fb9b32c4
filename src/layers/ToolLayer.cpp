#include "layers/ToolLayer.h"

#include <cmath>
#include <numbers>

#include "engine/Actions.h"
#include "engine/Errors.h"
#include "layers/BenchLayer.h"

namespace {
// The pick-up turn and the settle are tagged so that each can stop the other: a release during the
// turn must not leave it running against the settle.
constexpr int _TURN_ACTION_TAG = 0x7001;
constexpr int _SETTLE_ACTION_TAG = 0x7002;

engine::Vec2 _turn(engine::Vec2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
}  // namespace

std::shared_ptr<ToolLayer> ToolLayer::create(const ImageSource& image, const Attributes& attributes) {
  auto tool = engine::make<ToolLayer>();
  if (!image.empty()) tool->setStateSprite(image, "normal");
  tool->setState("normal");
  const engine::Size size = tool->getContentSize();
  tool->toolPointLocal = {size.width / 2, size.height / 2};
  if (attributes) engine::guard([&] { attributes(*tool); });
  if (tool->canPickUp) {
    tool->moveOnTouch = true;
    tool->restoreOnTouchEnded = true;
  }
  return tool;
}

ToolLayer::ToolLayer() {
  enableOnTouchAnimation = false;
  enableAutoState = false;
  dimOnPress = false;
}

void ToolLayer::updateToolPoint(float x, float y) {
  const float a = -rotateOnPickUp * std::numbers::pi_v<float> / 180.0f;
  const engine::Vec2 p = _turn(convertToNodeSpace({x, y}), a);
  const engine::Vec2 l = _turn(toolPointLocal, a);
  toolPoint = {x - (p.x - l.x) * getScaleX(), y - (p.y - l.y) * getScaleY()};
}

void ToolLayer::runActions(const std::vector<Action>& chain, float x, float y) {
  // A copy: an action may add to the chain while it runs.
  const auto actions = chain;
  for (const auto& action : actions) {
    if (action) engine::guard([&] { action(*this, x, y); });
  }
}

void ToolLayer::showShadow(bool visible) {
  if (auto bench = benchParent.lock()) bench->toggleToolShadow(getTag(), visible);
}

bool ToolLayer::doTouchBegan(float x, float y) {
  auto keepAlive = shared_from_this();
  showShadow(false);
  if (spriteStateOnPickUp) setState(*spriteStateOnPickUp);
  // A settle still running from the last release would take the pick-up scale and turn away again.
  stopActionByTag(_SETTLE_ACTION_TAG);
  // At once, never animated: the drag start below reads the scale.
  if (scaleOnPickUp != 1.0f) setScale(scaleOnPickUp);
  _toolOrigZOrder = getLocalZOrder();
  setLocalZOrder(TOOL_MAX_ZORDER);
  const bool accepted = ButtonLayer::doTouchBegan(x, y);
  updateToolPoint(x, y);
  runActions(_touchBeganActions, x, y);
  if (rotateOnPickUp != 0.0f) {
    stopActionByTag(_TURN_ACTION_TAG);
    auto turn = engine::actions::rotateTo(pickUpAnimationDuraton, rotateOnPickUp);
    turn->setTag(_TURN_ACTION_TAG);
    runAction(turn);
  }
  return accepted;
}

void ToolLayer::doTouchMoved(float x, float y) {
  auto keepAlive = shared_from_this();
  // The actions see the placement before this event's drag.
  updateToolPoint(x, y);
  runActions(_touchMovedActions, x, y);
  ButtonLayer::doTouchMoved(x, y);
}

void ToolLayer::doTouchEnded(float x, float y) {
  auto keepAlive = shared_from_this();
  if (spriteStateOnPickUp) setState("normal");
  if (scaleOnPickUp != 1.0f || rotateOnPickUp != 0.0f) {
    stopActionByTag(_TURN_ACTION_TAG);
    stopActionByTag(_SETTLE_ACTION_TAG);
    auto settle = engine::actions::spawn({engine::actions::scaleTo(pickUpAnimationDuraton, 1.0f),
                                          engine::actions::rotateTo(pickUpAnimationDuraton, 0.0f)});
    settle->setTag(_SETTLE_ACTION_TAG);
    runAction(settle);
  }
  showShadow(true);
  setLocalZOrder(_toolOrigZOrder);
  updateToolPoint(x, y);
  runActions(_touchEndedActions, x, y);
  ButtonLayer::doTouchEnded(x, y);
}
