#pragma once
// The actions, timers and per-frame tick of one node: shared by Node.cpp and Scheduler.cpp only.
//
// While the scheduler walks a node's lists, removals only mark entries dead; the scheduler sweeps
// them once the walk is over, so a callback may stop anything, its own action included.

#include <functional>
#include <vector>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

struct Node::Timers {
  struct ActionEntry {
    ActionPtr action;
    bool started = false;  // started lazily when the node runs, so "to" actions read live values
    bool dead = false;
  };
  struct TimerEntry {
    TimerId id = 0;
    std::function<void(float)> fn;
    float interval = 0;
    double elapsed = 0;
    bool dead = false;
  };

  std::vector<ActionEntry> actions;
  std::vector<TimerEntry> timers;
  std::function<void(float)> tick;
  bool registered = false;  // in the scheduler's list
  int walking = 0;          // > 0 while the scheduler walks these lists

  bool empty() const { return actions.empty() && timers.empty() && !tick; }
  void sweep() {
    if (walking > 0) return;
    std::erase_if(actions, [](const ActionEntry& e) { return e.dead; });
    std::erase_if(timers, [](const TimerEntry& e) { return e.dead; });
  }
};

}  // namespace engine
