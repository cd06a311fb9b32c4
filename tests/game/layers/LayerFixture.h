#pragma once
// A running scene with a root layer, the game log, the trace and reported errors recorded, and the
// run state of the touch layers put back between tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Director.h"
#include "engine/Errors.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "layers/ButtonLayer.h"
#include "layers/Layer.h"
#include "platform/AudioEngine.h"
#include "shell/common.h"

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    errors.clear();
    log.clear();
    trace.clear();
    engine::Director::reset();
    platform::AudioEngine::reset();
    engine::TextureCache::getInstance().removeAllTextures();
    Layer::GLOBAL_TOUCH_INTERCEPTED = false;
    ButtonLayer::classDefaults = {};
    __G__isAndroid = false;
    __G__isBackground = false;
    engine::setErrorHandler([this](const std::exception& e) { errors.push_back(e.what()); });
    engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    engine::setTraceSink([this](std::string_view line) { trace.emplace_back(line); });
    scene = engine::Scene::create("test");
    engine::Director::getInstance().runWithScene(scene);
    root = Layer::create();
    scene->addChild(root);
  }

  void TearDown() override {
    root.reset();
    scene.reset();
    engine::Director::reset();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::setErrorHandler(nullptr);
    engine::setLogSink(nullptr);
    engine::setTraceSink(nullptr);
    __G__isAndroid = false;
    __G__isBackground = false;
    Layer::GLOBAL_TOUCH_INTERCEPTED = false;
    ButtonLayer::classDefaults = {};
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance().step(1 / 60.f);
  }
  static void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

  // An opaque image of w x h points in the texture cache under the name, for sprites made from paths.
  static std::string image(const std::string& name, int w, int h) {
    auto texture = engine::Texture::create(w, h);
    for (int i = 0; i < w * h; ++i) texture->data()[i] = 0xff808080u;
    texture->setName(name);
    engine::TextureCache::getInstance().addTexture(name, texture);
    return name;
  }

  // A plain child layer of the root covering the rectangle (the root lies at the origin), made a
  // responder with the priority; its events are recorded as "NAME:kind@x,y".
  LayerPtr responder(const std::string& name, int priority, engine::Rect area) {
    auto layer = Layer::create();
    layer->setContentSize(area.size);
    layer->setPosition(area.origin);
    root->addChild(layer);
    layer->setTouchPriority(priority);
    root->addToTouchResponders(layer);
    record(*layer, name);
    return layer;
  }

  void record(Layer& layer, const std::string& name) {
    layer.touchBeganHandler = [this, name](Layer&, float x, float y) -> std::optional<bool> {
      events.push_back(name + ":began@" + point(x, y));
      return std::nullopt;
    };
    layer.touchMovedHandler = [this, name](Layer&, float x, float y) {
      events.push_back(name + ":moved@" + point(x, y));
    };
    layer.touchEndedHandler = [this, name](Layer&, float x, float y) {
      events.push_back(name + ":ended@" + point(x, y));
    };
    layer.tapHandler = [this, name](Layer&) { events.push_back(name + ":tap"); };
  }

  static std::string point(float x, float y) {
    auto text = [](float v) {
      std::string s = std::to_string(v);
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
      return s;
    };
    return text(x) + "," + text(y);
  }

  // Paths of the sound effects played so far.
  std::vector<std::string> effects() const {
    std::vector<std::string> paths;
    for (const auto& line : trace) {
      auto kind = line.find('\t');
      if (line.compare(kind + 1, 7, "effect\t") != 0) continue;
      auto start = kind + 8;
      paths.push_back(line.substr(start, line.find('\t', start) - start));
    }
    return paths;
  }

  // The responders' priorities in list order.
  std::vector<int> priorities(Layer& layer) {
    std::vector<int> out;
    for (const auto& r : layer.liveTouchResponders()) out.push_back(r->touchPriority);
    return out;
  }

  engine::ScenePtr scene;
  LayerPtr root;
  std::vector<std::string> events;
  std::vector<std::string> errors;
  std::vector<std::string> log;
  std::vector<std::string> trace;
};
