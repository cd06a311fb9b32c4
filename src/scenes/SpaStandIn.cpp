/*
 * Builds a scene with one coloured background and a label centred on the canvas that spells out
 * the character number; the label goes in at z 1 so that it is drawn over the colour.
 */
#include "scenes/SpaStandIn.h"

#include "engine/Label.h"
#include "engine/LayerNode.h"
#include "layers/Layer.h"
#include "shell/common.h"

namespace {
constexpr float _FONT_SIZE = 48;
}

engine::ScenePtr SpaStandIn::create(int character) {
  auto root = Layer::create();
  root->addChild(engine::ColorLayer::create({90, 40, 70, 255}));
  auto label = engine::Label::create(text(character), "Helvetica", _FONT_SIZE);
  label->setPosition(__G__canvasCenter);
  root->addChild(label, 1);
  auto scene = engine::Scene::create("spa");
  scene->addChild(root);
  return scene;
}

std::string SpaStandIn::text(int character) { return "spa: character " + std::to_string(character); }
