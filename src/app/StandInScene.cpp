/*
 * Builds a touchable scene that can fall back on images and particles it makes itself. The files
 * are written to the writable directory first, then loaded back by name like ordinary content, so
 * writing must come before the layer is built. While on stage the layer takes touches from the
 * director, turns them into drags and taps, and redraws the band and label from one tap count. The
 * node tree owns the pieces; the layer and its callbacks hold weak references.
 */
#include "app/StandInScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerNode.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "platform/Utils.h"

namespace app {

namespace {

using engine::Color4B;
using engine::Vec2;

constexpr const char* SPARKLE_PLIST = "standin/sparkle.plist";
constexpr const char* CONTENT_IMAGE = "home/1.png";
constexpr const char* CONTENT_PARTICLES = "particles/playbutton.plist";
// A touch counts as a tap when its end lies less than this far from its start, in the layer's
// coordinates.
constexpr float TAP_SLOP = 10;
constexpr Color4B BAND_COLORS[2] = {{90, 60, 160, 255}, {240, 170, 60, 255}};

// Particles without a texture file of their own: a soft white dot next to the description.
constexpr const char* SPARKLE_DESCRIPTION = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>maxParticles</key><integer>60</integer>
  <key>duration</key><real>-1</real>
  <key>emitterType</key><integer>0</integer>
  <key>particleLifespan</key><real>1.2</real>
  <key>particleLifespanVariance</key><real>0.4</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>60</real>
  <key>speed</key><real>80</real>
  <key>speedVariance</key><real>30</real>
  <key>gravityx</key><real>0</real>
  <key>gravityy</key><real>-60</real>
  <key>sourcePositionVariancex</key><real>20</real>
  <key>sourcePositionVariancey</key><real>20</real>
  <key>startParticleSize</key><real>18</real>
  <key>startParticleSizeVariance</key><real>6</real>
  <key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.9</real>
  <key>startColorBlue</key><real>0.4</real>
  <key>startColorAlpha</key><real>1</real>
  <key>finishColorRed</key><real>1</real>
  <key>finishColorGreen</key><real>0.4</real>
  <key>finishColorBlue</key><real>0.8</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>sparkle.png</string>
</dict>
</plist>
)";

// A disc with a soft edge, premultiplied: the drawn images need no content.
engine::TexturePtr drawDisc(int size, Color4B centre, Color4B edge) {
  // Sizes are in pixels; d below is the distance from the centre as a share of the radius, 0 in
  // the middle and 1 at the rim.
  auto texture = engine::Texture::create(size, size);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The 0.5 measures from pixel centres, which keeps the disc symmetric for an even size.
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      // Full inside, falling to 0 over the last 1.5 pixels before the rim; the clamp also clears
      // the corners, where d exceeds 1.
      const float alpha = std::clamp((1.0f - d) * r / 1.5f, 0.0f, 1.0f);
      auto mix = [&](uint8_t a, uint8_t b) { return a + (b - a) * std::min(d, 1.0f); };
      // Coverage times the blended alpha, from 0 to 1. Halfway out on the 24-pixel dot, whose
      // alpha runs from 255 to 0, ca is 0.5, so alpha is stored as 128 and white as 128 too.
      const float ca = (centre.a + (edge.a - centre.a) * std::min(d, 1.0f)) / 255.0f * alpha;
      auto premul = [&](float c) { return static_cast<uint32_t>(std::lround(c * ca)); };
      // Packed with alpha in the top byte, then red, green and blue, each colour already
      // multiplied by ca.
      texture->data()[y * size + x] = static_cast<uint32_t>(std::lround(ca * 255)) << 24 |
                                      premul(mix(centre.r, edge.r)) << 16 |
                                      premul(mix(centre.g, edge.g)) << 8 | premul(mix(centre.b, edge.b));
    }
  }
  return texture;
}

// Writes the drawn images and the particle description into the writable directory, found through a
// search path so that their names do not depend on where that directory is.
void writeOwnFiles() {
  auto& files = engine::FileUtils::getInstance();
  const std::string root = files.getWritablePath();
  std::error_code ec;
  // With an error_code the call reports a failure there instead of throwing. The names below are
  // joined to root without a separator, so root has to end in one.
  std::filesystem::create_directories(root + "standin", ec);
  drawDisc(96, {255, 255, 255, 255}, {220, 60, 120, 255})->savePNG(root + STANDIN_BALL_IMAGE);
  drawDisc(24, {255, 255, 255, 255}, {255, 255, 255, 0})->savePNG(root + "standin/sparkle.png");
  // The temporary stream closes at the end of this statement, so the description is on disk before
  // the layer loads it.
  std::ofstream(root + SPARKLE_PLIST, std::ios::binary) << SPARKLE_DESCRIPTION;
  const auto& paths = files.getSearchPaths();
  // Added once only, however many times the scene is created.
  if (std::find(paths.begin(), paths.end(), root) == paths.end()) files.addSearchPath(root);
}

void addResolutionSearchPath() {
  // The game's start-up adds it; the stand-in must also run without the game.
  auto& files = engine::FileUtils::getInstance();
  const auto& paths = files.getSearchPaths();
  if (std::find(paths.begin(), paths.end(), "assets/iPhone") == paths.end())
    files.addSearchPath("assets/iPhone");
}

// Needs build() after construction, before it goes on stage; entering and leaving the stage then
// add and remove its touch handler.
class StandInLayer : public engine::LayerNode {
 public:
  std::string className() const override { return "StandInLayer"; }

  // Loads the ball, and perhaps the sparkles, by name, so writeOwnFiles() must have run.
  void build() {
    const engine::Size size = engine::Director::getInstance().getVisibleSize();
    addChild(engine::ColorLayer::create({250, 222, 232, 255}), -1);

    auto band = engine::ColorLayer::create(BAND_COLORS[0], size.width, size.height * 0.2f);
    addChild(band);
    _band = band;

    auto& files = engine::FileUtils::getInstance();
    if (files.isFileExist(CONTENT_IMAGE)) {
      auto title = engine::Sprite::create(CONTENT_IMAGE);
      title->setPosition(size.width / 2, size.height * 0.85f);
      addChild(title);
    } else {
      // Stands in for the title image at the same height: from 0.79, with a height of 0.12, its
      // middle is at 0.85. The width of 0.8 leaves a margin of 0.1 on each side.
      auto panel = engine::ColorLayer::create({255, 255, 255, 200}, size.width * 0.8f, size.height * 0.12f);
      panel->setPosition(size.width * 0.1f, size.height * 0.79f);
      addChild(panel);
    }

    auto label = engine::Label::create("stand-in: 0 taps", "Helvetica", 40);
    label->setTextColor({60, 30, 90, 255});
    label->setPosition(size.width / 2, size.height * 0.7f);
    // One pulse a second: half a second growing, half shrinking back.
    label->runAction(engine::actions::repeatForever(engine::actions::sequence(
        {engine::actions::scaleTo(0.5f, 1.1f), engine::actions::scaleTo(0.5f, 1.0f)})));
    addChild(label);
    _label = label;

    auto ball = engine::Sprite::create(STANDIN_BALL_IMAGE);
    ball->setPosition(size.width / 2, size.height * 0.45f);
    addChild(ball, 2);
    _ball = ball;

    // The content's particles are preferred; otherwise the description written by writeOwnFiles()
    // is used.
    const char* particles = files.isFileExist(CONTENT_PARTICLES) ? CONTENT_PARTICLES : SPARKLE_PLIST;
    auto sparkles = engine::ParticleSystem::create(particles);
    // A child's position is in the ball's own coordinates, so half the content size is its middle;
    // as a child it needs no moving when the ball is dragged.
    sparkles->setPosition(ball->getContentSize().width / 2, ball->getContentSize().height / 2);
    ball->addChild(sparkles, -1);
  }

  void onNodeEvent(engine::NodeEvent event) override {
    auto& director = engine::Director::getInstance();
    if (event == engine::NodeEvent::Enter) {
      // Weak references only: the handler lives in the director, past this layer.
      std::weak_ptr<Node> self = shared_from_this();
      director.addTouchHandler(this, [self](engine::TouchKind kind, Vec2 world) {
        auto node = self.lock();
        return node && static_cast<StandInLayer*>(node.get())->onTouch(kind, world);
      });
    } else if (event == engine::NodeEvent::Exit) {
      director.removeTouchHandler(this);
    }
  }

 private:
  bool onTouch(engine::TouchKind kind, Vec2 world) {
    // The ball and label are direct children, so their positions and bounding boxes can be
    // compared with p as it is.
    const Vec2 p = convertToNodeSpace(world);
    auto ball = _ball.lock();
    switch (kind) {
      case engine::TouchKind::Began:
        _start = p;
        _dragging = ball && ball->getBoundingBox().containsPoint(p);
        // Keeps the ball from jumping to the finger: with the ball at (320, 500) and a touch at
        // (330, 510) the offset is (-10, -10), and a move to (400, 600) puts the ball at (390,
        // 590).
        _grab = ball ? ball->getPosition() - p : Vec2();
        return true;
      case engine::TouchKind::Moved:
        if (_dragging && ball) ball->setPosition(p + _grab);
        return true;
      case engine::TouchKind::Ended:
        if (_dragging && ball) ball->setPosition(p + _grab);
        // Only the first and last points matter, so a drag that returns to its start also counts
        // as a tap, even on the ball.
        if (p.distance(_start) < TAP_SLOP) onTap(p);
        _dragging = false;
        return true;
      case engine::TouchKind::Cancelled:
        // The ball stays where the last move left it, and no tap is counted.
        _dragging = false;
        return true;
    }
    return true;
  }

  void onTap(Vec2 p) {
    auto label = _label.lock();
    // A tap on the label opens the dialog and is not itself counted.
    if (label && label->getBoundingBox().containsPoint(p)) {
      askToReset();
      return;
    }
    ++_taps;
    showCount();
  }

  // A native dialog, so that scripts can answer one: its first button resets the count.
  void askToReset() {
    // The answer may come after the layer is gone; the callback then finds nothing to lock and
    // does nothing.
    std::weak_ptr<Node> self = shared_from_this();
    platform::Utils::sharedUtils()->startAlertView("stand-in", "Reset the count?", "Reset", "Keep",
                                                   [self](const std::string& event, platform::Utils*) {
                                                     auto node = self.lock();
                                                     // Any event but the first button's leaves the count
                                                     // alone.
                                                     if (!node || event != "alertViewYes") return;
                                                     auto* layer = static_cast<StandInLayer*>(node.get());
                                                     layer->_taps = 0;
                                                     layer->showCount();
                                                   });
  }

  void showCount() {
    // Even counts show the first colour and odd ones the second, so a reset to 0 brings back the
    // colour build() started with.
    if (auto band = _band.lock()) band->setFillColor(BAND_COLORS[_taps % 2]);
    if (auto label = _label.lock()) label->setString("stand-in: " + std::to_string(_taps) + " taps");
  }

  std::weak_ptr<engine::ColorLayer> _band;
  std::weak_ptr<engine::Label> _label;
  std::weak_ptr<engine::Sprite> _ball;
  // Both are set when a touch begins and hold for that touch: where it started, and the ball's
  // position relative to it.
  Vec2 _start, _grab;
  bool _dragging = false;
  int _taps = 0;
};

}  // namespace

engine::ScenePtr createStandInScene() {
  // Search path and files come before build(), which looks images up by name.
  addResolutionSearchPath();
  writeOwnFiles();
  auto scene = engine::Scene::create(STANDIN_SCENE_NAME);
  auto layer = engine::make<StandInLayer>();
  layer->build();
  scene->addChild(layer);
  return scene;
}

}  // namespace app
