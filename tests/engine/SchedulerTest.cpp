/*
 * Runs a scene frame by frame to pin down the order of timers, per-frame ticks and actions, and
 * what pauses or stops them. A test hangs nodes under the scene started in SetUp(), gives them
 * callbacks that write to its locals or to the log, advances with frames(n) and compares the
 * results. Times turn into frames at 60 a second, so 0.5 s is 30 frames. The callbacks capture
 * locals by reference, so those must outlive the frames that are run.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/Actions.h"

namespace engine::testing {
namespace {

using namespace engine::actions;

class SchedulerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    scene = runScene();
  }
  // The scene keeps a reference to the node as its child, so it stays alive when the caller drops
  // the returned pointer.
  NodePtr addNode() {
    auto n = Node::create();
    scene->addChild(n);
    return n;
  }
  ScenePtr scene;
  std::vector<std::string> log;
};

TEST_F(SchedulerTest, TimersAndTicksOfAllNodesRunBeforeAnyActionThenTheSceneChange) {
  auto a = addNode();
  auto b = addNode();
  // The action is registered before the timer and the tick, so the expected log cannot come from
  // the order of registration.
  a->runAction(repeatForever(call([&] {
    log.push_back("a.action");
    // A scene change asked for in the pass waits for the safe point after it.
    log.push_back(director().getRunningScene() == scene.get() ? "old scene" : "new scene");
  })));
  a->schedule([&](float) { log.push_back("a.timer"); }, 0);
  // The tick asks for the new scene before any action has run, yet "old scene" and "b.action" must
  // still be logged in that frame.
  b->scheduleUpdate([&](float) {
    log.push_back("b.tick");
    director().replaceScene(Scene::create("next"));
  });
  b->runAction(call([&] { log.push_back("b.action"); }));
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.timer", "b.tick", "a.action", "old scene", "b.action"}));
  EXPECT_EQ(director().getRunningScene()->getName(), "next");
}

TEST_F(SchedulerTest, TimerFiresEveryIntervalWithTheIntervalAsItsStep) {
  auto node = addNode();
  std::vector<std::pair<uint64_t, float>> calls;
  std::vector<float> everyFrame;
  // The total does not yet count the frame in progress: a call in the 30th frame reads 29, hence
  // the + 1.
  node->schedule([&](float dt) { calls.push_back({director().getTotalFrames() + 1, dt}); }, 0.5f);
  TimerId each = node->schedule([&](float dt) { everyFrame.push_back(dt); }, 0);
  frames(60);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, 30u);
  EXPECT_EQ(calls[1].first, 60u);
  EXPECT_FLOAT_EQ(calls[0].second, 0.5f);
  EXPECT_EQ(everyFrame.size(), 60u);
  EXPECT_FLOAT_EQ(everyFrame[0], FRAME_SECONDS);
  node->unschedule(each);
  frames(30);
  EXPECT_EQ(everyFrame.size(), 60u);
  // The third call falls in frame 90, which shows that cancelling one timer leaves the node's
  // other one running.
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SchedulerTest, NothingAdvancesWhileTheNodeIsPausedOffStageOrTheDirectorIsPaused) {
  auto node = addNode();
  int ticks = 0;
  node->scheduleUpdate([&](float) { ++ticks; });
  node->runAction(moveBy(1, {60, 0}));
  frames(10);
  // Each pause is lifted before the next begins, so every idle stretch of ten frames has a single
  // cause.
  node->pause();
  frames(10);
  node->resume();
  director().pause();
  frames(10);
  director().resume();
  node->removeFromParent(false);  // kept, not cleaned up: it carries on when it is back
  frames(10);
  scene->addChild(node);
  frames(10);
  // Of 50 frames only the first and last ten count: 20 ticks, and 20 steps of 60/60 = 1 point.
  EXPECT_EQ(ticks, 20);
  EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
}

TEST_F(SchedulerTest, AnActionGivenToANodeOffStageStartsWhenItRuns) {
  auto node = Node::create();
  node->runAction(moveTo(0.5f, {100, 0}));
  frames(10);
  node->setPosition(50, 0);  // the start is read when the node runs, not when the action was given
  scene->addChild(node);
  frames(15);
  // 15 of 30 frames lead halfway from 50 to 100, which is 75. A start read in runAction() would
  // give 50.
  EXPECT_NEAR(node->getPositionX(), 75, 1e-3);
}

TEST_F(SchedulerTest, RemovalWithCleanupStopsTheTimersTicksAndActionsOfTheWholeSubtree) {
  auto parent = addNode();
  auto child = Node::create();
  parent->addChild(child);
  int calls = 0;
  for (auto& n : {parent, child}) {
    n->schedule([&](float) { ++calls; }, 0);
    n->scheduleUpdate([&](float) { ++calls; });
    n->runAction(repeatForever(call([&] { ++calls; })));
    n->performWithDelay([&] { ++calls; }, 0.5f);
  }
  frames(1);
  // Three calls on each of two nodes; the delayed ones are due only after 30 frames.
  EXPECT_EQ(calls, 6);
  parent->removeFromParent();
  EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
  scene->addChild(parent);  // back on stage: nothing of the old work is left to run
  // Long enough for a delayed call that survived the removal to come due and be counted.
  frames(60);
  EXPECT_EQ(calls, 6);
}

TEST_F(SchedulerTest, ADelayedCallMayRemoveAndDestroyItsOwnNode) {
  bool after = false;
  {
    // The inner block drops the local pointer, leaving the scene as the popup's owner.
    auto popup = addNode();
    popup->addChild(Node::create());
    // A strong capture would let the node's own action keep the node alive. The temporary from
    // lock() holds it just until removeFromParent() returns.
    std::weak_ptr<Node> weak = popup;
    popup->runAction(sequence({delay(0.1f), call([weak] { weak.lock()->removeFromParent(); }),
                               call([&] { after = true; })}));
  }
  ASSERT_EQ(liveSinceStart(), 3);  // scene, popup, its child
  frames(6);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_EQ(liveSinceStart(), 1) << "the popup and its child are gone once the pass is over";
  EXPECT_FALSE(after) << "the rest of a sequence on a removed node does not run";
  EXPECT_TRUE(errors.empty());
}

TEST_F(SchedulerTest, AnActionStoppedByAnotherActionsCallbackDoesNotStepAgain) {
  auto first = addNode();
  auto second = addNode();
  int victimCalls = 0;
  // The first callback captures these by reference because they are assigned only after it is
  // created; it runs later, in frames().
  Action *mover = nullptr, *caller = nullptr, *otherMover = nullptr;
  // Victims later in the same node's list, while that list is being walked, and on another node.
  first->runAction(call([&] {
    first->stopAction(mover);
    first->stopAction(caller);
    second->stopAction(otherMover);
  }));
  mover = first->runAction(moveBy(1, {60, 0}));
  caller = first->runAction(call([&] { ++victimCalls; }));
  otherMover = second->runAction(moveBy(1, {60, 0}));
  // One that has stepped already this frame, stopped by a later callback.
  second->runAction(moveBy(1, {0, 60}))->setTag(7);
  second->runAction(call([&] { second->stopActionByTag(7); }));
  // The second frame would reveal any victim that was merely skipped in the first.
  frames(2);
  EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(first->getPositionX(), 0.0f);
  EXPECT_EQ(second->getPositionX(), 0.0f);
  EXPECT_EQ(victimCalls, 0) << "a stopped call never runs";
  EXPECT_NEAR(second->getPositionY(), 1, 1e-3) << "one step, then stopped by the callback after it";
}

TEST_F(SchedulerTest, CallbacksMayCancelTimersOfTheirNodeDuringThePass) {
  auto node = addNode();
  int a = 0, b = 0, ticks = 0;
  TimerId second = 0;
  node->schedule([&](float) {
    ++a;
    // From the second frame on this id is already cancelled, and the timer must still reach three
    // calls.
    node->unschedule(second);
  }, 0);
  second = node->schedule([&](float) { ++b; }, 0);
  node->scheduleUpdate([&](float) {
    ++ticks;
    node->unscheduleUpdate();
  });
  frames(3);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, AThrowingCallbackStopsOnlyItselfAndKeepsItsPlace) {
  auto node = addNode();
  int later = 0, tries = 0;
  node->schedule([&](float) {
    ++tries;
    throw std::runtime_error("timer broke");
  }, 0);
  node->schedule([&](float) { ++later; }, 0);
  node->runAction(sequence({call([] { throw std::runtime_error("call broke"); }), call([&] { ++later; })}));
  frames(2);
  EXPECT_EQ(tries, 2);
  // Two calls from the second timer and one from the sequence, which goes on after its throwing
  // call.
  EXPECT_EQ(later, 3);
  // The timer threw twice but is listed once, ahead of the action's error.
  EXPECT_EQ(errors, (std::vector<std::string>{"timer broke", "call broke"}));
}

}  // namespace
}  // namespace engine::testing
