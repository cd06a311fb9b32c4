/*
 * Checks that dimming a node darkens it and its descendants, and that undimming gives back the
 * exact colours. The fixture builds a four-node tree, and the tests compare its colours before,
 * during and after calls on the shared Utils object. That object outlives single calls, so
 * repeated dimming, undimming one branch and nodes freed in between are covered too.
 */
#include "PlatformFixture.h"
#include "engine/Node.h"
#include "platform/Utils.h"

using engine::Color3B;
using engine::Node;
using platform::Utils;

namespace {

class ColorDimTest : public PlatformFixture {
 protected:
  // root (white) > a (red-ish) > b (dark), root > c (grey)
  void SetUp() override {
    PlatformFixture::SetUp();
    root = Node::create();
    a = Node::create();
    b = Node::create();
    c = Node::create();
    a->setColor({250, 100, 7});
    b->setColor({10, 20, 30});
    c->setColor({128, 128, 128});
    root->addChild(a);
    a->addChild(b);
    root->addChild(c);
  }
  std::vector<Color3B> colours() const {
    return {root->getColor(), a->getColor(), b->getColor(), c->getColor()};
  }

  std::shared_ptr<Node> root, a, b, c;
};

Color3B dimmed(Color3B c) {
  // Adding 0.5 before the cast, which truncates, rounds each channel to the nearest whole value.
  auto d = [](uint8_t v) { return static_cast<uint8_t>(v * Utils::DIM_FACTOR + 0.5f); };
  return {d(c.r), d(c.g), d(c.b)};
}

TEST_F(ColorDimTest, DimDarkensTheWholeTreeAndUndimRestoresItExactly) {
  const auto before = colours();
  Utils* utils = Utils::sharedUtils();
  utils->setColorDim(root.get(), true);
  std::vector<Color3B> expected;
  for (auto colour : before) expected.push_back(dimmed(colour));
  EXPECT_EQ(colours(), expected);

  utils->setColorDim(root.get(), true);  // a second press does not darken further
  EXPECT_EQ(colours(), expected);

  utils->setColorDim(root.get(), false);
  // Rounding while dimming loses fractions, so scaling the dimmed values back up could miss by
  // one. The comparison is exact to rule that out.
  EXPECT_EQ(colours(), before);
  utils->setColorDim(root.get(), false);  // undimming an undimmed tree changes nothing
  EXPECT_EQ(colours(), before);
}

TEST_F(ColorDimTest, UndimOfASubtreeLeavesTheRestDimmed) {
  Utils* utils = Utils::sharedUtils();
  utils->setColorDim(root.get(), true);
  utils->setColorDim(a.get(), false);
  EXPECT_EQ(a->getColor(), (Color3B{250, 100, 7}));
  EXPECT_EQ(b->getColor(), (Color3B{10, 20, 30}));
  EXPECT_EQ(c->getColor(), dimmed({128, 128, 128}));
}

TEST_F(ColorDimTest, NodeGoneWhileDimmedIsForgotten) {
  Utils* utils = Utils::sharedUtils();
  utils->setColorDim(root.get(), true);
  // Both the tree's link and the fixture's pointers have to go before the nodes can be freed; b is
  // also held as a child of a.
  a->removeFromParent();
  a.reset();
  b.reset();
  // A new node may reuse a freed address; it must not take an old node's colour.
  auto fresh = Node::create();
  fresh->setColor({1, 2, 3});
  root->addChild(fresh);
  utils->setColorDim(root.get(), false);
  EXPECT_EQ(fresh->getColor(), (Color3B{1, 2, 3}));
  EXPECT_EQ(root->getColor(), Color3B::white());
}

}  // namespace
