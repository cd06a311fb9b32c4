#pragma once
// The character selection running with small stand-in pictures: each body 260 x 440 points, opaque only
// in a 100-point column down her middle, so that a tap beside the column lands on transparent pixels.

#include <string>

#include "ScenesFixture.h"
#include "engine/Director.h"
#include "scenes/CharactersRevolver.h"
#include "scenes/config_charactersrevolver.h"
#include "scenes/scene_characters.h"

namespace scenes::testing {

class CarouselTest : public ScenesTest {
 protected:
  static constexpr int BODY_W = 260, BODY_H = 440;
  static constexpr int FULL_TURN_FRAMES = 121;  // 120 steps and the frame that ends the turn

  void startCharacters(const Device& device = shell::testing::DESKTOP_IPHONE5) {
    startOn(device);
    // The background gives the carousel its size, and so its touch area.
    const auto frame = device.frame;
    writeImage(config_charactersrevolver::background(), static_cast<int>(frame.width),
               static_cast<int>(frame.height));
    for (int n = 1; n <= 3; ++n) {
      writeImage("characters/" + std::to_string(n) + "a.png", BODY_W, BODY_H, {80, 0, 100, BODY_H});
      writeImage("characters/" + std::to_string(n) + "b.png", 100, 30);
    }
    enterCharacters();
  }

  // A new visit to the screen; the full turn is left to run.
  void enterCharacters() {
    auto scene = scene_characters::create();
    auto& director = engine::Director::getInstance();
    if (director.getRunningScene()) {
      director.replaceScene(scene);
      frames(1);
    } else {
      director.runWithScene(scene);
    }
    auto root = scene->getChildren().at(0);
    revolver =
        std::dynamic_pointer_cast<CharactersRevolver>(root->getChildByTag(scene_characters::TAG_REVOLVER));
    ASSERT_NE(revolver, nullptr);
  }

  RevolvingCharacter& character(int n) const {
    return *revolver->characters().at(static_cast<size_t>(n - 1));
  }

  // Puts the turntable at the angles as a finished turn would leave it.
  void setAngles(double a1, double a2, double a3, bool frontNameShown = true) {
    const double angles[] = {a1, a2, a3};
    for (int n = 1; n <= 3; ++n) {
      character(n).revolvingAngle = angles[n - 1];
      character(n).nameShown = false;
    }
    // A zero swipe places everyone for the new angles.
    revolver->onTouchBegan(0, 0);
    revolver->onTouchMoved(0, 0);
    if (frontNameShown) revolver->findCenteredCharacter().character->nameShown = true;
  }

  // The world point of a spot in a character's own space (points from her bottom-left).
  engine::Vec2 onCharacter(int n, float x = BODY_W / 2.0f, float y = BODY_H / 2.0f) const {
    return character(n).convertToWorldSpace({x, y});
  }
  void tapCharacter(int n, float x = BODY_W / 2.0f, float y = BODY_H / 2.0f) {
    const engine::Vec2 p = onCharacter(n, x, y);
    tap(p.x, p.y);
  }

  CharactersRevolverPtr revolver;
};

}  // namespace scenes::testing
