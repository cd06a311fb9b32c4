// Undo: strokes on the spa's and the makeup's layers come back off pixel for pixel, twenty deep; the
// cream goes idle with its stroke; garment choices in the dress scene go back; a new scene, a reset and
// a layer repainted by something else leave nothing to undo.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "DressFixture.h"
#include "MakeupFixture.h"
#include "SpaFixture.h"
#include "engine/Keyboard.h"
#include "scenes/spa_treatments.h"
#include "shell/undo_history.h"

namespace scenes::testing {
namespace {

using engine::Vec2;
using shell::testing::DESKTOP_IPHONE5;
namespace spa = scene_spa;
namespace mk = scene_makeup;
namespace dress = scene_dress;

using Pixels = std::vector<uint32_t>;
// The pixels are copied out, so a snapshot keeps its values when later strokes or undos write to
// the layer's texture.
Pixels pixelsOf(const ScratchLayer& layer) {
  const auto& texture = layer.renderTexture->getTexture();
  return Pixels(texture.data(), texture.data() + texture.getPixelsWide() * texture.getPixelsHigh());
}

// Snapshots cover all of these layers and not just the stroked one, so an undo that restores its
// own layer but disturbs another fails the comparison.
const int SPA_LAYERS[] = {spa::_tagScratchDirt,           spa::_tagScratchAcnes,
                          spa::_tagScratchEyebrows,       spa::_tagScratchMask,
                          spa::_tagScratchBBCreamedModel, spa::_tagScratchBBCreamedEyes};

class SpaUndoTest : public SpaTest {
 protected:
  void SetUp() override {
    SpaTest::SetUp();
    startSpaOn(DESKTOP_IPHONE5);
    enterSpa();
    settle();
  }
  // Keyed by layer tag: two snapshots are equal only when each listed layer has the same pixels in
  // the same order.
  std::map<int, Pixels> spaPixels() const {
    std::map<int, Pixels> all;
    for (int tag : SPA_LAYERS) all[tag] = pixelsOf(*scratch(tag));
    return all;
  }
  // A pimple stroke along a short line from the spot.
  void pimpleStroke(Vec2 from) { strokeThrough(*tool(3, 2), {from, from + Vec2(12, 4), from + Vec2(24, 0)}); }
};

TEST_F(SpaUndoTest, EachUndoTakesTheNewestStrokeBackPixelForPixel) {
  turnTo(3);
  const auto start = spaPixels();
  const Vec2 spots[] = {{263, 367}, {330, 420}, {240, 470}};
  // before[k] is the picture just before stroke k, so it is also the picture that undoing stroke k
  // has to bring back.
  std::vector<std::map<int, Pixels>> before;
  for (const Vec2& spot : spots) {
    before.push_back(spaPixels());
    pimpleStroke(spot);
    // A stroke that changed nothing would let the comparisons below pass without any undo at work.
    ASSERT_NE(pixelsOf(*scratch(spa::_tagScratchAcnes)), before.back()[spa::_tagScratchAcnes]);
  }
  // Newest first: the first undo must land on before[2], with two strokes still on the skin, and
  // the third on before[0].
  for (int k = 2; k >= 0; --k) {
    SCOPED_TRACE(k);
    // Sent as a key and not as a direct call, so the shortcut is tested along with the history.
    // The text that comes back carries the tag of the layer the stroke changed.
    EXPECT_EQ(engine::Keyboard::getInstance().dispatchKey("ctrl+z"), "stroke 11");
    EXPECT_EQ(spaPixels(), before[k]) << "every layer as before that stroke";
  }
  EXPECT_EQ(spaPixels(), start);
  EXPECT_EQ(traced("undo"), std::vector<std::string>(3, "undo\tstroke 11"));
  EXPECT_EQ(engine::Keyboard::getInstance().dispatchKey("ctrl+z"), std::nullopt) << "nothing older";
  // Still three: an undo that finds nothing leaves no trace.
  EXPECT_EQ(traced("undo").size(), 3u);
}

TEST_F(SpaUndoTest, AStrokeThatWashesTwoLayersComesOffBothAndTheHistoryHoldsTwentyStrokes) {
  const auto start = spaPixels();
  auto shower = tool(1, 3);
  strokeThrough(*shower, {{300, 450}, {320, 470}});
  EXPECT_EQ(undo_history::undo(), "stroke 10") << "the face mask was clear: only the dirt changed";

  // A painted face mask: the shower washes it and the dirt under it.
  strokeThrough(*tool(1, 2), {{300, 450}, {320, 470}, {340, 450}});
  const auto masked = spaPixels();
  strokeThrough(*shower, {{300, 450}, {320, 470}});
  // One stroke over two layers is one step. Its label lists both tags, and a single undo must
  // bring both layers back to the masked picture.
  EXPECT_EQ(undo_history::undo(), "stroke 13,10");
  EXPECT_EQ(spaPixels(), masked);
  EXPECT_EQ(undo_history::undo(), "stroke 13");
  EXPECT_EQ(spaPixels(), start);

  turnTo(3);
  // The starting points run from (230, 360) to (314, 423), 22 strokes in all against a history of
  // 20.
  for (int i = 0; i < 22; ++i) pimpleStroke({230.0f + 4 * i, 360.0f + 3 * i});
  EXPECT_EQ(undo_history::steps(), undo_history::MAX_STEPS);
  int undone = 0;
  while (undo_history::undo()) ++undone;
  // The literal pins the depth itself; the check against MAX_STEPS alone would still pass if that
  // constant changed.
  EXPECT_EQ(undone, 20);
  EXPECT_NE(spaPixels(), start) << "the two oldest strokes stay";
}

TEST_F(SpaUndoTest, ARepaintedLayerANewSceneAndAVoiceLineAreLeftAlone) {
  // The pimples clear: the voice line plays, and stays played after the undo.
  replaceImage("spa/spa-acne.png", 20, 20);
  // The scene from SetUp was built before the picture was swapped, so it is entered again to work
  // with the small one.
  enterSpa();
  settle();
  turnTo(3);
  press(*tool(3, 2));
  for (int i = 0; i < 12; ++i) holdToolPointAt({263, 367});
  release();
  EXPECT_EQ(effectCount(spa::voiceLine(5)), 1);
  ASSERT_TRUE(undo_history::undo());
  // Still one: the undo takes the stroke back without playing the line a second time.
  EXPECT_EQ(effectCount(spa::voiceLine(5)), 1);

  // A stroke of face mask, then a page that repaints the mask: the stroke has nothing left to undo.
  turnTo(4);
  auto maskTool = tool(4, 2);
  strokeThrough(*maskTool, {{300, 450}, {320, 470}});
  turnTo(1);
  // Taken after the page turn, so the equality below shows that the refused undo left the
  // repainted mask as it was.
  const auto repainted = spaPixels();
  EXPECT_EQ(undo_history::undo(), std::nullopt);
  EXPECT_EQ(spaPixels(), repainted);

  // A stroke, then a new spa scene: the history went with the old one.
  turnTo(3);
  pimpleStroke({263, 367});
  enterSpa();
  settle();
  EXPECT_EQ(undo_history::undo(), std::nullopt);
}

// Adds nothing to SpaUndoTest; it gives the cream its own suite name with the same set-up.
class CreamUndoTest : public SpaUndoTest {};

TEST_F(CreamUndoTest, UndoingACreamStrokeTakesTheCreamOffAndLeavesItIdle) {
  turnTo(spa::TUBE_PAGE);
  auto tube = tool(spa::TUBE_PAGE, spa::TUBE_INDEX);
  auto skin = scratch(spa::_tagScratchBBCreamedModel);
  auto eyelids = scratch(spa::_tagScratchBBCreamedEyes);
  const auto start = spaPixels();
  auto tapOn = [&](const engine::Node& node) {
    const Vec2 at = centre(node);
    tap(at.x, at.y);
  };
  // The two taps have to come before the drag: the same drag at the end of the test, made without
  // them, lays no cream.
  tapOn(*tube);
  tapOn(*part(spa::_tagBBCreamBottle));
  drag(250, 600, 400, 560, 6);
  // 1.0 means fully transparent, so a lower value proves that there is cream to take off.
  ASSERT_LT(skin->getPercentageTransparent(), 1.0f);

  EXPECT_EQ(undo_history::undo(), "stroke 15,16");
  EXPECT_EQ(spaPixels(), start);
  EXPECT_FLOAT_EQ(eyelids->getPercentageTransparent(), 1.0f);
  // The pixels are not enough: the tube must be back, the bottle and the spot hidden, and the skin
  // no longer a responder of the background, or the next drag would lay cream again.
  EXPECT_TRUE(tube->isVisible());
  EXPECT_FALSE(part(spa::_tagBBCreamBottle)->isVisible());
  EXPECT_FALSE(part(spa::_tagBBCreamSpot)->isVisible());
  EXPECT_FALSE(isResponder(background(), *skin));
  drag(250, 600, 400, 560, 6);
  EXPECT_FLOAT_EQ(skin->getPercentageTransparent(), 1.0f) << "idle: a stroke lays no cream";
}

class MakeupUndoTest : public MakeupTest {
 protected:
  void SetUp() override {
    MakeupTest::SetUp();
    startMakeupOn(DESKTOP_IPHONE5);
    enterMakeup(1);
    settle();
  }
};

TEST_F(MakeupUndoTest, AMakeupStrokeComesOffExactlyAndTheResetClearsTheHistory) {
  turnTo(5);
  auto lips = paint(mk::_tagLips);
  const Pixels start = pixelsOf(*lips);
  strokeThrough(*tool(5, 1), acrossOf(*lips));
  const Pixels once = pixelsOf(*lips);
  ASSERT_NE(once, start);
  strokeThrough(*tool(5, 1), acrossOf(*lips, 14));
  // The second stroke must change something the first one left, or finding `once` again after the
  // undo would prove nothing.
  ASSERT_NE(pixelsOf(*lips), once);

  const auto what = undo_history::undo();
  ASSERT_TRUE(what);
  EXPECT_EQ(*what, "stroke " + std::to_string(mk::_tagLips));
  EXPECT_EQ(pixelsOf(*lips), once);

  // The first stroke is still in the history here, so the empty undo that follows is the work of
  // the reset.
  scene_makeup::resetMakeup();
  EXPECT_EQ(undo_history::undo(), std::nullopt);
}

class DressUndoTest : public DressTest {
 protected:
  void SetUp() override {
    DressTest::SetUp();
    startDressOn(DESKTOP_IPHONE5);
    enterDress();
    settle();
  }
};

TEST_F(DressUndoTest, AGarmentChoiceAndTheResetEntryGoBackOneAtATime) {
  openCategory(1);
  auto gown = part(dress::_tagDress);
  const std::string first = imageOf(*gown);
  // Four choices go into the history: dress 3, dress 10, necklace 17 and the reset of category 5.
  // They come back in the opposite order.
  chooseItem(3);
  chooseItem(10);
  openCategory(5);
  chooseItem(17);
  auto necklace = part(dress::_tagNecklace);
  ASSERT_TRUE(necklace->isVisible());
  chooseReset();
  ASSERT_FALSE(necklace->isVisible());

  EXPECT_EQ(undo_history::undo(), "garment reset 5");
  EXPECT_TRUE(necklace->isVisible());
  // The stored choice has to follow the visible node, so both are checked after each necklace
  // undo.
  EXPECT_EQ(makeup().makeupNecklaceId, std::optional<int>(17));
  EXPECT_EQ(undo_history::undo(), "garment dress/necklace/necklace-017.png");
  EXPECT_FALSE(necklace->isVisible());
  EXPECT_FALSE(makeup().makeupNecklaceId);
  EXPECT_EQ(undo_history::undo(), "garment dress/dress/dress-010.png");
  // The label names the choice taken back, dress 10, while the picture shows the one before it,
  // dress 3.
  EXPECT_EQ(imageOf(*gown), "dress/dress/dress-03.png");
  EXPECT_EQ(undo_history::undo(), "garment dress/dress/dress-03.png");
  EXPECT_EQ(imageOf(*gown), first);
  // Going back and forth must not leave extra children on the gown.
  EXPECT_EQ(gown->getChildrenCount(), 1u);
  EXPECT_EQ(undo_history::undo(), std::nullopt);
  EXPECT_EQ(traced("undo").size(), 4u);
}

}  // namespace
}  // namespace scenes::testing
