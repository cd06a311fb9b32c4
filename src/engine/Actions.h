#pragma once
// The action kinds the game uses, as factory functions.
//
// An action given to a node starts on the node's first frame on stage: "to" and "by" actions read
// their start values (position, scale, angle, opacity, percentage) then, and again each round of a
// repeat. Every clone() is a fresh, unstarted copy.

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
// From the current angle to the given one by the plain difference (390 from 30 turns a full 360).
ActionPtr rotateTo(float duration, float degrees);
ActionPtr rotateBy(float duration, float degrees);
// Fade in runs from 0 to 255 and fade out from 255 to 0, whatever the opacity was; fadeTo starts from
// the node's opacity.
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr fadeTo(float duration, uint8_t opacity);
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
// On a ProgressTimer: from its current percentage to the given one.
ActionPtr progressTo(float duration, float percent);
ActionPtr progressFromTo(float duration, float fromPercent, float toPercent);
ActionPtr delay(float duration);
ActionPtr sequence(std::vector<ActionPtr> actions);
// All at once; done when the longest is done.
ActionPtr spawn(std::vector<ActionPtr> actions);
ActionPtr repeat(ActionPtr action, int times);
// A round that uses no time (only instant actions) runs once a frame.
ActionPtr repeatForever(ActionPtr action);
// Easing of an interval action's progress. Composites (sequence, spawn, repeat) are returned as they
// are: they step through their parts, which can be eased one by one.
ActionPtr ease(ActionPtr action, EaseFunction function);
ActionPtr easeBackIn(ActionPtr action);
ActionPtr easeBackOut(ActionPtr action);
// Calls fn once, through guard(); callN's callback gets the node it runs on. The callback may remove
// or destroy its own node: the scheduler holds the node and the action until the pass is over, and the
// rest of a sequence on a removed node does not run.
ActionPtr call(std::function<void()> fn);
ActionPtr callN(std::function<void(Node*)> fn);
ActionPtr show();
ActionPtr hide();
// Removes the node from its parent with clean-up.
ActionPtr removeSelf();

}  // namespace engine::actions
