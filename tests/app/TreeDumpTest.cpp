/*
 * Checks the text dump of a node tree and the search for an image on screen, both on small trees
 * built by hand. The nodes only claim to show an image, so no picture files are needed. Both tests
 * depend on drawing order: children with a lower z come first, equal z keeps the order of adding,
 * and a child with negative z comes before its parent in the search.
 */
#include <gtest/gtest.h>

#include "app/NodeQuery.h"
#include "app/TreeDump.h"

namespace app {
namespace {

using engine::Vec2;

// A node that shows an image, without needing the image.
struct Pic : engine::Node {
  explicit Pic(std::string p) : path(std::move(p)) {}
  std::string className() const override { return "Pic"; }
  std::string imagePath() const override { return path; }
  std::string path;
};

std::shared_ptr<Pic> pic(const std::string& path, Vec2 at, engine::Size size) {
  auto p = engine::make<Pic>(path);
  p->setPosition(at);
  p->setContentSize(size);
  return p;
}

TEST(TreeDump, OneLineANodeInDrawingOrderWithIndentAndWorldBoxes) {
  auto root = engine::Node::create();
  auto hidden = pic("a.png", {0, 0}, {100, 50});
  hidden->setVisible(false);
  // This child is not hidden itself, yet its line says visible=0: the dump reports whether a node
  // is really shown, parents included.
  hidden->addChild(pic("c.png", {5, 5}, {10, 10}));
  auto faded = pic("b.png", {10, 20}, {30, 40});
  faded->setOpacity(128);
  auto scaled = engine::Node::create();
  scaled->setPosition(100, 100);
  scaled->setContentSize({10, 10});
  // The box is in world units, so a content size of 10 at scale 2 is printed as 20.
  scaled->setScale(2);
  // Rounding to two places: 1/3 gives 0.33, 2.004 gives 2.00, and -0.001 has to appear as 0.00
  // without a minus sign.
  auto odd = pic("d.png", {-0.001f, 1.0f / 3}, {2.004f, 0});
  // Half a hundredth below zero: as a float it lies a hair above -0.005 and rounds to minus zero.
  auto edge = pic("e.png", {-0.005f, 0}, {0, 0});

  // Added before scaled with the same z, so it is also printed before it, while hidden, added
  // later with z -1, comes first of all.
  root->addChild(faded, 1, 7);
  root->addChild(scaled, 1, 3);
  root->addChild(hidden, -1);
  root->addChild(odd);
  root->addChild(edge);

  EXPECT_EQ(dumpTree(*root),
            "Node tag=-1 z=0 x=0.00 y=0.00 w=0.00 h=0.00 visible=1 opacity=255\n"
            "  Pic tag=-1 z=-1 x=0.00 y=0.00 w=100.00 h=50.00 visible=0 opacity=255 image=a.png\n"
            "    Pic tag=-1 z=0 x=5.00 y=5.00 w=10.00 h=10.00 visible=0 opacity=255 image=c.png\n"
            "  Pic tag=-1 z=0 x=0.00 y=0.33 w=2.00 h=0.00 visible=1 opacity=255 image=d.png\n"
            "  Pic tag=-1 z=0 x=0.00 y=0.00 w=0.00 h=0.00 visible=1 opacity=255 image=e.png\n"
            "  Pic tag=7 z=1 x=10.00 y=20.00 w=30.00 h=40.00 visible=1 opacity=128 image=b.png\n"
            "  Node tag=3 z=1 x=100.00 y=100.00 w=20.00 h=20.00 visible=1 opacity=255\n");
}

TEST(NodeQuery, FindsTheKthShownNodeFromTheFront) {
  auto root = engine::Node::create();
  auto back = pic("x.png", {40, 40}, {20, 20});           // centre (50, 50), drawn first
  auto front = pic("x.png", {140, 40}, {20, 20});         // centre (150, 50), z 2: drawn last
  front->addChild(pic("x.png", {100, 0}, {20, 20}), -1);  // centre (250, 50), drawn just before its parent
  auto hiddenParent = engine::Node::create();
  hiddenParent->setVisible(false);
  // Visible and opaque itself, but its parent is hidden, so it must not be counted; the one under
  // clearParent is left out for its parent's zero opacity.
  hiddenParent->addChild(pic("x.png", {0, 200}, {20, 20}));
  auto clearParent = engine::Node::create();
  clearParent->setOpacity(0);
  clearParent->addChild(pic("x.png", {0, 250}, {20, 20}));
  auto clear = pic("x.png", {0, 300}, {20, 20});
  clear->setOpacity(0);
  // Its centre is (-90, 50), left of the frame. With z 3 it would be the first match if it
  // counted.
  auto outside = pic("x.png", {-100, 40}, {20, 20});
  auto other = pic("y.png", {300, 300}, {20, 20});

  root->addChild(back, 0);
  root->addChild(front, 2);
  root->addChild(hiddenParent, 1);
  root->addChild(clearParent, 1);
  root->addChild(clear, 1);
  root->addChild(outside, 3);
  root->addChild(other, 4);

  const engine::Size frame{400, 400};
  // The number counts from 1, starting with the match drawn last. The front node is first, its
  // child, drawn just before it, second, and the back node third.
  EXPECT_EQ(locateImage(*root, {"x.png", 1}, frame), Vec2(150, 50));
  EXPECT_EQ(locateImage(*root, {"x.png", 2}, frame), Vec2(250, 50));
  EXPECT_EQ(locateImage(*root, {"x.png", 3}, frame), Vec2(50, 50));
  // Only three of the x.png nodes can be seen, so a fourth does not exist, and the answer is empty
  // rather than the last match.
  EXPECT_EQ(locateImage(*root, {"x.png", 4}, frame), std::nullopt);
  EXPECT_EQ(locateImage(*root, {"y.png", 1}, frame), Vec2(310, 310));
  EXPECT_EQ(locateImage(*root, {"y.png", 1}, {300, 300}), std::nullopt);  // its centre left the frame
  EXPECT_EQ(locateImage(*root, {"z.png", 1}, frame), std::nullopt);
}

}  // namespace
}  // namespace app
