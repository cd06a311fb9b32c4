#pragma once
// The action kinds the game uses, as factory functions.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/Easing.h"

namespace engine::actions {

ActionPtr moveTo(float duration, Vec2 position);
ActionPtr moveBy(float duration, Vec2 delta);
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float scaleX, float scaleY);
ActionPtr scaleBy(float duration, float factor);
ActionPtr rotateTo(float duration, float degrees);
ActionPtr rotateBy(float duration, float degrees);
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr fadeTo(float duration, uint8_t opacity);
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
// On a ProgressTimer: from its current percentage to the given one.
ActionPtr progressTo(float duration, float percent);
ActionPtr progressFromTo(float duration, float fromPercent, float toPercent);
ActionPtr delay(float duration);
ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);
ActionPtr repeat(ActionPtr action, int times);
ActionPtr repeatForever(ActionPtr action);
// Easing of an interval action's progress.
ActionPtr ease(ActionPtr action, EaseFunction function);
ActionPtr easeBackIn(ActionPtr action);
ActionPtr easeBackOut(ActionPtr action);
// Calls fn once; the callback gets the node it runs on.
ActionPtr call(std::function<void()> fn);
ActionPtr callN(std::function<void(Node*)> fn);
ActionPtr show();
ActionPtr hide();
ActionPtr removeSelf();

}  // namespace engine::actions
