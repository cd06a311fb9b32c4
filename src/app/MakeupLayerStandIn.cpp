/*
 * Builds a makeup layer from a fixed table, one sprite for each row, with the row's z order, tag,
 * corner, visibility and scale. Only the hair depends on the character; the other rows are the
 * same for all.
 */
#include "app/MakeupLayerStandIn.h"

#include <string>

#include "shell/common.h"

namespace app {

namespace {

struct Part {
  std::string image;
  int z, tag;
  engine::Vec2 iphone, ipad;  // bottom-left corners
  bool visible;
  float scale = 1;
};

}  // namespace

MakeupLayerPtr createMakeupLayerStandIn(int characterId) {
  // Characters 1, 2 and 3 take the first, second and third image; 4 would wrap round to the first.
  const char* hairs[] = {"makeup/hair/makeup-hair-28.png", "makeup/hair/makeup-hair-6.png",
                         "makeup/hair/makeup-hair-2.png"};
  const Part parts[] = {
      {"makeup/pupil/makeup-pupil-1.png", 90, 11, {215, 550}, {547, 1059}, false},
      {"makeup/necklace/necklace-01.png", 90, 20, {120, 0}, {340, -252}, false},
      {"spa/spa-lash.png", 99, 0, {172, 547}, {442, 1050}, true},
      {hairs[(characterId - 1) % 3], 100, 10, {209.5f, 210}, {530.5f, 254.5f}, true, 2},
      {"makeup/earrings/earrings-01.png", 110, 12, {78, 283}, {231, 407}, false},
      {"makeup/headwear/headdress-01.png", 110, 13, {93, 607}, {202, 1129}, false},
  };
  auto layer = MakeupLayer::create();
  for (const Part& part : parts) {
    auto sprite = SpriteLayer::create(part.image);
    const engine::Vec2 at = __G__iOSShared2(part.iphone, part.ipad);
    const engine::Size size = sprite->getContentSize();
    // Scaled about the centre of the unscaled image at that corner.
    sprite->setPosition(at.x + size.width / 2, at.y + size.height / 2);
    sprite->setScale(part.scale);
    // Hidden parts are added to the layer too, so their sprites already exist under their tags and
    // only need showing.
    sprite->setVisible(part.visible);
    layer->addChild(sprite, part.z, part.tag);
  }
  return layer;
}

}  // namespace app
