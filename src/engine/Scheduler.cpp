#include "engine/Scheduler.h"

#include "engine/Errors.h"
#include "engine/NodeTimers.h"

namespace engine {

namespace {
// A frame's worth of float steps may fall a hair short of an interval; count that as reached.
constexpr double TIME_EPSILON = 1e-5;

// Strong references for the duration of a pass: callbacks may drop the last other owner.
std::vector<std::shared_ptr<Node>> _lockAll(std::vector<std::weak_ptr<Node>>& nodes) {
  std::vector<std::shared_ptr<Node>> out;
  out.reserve(nodes.size());
  for (auto& w : nodes)
    if (auto n = w.lock()) out.push_back(std::move(n));
  return out;
}
}  // namespace

void Scheduler::update(float dt) {
  updateTimers(dt);
  updateActions(dt);
}

void Scheduler::registerNode(Node* node) {
  if (!node) return;
  auto& t = node->timers();
  if (t.registered) return;
  std::weak_ptr<Node> weak = node->weak_from_this();
  if (weak.expired()) return;  // not owned yet; it registers again when it starts running
  t.registered = true;
  _nodes.push_back(std::move(weak));
}

void Scheduler::clear() {
  for (auto& n : _lockAll(_nodes))
    if (n->_timers) n->_timers->registered = false;
  _nodes.clear();
}

void Scheduler::updateTimers(float dt) {
  auto nodes = _lockAll(_nodes);
  for (auto& node : nodes) {
    if (!node->_timers || !node->isRunning() || node->_paused) continue;
    Node::Timers& t = *node->_timers;
    ++t.walking;
    if (t.tick) {
      auto fn = t.tick;  // unscheduleUpdate() from inside the tick must not destroy it mid-call
      guard([&] { fn(dt); });
    }
    // Timers added during the pass wait for the next frame.
    size_t count = t.timers.size();
    for (size_t i = 0; i < count && node->isRunning() && !node->_paused; ++i) {
      if (t.timers[i].dead) continue;
      if (t.timers[i].interval <= 0) {
        auto fn = t.timers[i].fn;
        guard([&] { fn(dt); });
        continue;
      }
      t.timers[i].elapsed += dt;
      while (!t.timers[i].dead && t.timers[i].elapsed + TIME_EPSILON >= t.timers[i].interval) {
        t.timers[i].elapsed -= t.timers[i].interval;
        auto fn = t.timers[i].fn;
        float interval = t.timers[i].interval;
        guard([&] { fn(interval); });
        if (!node->isRunning() || node->_paused) break;
      }
    }
    --t.walking;
    t.sweep();
  }
  sweep();
}

void Scheduler::updateActions(float dt) {
  auto nodes = _lockAll(_nodes);
  for (auto& node : nodes) {
    if (!node->_timers || !node->isRunning() || node->_paused) continue;
    Node::Timers& t = *node->_timers;
    ++t.walking;
    size_t count = t.actions.size();
    for (size_t i = 0; i < count && node->isRunning() && !node->_paused; ++i) {
      if (t.actions[i].dead) continue;
      ActionPtr action = t.actions[i].action;  // a callback may stop it (and so drop the list's copy)
      if (!t.actions[i].started) {
        t.actions[i].started = true;
        action->startWithTarget(node.get());
      }
      action->step(dt);
      if (!t.actions[i].dead && action->isDone()) t.actions[i].dead = true;
    }
    --t.walking;
    t.sweep();
  }
  sweep();
}

void Scheduler::sweep() {
  std::erase_if(_nodes, [](const std::weak_ptr<Node>& w) {
    auto n = w.lock();
    if (!n) return true;
    if (n->_timers && n->_timers->empty() && n->_timers->walking == 0) {
      n->_timers->registered = false;
      return true;
    }
    return false;
  });
}

}  // namespace engine
