/*
 * Checks a paged tool bench through its public members: creation, placing tools with shadows, and
 * lookup. SetUp makes a bench of two 640-point pages; the tests fill it with addTool and read the
 * result back from the container or getTool. A tool is filed under its own tag and its shadow
 * under _SHADOW_TAG_START plus that tag, which keeps the two apart.
 */
#include "game/layers/LayerFixture.h"
#include "layers/BenchLayer.h"

namespace {

class BenchLayerTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    bench = BenchLayer::create(640, 200, 2);
  }
  ToolLayerPtr tool(int w, int h) {
    return ToolLayer::create(image("tool" + std::to_string(w) + ".png", w, h));
  }

  BenchLayerPtr bench;
};

TEST_F(BenchLayerTest, CreateMakesAPagedWindowThatDoesNotClip) {
  EXPECT_TRUE(bench->paginated);
  EXPECT_EQ(bench->pages, 2);
  EXPECT_EQ(bench->container->getContentSize(), engine::Size(1280, 200));
  EXPECT_FALSE(bench->scrollView->isClippingToBounds());
  EXPECT_EQ(BenchLayer::create(640, 200, 0)->pages, 1);
}

TEST_F(BenchLayerTest, ToolsArePlacedOnTheirPageWithShadowsBeneath) {
  auto first = tool(100, 60);
  // The coordinates give the lower left corner within the page, while getPosition reports the
  // centre: 640 for page 2, plus 20, plus half of 100 makes 710; 10 plus half of 60 makes 40.
  bench->addTool(first, 7, 2, 20, 10, 3, image("shadow.png", 100, 60));
  EXPECT_EQ(first->getPosition(), engine::Vec2(710, 40));
  EXPECT_EQ(first->getParent(), bench->container.get());
  EXPECT_EQ(first->getLocalZOrder(), 3);
  EXPECT_EQ(first->touchPriority, 1);
  EXPECT_EQ(first->benchParent.lock(), bench);
  EXPECT_EQ(bench->container->liveTouchResponders().front(), first);

  // Without coordinates the shadow takes the tool's corner: the same box, below the tools.
  auto shadow = bench->container->getChildByTag(BenchLayer::_SHADOW_TAG_START + 7);
  ASSERT_TRUE(shadow);
  EXPECT_EQ(shadow->getBoundingBox(), first->getBoundingBox());
  EXPECT_EQ(shadow->getLocalZOrder(), -1);

  auto second = tool(50, 50);
  auto node = engine::Sprite::create(image("shadow2.png", 40, 20));
  // A shadow with its own coordinates is placed the same way: 310 plus half of 40 is 330, 5 plus
  // half of 20 is 15.
  bench->addTool(second, 8, 1, 300, 10, 0, node, 310, 5);
  EXPECT_EQ(bench->container->getChildByTag(BenchLayer::_SHADOW_TAG_START + 8), node);
  EXPECT_EQ(node->getPosition(), engine::Vec2(330, 15));

  bench->toggleToolShadow(7, false);
  EXPECT_FALSE(shadow->isVisible());
  EXPECT_TRUE(node->isVisible());
  bench->toggleToolShadow(7, true);
  EXPECT_TRUE(shadow->isVisible());
  bench->toggleToolShadow(9, false);  // no such tool: nothing happens
}

TEST_F(BenchLayerTest, ToolsAreFoundByTagAndByPlaceOnAPage) {
  auto a = tool(40, 40), b = tool(40, 40), c = tool(40, 40);
  bench->addTool(a, 1, 1, 0, 0);
  bench->addTool(b, 2, 2, 0, 0, 0, image("s.png", 40, 40));
  bench->addTool(c, 3, 2, 100, 0);
  EXPECT_EQ(bench->getTool(2), b);
  EXPECT_EQ(bench->getTool(4), nullptr);
  EXPECT_EQ(bench->getTool(BenchLayer::_SHADOW_TAG_START + 2), nullptr);  // a shadow is no tool
  EXPECT_EQ(bench->getTool(2, 1), b);
  // Places count from 1 and skip shadows: the one under b does not push c to place 3.
  EXPECT_EQ(bench->getTool(2, 2), c);
  EXPECT_EQ(bench->getTool(2, 3), nullptr);
  EXPECT_EQ(bench->getTool(3, 1), nullptr);
  EXPECT_EQ(bench->getTool(1, 0), nullptr);

  // The page lists do not own their tools.
  bench->container->removeChild(c);
  // The container has already let go of c, so this drops the test's own reference and the layer
  // dies unless something else still owns it.
  c.reset();
  EXPECT_EQ(bench->getTool(2, 2), nullptr);
}

}  // namespace
