#include "Pixels.h"
#include "PlatformFixture.h"
#include "engine/Sprite.h"
#include "platform/Utils.h"

using engine::Vec2;
using platform::Utils;
using platformtest::argb;

namespace {

class HitTestTest : public PlatformFixture {
 protected:
  // 20 x 10: the left half opaque red, the right half transparent (row 0 is the top).
  engine::TexturePtr halfOpaque() {
    return platformtest::texture(20, 10, [](int x, int) { return x < 10 ? argb(255, 255, 0, 0) : 0u; });
  }
};

TEST_F(HitTestTest, SpriteAnswersWithItsOwnTexturePixel) {
  auto sprite = engine::Sprite::createWithTexture(halfOpaque());
  sprite->setPosition(300, 400);  // placement does not matter: the point is in node space
  sprite->setScale(3);
  const struct {
    Vec2 point;
    bool transparent;
  } cases[] = {{{2, 5}, false}, {{9.9f, 9.9f}, false}, {{10, 0}, true},   {{19, 5}, true},
               {{-1, 5}, true}, {{5, 10}, true},       {{5, -0.1f}, true}};
  for (const auto& c : cases)
    EXPECT_EQ(Utils::transparentHitTest(sprite.get(), c.point), c.transparent)
        << c.point.x << "," << c.point.y;

  sprite->setFlippedX(true);
  EXPECT_TRUE(Utils::transparentHitTest(sprite.get(), {2, 5}));
  EXPECT_FALSE(Utils::transparentHitTest(sprite.get(), {15, 5}));
}

TEST_F(HitTestTest, SpriteOfATextureRectReadsInsideTheRect) {
  // Only the top-left 10 x 5 is opaque.
  auto tex =
      platformtest::texture(20, 10, [](int x, int y) { return x < 10 && y < 5 ? argb(255, 0, 0, 255) : 0u; });
  auto sprite = engine::Sprite::createWithTexture(tex, engine::Rect(5, 0, 10, 10));
  EXPECT_FALSE(Utils::transparentHitTest(sprite.get(), {2, 8}));  // texture (7, 2)
  EXPECT_TRUE(Utils::transparentHitTest(sprite.get(), {7, 8}));   // texture (12, 2)
  EXPECT_TRUE(Utils::transparentHitTest(sprite.get(), {2, 2}));   // texture (7, 8)
}

TEST_F(HitTestTest, OtherNodesAreDrawnWithTheirChildren) {
  // A layer-like node whose image is a child placed by its centre.
  auto layer = engine::Node::create();
  layer->setContentSize({20, 10});
  layer->setPosition(100, 100);
  layer->setScale(2);
  auto image = engine::Sprite::createWithTexture(halfOpaque());
  image->setPosition(10, 5);
  layer->addChild(image);
  EXPECT_FALSE(Utils::transparentHitTest(layer.get(), {3, 5}));
  EXPECT_TRUE(Utils::transparentHitTest(layer.get(), {15, 5}));
  image->setVisible(false);
  EXPECT_TRUE(Utils::transparentHitTest(layer.get(), {3, 5}));
}

}  // namespace
