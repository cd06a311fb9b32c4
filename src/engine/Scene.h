#pragma once
// A scene: the root of a tree that the director runs. Its name is what the trace reports when it starts.

#include <string>

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static std::shared_ptr<Scene> create(std::string name = "scene");
  explicit Scene(std::string name);
  std::string className() const override { return "Scene"; }
  const std::string& getName() const { return _name; }
  void setName(std::string name) { _name = std::move(name); }

 private:
  std::string _name;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace engine
