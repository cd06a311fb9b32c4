/*
 * Drives tools with simulated touches and timed waits, and compares what their actions see at
 * press, move and release with where the tool ends up. The fixture sets up a bench as a touch
 * responder of the root, and touches sent to the root reach a tool through it; two cases take the
 * bench out of that chain so that the tool answers without it. A check made right after a touch
 * sees an animation at its start, so the waits between checks are measured against the settle and
 * the flight home.
 */
#include "game/layers/LayerFixture.h"
#include "layers/BenchLayer.h"
#include "layers/ToolLayer.h"

namespace {

// Given to addTool and expected back at release; a held tool stands at TOOL_MAX_ZORDER instead.
constexpr int HOME_Z = 4;

// A two-page bench 640 x 200 over the bottom of the root; tools are 100 x 60.
class ToolLayerTouch : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    bench = BenchLayer::create(640, 200, 2);
    // The centre of a 640 x 200 layer, so the bench covers y from 0 to 200 and a touch at y = 300
    // is outside it.
    bench->setPosition(320, 100);
    bench->setTouchPriority(30);
    root->addChild(bench);
    root->addToTouchResponders(bench);
  }

  // On page 1 with its centre at (x, y) and a shadow of its size.
  ToolLayerPtr onBench(float x, float y, const ToolLayer::Attributes& attributes = {}) {
    auto tool = ToolLayer::create(image("tool.png", 100, 60), attributes);
    // addTool takes the lower-left corner, hence half of 100 x 60 is subtracted: a centre of (200,
    // 100) goes in as (150, 70). Page 1 is the one showing, so these bench coordinates are also
    // the root's.
    bench->addTool(tool, 5, 1, x - 50, y - 30, HOME_Z, image("shadow.png", 100, 60));
    return tool;
  }
  // Finds the shadow by the number 5 that onBench gives its tool, so onBench must have run first.
  bool shadowShown() {
    return bench->container->getChildByTag(BenchLayer::_SHADOW_TAG_START + 5)->isVisible();
  }
  void tap(float x, float y) {
    root->onTouch("began", x, y);
    root->onTouch("ended", x, y);
  }

  BenchLayerPtr bench;
};

TEST_F(ToolLayerTouch, ToolPointFollowsTheTurnAndTheScale) {
  struct Case {
    const char* name;
    float scale, rotate;
    std::optional<engine::Vec2> local;
    engine::Vec2 expected;
  };
  // The expected point is the local point's offset from the centre (50, 30), scaled, turned
  // clockwise and added to (300, 200). The corner (100, 0) is offset by (50, -30); at 1.5 that is
  // (75, -45), a quarter turn makes it (-45, -75), and the point is (255, 125).
  const std::vector<Case> cases = {
      {"the upper-left corner under a 45-degree turn", 1, 45, engine::Vec2(0, 60), {285.8579f, 256.5685f}},
      {"the centre by default", 1, 45, std::nullopt, {300, 200}},
      {"the upper-left corner at twice the size", 2, 0, engine::Vec2(0, 60), {200, 260}},
      {"the lower-right corner, turned 90 degrees at 1.5", 1.5f, 90, engine::Vec2(100, 0), {255, 125}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    root->removeFromTouchResponders(bench);  // the tool alone, straight under the root
    auto tool = ToolLayer::create(image("tool.png", 100, 60), [&](ToolLayer& t) {
      t.scaleOnPickUp = c.scale;
      t.rotateOnPickUp = c.rotate;
      // Without a value the tool keeps its own default, the centre, which no turn or scale can
      // move.
      if (c.local) t.toolPointLocal = *c.local;
    });
    tool->setPosition(300, 200);
    root->addChild(tool);
    root->addToTouchResponders(tool);
    engine::Vec2 atPress;
    tool->addTouchBeganAction([&](ToolLayer& t, float, float) { atPress = t.toolPoint; });

    root->onTouch("began", 300, 200);
    // Long enough for the turn to finish, so the rotation can be compared exactly.
    seconds(0.25f);
    EXPECT_FLOAT_EQ(tool->getRotation(), c.rotate);
    // A move to the spot of the press leaves the tool in place, so the expected points still count
    // from (300, 200).
    root->onTouch("moved", 300, 200);
    EXPECT_NEAR(tool->toolPoint.x, c.expected.x, 1e-3);
    EXPECT_NEAR(tool->toolPoint.y, c.expected.y, 1e-3);
    // At the press the turn has only started, and the point is already the turned one.
    EXPECT_NEAR(atPress.x, c.expected.x, 1e-3);
    EXPECT_NEAR(atPress.y, c.expected.y, 1e-3);
    root->onTouch("ended", 300, 200);
    TearDown();
  }
}

TEST_F(ToolLayerTouch, TapPicksUpAndSettlesAtOnce) {
  auto tool = onBench(200, 100, [](ToolLayer& t) {
    t.scaleOnPickUp = 1.2f;
    t.touchSound = "sfx/tool.mp3";
  });
  std::vector<std::string> seen;
  engine::Vec2 pressPoint, releasePoint;
  tool->addTouchBeganAction([&](ToolLayer& t, float x, float y) {
    seen.push_back("began@" + point(x, y));
    EXPECT_FLOAT_EQ(t.getScale(), 1.2f);
    EXPECT_EQ(t.getLocalZOrder(), TOOL_MAX_ZORDER);
    EXPECT_FALSE(shadowShown());
    pressPoint = t.toolPoint;
  });
  // By the time the ended actions run, the tool is back at its z order and its shadow shows,
  // although the scale has not begun to shrink.
  tool->addTouchEndedAction([&](ToolLayer& t, float x, float y) {
    seen.push_back("ended@" + point(x, y));
    EXPECT_EQ(t.getLocalZOrder(), HOME_Z);
    EXPECT_TRUE(shadowShown());
    releasePoint = t.toolPoint;
  });

  // Pressed 10 points off the centre both ways: the actions get the finger's position, while the
  // tool itself must not jump to it.
  tap(210, 110);
  EXPECT_EQ(seen, (std::vector<std::string>{"began@210,110", "ended@210,110"}));
  EXPECT_EQ(pressPoint, releasePoint);
  EXPECT_EQ(effects(), std::vector<std::string>{"sfx/tool.mp3"});
  EXPECT_FLOAT_EQ(tool->getScale(), 1.2f);  // the settle has only started
  // The settle from 1.2 to 1.0 takes 0.2 seconds, so half of it leaves 1.1.
  seconds(0.1f);
  EXPECT_NEAR(tool->getScale(), 1.1f, 1e-4);
  seconds(0.1f);
  EXPECT_FLOAT_EQ(tool->getScale(), 1.0f);
  EXPECT_EQ(tool->getPosition(), engine::Vec2(200, 100));
}

TEST_F(ToolLayerTouch, DraggedOutItFollowsTheFingerAndFliesHomeUntouchable) {
  auto tool = onBench(200, 100, [](ToolLayer& t) {
    t.rotateOnPickUp = 30;
    t.spriteStateOnPickUp = "pickup";
  });
  tool->setStateSprite(image("held.png", 100, 60), "pickup");
  std::vector<std::string> seen;
  tool->addTouchBeganAction([&](ToolLayer&, float, float) { seen.push_back("began 1"); });
  // A second began action is added to the first and does not replace it; both run, in the order
  // they were added.
  tool->addTouchBeganAction([&](ToolLayer& t, float, float) {
    seen.push_back("began 2");
    EXPECT_TRUE(t.getStateSprite("pickup")->isVisible());
    EXPECT_FALSE(t.normalSprite->isVisible());
  });
  tool->addTouchMovedAction([&](ToolLayer& t, float x, float y) {
    // The actions see where the tool was before this move drags it.
    seen.push_back("moved@" + point(x, y) + " from " + point(t.getPositionX(), t.getPositionY()));
  });
  tool->addTouchEndedAction([&](ToolLayer&, float, float) { seen.push_back("ended"); });

  // Pressed at the exact centre, so that after each move the tool's position equals the finger's.
  root->onTouch("began", 200, 100);
  root->onTouch("moved", 200, 140);  // picked up
  root->onTouch("moved", 260, 190);
  EXPECT_EQ(tool->getPosition(), engine::Vec2(260, 190));
  seconds(0.25f);
  EXPECT_FLOAT_EQ(tool->getRotation(), 30);
  root->onTouch("ended", 260, 190);
  EXPECT_EQ(seen, (std::vector<std::string>{"began 1", "began 2", "moved@200,140 from 200,100",
                                            "moved@260,190 from 200,140", "ended"}));
  EXPECT_TRUE(tool->normalSprite->isVisible());
  EXPECT_FALSE(tool->getStateSprite("pickup")->isVisible());

  // Part of the way home: the flight is over within the 0.25 seconds that the two waits add up to.
  seconds(0.1f);
  seen.clear();
  const engine::Vec2 midway = tool->getPosition();
  tap(midway.x, midway.y);  // mid-flight the tool takes no touch
  EXPECT_TRUE(seen.empty());
  seconds(0.15f);
  EXPECT_EQ(tool->getPosition(), engine::Vec2(200, 100));
  EXPECT_FLOAT_EQ(tool->getRotation(), 0);
  tap(200, 100);
  EXPECT_EQ(seen.front(), "began 1");
}

TEST_F(ToolLayerTouch, ToolThatCannotBePickedUpIsAButton) {
  int clicks = 0;
  auto tool = onBench(200, 100, [&](ToolLayer& t) {
    t.canPickUp = false;
    t.touchSound = "sfx/tool.mp3";
    t.clickHandler = [&](ButtonLayer&) { ++clicks; };
  });
  // Setting canPickUp to false in the attributes also turns moveOnTouch off.
  EXPECT_FALSE(tool->moveOnTouch);
  root->onTouch("began", 200, 100);
  root->onTouch("moved", 200, 160);
  // The finger has now left both the tool and the bench, and the release still counts as a click.
  root->onTouch("moved", 200, 300);
  EXPECT_EQ(tool->getPosition(), engine::Vec2(200, 100));
  EXPECT_FALSE(bench->hasContainerItemTouched());
  root->onTouch("ended", 200, 300);
  EXPECT_EQ(clicks, 1);  // at once, without a press animation
  EXPECT_EQ(effects(), std::vector<std::string>{"sfx/tool.mp3"});
  seconds(0.3f);
  EXPECT_EQ(tool->getPosition(), engine::Vec2(200, 100));
}

TEST_F(ToolLayerTouch, APressDuringTheSettleKeepsThePickUpScale) {
  // A static tool has no fly-back, so it can be pressed again while it still settles.
  auto tool = onBench(200, 100, [](ToolLayer& t) {
    t.canPickUp = false;
    t.scaleOnPickUp = 1.5f;
  });
  // The tool stays a child of the bench's container but takes its touches straight from the root.
  root->removeFromTouchResponders(bench);
  bench->container->removeFromTouchResponders(tool);
  root->addToTouchResponders(tool);
  tap(200, 100);
  seconds(0.05f);
  // The new press comes 0.05 seconds into the 0.2-second settle. Had that settle gone on, the
  // scale would have dropped below 1.5 by the next check.
  root->onTouch("began", 200, 100);
  seconds(0.1f);
  EXPECT_FLOAT_EQ(tool->getScale(), 1.5f);
  root->onTouch("ended", 200, 100);
  seconds(0.25f);
  EXPECT_FLOAT_EQ(tool->getScale(), 1.0f);
}

TEST_F(ToolLayerTouch, AttributesAreCopiedAfterTheClassDefault) {
  // classDefaults is shared by all buttons, so it is put back below before anything can fail. The
  // taps come after that, which shows that a tool keeps the copy it took when it was made.
  ButtonLayer::classDefaults.defaultTouchSound = "sfx/common/bottom icon click.mp3";
  auto silent = ToolLayer::create(image("a.png", 40, 40), [](ToolLayer& t) {
    t.defaultTouchSound = "";
    t.toolPointLocal = {5, 6};
  });
  auto loud = ToolLayer::create(image("b.png", 40, 40));
  ButtonLayer::classDefaults = {};
  EXPECT_EQ(silent->toolPointLocal, engine::Vec2(5, 6));
  EXPECT_EQ(loud->toolPointLocal, engine::Vec2(20, 20));
  EXPECT_TRUE(loud->moveOnTouch && loud->restoreOnTouchEnded);
  EXPECT_FALSE(loud->enableOnTouchAnimation || loud->enableAutoState || loud->dimOnPress);

  // The 40 x 40 tools cover x from 0 to 40 and from 100 to 140, so the taps hit their centres. Two
  // taps and one sound: the attributes of the first tool overrode the class default.
  bench->addTool(silent, 1, 1, 0, 0);
  bench->addTool(loud, 2, 1, 100, 0);
  tap(20, 20);
  tap(120, 20);
  EXPECT_EQ(effects(), std::vector<std::string>{"sfx/common/bottom icon click.mp3"});
}

}  // namespace
