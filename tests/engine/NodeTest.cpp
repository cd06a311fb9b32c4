/*
 * Exercises the node tree: the order of children, conversion between local and world space,
 * bounding boxes, lifecycle events and the freeing of whole scenes. Geometry tests build small
 * trees with placed() and compare them with positions worked out by hand. Event tests hang
 * recording nodes under a scene and compare the shared log with the exact sequence expected, so
 * clearing the log between steps matters. Parents own their children while children only point up,
 * which is why tests hold on to the root of each tree they build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "CoreFixture.h"
#include "engine/Actions.h"

namespace engine::testing {
namespace {

class NodeTest : public CoreTest {
 protected:
  std::vector<std::string> log;  // outlives the scene, which the fixture tears down after the test
};

// Tags are given in the order of adding, so the list shows how sorting has moved the children.
std::vector<int> tagsOf(const Node& n) {
  std::vector<int> tags;
  for (auto& c : n.getChildren()) tags.push_back(c->getTag());
  return tags;
}

TEST_F(NodeTest, ChildrenSortByZAndKeepTheOrderOfAddingForEqualZ) {
  auto parent = Node::create();
  const int zs[] = {0, -1, 0, 2, -1, 0};
  for (int i = 0; i < 6; ++i) parent->addChild(Node::create(), zs[i], i);
  // Depth -1 holds tags 1 and 4, depth 0 holds 0, 2 and 5, and depth 2 holds 3; within a depth the
  // lower tag was added first.
  EXPECT_EQ(tagsOf(*parent), (std::vector<int>{1, 4, 0, 2, 5, 3}));
  // A reordered child goes behind its new equals: it arrived there last.
  parent->reorderChild(parent->getChildByTag(0), 0);
  EXPECT_EQ(tagsOf(*parent), (std::vector<int>{1, 4, 2, 5, 0, 3}));
  // Changing the depth on the child itself follows the same rule as reorderChild: tag 3 lands
  // behind 1 and 4, which were at -1 before it.
  parent->getChildByTag(3)->setLocalZOrder(-1);
  EXPECT_EQ(tagsOf(*parent), (std::vector<int>{1, 4, 3, 2, 5, 0}));
  parent->removeChildByTag(2);
  EXPECT_EQ(parent->getChildByTag(2), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 5u);
}

struct SpaceCase {
  const char* name;
  // Building is put off until the loop runs the case, so a failure while building is reported
  // under the name of that case.
  std::function<NodePtr()> build;  // returns the innermost node, its ancestors hang above it
  Vec2 local;
  Vec2 world;
};

NodePtr placed(Vec2 position, Vec2 anchor, Size size, float rotation = 0, float scale = 1, bool ignoreAnchor = false) {
  auto n = Node::create();
  n->setPosition(position);
  n->setAnchorPoint(anchor);
  n->setContentSize(size);
  n->setRotation(rotation);
  n->setScale(scale);
  n->setIgnoreAnchorPointForPosition(ignoreAnchor);
  return n;
}

TEST_F(NodeTest, ConversionsGoThroughEveryAncestorUnderScaleAndRotation) {
  std::vector<NodePtr> keep;  // ancestors are held here; children only point up
  auto chain = [&](std::vector<NodePtr> nodes) {
    // Nodes are given outermost first and each is hung under the one before it. Keeping the front
    // node is enough, as it holds the rest through its children.
    for (size_t i = 1; i < nodes.size(); ++i) nodes[i - 1]->addChild(nodes[i]);
    keep.push_back(nodes.front());
    return nodes.back();
  };
  // The expected points can be followed by hand. In the rotated case (100, 50) lies 50 right of
  // the anchor, and a clockwise quarter turn makes that 50 below, giving (200, 150). In the last
  // case the origin sits at (1, 0) in the middle node, turns to (0, -1), moves to (10, 9) and
  // doubles to (20, 18).
  const SpaceCase cases[] = {
      {"translated", [&] { return chain({placed({100, 50}, {0, 0}, {200, 100}), placed({10, 20}, {0, 0}, {})}); },
       {0, 0}, {110, 70}},
      // Anchor at the centre sits on the position.
      {"anchored", [&] { return placed({200, 200}, {0.5f, 0.5f}, {100, 100}); }, {50, 50}, {200, 200}},
      // Clockwise with y up: a point right of the anchor ends up below it.
      {"rotated 90", [&] { return placed({200, 200}, {0.5f, 0.5f}, {100, 100}, 90); }, {100, 50}, {200, 150}},
      {"scaled about the anchor", [&] { return placed({200, 200}, {0.5f, 0.5f}, {100, 100}, 0, 2); }, {100, 100},
       {300, 300}},
      // Placed by its corner, still turned about its anchor.
      {"anchor ignored, rotated", [&] { return placed({0, 0}, {0.5f, 0.5f}, {100, 100}, 90, 1, true); }, {100, 50},
       {50, 0}},
      {"child of a rotated parent",
       [&] { return chain({placed({200, 200}, {0.5f, 0.5f}, {100, 100}, 90), placed({100, 50}, {0, 0}, {10, 10})}); },
       {10, 0}, {200, 140}},
      {"under a scaled grandparent",
       [&] { return chain({placed({0, 0}, {0, 0}, {}, 0, 2), placed({10, 10}, {0, 0}, {}, 90), placed({1, 0}, {0, 0}, {})}); },
       {0, 0}, {20, 18}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto node = c.build();
    Vec2 w = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(w.x, c.world.x, 1e-3);
    EXPECT_NEAR(w.y, c.world.y, 1e-3);
    // The way back starts from the expected world point instead of the computed one, so an error
    // in one direction cannot cancel an error in the other.
    Vec2 back = node->convertToNodeSpace(c.world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3);
    EXPECT_NEAR(back.y, c.local.y, 1e-3);
  }
}

TEST_F(NodeTest, BoundingBoxesFollowAnchorRotationAndAncestors) {
  auto parent = placed({100, 0}, {0, 0}, {}, 0, 2);
  auto node = placed({200, 100}, {0.5f, 0.5f}, {100, 50});
  parent->addChild(node);
  // The anchor is the centre, so the box starts at 200 - 50 and 100 - 25. The parent then doubles
  // everything and shifts it right by 100: 150 becomes 400 and 75 becomes 150.
  EXPECT_EQ(node->getBoundingBox(), Rect(150, 75, 100, 50));
  EXPECT_EQ(node->worldBoundingBox(), Rect(400, 150, 200, 100));
  node->setRotation(90);
  // A quarter turn about the centre (200, 100) swaps width and height, so the box now starts at
  // 200 - 25 and 100 - 50.
  Rect turned = node->getBoundingBox();
  EXPECT_NEAR(turned.minX(), 175, 1e-3);
  EXPECT_NEAR(turned.minY(), 50, 1e-3);
  EXPECT_NEAR(turned.size.width, 50, 1e-3);
  EXPECT_NEAR(turned.size.height, 100, 1e-3);
}

TEST_F(NodeTest, EventsReachChildrenFirstAndFollowAddingAndRemoving) {
  auto scene = runScene();
  auto parent = RecordingNode::create(&log, "parent");
  parent->addChild(RecordingNode::create(&log, "child"));
  scene->addChild(parent);
  EXPECT_TRUE(parent->isRunning());
  EXPECT_TRUE(parent->getChildren()[0]->isRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"child:enter", "parent:enter", "child:enterTransitionFinish",
                                            "parent:enterTransitionFinish"}));
  log.clear();
  // Passing false asks for no cleanup, so the subtree leaves the stage with its exit events alone
  // and can be added elsewhere. The local pointer keeps it alive meanwhile.
  parent->removeFromParent(false);
  EXPECT_EQ(log, (std::vector<std::string>{"child:exitTransitionStart", "parent:exitTransitionStart", "child:exit",
                                            "parent:exit"}));
  EXPECT_EQ(parent->getParent(), nullptr);
  EXPECT_FALSE(parent->isRunning());
  log.clear();
  auto offStage = Node::create();
  offStage->addChild(parent);
  EXPECT_TRUE(log.empty()) << "a parent that is not running enters nobody";
  // The subtree has already left the stage, so removing it now brings cleanup and no second round
  // of exit events.
  offStage->removeChild(parent, true);
  EXPECT_EQ(log, (std::vector<std::string>{"child:cleanup", "parent:cleanup"}));
}

TEST_F(NodeTest, ChildrenAddedByEnterHandlersGetEachEventOnce) {
  struct Builder : RecordingNode {
    using RecordingNode::RecordingNode;
    std::function<void()> onEnter;
    void onNodeEvent(NodeEvent e) override {
      RecordingNode::onNodeEvent(e);
      // The handler is taken out before it is called, so it runs at most once even if the event
      // comes again while it works. The base class has logged the event by then, so the log shows
      // the node's own entry ahead of whatever its handler causes.
      if (e == NodeEvent::Enter && onEnter) std::exchange(onEnter, nullptr)();
    }
  };
  auto scene = Scene::create();
  auto layer = std::make_shared<Builder>(&log, "layer");
  auto child = std::make_shared<Builder>(&log, "child");
  layer->addChild(child);
  scene->addChild(layer);
  // The child adds a sibling while the layer has not entered; the layer adds one once it runs.
  child->onEnter = [&] { layer->addChild(RecordingNode::create(&log, "sibling")); };
  layer->onEnter = [&] { layer->addChild(RecordingNode::create(&log, "late")); };
  // The layer is already running when it adds "late", which therefore gets both events at once.
  // "sibling" was added before the layer had entered, so it enters with the remaining children and
  // finishes the transition along with them.
  director().runWithScene(scene);
  EXPECT_EQ(log, (std::vector<std::string>{"child:enter", "layer:enter", "late:enter", "late:enterTransitionFinish",
                                            "sibling:enter", "child:enterTransitionFinish",
                                            "sibling:enterTransitionFinish", "layer:enterTransitionFinish"}));
}

TEST_F(NodeTest, AChildMovedToAnotherParentLeavesTheFirst) {
  auto a = Node::create();
  auto b = Node::create();
  auto child = Node::create();
  a->addChild(child);
  // No removal comes first: adding to the second parent must itself detach the child from the
  // first, or it would be listed under both.
  b->addChild(child);
  EXPECT_EQ(a->getChildrenCount(), 0u);
  EXPECT_EQ(child->getParent(), b.get());
}

TEST_F(NodeTest, AnExitHandlerMayRemoveItsNodeAgain) {
  struct Leaver : Node {
    void onNodeEvent(NodeEvent e) override {
      // This runs while the outer removeChild is still at work, so the same child is asked to
      // leave twice. The test's own pointer keeps the node alive through both calls.
      if (e == NodeEvent::Exit) removeFromParent();
    }
  };
  auto scene = runScene();
  auto leaver = std::make_shared<Leaver>();
  scene->addChild(leaver);
  scene->removeChild(leaver);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_EQ(leaver->getParent(), nullptr);
}

TEST_F(NodeTest, SceneTreesAreFreedWhenTheDirectorLetsGo) {
  {
    auto scene = runScene("first");
    auto layer = Node::create();
    scene->addChild(layer);
    layer->addChild(Node::create());
    // A callback that captures its node weakly does not keep it alive.
    std::weak_ptr<Node> weak = layer;
    // A scheduled callback and an action are both attached to the layer, so the later counts also
    // show that neither keeps it alive.
    layer->schedule([weak](float) { weak.lock()->setVisible(false); }, 0.1f);
    layer->runAction(engine::actions::delay(10));
  }
  // The local pointers ended with the block above. The scene, the layer and its child are now held
  // through the director alone.
  EXPECT_EQ(liveSinceStart(), 3);
  frames(5);
  director().replaceScene(Scene::create("second"));
  frames(1);
  EXPECT_EQ(liveSinceStart(), 1);
  Director::reset();
  EXPECT_EQ(liveSinceStart(), 0);
}

}  // namespace
}  // namespace engine::testing
