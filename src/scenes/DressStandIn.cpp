/*
 * Builds a scene with a label and a tap handler, and passes one makeup layer through it: a holder
 * keeps the layer until entry, the tree owns it while shown, and the loading callback carries it
 * on to the next makeup scene.
 */
#include "scenes/DressStandIn.h"

#include <memory>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerNode.h"
#include "layers/Layer.h"
#include "scenes/scene_makeup.h"
#include "shell/common.h"
#include "shell/config_preload.h"
#include "shell/scene_loading.h"

namespace {
constexpr float _FONT_SIZE = 48;
}

engine::ScenePtr DressStandIn::create(int character, MakeupLayerPtr layerMakeup) {
  auto root = Layer::create();
  root->addChild(engine::ColorLayer::create({40, 70, 90, 255}));
  auto label = engine::Label::create(text(character), "Helvetica", _FONT_SIZE);
  label->setPosition(__G__canvasCenter.x, __G__canvasOrigin.y + __G__canvasSize.height - _FONT_SIZE * 2);
  root->addChild(label, 1);

  // Held from creation until entry attaches it; afterwards the tree alone keeps it.
  auto arriving = std::make_shared<MakeupLayerPtr>(std::move(layerMakeup));
  // Weak, so that the tap handler does not keep the layer alive once it has left the tree.
  std::weak_ptr<MakeupLayer> shown = *arriving;
  Layer* self = root.get();
  root->onEnter.replace([self, arriving](const auto& previous) {
    previous();
    // The move empties the holder, so a second entry adds nothing.
    if (auto layer = std::move(*arriving)) {
      layer->setScale(MAKEUP_SCALE);
      layer->setPosition(__G__canvasSize.width / 4, __G__canvasSize.height / 4);
      self->addChild(layer, 2);
    }
  });
  root->tapHandler = [character, shown](Layer&) {
    auto layer = shown.lock();
    if (!layer) return;
    // The callback below captures the locked pointer, so the layer survives this scene being
    // replaced.
    const auto& lists = config_preload::makeup();
    engine::Director::getInstance().replaceScene(
        scene_loading::create(lists.images, lists.sounds, lists.musics,
                              [character, layer] { return scene_makeup::create(character, layer); }));
  };
  root->enableTouchDispatching(true);

  auto scene = engine::Scene::create("dress");
  scene->addChild(root);
  return scene;
}

std::string DressStandIn::text(int character) { return "dress: character " + std::to_string(character); }
