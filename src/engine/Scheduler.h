#pragma once
// The scheduler advances the timers, per-frame ticks and actions of running nodes, once a frame.
// Nodes register themselves when they get their first action or timer; the scheduler keeps weak
// references and walks a snapshot, so callbacks may add, remove or destroy nodes while it runs.

#include <memory>
#include <vector>

namespace engine {

class Node;

class Scheduler {
 public:
  // Timers and ticks first, then actions, in order of registration.
  void update(float dt);
  void updateTimers(float dt);
  void updateActions(float dt);
  // Called by nodes; a node registers at most once.
  void registerNode(Node* node);
  void clear();

 private:
  // Drops nodes that are gone or have nothing left to run.
  void sweep();

  std::vector<std::weak_ptr<Node>> _nodes;
};

}  // namespace engine
