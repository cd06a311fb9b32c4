/*
 * Checks how a sprite layer holds its image and how it behaves when a finger drags it. The image
 * tests cover replacement, sizing and touch areas without an image. The drag tests send touches
 * through the root and compare the layer's position with the finger's path, with options for
 * centring under the finger, world bounds and flying back on release. The last test narrows the
 * hit test to drawn pixels. Options are set on the layer before the touch begins, and fly-backs
 * need frames to pass before the layer lands.
 */
#include "engine/Actions.h"
#include "game/layers/LayerFixture.h"

namespace {

class SpriteLayerTouch : public LayerTest {
 protected:
  // A sprite layer of w x h points centred at (x, y) in the root, a responder of it.
  SpriteLayerPtr place(float x, float y, int w, int h, int priority = 1) {
    // The size is part of the image name, so images of different sizes do not share a cached
    // texture.
    auto layer = SpriteLayer::create(image("img" + std::to_string(w) + "x" + std::to_string(h), w, h));
    layer->setPosition(x, y);
    layer->setTouchPriority(priority);
    root->addChild(layer);
    root->addToTouchResponders(layer);
    return layer;
  }
  // Leaves the touch open, so a test that needs the release sends "ended" or "cancelled" itself.
  void drag(float x1, float y1, float x2, float y2) {
    root->onTouch("began", x1, y1);
    root->onTouch("moved", x2, y2);
  }
};

TEST_F(SpriteLayerTouch, ImageReplacementKeepsTheCentreAndTheSize) {
  // One image larger than the layer and one smaller, since neither may change its 40 x 30 size.
  for (auto [w, h] : {std::pair{80, 60}, std::pair{10, 6}}) {
    auto layer = place(200, 200, 40, 30);
    layer->getSprite()->setPosition(22, 14);  // wherever the old image stood
    layer->setSprite(image("other.png", w, h));
    EXPECT_EQ(layer->getContentSize(), engine::Size(40, 30));
    ASSERT_TRUE(layer->getSprite());
    EXPECT_EQ(layer->getSprite()->getPosition(), engine::Vec2(22, 14));
    EXPECT_EQ(layer->getSprite()->getContentSize(), engine::Size(w, h));
    EXPECT_EQ(layer->getSprite()->getLocalZOrder(), 0);
    int images = 0;
    // Counts the children carrying the sprite tag: a replacement that left the old image in place
    // would give 2.
    for (const auto& child : layer->getChildren()) images += child->getTag() == SpriteLayer::kTagSprite;
    EXPECT_EQ(images, 1);
    // The hit box is still 180 to 220 by 185 to 215. The 80 x 60 image reaches out to x 160, yet
    // 179 misses.
    EXPECT_TRUE(layer->touchHit(181, 186));
    EXPECT_FALSE(layer->touchHit(179, 200));
    // The next pass uses the same name for another size and would otherwise get the cached texture
    // of this one.
    engine::TextureCache::getInstance().removeTextureForKey("other.png");
  }
}

TEST_F(SpriteLayerTouch, FirstImageSetsTheSizeOnlyWithAutosize) {
  auto sized = SpriteLayer::create(image("a.png", 40, 30));
  EXPECT_EQ(sized->getContentSize(), engine::Size(40, 30));
  EXPECT_EQ(sized->getSprite()->getPosition(), engine::Vec2(20, 15));

  auto fixed = SpriteLayer::create(100, 100);
  // Must be off before the image is set, or the layer would take the image's 40 x 30. The image is
  // then centred in the given 100 x 100.
  fixed->autosize = false;
  fixed->setSprite("a.png");
  EXPECT_EQ(fixed->getContentSize(), engine::Size(100, 100));
  EXPECT_EQ(fixed->getSprite()->getPosition(), engine::Vec2(50, 50));

  auto holder = SpriteLayer::create(engine::Node::create());
  EXPECT_FALSE(holder->getSprite());  // another kind of node is no sprite
  EXPECT_TRUE(holder->getChildByTag(SpriteLayer::kTagSprite));
}

TEST_F(SpriteLayerTouch, EmptyAreaOfAGivenSizeTakesTouches) {
  auto area = SpriteLayer::create(60, 40);
  area->setPosition(100, 100);
  root->addChild(area);
  root->addToTouchResponders(area);
  record(*area, "area");
  EXPECT_EQ(area->getPosition(), engine::Vec2(100, 100));
  // The area is centred on (100, 100) and covers 70 to 130 by 80 to 120, so this is one point
  // inside its lower-left corner.
  root->onTouch("began", 71, 81);
  root->onTouch("ended", 71, 81);
  EXPECT_EQ(events, (std::vector<std::string>{"area:began@71,81", "area:ended@71,81", "area:tap"}));
}

TEST_F(SpriteLayerTouch, DragFollowsTheFingerAndHandlersSeeTheNewPlace) {
  auto layer = place(100, 100, 40, 40);
  layer->moveOnTouch = true;
  std::vector<engine::Vec2> seen;
  layer->touchMovedHandler = [&](Layer& l, float, float) { seen.push_back(l.getPosition()); };
  // Grabbed 10 right of and 5 below the centre, and that distance is kept: with the finger at
  // (150, 60) the centre is at (140, 65). The handler sees this because the layer moves before it
  // is called.
  drag(110, 95, 150, 60);
  root->onTouch("moved", 151, 61);
  EXPECT_EQ(seen, (std::vector<engine::Vec2>{{140, 65}, {141, 66}}));
  root->onTouch("ended", 151, 61);
  seconds(0.5f);
  EXPECT_EQ(layer->getPosition(), engine::Vec2(141, 66));  // no fly-back without restoreOnTouchEnded
}

TEST_F(SpriteLayerTouch, AutoCentreJumpsAtOnceByTheScaledOffset) {
  auto layer = place(100, 100, 40, 40);
  layer->moveOnTouch = true;
  layer->moveOnTouchAutoCenter = true;
  layer->moveOnTouchCenterOffset = {5, -10};
  layer->setScale(2);
  std::optional<engine::Vec2> atBegan;
  layer->touchBeganHandler = [&](Layer& l, float, float) -> std::optional<bool> {
    atBegan = l.getPosition();
    return true;
  };
  root->onTouch("began", 110, 90);
  // The offset is scaled by 2 to (10, -20) and subtracted from the finger: (110 - 10, 90 + 20).
  // The jump happens on the press, before the handler runs.
  EXPECT_EQ(atBegan, engine::Vec2(100, 110));
  root->onTouch("moved", 200, 200);
  EXPECT_EQ(layer->getPosition(), engine::Vec2(190, 220));
}

// Bounds (100, 100)-(300, 200) in world points; the layer is 100 x 50 unscaled, grabbed at its centre.
TEST_F(SpriteLayerTouch, BoundsClampTheUnscaledBox) {
  struct Case {
    const char* name;
    float width, scale;
    engine::Vec2 to, expected;
  };
  // The centre stays half a size away from each bound: 100 + 50 = 150 on the left, 200 - 25 = 175
  // at the top. A width of 260 cannot fit into 200, so the left edge wins: 100 + 130 = 230. With
  // scale 2 the width still counts as 100, so a centre at 150 is accepted although the drawn image
  // reaches x 50.
  const std::vector<Case> cases = {
      {"inside", 100, 1, {200, 150}, {200, 150}},
      {"past the left", 100, 1, {120, 150}, {150, 150}},
      {"past the right", 100, 1, {290, 150}, {250, 150}},
      {"below", 100, 1, {200, 110}, {200, 125}},
      {"above", 100, 1, {200, 190}, {200, 175}},
      {"wider than the bounds sits on the left", 260, 1, {200, 150}, {230, 150}},
      {"scaled image passes by the excess", 100, 2, {150, 150}, {150, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto layer = place(200, 150, static_cast<int>(c.width), 50);
    layer->setScale(c.scale);
    layer->moveOnTouch = true;
    layer->moveBounds = engine::Rect(100, 100, 200, 100);
    drag(200, 150, c.to.x, c.to.y);
    EXPECT_EQ(layer->getPosition(), c.expected);
    TearDown();
  }
}

TEST_F(SpriteLayerTouch, BoundsAreWorldRectanglesConvertedIntoTheParentsSpace) {
  auto holder = Layer::create();
  holder->setPosition(50, 0);
  root->addChild(holder);
  root->addToTouchResponders(holder);
  auto layer = SpriteLayer::create(image("a.png", 20, 20));
  layer->setPosition(100, 100);  // world (150, 100)
  holder->addChild(layer);
  holder->addToTouchResponders(layer);
  layer->moveOnTouch = true;
  layer->moveBounds = engine::Rect(100, 0, 200, 200);
  drag(150, 100, 0, 100);
  // World x 100 is 50 in the holder, and half the width of 20 is added: 60.
  EXPECT_EQ(layer->getPosition(), engine::Vec2(60, 100));  // left edge on world x 100
}

TEST_F(SpriteLayerTouch, RestoreWithoutDraggingMovesNothing) {
  auto layer = place(100, 100, 40, 40);
  layer->restoreOnTouchEnded = true;
  drag(100, 100, 300, 300);
  root->onTouch("ended", 300, 300);
  seconds(0.5f);
  EXPECT_EQ(layer->getPosition(), engine::Vec2(100, 100));
  // A release with nothing to fly back from must not leave touches switched off.
  EXPECT_TRUE(layer->isTouchEnabled);
}

TEST_F(SpriteLayerTouch, FlyBackBlocksTheHitTestUntilItLands) {
  for (const char* release : {"ended", "cancelled"}) {
    SCOPED_TRACE(release);
    SetUp();
    // Covers the whole screen at priority 0, below the layer's 1, so it gets a touch just when the
    // layer's hit test refuses it.
    auto below = responder("below", 0, {0, 0, 640, 1136});
    auto layer = place(100, 100, 40, 40);
    layer->moveOnTouch = true;
    layer->restoreOnTouchEnded = true;
    drag(100, 100, 300, 300);
    root->onTouch(release, 300, 300);
    // Half of the flight: the layer lands after 12 frames, and the position is read on the way to
    // aim the next touch at the moving layer.
    frames(6);
    const engine::Vec2 halfway = layer->getPosition();
    EXPECT_GT(halfway.x, 100);
    EXPECT_LT(halfway.x, 300);
    // Drops what the drag recorded, so that front() is the press made during the flight.
    events.clear();
    root->onTouch("began", halfway.x, halfway.y);  // the flying layer is not taken
    root->onTouch("ended", halfway.x, halfway.y);
    EXPECT_EQ(events.front(), "below:began@" + point(halfway.x, halfway.y));
    frames(6);
    EXPECT_EQ(layer->getPosition(), engine::Vec2(100, 100));
    EXPECT_TRUE(layer->touchHit(100, 100));
    TearDown();
  }
}

TEST_F(SpriteLayerTouch, StrictHitTestCountsOnlyDrawnPixels) {
  auto texture = engine::Texture::create(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) texture->data()[y * 40 + x] = 0xff00ff00u;  // left half opaque
  auto layer = SpriteLayer::create(engine::Sprite::createWithTexture(texture));
  layer->setPosition(100, 100);
  root->addChild(layer);
  root->addToTouchResponders(layer);
  // The layer spans world x 80 to 120, with the opaque half up to 100. By default the empty half
  // at 110 counts as well; the strict flag takes it out and leaves 90 a hit.
  EXPECT_TRUE(layer->touchHit(110, 100));
  layer->touchThroughTransparentStrict = true;
  EXPECT_FALSE(layer->touchHit(110, 100));
  EXPECT_TRUE(layer->touchHit(90, 100));
}

}  // namespace
