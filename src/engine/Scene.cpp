#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

std::shared_ptr<Scene> Scene::create(std::string name) { return std::make_shared<Scene>(std::move(name)); }

Scene::Scene(std::string name) : _name(std::move(name)) {
  // A scene covers the visible area and is placed by its bottom-left corner.
  setContentSize(Director::getInstance().getVisibleSize());
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorPointForPosition(true);
}

}  // namespace engine
