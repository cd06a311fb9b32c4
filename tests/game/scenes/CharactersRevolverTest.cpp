// Turning the carousel: the full turn on entry, following a swipe, and the turn to the front.

#include <gtest/gtest.h>

#include "CarouselFixture.h"
#include "scenes/config_charactersrevolver.h"

namespace scenes::testing {
namespace {

namespace cr = config_charactersrevolver;
using shell::testing::DESKTOP_IPAD;
using shell::testing::DESKTOP_IPHONE5;

TEST_F(CarouselTest, EntryTurnsAFullCircleUntouchedAndEndsWhereItBegan) {
  startCharacters();
  EXPECT_FALSE(revolver->isTouchEnabled);
  const auto music = traced("music");
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music.back(), "music\tsfx/bgs/catwalk pop.mp3\tloop=1");
  EXPECT_EQ(logCount("register characters-revolver tick callback"), 1);

  frames(60);  // half way: 60 steps of 3 degrees
  // The three stand 120 degrees apart, at 0, 120 and 240, so 60 steps of 3 degrees bring character
  // 2 from 120 to 300. Character 1 is then at 180, the back, and must have the lowest z order.
  EXPECT_NEAR(character(1).revolvingAngle, 180, 1e-3);
  EXPECT_NEAR(character(2).revolvingAngle, 300, 1e-3);
  EXPECT_EQ(character(1).getLocalZOrder(), cr::MIN_Z);
  // Touches are ignored meanwhile: the finger turns nothing and plays no voice line.
  drag(500, 100, 100, 100);
  // The drag itself takes 12 frames, in which the entry turn goes on: 180 + 36 = 216 degrees. Any
  // other angle would mean that the finger had added to the turn or stopped it.
  EXPECT_NEAR(character(1).revolvingAngle, 180 + 3 * 12, 1e-3);
  EXPECT_EQ(traced("effect").size(), 0u);

  // The 60 and 12 frames already spent are taken off, and one more is held back, so that the two
  // checks of isTouchEnabled fall on either side of the frame that gives touches back.
  frames(FULL_TURN_FRAMES - 60 - 12 - 1);
  EXPECT_FALSE(revolver->isTouchEnabled) << "the last step's frame";
  frames(1);
  EXPECT_TRUE(revolver->isTouchEnabled);
  EXPECT_FALSE(revolver->doingAutoCenter);
  // Compared exactly, unlike the angles on the way: rounding left over from adding up the steps
  // would fail here.
  EXPECT_EQ(character(1).revolvingAngle, 0);
  EXPECT_EQ(character(2).revolvingAngle, 120);
  EXPECT_EQ(character(3).revolvingAngle, 240);
  EXPECT_EQ(character(1).getPosition(), engine::Vec2(320, 496));
  EXPECT_FLOAT_EQ(character(1).getScale(), 1.0f);
  EXPECT_EQ(character(1).getLocalZOrder(), cr::MAX_Z);
  EXPECT_TRUE(character(1).nameShown);
  EXPECT_FALSE(character(2).nameShown);
  seconds(0.2f);
  EXPECT_EQ(character(1).getName()->getOpacity(), 255);
  EXPECT_EQ(character(2).getName()->getOpacity(), 0);
}

TEST_F(CarouselTest, ADragOfHalfTheCanvasWidthTurnsExactlyOneCharacter) {
  for (const Device* device : {&DESKTOP_IPHONE5, &DESKTOP_IPAD}) {
    SCOPED_TRACE(device->frame.width);
    startCharacters(*device);
    frames(FULL_TURN_FRAMES);
    const float w = __G__canvasSize.width, y = 100;
    touch(engine::TouchKind::Began, w * 0.75f, y);
    // Seven moves of a fourteenth of the width each turn about 17.14 degrees apiece and add up to
    // 120. The release comes at the last move's point, so it adds no turn of its own.
    for (int k = 1; k <= 7; ++k) touch(engine::TouchKind::Moved, w * 0.75f - w / 2 * k / 7, y);
    // Rounding can leave the angle a hair below 0, which normalises to almost 360. The small
    // addition before normalising lifts it over that edge.
    EXPECT_NEAR(cr::normalize(character(2).revolvingAngle + 1e-6), 0, 1e-4);
    EXPECT_NEAR(character(3).revolvingAngle, 120, 1e-4);
    EXPECT_NEAR(character(1).revolvingAngle, 240, 1e-4);
    EXPECT_FALSE(character(1).nameShown) << "a swipe of 120 degrees hides the name";
    touch(engine::TouchKind::Ended, w * 0.25f, y);
    frames(3);
    auto front = revolver->findCenteredCharacter();
    EXPECT_EQ(front.character->getTag(), 2);
    EXPECT_LT(front.distance, 1e-4);
    EXPECT_TRUE(revolver->isTouchEnabled);
    EXPECT_TRUE(character(2).nameShown);
    EXPECT_EQ(character(2).getLocalZOrder(), cr::MAX_Z);
  }
}

TEST_F(CarouselTest, TheFrontIsTheFirstOfTheNearest) {
  startCharacters();
  frames(FULL_TURN_FRAMES);
  struct Case {
    double a1, a2, a3;
    int front;
    // Degrees from the front by the shorter way round, so 300 counts as 60 and 359 as 1. In the
    // fourth case 299.9 is 60.1 away and loses to the 60 of character 3.
    double distance;
  } cases[] = {
      {60, 180, 300, 1, 60},                           // 1 and 3 tie: the first in record order wins
      {300, 60, 180, 1, 60},                           // 1 and 2 tie
      {180, 300, 60, 2, 60},                           // 2 and 3 tie
      {180, 299.9, 60, 3, 60},                         // 3 strictly nearer than 2
      {0, 120, 240, 1, 0},     {359, 119, 239, 1, 1},  // distance across 360
  };
  for (const auto& c : cases) {
    setAngles(c.a1, c.a2, c.a3, false);
    const auto front = revolver->findCenteredCharacter();
    EXPECT_EQ(front.character->getTag(), c.front) << c.a1 << " " << c.a2 << " " << c.a3;
    EXPECT_NEAR(front.distance, c.distance, 1e-9);
  }
}

TEST_F(CarouselTest, ReleasingOffFrontTurnsTheNearestBackWithinTwoDegrees) {
  startCharacters();
  frames(FULL_TURN_FRAMES);
  struct Case {
    double start;
    int direction;  // -1: turns left (angles fall), +1: turns right, on through 360
  } cases[] = {{40, -1}, {320, +1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    setAngles(c.start, c.start + 120, c.start + 240);
    tap(320, 100);  // on no character
    EXPECT_FALSE(revolver->isTouchEnabled);
    EXPECT_TRUE(revolver->doingAutoCenter);
    EXPECT_FALSE(revolver->doing360AutoRevolving);
    double last = character(1).revolvingAngle;
    const double turned = cr::normalize(character(2).revolvingAngle - last);
    EXPECT_NEAR(turned, 120, 1e-6);
    int frameCount = 0;
    // The limit of 30 frames keeps a turn that never finishes from hanging the test.
    while (revolver->doingAutoCenter && frameCount < 30) {
      frames(1);
      ++frameCount;
      const double now = character(1).revolvingAngle;
      // Equality is allowed because the frames that end the turn may move nothing. Raw angles can
      // be compared since the turn stops short of the front and so does not cross 0 or 360.
      EXPECT_TRUE(c.direction < 0 ? now <= last : now >= last) << "frame " << frameCount;
      // Everyone turns alike.
      EXPECT_NEAR(cr::normalize(character(2).revolvingAngle - now), 120, 1e-6);
      last = now;
    }
    EXPECT_LE(frameCount, 13) << "about ten steps and the frames that end the turn";
    const auto front = revolver->findCenteredCharacter();
    EXPECT_EQ(front.character->getTag(), 1);
    EXPECT_LE(front.distance, cr::AT_FRONT_BAND);
    EXPECT_GT(front.distance, 0) << "the early stop leaves her short of the exact front";
    // Nearness alone would also accept a turn that overshot. From 40 she must end just above 0,
    // from 320 just below 360.
    if (c.direction < 0) {
      EXPECT_LT(character(1).revolvingAngle, 90);
    } else {
      EXPECT_GT(character(1).revolvingAngle, 270);
    }
    EXPECT_TRUE(revolver->isTouchEnabled);
    EXPECT_TRUE(character(1).nameShown);
  }
}

TEST_F(CarouselTest, LeavingTheSceneUnregistersTheTick) {
  startCharacters();
  // The handle is read through this copy after the scene change, to show that it was really
  // emptied and not just that the log line was written.
  auto kept = revolver;
  engine::Director::getInstance().replaceScene(engine::Scene::create("elsewhere"));
  frames(1);
  EXPECT_EQ(logCount("unregister characters-revolver tick callback"), 1);
  EXPECT_FALSE(kept->scheduleTickHandle.has_value());
}

}  // namespace
}  // namespace scenes::testing
