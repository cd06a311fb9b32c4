#include <gtest/gtest.h>

#include "Pixels.h"
#include "engine/Action.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

using namespace engine;
using testpx::argb;
using testpx::at;

namespace {

constexpr float DT = 1.0f / 60.0f;

class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::reset();
    _scene = Scene::create("scroll");
    Director::getInstance().runWithScene(_scene);
  }
  void TearDown() override { Director::reset(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance().step(DT);
  }
  ScenePtr _scene;
};

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

}  // namespace

TEST_F(ScrollViewTest, OffsetIsTheContainersLowerLeftCornerInTheView) {
  auto container = Node::create();
  container->setContentSize({300, 50});
  container->setAnchorPoint({0.5f, 0.5f});  // the view places it by its corner whatever it had
  auto view = ScrollView::create({100, 50}, container);
  EXPECT_EQ(view->getContainer(), container);
  EXPECT_EQ(view->getContentSize(), Size(100, 50));
  view->setPosition(20, 30);
  _scene->addChild(view);
  view->setContentOffset({-200, 0});
  expectNear(view->getContentOffset(), {-200, 0});
  // The container's right end now sits at the view's right edge.
  expectNear(container->convertToWorldSpace({300, 0}), {120, 30});

  auto other = Node::create();
  view->setContainer(other);
  EXPECT_EQ(container->getParent(), nullptr);
  expectNear(view->getContentOffset(), {0, 0});
}

TEST_F(ScrollViewTest, AnimatedOffsetPassesTheMidpointAndEndsExactlyOnTheTarget) {
  auto view = ScrollView::create({100, 100});
  _scene->addChild(view);
  view->setContentOffset({-40, 10});
  view->setContentOffsetInDuration({-240, 30}, 1.0f);
  frames(30);
  expectNear(view->getContentOffset(), {-140, 20});
  frames(30);
  EXPECT_EQ(view->getContentOffset(), Vec2(-240, 30));
  frames(10);
  EXPECT_EQ(view->getContentOffset(), Vec2(-240, 30));
  EXPECT_EQ(view->getNumberOfRunningActions(), 0u);
}

TEST_F(ScrollViewTest, NewOffsetReplacesARunningAnimation) {
  auto view = ScrollView::create({100, 100});
  _scene->addChild(view);
  view->setContentOffsetInDuration({-100, 0}, 1.0f);
  frames(30);
  view->setContentOffset({-10, 0});  // a finger takes over mid-move
  frames(40);
  EXPECT_EQ(view->getContentOffset(), Vec2(-10, 0));

  view->setContentOffsetInDuration({-100, 0}, 1.0f);
  frames(30);
  view->setContentOffsetInDuration({0, -60}, 0.5f);  // from where the first move got to
  frames(15);
  expectNear(view->getContentOffset(), {-27.5f, -30});
  frames(40);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -60));

  view->setContentOffset({5, 5}, true);
  frames(20);
  EXPECT_EQ(view->getContentOffset(), Vec2(5, 5));
}

TEST(ScrollOffsetAction, MovesTheViewsContainerAndSteppedByHand) {
  Director::reset();
  auto view = ScrollView::create({50, 50});
  view->getContainer()->setPosition(10, 0);
  auto action = actions::scrollOffsetTo(2.0f, {-90, 40});
  action->startWithTarget(view.get());
  EXPECT_FLOAT_EQ(action->step(1.0f), 0);
  expectNear(view->getContentOffset(), {-40, 20});
  expectNear(view->getPosition(), {0, 0});  // the view itself stays
  // Time beyond the end is handed back for whatever follows in a sequence.
  EXPECT_NEAR(action->step(1.5f), 0.5f, 1e-4f);
  EXPECT_TRUE(action->isDone());
  EXPECT_EQ(view->getContentOffset(), Vec2(-90, 40));

  auto again = action->clone();
  view->getContainer()->setPosition(0, 0);
  again->startWithTarget(view.get());
  again->step(1.0f);
  expectNear(view->getContentOffset(), {-45, 20});
  Director::reset();
}

TEST_F(ScrollViewTest, DrawsOnlyWhatLiesInsideTheView) {
  // A 10 x 10 view at world (10, 10) in a 40 x 30 target; one square inside, one to its right.
  auto view = ScrollView::create({10, 10});
  view->setPosition(10, 10);
  _scene->addChild(view);
  auto inside = ColorLayer::create({255, 0, 0, 255}, 4, 4);
  inside->setPosition(3, 3);
  auto outside = ColorLayer::create({0, 0, 255, 255}, 4, 4);
  outside->setPosition(13, 3);
  view->getContainer()->addChild(inside);
  view->getContainer()->addChild(outside);

  const uint32_t red = argb(255, 255, 0, 0), blue = argb(255, 0, 0, 255);
  // World (x, y) to target pixel (x, 29 - y): the centres of the squares are at world (15, 15) and (25, 15).
  auto render = [&] {
    auto target = Texture::create(40, 30);
    Renderer r(*target, 1);
    _scene->visit(r, AffineTransform::identity(), 1);
    return target;
  };
  auto clipped = render();
  EXPECT_EQ(at(*clipped, 15, 14), red);
  EXPECT_EQ(at(*clipped, 25, 14), 0u);
  EXPECT_EQ(at(*clipped, 20, 14), 0u);

  view->setContentOffset({-10, 0});  // scrolls the second square into the view
  auto scrolled = render();
  EXPECT_EQ(at(*scrolled, 15, 14), blue);
  EXPECT_EQ(at(*scrolled, 5, 14), 0u) << "the first square left through the left edge";

  // Drawing after the view is not clipped: the clip was popped.
  auto after = ColorLayer::create({0, 255, 0, 255}, 4, 4);
  after->setPosition(30, 20);
  _scene->addChild(after);
  view->setClippingToBounds(false);
  auto unclipped = render();
  EXPECT_EQ(at(*unclipped, 5, 14), red);
  EXPECT_EQ(at(*unclipped, 15, 14), blue);
  EXPECT_EQ(at(*unclipped, 32, 7), argb(255, 0, 255, 0));
  view->setClippingToBounds(true);
  EXPECT_EQ(at(*render(), 32, 7), argb(255, 0, 255, 0));
}
