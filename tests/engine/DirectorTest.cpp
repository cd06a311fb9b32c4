/*
 * Drives Director through scene changes, touches, frame counting and drawing, one frame at a time.
 * Calls to replaceScene, pushScene and popScene are queued and take effect in the next step, so
 * the tests ask, step, and then compare the logged events. Touches go through dispatchTouch at
 * once, to handlers in the order they were added, and the handler that accepts a Began holds the
 * touch until it ends, is cancelled or the handler is removed.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/Actions.h"
#include "engine/LayerNode.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine::testing {
namespace {

// Adds scenes that log their own life cycle. Their nodes keep a raw pointer to the log, so it is a
// member: TearDown resets the director while the vector still exists.
class DirectorTest : public CoreTest {
 protected:
  std::shared_ptr<Scene> recordingScene(const std::string& name) {
    auto scene = Scene::create(name);
    scene->addChild(RecordingNode::create(&log, name));
    return scene;
  }
  std::vector<std::string> log;
  std::vector<std::string> started;
};

TEST_F(DirectorTest, ReplacingFromATouchHandlerTearsTheOldSceneDownAtTheSafePoint) {
  director().setSceneStartListener([&](Scene& s) { started.push_back(s.getName()); });
  {
    // The block lets go of the test's own pointer to the scene. Held any longer, it would keep
    // home and its root alive, and the live count below would be 4 instead of 2.
    auto home = recordingScene("home");
    director().runWithScene(home);
    // A raw pointer, so that the handler stored by the director does not own its node.
    Node* root = home->getChildren()[0].get();
    director().addTouchHandler(root, [&, root](TouchKind kind, Vec2) {
      log.push_back(std::string("touch:") + touchKindName(kind));
      if (kind == TouchKind::Began) {
        director().replaceScene(recordingScene("next"));
        // The handler goes on using its node after asking for the change.
        root->performWithDelay([] {}, 1);
      }
      return true;
    });
  }
  log.clear();
  director().dispatchTouch(TouchKind::Began, {10, 10});
  EXPECT_EQ(director().getRunningScene()->getName(), "home") << "nothing changes inside the handler";
  director().step();
  // The old scene is through its cleanup before the new one enters, so the two are not on stage
  // together.
  EXPECT_EQ(log, (std::vector<std::string>{"touch:began", "home:exitTransitionStart", "home:exit", "home:cleanup",
                                            "next:enter", "next:enterTransitionFinish"}));
  EXPECT_EQ(started, (std::vector<std::string>{"home", "next"}));
  EXPECT_EQ(liveSinceStart(), 2) << "the old scene and its root are gone";
  director().dispatchTouch(TouchKind::Ended, {10, 10});
  EXPECT_EQ(log.back(), "next:enterTransitionFinish") << "the dead handler gets no more events";
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopBringsItBack) {
  auto bottom = recordingScene("bottom");
  director().runWithScene(bottom);
  auto mover = bottom->getChildren()[0];
  // At 60 frames a second, 60 points in one second is one point a frame, so the positions below
  // count the frames in which bottom ran.
  mover->runAction(actions::moveBy(1, {60, 0}));
  frames(10);
  log.clear();
  director().pushScene(recordingScene("top"));
  frames(10);
  EXPECT_EQ(director().getSceneStackDepth(), 2u);
  // The push takes effect at the end of its frame; after that the covered scene stands still.
  EXPECT_NEAR(mover->getPositionX(), 11, 1e-3);
  // Like the push, the pop takes effect at the end of its frame, so bottom moves in only nine of
  // the next ten.
  director().popScene();
  frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"bottom:exitTransitionStart", "bottom:exit", "top:enter",
                                            "top:enterTransitionFinish", "top:exitTransitionStart", "top:exit",
                                            "top:cleanup", "bottom:enter", "bottom:enterTransitionFinish"}));
  EXPECT_EQ(director().getRunningScene(), bottom.get());
  EXPECT_NEAR(mover->getPositionX(), 20, 1e-3) << "its actions were kept, not cleaned up";  // 11 + 9
}

TEST_F(DirectorTest, PopToALevelAndEndCleanUpEveryRemovedScene) {
  director().runWithScene(recordingScene("a"));
  for (const char* name : {"b", "c"}) {
    director().pushScene(recordingScene(name));
    frames(1);
  }
  log.clear();
  director().popToSceneStackLevel(1);
  frames(1);
  // Only c was running, so only c gets exit events; b, already covered, goes straight to its
  // cleanup.
  EXPECT_EQ(log, (std::vector<std::string>{"c:exitTransitionStart", "c:exit", "c:cleanup", "b:cleanup", "a:enter",
                                            "a:enterTransitionFinish"}));
  EXPECT_EQ(director().getSceneStackDepth(), 1u);
  log.clear();
  director().popScene();  // popping the last scene ends the director
  frames(1);
  EXPECT_TRUE(director().hasEnded());
  EXPECT_EQ(director().getRunningScene(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a:exitTransitionStart", "a:exit", "a:cleanup"}));
  EXPECT_EQ(liveSinceStart(), 0);
}

TEST_F(DirectorTest, PopsAndAReplaceInOneFrameAllTakeEffectInOrder) {
  // With a, b and c stacked, one pop uncovers b and the replace swaps it for home, leaving a and
  // home: depth 2. Two pops uncover a, and home takes its place: depth 1. Scenes uncovered on the
  // way are cleaned up without entering.
  struct Case {
    int pops;
    size_t depth;
    std::vector<std::string> log;
  } cases[] = {
      {1, 2, {"c:exitTransitionStart", "c:exit", "c:cleanup", "b:cleanup", "home:enter", "home:enterTransitionFinish"}},
      {2, 1,
       {"c:exitTransitionStart", "c:exit", "c:cleanup", "b:cleanup", "a:cleanup", "home:enter",
        "home:enterTransitionFinish"}},
  };
  for (const auto& c : cases) {
    director().runWithScene(recordingScene("a"));
    for (const char* name : {"b", "c"}) {
      director().pushScene(recordingScene(name));
      frames(1);
    }
    log.clear();
    for (int i = 0; i < c.pops; ++i) director().popScene();
    director().replaceScene(recordingScene("home"));
    frames(1);
    EXPECT_EQ(log, c.log) << c.pops << " pops";
    EXPECT_EQ(director().getSceneStackDepth(), c.depth) << c.pops << " pops";
    EXPECT_EQ(director().getRunningScene()->getName(), "home");
    Director::reset();
  }
}

TEST_F(DirectorTest, ATouchGoesToTheFirstRunningHandlerThatAcceptsItsBegan) {
  auto scene = runScene();
  NodePtr nodes[4];
  std::vector<std::string> calls;
  auto handler = [&](std::string name, bool accepts) {
    // The name is captured by copy, since the parameter is gone by the time the handler runs.
    return [&calls, name, accepts](TouchKind kind, Vec2 p) {
      calls.push_back(name + ":" + touchKindName(kind));
      if (name == "thrower") throw std::runtime_error("touch broke");
      return accepts;
    };
  };
  for (auto& n : nodes) n = Node::create();
  // nodes[0] stays out of the scene, so it is not running and its handler is passed over, although
  // it was added first and would accept.
  scene->addChild(nodes[1]);
  scene->addChild(nodes[2]);
  scene->addChild(nodes[3]);
  director().addTouchHandler(nodes[0].get(), handler("offstage", true));
  director().addTouchHandler(nodes[1].get(), handler("thrower", true));
  director().addTouchHandler(nodes[2].get(), handler("refuses", false));
  director().addTouchHandler(nodes[3].get(), handler("accepts", true));
  for (TouchKind k : {TouchKind::Began, TouchKind::Moved, TouchKind::Ended, TouchKind::Moved})
    director().dispatchTouch(k, {1, 1});
  // A throwing handler counts as refusing, and the walk goes on to the next. After the Began only
  // the accepting handler is called, and the last Moved reaches no one because Ended released the
  // touch.
  EXPECT_EQ(calls, (std::vector<std::string>{"thrower:began", "refuses:began", "accepts:began", "accepts:moved",
                                              "accepts:ended"}));
  EXPECT_EQ(errors, (std::vector<std::string>{"touch broke"}));
}

TEST_F(DirectorTest, ASecondFingerIsRefusedAndTheHeldTouchEndsAsUsual) {
  auto scene = runScene();
  auto first = Node::create(), second = Node::create();
  scene->addChild(first);
  scene->addChild(second);
  std::vector<std::string> calls;
  // Both handlers accept everything, so order alone decides; the x in the log tells which dispatch
  // a call came from.
  auto record = [&](std::string name) {
    return [&calls, name](TouchKind kind, Vec2 p) {
      calls.push_back(name + ":" + touchKindName(kind) + "@" + std::to_string(int(p.x)));
      return true;
    };
  };
  director().addTouchHandler(first.get(), record("first"));
  director().addTouchHandler(second.get(), record("second"));
  // A lost release: the second began must not steal the touch, and its up ends the held one.
  director().dispatchTouch(TouchKind::Began, {1, 1});
  director().dispatchTouch(TouchKind::Began, {2, 2});
  director().dispatchTouch(TouchKind::Moved, {3, 3});
  director().dispatchTouch(TouchKind::Ended, {4, 4});
  director().dispatchTouch(TouchKind::Began, {5, 5});
  director().dispatchTouch(TouchKind::Cancelled, {6, 6});
  EXPECT_EQ(calls, (std::vector<std::string>{"first:began@1", "first:moved@3", "first:ended@4", "first:began@5",
                                              "first:cancelled@6"}));
  // A holder that goes away frees the touch for the next began.
  calls.clear();
  director().dispatchTouch(TouchKind::Began, {7, 7});
  director().removeTouchHandler(first.get());
  director().dispatchTouch(TouchKind::Began, {8, 8});
  EXPECT_EQ(calls, (std::vector<std::string>{"first:began@7", "second:began@8"}));
}

TEST_F(DirectorTest, AHandlerMayRemoveTheNextOneDuringTheWalk) {
  auto scene = runScene();
  auto first = Node::create();
  auto second = Node::create();
  scene->addChild(first);
  scene->addChild(second);
  bool secondAsked = false;
  director().addTouchHandler(first.get(), [&](TouchKind, Vec2) {
    // The test's own pointer keeps second alive after it leaves the scene, so its address stays
    // valid for the calls that follow.
    second->removeFromParent();
    director().removeTouchHandler(second.get());
    return false;
  });
  // The assignment is also the return value: being asked would both set the flag and accept the
  // touch.
  director().addTouchHandler(second.get(), [&](TouchKind, Vec2) { return secondAsked = true; });
  director().dispatchTouch(TouchKind::Began, {0, 0});
  EXPECT_FALSE(secondAsked);
  EXPECT_FALSE(director().hasTouchHandler(second.get()));
}

TEST_F(DirectorTest, VisibleSizeIsTheFrameInPoints) {
  // The frame is given in pixels with 2 pixels to a point: 1536 / 2 = 768 and 2048 / 2 = 1024.
  director().setFrameSize({1536, 2048}, 2);
  EXPECT_EQ(director().getVisibleSize(), Size(768, 1024));
  EXPECT_EQ(director().getVisibleOrigin(), Vec2(0, 0));
  EXPECT_EQ(Scene::create()->getContentSize(), Size(768, 1024));
  Director::reset();
  EXPECT_EQ(director().getVisibleSize(), Size(640, 1136));
}

TEST_F(DirectorTest, FramesCountEveryStepEvenWhilePaused) {
  runScene();
  director().pause();
  frames(3);
  director().resume();
  frames(2);
  EXPECT_EQ(director().getTotalFrames(), 5u);
}

TEST_F(DirectorTest, DrawingClearsToBlackThenDrawsTheVisibleTreeOfTheRunningScene) {
  director().setFrameSize({40, 40}, 1);
  auto scene = runScene();
  auto red = ColorLayer::create({255, 0, 0, 255}, 10, 10);  // bottom-left corner, y up
  auto hidden = ColorLayer::create({0, 255, 0, 255}, 40, 40);
  hidden->setVisible(false);
  scene->addChild(red);
  scene->addChild(hidden);
  auto target = Texture::create(40, 40);
  // White beforehand, so the black pixels checked below must come from the clear.
  std::fill(target->data(), target->data() + 40 * 40, 0xffffffffu);
  Renderer renderer(*target, 1);
  director().drawScene(renderer);
  // pixelAt counts rows downwards: the layer's ten bottom rows are rows 30 to 39, so (5, 35) is
  // red. The hidden layer covers the whole frame and comes after the red one, so drawing it would
  // turn all three pixels green.
  EXPECT_EQ(target->pixelAt(0, 0), (Color4B{0, 0, 0, 255}));
  EXPECT_EQ(target->pixelAt(5, 35), (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(target->pixelAt(20, 20), (Color4B{0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::testing
