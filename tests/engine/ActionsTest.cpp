/*
 * Checks actions in two ways: run by the director on a node in a scene, frame by frame, and driven
 * by hand through startWithTarget and step. By hand, step takes seconds and returns the time the
 * action did not need, which is 0 while it still runs; sequences, spawns and repeats are tested
 * through that remainder. The expected values also fix when an action reads its starting state,
 * how durations round to whole frames, and where the easing curves begin and end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CoreFixture.h"
#include "engine/Actions.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

namespace engine::testing {
namespace {

using namespace engine::actions;
using Values = std::vector<float>;

// One kind of action with what it must have done to the start node. The action comes from a
// factory, so it is built only after the director has been reset for its case, and the reader
// picks out the property that the action changes.
struct KindCase {
  const char* name;
  std::function<ActionPtr()> make;
  std::function<Values(const Node&)> read;
  Values atQuarter;  // after 15 of 60 frames
  Values atEnd;
};

Values position(const Node& n) { return {n.getPositionX(), n.getPositionY()}; }
Values scale(const Node& n) { return {n.getScaleX(), n.getScaleY()}; }
Values rotation(const Node& n) { return {n.getRotation()}; }
Values opacity(const Node& n) { return {static_cast<float>(n.getOpacity())}; }

class ActionsTest : public CoreTest {
 protected:
  // Every case starts from the same node: at (10, 20), scale 2, rotation 30, opacity 200.
  NodePtr startNode(const ScenePtr& scene) {
    // No property is left at its default, so an action that ignores its starting value gives a
    // wrong number. A scale from 2 to 3 is at 2.25 after a quarter; from 1 it would be at 1.5.
    auto node = Node::create();
    node->setPosition(10, 20);
    node->setScale(2);
    node->setRotation(30);
    node->setOpacity(200);
    scene->addChild(node);
    return node;
  }
};

TEST_F(ActionsTest, EachKindReachesItsMidpointAndEndStateInOneSecond) {
  // Quarter values are the start plus a fourth of the way: moveTo from (10, 20) to (110, 220)
  // gives (35, 70). Opacity is rounded to a whole number: a fade in reaches 63.75, read as 64. The
  // easeBackOut case takes its number from the curve itself, so it tests only the wrapping; the
  // curve has its own test below.
  const KindCase cases[] = {
      {"moveTo", [] { return moveTo(1, {110, 220}); }, position, {35, 70}, {110, 220}},
      {"moveBy", [] { return moveBy(1, {100, -20}); }, position, {35, 15}, {110, 0}},
      {"scaleTo", [] { return scaleTo(1, 3); }, scale, {2.25f, 2.25f}, {3, 3}},
      {"scaleToXY", [] { return scaleTo(1, 2, 4); }, scale, {2, 2.5f}, {2, 4}},
      {"scaleBy", [] { return scaleBy(1, 3); }, scale, {3, 3}, {6, 6}},
      // Plain difference from the current angle: 30 -> 390 turns a whole 360, never the short way.
      {"rotateTo", [] { return rotateTo(1, 390); }, rotation, {120}, {390}},
      {"rotateBy", [] { return rotateBy(1, -90); }, rotation, {7.5f}, {-60}},
      // Fade in and out run over the whole range whatever the opacity was; fadeTo starts from it.
      {"fadeIn", [] { return fadeIn(1); }, opacity, {64}, {255}},
      {"fadeOut", [] { return fadeOut(1); }, opacity, {191}, {0}},
      {"fadeTo", [] { return fadeTo(1, 100); }, opacity, {175}, {100}},
      // At a quarter of two jumps the node is at the top of the first.
      {"jumpBy", [] { return jumpBy(1, {100, 0}, 50, 2); }, position, {35, 70}, {110, 20}},
      {"delay", [] { return delay(1); }, position, {10, 20}, {10, 20}},
      {"easeBackOut", [] { return easeBackOut(moveBy(1, {100, 0})); }, position,
       {10 + 100 * easing::backOut(0.25f), 20}, {110, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh director and scene, so no node or action of the case before runs
    // along.
    Director::reset();
    auto scene = runScene();
    auto node = startNode(scene);
    node->runAction(c.make());
    // 15 frames at 60 a second are a quarter of the one-second action.
    frames(15);
    Values quarter = c.read(*node);
    ASSERT_EQ(quarter.size(), c.atQuarter.size());
    for (size_t i = 0; i < quarter.size(); ++i) EXPECT_NEAR(quarter[i], c.atQuarter[i], 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(45);
    Values end = c.read(*node);
    for (size_t i = 0; i < end.size(); ++i) EXPECT_NEAR(end[i], c.atEnd[i], 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "done on the 60th frame";
  }
}

TEST_F(ActionsTest, ProgressActionsDriveAProgressTimer) {
  auto scene = runScene();
  auto timer = ProgressTimer::create(Sprite::create());
  scene->addChild(timer);
  timer->setPercentage(20);
  timer->runAction(progressTo(1, 80));
  frames(15);
  EXPECT_NEAR(timer->getPercentage(), 35, 1e-3);
  frames(45);
  EXPECT_NEAR(timer->getPercentage(), 80, 1e-3);

  // The start is given, so the 80 left by the first action plays no part: after 15 of 30 frames
  // the value is 50, where a start from 80 would give 90.
  timer->runAction(progressFromTo(0.5f, 0, 100));
  frames(15);
  EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
  frames(15);
  EXPECT_NEAR(timer->getPercentage(), 100, 1e-3);
}

TEST_F(ActionsTest, InstantActionsActOnTheFirstFrame) {
  auto scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  node->runAction(hide());
  frames(1);
  EXPECT_FALSE(node->isVisible());
  node->runAction(show());
  frames(1);
  EXPECT_TRUE(node->isVisible());
  Node* seen = nullptr;
  node->runAction(callN([&](Node* n) { seen = n; }));
  frames(1);
  EXPECT_EQ(seen, node.get());
  // The local pointer keeps the node alive after the scene lets it go, so its parent can still be
  // asked for.
  node->runAction(removeSelf());
  frames(1);
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(Quantize, DurationsBecomeWholeFrames) {
  struct {
    float seconds;
    int frames;
  } cases[] = {{0.2f, 12}, {0.21f, 13}, {0.5f, 30}, {1.0f / 120, 1}, {0.005f, 0}, {0, 0}, {-1, 0}};
  // Rounds to the nearest frame, half a frame upwards: 0.21 s is 12.6 frames and becomes 13, 1/120
  // s is 0.5 and becomes 1, 0.005 s is 0.3 and becomes 0. Negative durations become 0.
  for (auto c : cases) EXPECT_FLOAT_EQ(quantizeToFrames(c.seconds), c.frames / 60.0f) << c.seconds;
}

TEST(Steps, AFifthOfASecondFinishesExactlyOnTheTwelfthFrame) {
  auto node = Node::create();
  auto move = moveBy(0.2f, {12, 0});
  move->startWithTarget(node.get());
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(move->step(FRAME_SECONDS), 0.0f);
    EXPECT_FALSE(move->isDone()) << "step " << i;
  }
  EXPECT_NEAR(move->step(FRAME_SECONDS), 0.0f, 1e-6);
  EXPECT_TRUE(move->isDone());
  // Compared exactly: the last step must land on the target itself, not on a sum of twelve rounded
  // steps.
  EXPECT_EQ(node->getPositionX(), 12.0f);
}

TEST(Steps, SequencePassesUnusedTimeOnAndReturnsTheRest) {
  auto node = Node::create();
  auto seq = sequence({moveBy(0.1f, {10, 0}), moveBy(0.1f, {0, 10})});
  seq->startWithTarget(node.get());
  // The two parts need 0.2 s together, so 0.05 of the 0.25 comes back.
  EXPECT_NEAR(seq->step(0.25f), 0.05f, 1e-5);
  EXPECT_TRUE(seq->isDone());
  EXPECT_EQ(node->getPosition(), Vec2(10, 10));

  // Part way: the first part's leftover moves the second part in the same step.
  node->setPosition(0, 0);
  // The same sequence can be started again after it is done. The node is put back first, because
  // moveBy counts from where the node stands.
  seq->startWithTarget(node.get());
  EXPECT_EQ(seq->step(0.15f), 0.0f);
  EXPECT_FALSE(seq->isDone());
  EXPECT_NEAR(node->getPositionY(), 5, 1e-4);
}

TEST(Steps, ToActionsInASequenceReadTheirStartWhenTheyStart) {
  auto node = Node::create();
  auto seq = sequence({moveBy(0.1f, {20, 0}), moveTo(0.1f, {0, 0})});
  seq->startWithTarget(node.get());
  // Had moveTo read its start along with the sequence, it would run from (0, 0) to (0, 0) and
  // leave x at 0 instead of 10.
  seq->step(0.15f);  // half way back from (20, 0), not from (0, 0)
  EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
}

TEST(Steps, SpawnLastsAsLongAsItsLongestPart) {
  auto node = Node::create();
  auto both = spawn({moveBy(0.1f, {10, 0}), scaleTo(0.3f, 4)});
  both->startWithTarget(node.get());
  // The move ended at 0.1 s and holds its end while the scale goes on. Its unused time is not
  // returned, since the spawn as a whole still runs.
  EXPECT_EQ(both->step(0.25f), 0.0f);
  EXPECT_FALSE(both->isDone());
  EXPECT_EQ(node->getPositionX(), 10.0f);
  EXPECT_NEAR(both->step(0.1f), 0.05f, 1e-5);
  EXPECT_TRUE(both->isDone());
  EXPECT_FLOAT_EQ(node->getScale(), 4);
}

TEST(Steps, RepeatRestartsItsActionAndCarriesTimeAcrossRounds) {
  auto node = Node::create();
  auto three = repeat(moveBy(0.1f, {10, 0}), 3);
  three->startWithTarget(node.get());
  // Two whole rounds and half of the third: 10 + 10 + 5 = 25. Each round's moveBy starts from
  // where the last one ended.
  EXPECT_EQ(three->step(0.25f), 0.0f);
  EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
  EXPECT_NEAR(three->step(0.1f), 0.05f, 1e-5);
  EXPECT_TRUE(three->isDone());
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingAndAnInstantOnlyRoundRunsOncePerFrame) {
  auto scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  int ticks = 0, calls = 0;
  // A round of 0.1 s is 6 frames, so 60 frames hold exactly 10.
  node->runAction(repeatForever(sequence({delay(0.1f), call([&] { ++ticks; })})));
  // This round uses up no time, so repeating it until the frame's time was spent would not end.
  // One round a frame is the rule, hence 60 calls.
  node->runAction(repeatForever(call([&] { ++calls; })));
  frames(60);
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(calls, 60);
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionsTest, DelayedCallRunsInTheFrameItsDelayEnds) {
  auto scene = runScene();
  int calledIn = -1;
  // During a frame the director's count does not yet include it, so 1 is added: the 30th frame
  // still reads 29.
  scene->runAction(sequence({delay(0.5f), call([&] { calledIn = static_cast<int>(director().getTotalFrames()) + 1; })}));
  frames(29);
  EXPECT_EQ(calledIn, -1);
  frames(1);
  EXPECT_EQ(calledIn, 30);
}

TEST(Steps, CloneIsAFreshUnstartedCopy) {
  auto node = Node::create();
  auto original = sequence({moveBy(0.1f, {10, 0}), fadeTo(0.1f, 0)});
  original->startWithTarget(node.get());
  // Leaves the original in the middle of its fade, so a copy that took over its progress would not
  // begin with the move.
  original->step(0.15f);
  auto copy = original->clone();
  EXPECT_FALSE(copy->isDone());
  auto other = Node::create();
  copy->startWithTarget(other.get());
  copy->step(0.1f);
  EXPECT_EQ(other->getPositionX(), 10.0f);
  EXPECT_EQ(other->getOpacity(), 255);
  copy->step(0.1f);
  EXPECT_TRUE(copy->isDone());
  EXPECT_EQ(other->getOpacity(), 0);
  EXPECT_NEAR(node->getPositionX(), 10, 1e-4) << "the original is untouched by its copy";
}

// Every curve must give 0 at 0 and 1 at 1, or an eased action would not start and end where it
// should. Between them it may leave that range: backIn dips below 0 and backOut passes 1.
TEST(Easing, CurvesAtStartMiddleAndEnd) {
  struct {
    const char* name;
    EaseFunction f;
    float mid;
  } cases[] = {
      {"linear", easing::linear, 0.5f},       {"backIn", easing::backIn, -0.0876975f},
      {"backOut", easing::backOut, 1.0876975f}, {"sineIn", easing::sineIn, 0.2928932f},
      {"sineOut", easing::sineOut, 0.7071068f}, {"sineInOut", easing::sineInOut, 0.5f},
      {"quadIn", easing::quadIn, 0.25f},      {"quadOut", easing::quadOut, 0.75f},
      {"quadInOut", easing::quadInOut, 0.5f}, {"elasticOut", easing::elasticOut, 1.015625f},
      {"bounceOut", easing::bounceOut, 0.765625f},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.f(0), 0, 1e-5);
    EXPECT_NEAR(c.f(0.5f), c.mid, 1e-5);
    EXPECT_NEAR(c.f(1), 1, 1e-5);
  }
}

}  // namespace
}  // namespace engine::testing
