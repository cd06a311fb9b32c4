#pragma once
// Shared set-up of the engine core tests: a fresh director with a running scene, recorded errors,
// and a node that records its events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Errors.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine::testing {

// Records its node events as "NAME:event" into a shared list.
class RecordingNode : public Node {
 public:
  RecordingNode(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
  static std::shared_ptr<RecordingNode> create(std::vector<std::string>* log, std::string name) {
    return std::make_shared<RecordingNode>(log, std::move(name));
  }
  void onNodeEvent(NodeEvent event) override { _log->push_back(_name + ":" + nodeEventName(event)); }

 private:
  std::vector<std::string>* _log;
  std::string _name;
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::reset();
    _liveAtStart = Node::liveCount();
    setErrorHandler([this](const std::exception& e) { errors.push_back(e.what()); });
  }
  void TearDown() override {
    Director::reset();
    setErrorHandler(nullptr);
  }
  Director& director() { return Director::getInstance(); }
  // A running scene to hang nodes on.
  ScenePtr runScene(const std::string& name = "test") {
    auto scene = Scene::create(name);
    director().runWithScene(scene);
    return scene;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) director().step();
  }
  int64_t liveSinceStart() const { return Node::liveCount() - _liveAtStart; }

  std::vector<std::string> errors;

 private:
  int64_t _liveAtStart = 0;
};

}  // namespace engine::testing
