// The makeup tools: the sidebars of the choosers and the paints, the lash choice kept for the run,
// painting in at the tool point, the cleanser, the voice lines and their conditions, the blusher
// bounces and the next button.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "MakeupFixture.h"
#include "engine/DecodeAhead.h"
#include "engine/Random.h"
#include "engine/TextureCache.h"

namespace scenes::testing {
namespace {

using shell::testing::DESKTOP_IPHONE5;
namespace mk = scene_makeup;
namespace tools = makeup_tools;

// Drives the makeup scene with touches, sidebar clicks and strokes, then checks part images, paint
// layers, voice lines and the log. Tests on the fixture start from a settled page 1. A tool touch
// fills the sidebar and makes that tool its owner, an item click sets an image, and a stroke
// paints or wipes a layer where the tool point passes. Paint is measured by its transparent
// fraction, 1 for an empty layer and 0 for a full one. The lash choice lives outside the scene and
// survives a new entry. The helper here lists the tags a sidebar should hold, the reset tag first,
// then first to last inclusive.
std::vector<int> range(int first, int last, bool resetItem) {
  std::vector<int> out;
  if (resetItem) out.push_back(mk::_tagSidebarResetButton);
  for (int n = first; n <= last; ++n) out.push_back(n);
  return out;
}

TEST(MakeupLashChoice, NumbersTheImagesShapeByShapeAndResetsWithTheRun) {
  // Five colours make up one shape, so the image is (shape - 1) * 5 + colour: colour 3 of shape 4
  // gives 15 + 3 = 18.
  const struct {
    int colour, shape, image;
  } cases[] = {{1, 1, 1}, {5, 1, 5}, {1, 2, 6}, {3, 2, 8}, {3, 4, 18}, {5, 4, 20}};
  for (const auto& c : cases) {
    tools::_eyelashColor = c.colour;
    tools::_eyelashShape = c.shape;
    EXPECT_EQ(tools::eyelashImageNumber(), c.image) << c.colour << ", " << c.shape;
  }
  // The last case left colour 5 and shape 4, so finding 1 and 1 afterwards can only come from the
  // reset.
  shell::resetGameState();
  EXPECT_EQ(tools::_eyelashColor, 1);
  EXPECT_EQ(tools::_eyelashShape, 1);
}

class MakeupToolsTest : public MakeupTest {
 protected:
  void SetUp() override {
    MakeupTest::SetUp();
    startMakeupOn(DESKTOP_IPHONE5);
    enterMakeup(1);
    settle();
  }
};

TEST_F(MakeupToolsTest, EachChooserFillsTheSidebarAndItsChoicesReplaceTheImageOnTheMakeupLayer) {
  const struct {
    int page, index, tag;
    std::string icon;
    int first, last;
    bool resetItem;
    int choice;
    std::string image;
  } choosers[] = {
      {1, 1, mk::_tagHair, "makeup/hair/%d.png", 1, 35, false, 17, "makeup/hair/makeup-hair-17.png"},
      {1, 2, mk::_tagPupil, "makeup/pupil/%d.png", 1, 9, false, 4, "makeup/pupil/makeup-pupil-4.png"},
      {6, 1, mk::_tagEarrings, "makeup/earrings/%d.png", 1, 18, true, 12, "makeup/earrings/earrings-012.png"},
      {6, 2, mk::_tagHeadwear, "makeup/headwear/%d.png", 1, 15, true, 3, "makeup/headwear/headdress-03.png"},
  };
  for (const auto& c : choosers) {
    SCOPED_TRACE(c.icon);
    // Closes the sidebar left open by the case before, so that finding it shown below is the work
    // of this touch.
    mk::toggleSidebar(false, true);
    // Taken before the choice, because a new image must land where the part stood and not at a
    // place of its own.
    const engine::Vec2 placeBefore = part(c.tag)->getPosition();
    touchTool(c.page, c.index);
    seconds(0.5f);
    EXPECT_TRUE(sidebarShown());
    EXPECT_EQ(stage().workingBenchTool.lock(), tool(c.page, c.index));
    EXPECT_EQ(sidebarTags(), range(c.first, c.last, c.resetItem))
        << "the first at the top, the reset item above";
    EXPECT_EQ(std::dynamic_pointer_cast<SpriteLayer>(sidebar().container->getChildByTag(c.last))
                  ->getSprite()
                  ->imagePath(),
              mk::numbered(c.icon, c.last));

    clickItem(c.choice);
    EXPECT_TRUE(part(c.tag)->isVisible());
    EXPECT_EQ(imageOf(c.tag), c.image);
    EXPECT_EQ(part(c.tag)->getPosition(), placeBefore) << "in the old image's place";
    // Only the earrings and the headwear have a reset item. It hides the part but leaves its image
    // set, so the path checked afterwards is still the chosen one.
    if (c.resetItem) {
      clickItem(mk::_tagSidebarResetButton);
      EXPECT_FALSE(part(c.tag)->isVisible());
      EXPECT_EQ(imageOf(c.tag), c.image);
    }
  }
}

// The sidebars' icons are decoded while the player looks, so the touch that opens a sidebar decodes
// nothing: it shows the icons as they were decoded then, even from files rewritten since.
TEST_F(MakeupToolsTest, EverySidebarsIconsAreDecodedBeforeItsToolIsTouched) {
  auto& ahead = engine::DecodeAhead::getInstance();
  // Waits until the queued decoding is done. An icon still pending here could be decoded after its
  // file is rewritten below, and the comparison would then fail for the wrong reason.
  ahead.finish();
  ASSERT_EQ(ahead.pending(), 0u);
  const struct {
    int page, index, item;
    std::string icon;
  } tools[] = {{1, 1, 35, "makeup/hair/35.png"}, {5, 2, 16, "makeup/lipstick/starry/16.png"}};
  for (const auto& t : tools) {
    SCOPED_TRACE(t.icon);
    const std::string full = (root() / "assets" / "iPhone" / t.icon).string();
    const auto decoded = engine::Texture::loadFile(full);
    ASSERT_TRUE(decoded);
    const int x = decoded->getPixelsWide() / 2, y = decoded->getPixelsHigh() / 2;
    // Keeps the size, so x and y stay valid, but leaves only the bottom-left pixel opaque; the
    // middle becomes transparent.
    writeImage(t.icon, decoded->getPixelsWide(), decoded->getPixelsHigh(), {0, 0, 1, 1});
    // Guards the test itself: if the rewritten file had the same middle pixel as the old one, the
    // last check would pass whichever file the sidebar had read.
    ASSERT_NE(engine::Texture::loadFile(full)->pixelAt(x, y), decoded->pixelAt(x, y));

    turnTo(t.page);
    touchTool(t.page, t.index);
    seconds(0.5f);
    auto item = std::dynamic_pointer_cast<SpriteLayer>(sidebar().container->getChildByTag(t.item));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getSprite()->getTexture()->pixelAt(x, y), decoded->pixelAt(x, y));
  }
}

TEST_F(MakeupToolsTest, TouchingTheSameToolAgainKeepsTheListAndAnotherToolRefillsIt) {
  touchTool(1, 2);
  seconds(0.5f);
  clickItem(3);
  // The shared pointer keeps this item alive, so a rebuilt list could not put a new item at the
  // same address and pass for the old one in the comparison below.
  const auto item = sidebar().container->getChildByTag(3);
  EXPECT_FLOAT_EQ(item->getScale(), 1.2f) << "marked";
  mk::toggleSidebar(false);
  seconds(0.3f);
  EXPECT_EQ(stage().workingBenchTool.lock(), tool(1, 2)) << "closing keeps the owner";

  touchTool(1, 2);
  seconds(0.5f);
  EXPECT_TRUE(sidebarShown());
  EXPECT_EQ(sidebar().container->getChildByTag(3), item) << "the same list";
  EXPECT_FLOAT_EQ(item->getScale(), 1.2f);

  // A different owner forces a refill: the list goes from the pupils to all 35 hair items.
  // Refilling must not touch the part chosen through the earlier list.
  touchTool(1, 1);
  seconds(0.5f);
  EXPECT_EQ(sidebarTags(), range(1, 35, false));
  EXPECT_TRUE(part(mk::_tagPupil)->isVisible()) << "no reset item: the pupils stay";
}

TEST_F(MakeupToolsTest, EachPaintSidebarSetsThePaintImageWithoutClearingAndComingBackSetsTheDefault) {
  const struct {
    int page, index, tag;
    std::string icon, image;
    int first, last, choice;
    // Empty for the two lash tools, which have no default: touching them leaves the layer's image
    // alone until an item is clicked. The starry lists carry on the numbering of the normal ones,
    // 6 to 10 after 1 to 5 and 9 to 16 after 1 to 8.
    std::optional<std::string> defaultImage;
  } paints[] = {
      {2, 1, mk::_tagEyebrow, "makeup/eyebrow/%d.png", "makeup/eyebrow/makeup-brow-%d.png", 1, 6, 4,
       mk::_defaultEyebrow},
      {2, 2, mk::_tagEyeline, "makeup/eyeline/%d.png", "makeup/eyeline/makeup-eyeline-%d.png", 1, 6, 6,
       mk::_defaultEyeline},
      {2, 3, mk::_tagEyeshadow, "makeup/eyeshadow/%d.png", "makeup/eyeshadow/makeup-eyeshadow-%d.png", 1, 10,
       9, mk::_defaultEyeshadow},
      {4, 1, mk::_tagBlusher, "makeup/blusher/normal/%d.png", "makeup/blusher/normal/makeup-blusher-%d.png",
       1, 5, 3, mk::_defaultBlusherNormal},
      {4, 3, mk::_tagBlusher, "makeup/blusher/starry/%d.png", "makeup/blusher/starry/makeup-blusher-%d.png",
       6, 10, 8, mk::_defaultBlusherStarry},
      {5, 1, mk::_tagLips, "makeup/lipstick/normal/%d.png", "makeup/lipstick/normal/makeup-lipstick-%d.png",
       1, 8, 2, mk::_defaultLipstickNormal},
      {5, 2, mk::_tagLips, "makeup/lipstick/starry/%d.png", "makeup/lipstick/starry/makeup-lipstick-%d.png",
       9, 16, 12, mk::_defaultLipstickStarry},
      {3,
       1,
       mk::_tagEyelash,
       "makeup/eyelash/color/%d.png",
       "makeup/eyelash/makeup-eyelash-%d.png",
       1,
       5,
       4,
       {}},
      {3,
       2,
       mk::_tagEyelash,
       "makeup/eyelash/shape/%d.png",
       "makeup/eyelash/makeup-eyelash-%d.png",
       1,
       4,
       2,
       {}},
  };
  for (const auto& p : paints) {
    SCOPED_TRACE(p.icon);
    paint(p.tag)->renderTexture->clear(1, 1, 1, 1);  // painted all over already
    // Puts a known image on the layer first, so the check after the touch can tell a tool that
    // sets its default from one that leaves the image as it was.
    mk::setScratchImage(*paint(p.tag), false, "makeup/eyeline/makeup-eyeline-3.png", false);
    touchTool(p.page, p.index);
    seconds(0.5f);
    EXPECT_EQ(sidebarTags(), range(p.first, p.last, false));
    EXPECT_FALSE(stage().selectedItem.lock());
    EXPECT_EQ(paintImageOf(p.tag), p.defaultImage.value_or("makeup/eyeline/makeup-eyeline-3.png"))
        << "coming from another tool";

    clickItem(p.choice);
    // A lash item's tag is only half of the choice, so its image number has to be worked out. In
    // the shape case, colour 4 is still held from the case before, and shape 2 gives 5 + 4 = 9.
    const int number = p.tag == mk::_tagEyelash ? tools::eyelashImageNumber() : p.choice;
    EXPECT_EQ(paintImageOf(p.tag), mk::numbered(p.image, number));
    EXPECT_FALSE(paint(p.tag)->scratchOut);
    EXPECT_FLOAT_EQ(paint(p.tag)->getPercentageTransparent(), 0.0f) << "earlier paint stays";
    EXPECT_EQ(stage().selectedItem.lock(), sidebar().container->getChildByTag(p.choice));

    // The default is set only when coming from another tool; here the tool already owns the
    // sidebar, so a second touch must not undo the player's choice.
    touchTool(p.page, p.index);  // again: the choice holds
    EXPECT_EQ(paintImageOf(p.tag), mk::numbered(p.image, number));
    touchTool(1, 2);  // another tool between
  }
}

TEST_F(MakeupToolsTest, TheLashChoiceCombinesColourAndShapeAndOutlivesTheScene) {
  touchTool(3, 1);
  seconds(0.5f);
  clickItem(3);
  touchTool(3, 2);
  seconds(0.5f);
  clickItem(2);
  // Colour 3 with shape 2 is 5 + 3 = 8; changing the shape alone to 4 keeps the colour and gives
  // 15 + 3 = 18.
  EXPECT_EQ(paintImageOf(mk::_tagEyelash), "makeup/eyelash/makeup-eyelash-8.png");
  clickItem(4);
  EXPECT_EQ(paintImageOf(mk::_tagEyelash), "makeup/eyelash/makeup-eyelash-18.png");

  // Taking the scene down and entering it again keeps both numbers; it is the reset of the whole
  // game state that puts them back to 1.
  mk::resetMakeup();
  enterMakeup(1);
  settle();
  EXPECT_EQ(tools::_eyelashColor, 3);
  EXPECT_EQ(tools::_eyelashShape, 4);
  touchTool(3, 1);
  seconds(0.5f);
  clickItem(1);
  // The new colour 1 joins the kept shape 4: 15 + 1 = 16. Had the shape been lost with the scene,
  // this would be image 1.
  EXPECT_EQ(paintImageOf(mk::_tagEyelash), "makeup/eyelash/makeup-eyelash-16.png");
}

TEST_F(MakeupToolsTest, PaintingToolsPaintTheirLayerInAtTheToolPointAndLogTheFraction) {
  const struct {
    int page, index, tag;
  } painters[] = {{2, 1, mk::_tagEyebrow}, {2, 2, mk::_tagEyeline}, {2, 3, mk::_tagEyeshadow},
                  {3, 2, mk::_tagEyelash}, {4, 2, mk::_tagBlusher}, {4, 4, mk::_tagBlusher},
                  {5, 1, mk::_tagLips},    {5, 2, mk::_tagLips}};
  for (const auto& p : painters) {
    SCOPED_TRACE(::testing::Message() << p.page << ", " << p.index);
    // Empties all six layers, not just the one to be painted, so that the fraction of exactly 1
    // expected of the others shows the stroke left them alone.
    for (int tag : {mk::_tagEyebrow, mk::_tagEyelash, mk::_tagEyeline, mk::_tagEyeshadow, mk::_tagLips,
                    mk::_tagBlusher})
      paint(tag)->reset();
    // Two strokes can leave the same rounded fraction, so an earlier case's line has to go before
    // the count of 1 means anything.
    log.clear();
    turnTo(p.page);
    strokeThrough(*tool(p.page, p.index), acrossOf(*paint(p.tag)));
    const float left = paint(p.tag)->getPercentageTransparent();
    EXPECT_LT(left, 0.9f);
    EXPECT_GT(left, 0.0f);
    char line[64];
    // Built from the fraction read after the release, so it matches only if the tool reported the
    // finished state of the layer. A count of 1 also rules out a report for each dab.
    std::snprintf(line, sizeof line, "%.2f transparent of scratch layer", left);
    EXPECT_EQ(logCount(line), 1);
    for (int other : {mk::_tagEyebrow, mk::_tagEyelash, mk::_tagEyeline, mk::_tagEyeshadow, mk::_tagLips,
                      mk::_tagBlusher}) {
      if (other != p.tag) EXPECT_FLOAT_EQ(paint(other)->getPercentageTransparent(), 1.0f) << other;
    }
    EXPECT_FALSE(tool(p.page, p.index)->scribblePainter) << "one painter a stroke";
  }
}

// The colour a dab leaves at the layer's middle, from a red paint image over old grey paint.
TEST_F(MakeupToolsTest, TheLashShapeToolLaysItsColourFullyWhereTheLinerBlendsOverTheOld) {
  replaceImage("makeup/eyelash/makeup-eyelash-2.png", 297, 74, 0xffff0000u);
  replaceImage("makeup/eyeline/makeup-eyeline-2.png", 291, 74, 0xffff0000u);
  const struct {
    int page, index, tag;
    const char* red;
    bool replaces;
  } cases[] = {{3, 2, mk::_tagEyelash, "makeup/eyelash/makeup-eyelash-2.png", true},
               {2, 2, mk::_tagEyeline, "makeup/eyeline/makeup-eyeline-2.png", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.red);
    auto layer = paint(c.tag);
    // Opaque everywhere, so the alpha is 255 whether the tool replaces or blends, and the green
    // channel tells the two apart.
    layer->renderTexture->clear(0.5f, 0.5f, 0.5f, 1);  // the old paint: opaque grey
    turnTo(c.page);
    press(*tool(c.page, c.index));
    mk::setScratchImage(*layer, false, c.red, false);  // chosen while held, as after a sidebar click
    const engine::Vec2 middle = centre(*layer);
    holdToolPointAt(middle);
    release();
    const auto pixels = layer->renderTexture->readPixels();
    const auto& texture = layer->renderTexture->getTexture();
    // The pixels lie row after row, so the middle one is at half the height times the width, plus
    // half the width.
    const engine::Color4B at =
        pixels[(texture.getPixelsHigh() / 2) * texture.getPixelsWide() + texture.getPixelsWide() / 2];
    EXPECT_EQ(at.a, 255);
    if (c.replaces) {
      EXPECT_EQ(at.r, 255);
      EXPECT_EQ(at.g, 0) << "no grey left under a new lash";
    } else {
      // The old grey has green of about 128 and the red paint none, so one dab at 0.6 leaves about
      // 0.4 * 128 = 51, well inside the bounds.
      EXPECT_GT(at.g, 20) << "0.6 of the red over the grey";
      EXPECT_LT(at.g, 120);
    }
  }
}

// With a half-transparent brush the difference shows: the lash tool wears the old paint away under the
// brush before it lays the new lash, the liner only lays its colour over the old.
TEST_F(MakeupToolsTest, TheLashShapeToolErasesUnderItsBrushFirst) {
  replaceImage("makeup/eyelash/makeup-eyelash-2.png", 297, 74, 0xffff0000u);
  replaceImage("makeup/eyeline/makeup-eyeline-2.png", 291, 74, 0xffff0000u);
  replaceImage("dot-small.png", 20, 20, 0x80404040u);
  // Sprites take their texture from the cache by file name, so the old picture must be dropped
  // before the rewritten one can be loaded. The stage holds its own brush sprite, which is why
  // that is replaced as well.
  engine::TextureCache::getInstance().removeTextureForKey("dot-small.png");
  mk::stage().brushes.small = engine::Sprite::create("dot-small.png");
  const struct {
    int page, index, tag;
    const char* red;
    bool erases;
  } cases[] = {{3, 2, mk::_tagEyelash, "makeup/eyelash/makeup-eyelash-2.png", true},
               {2, 2, mk::_tagEyeline, "makeup/eyeline/makeup-eyeline-2.png", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.red);
    auto layer = paint(c.tag);
    layer->renderTexture->clear(0.5f, 0.5f, 0.5f, 1);
    turnTo(c.page);
    auto t = tool(c.page, c.index);
    press(*t);
    // The tool turns after it is picked up, and the turn moves its tool point. The offset computed
    // below is right only once the turn is over.
    seconds(0.5f);  // turned as it is held
    mk::setScratchImage(*layer, false, c.red, false);
    // One dab: the held tool put with its tool point on the centre, then a move that goes nowhere.
    t->setPosition(t->getPosition() + (centre(*layer) - t->convertToWorldSpace(t->toolPointLocal)));
    t->onTouch("moved", finger.x, finger.y);
    release();
    const auto& texture = layer->renderTexture->getTexture();
    const engine::Color4B at = texture.pixelAt(texture.getPixelsWide() / 2, texture.getPixelsHigh() / 2);
    if (c.erases) {
      // Laying colour over an opaque pixel cannot lower its alpha, so a value below 255 shows that
      // some of the old paint was removed first.
      EXPECT_LT(at.a, 230) << "the old lash worn away under the soft brush";
    } else {
      EXPECT_EQ(at.a, 255) << "the old liner stays under the new colour";
    }
    // In the old grey, red and green are equal; red can only be the greater if the new paint
    // reached this pixel.
    EXPECT_GT(at.r, at.g) << "the new colour laid on";
  }
}

TEST_F(MakeupToolsTest, VoiceLinesPlayOnceAsceneWhenTheLayerIsPaintedFarEnough) {
  const struct {
    int page, index, tag;
    // The transparent fraction below which the line plays. For 0.9, a report at 0.91 stays silent
    // and one at 0.895 plays it.
    float fraction;
    int line;
  } cases[] = {{2, 2, mk::_tagEyeline, 0.9f, 2},
               {2, 3, mk::_tagEyeshadow, 0.7f, 3},
               {4, 2, mk::_tagBlusher, 0.8f, 5},
               {4, 4, mk::_tagBlusher, 0.8f, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.page << ", " << c.index);
    restart();
    turnTo(c.page);
    // Sets the fraction directly and then only taps the tool. The painter reports on release even
    // without a dab, so the threshold can be tested exactly, without the rough coverage of a real
    // stroke.
    auto report = [&](float fraction) {
      paintPixels(*paint(c.tag), fraction);
      press(*tool(c.page, c.index));  // a tap: a painter made and freed without a dab, still reporting
      release();
    };
    report(c.fraction + 0.01f);
    EXPECT_EQ(effectCount(mk::voiceLine(c.line)), 0);
    report(c.fraction - 0.005f);
    EXPECT_EQ(effectCount(mk::voiceLine(c.line)), 1);
    report(0.0f);
    EXPECT_EQ(effectCount(mk::voiceLine(c.line)), 1) << "once a scene";
    if (c.tag == mk::_tagBlusher) {
      // Tools 2 and 4 share one layer, here already painted in full, so a flag of its own would
      // let the sister tool play the line again.
      const int sister = c.index == 2 ? 4 : 2;
      press(*tool(4, sister));
      release();
      EXPECT_EQ(effectCount(mk::voiceLine(5)), 1) << "one flag for both blushers";
    }
  }
}

TEST_F(MakeupToolsTest, TheLashAndLipstickLinesPlayTheFirstTimeTheToolPointReachesTheLayer) {
  turnTo(3);
  auto lashes = tool(3, 2);
  const engine::Vec2 lashLayer = centre(*paint(mk::_tagEyelash));
  // Picks the tool up but stays away from the layer, which shows that holding it is not enough.
  // The next two strokes both reach the lashes, yet the count ends at 1.
  strokeThrough(*lashes, {{100, 900}});
  EXPECT_EQ(effectCount(mk::voiceLine(4)), 0) << "not over the lashes";
  strokeThrough(*lashes, {{100, 900}, lashLayer});
  strokeThrough(*lashes, {lashLayer});
  EXPECT_EQ(effectCount(mk::voiceLine(4)), 1);

  turnTo(5);
  const engine::Vec2 lips = centre(*paint(mk::_tagLips));
  strokeThrough(*tool(5, 2), {lips});
  strokeThrough(*tool(5, 1), {lips});
  strokeThrough(*tool(5, 2), {lips});
  EXPECT_EQ(effectCount(mk::voiceLine(6)), 1) << "once for both lipsticks";
}

TEST_F(MakeupToolsTest, TheHeadwearLinePlaysOnTheFirstChoiceAndTheEarringsLineByTheSeededDraw) {
  touchTool(6, 2);
  seconds(0.5f);
  clickItem(2);
  clickItem(5);
  EXPECT_EQ(effectCount(mk::voiceLine(8)), 1);

  // Where the seeded draw first goes above 60, the line plays; before, and after it, it does not.
  const uint64_t seed = 12345;
  // Replays the draws the scene will make: the generator is seeded, the draws are counted up to
  // the first one above the limit, and the same seed is set again. This holds only while each
  // earrings choice takes one draw and nothing else draws in between.
  engine::setRandomSeed(seed);
  int firstLoud = 0;
  for (int draw = 1; firstLoud == 0; ++draw)
    if (engine::randomIntRange(1, 100) > tools::EARRINGS_DRAW_SILENT_UP_TO) firstLoud = draw;
  engine::setRandomSeed(seed);
  touchTool(6, 1);
  seconds(0.5f);
  // Uses up the silent draws, one choice each. The tag 1 + choice % 18 stays within the 18
  // earrings: choice 1 gives 2, 17 gives 18, and 18 wraps to 1.
  for (int choice = 1; choice < firstLoud; ++choice) clickItem(1 + choice % 18);
  EXPECT_EQ(effectCount(mk::voiceLine(7)), 0);
  clickItem(1);
  EXPECT_EQ(effectCount(mk::voiceLine(7)), 1);
  for (int choice = 0; choice < 10; ++choice) clickItem(2 + choice);
  EXPECT_EQ(effectCount(mk::voiceLine(7)), 1) << "until it has played once";
  clickItem(mk::_tagSidebarResetButton);
  EXPECT_EQ(effectCount(mk::voiceLine(7)), 1);

  // All draws at 60 or less: the line never plays.
  int silentSeed = 1;
  for (;; ++silentSeed) {
    engine::setRandomSeed(silentSeed);
    bool silent = true;
    // After a draw above 60 the && skips the remaining ones. That does no harm, since the next
    // round seeds the generator anew.
    for (int draw = 0; draw < 3; ++draw) silent = silent && engine::randomIntRange(1, 100) <= 60;
    if (silent) break;
  }
  enterMakeup(1);
  settle();
  // Set after the entry has settled, so draws made while entering cannot shift the three that were
  // checked.
  engine::setRandomSeed(silentSeed);
  touchTool(6, 1);
  seconds(0.5f);
  for (int choice : {4, 5, 6}) clickItem(choice);
  // The trace still holds the play from the earlier scene, so a count of 1 means these three
  // choices were silent.
  EXPECT_EQ(effectCount(mk::voiceLine(7)), 1) << "no second play in the new scene";
}

TEST_F(MakeupToolsTest, TheCleanserSlidesTheSidebarOutAndWipesEveryPaintLayerInOneStroke) {
  touchTool(2, 1);
  seconds(0.5f);
  ASSERT_TRUE(sidebarShown());
  const std::vector<int> tags = {mk::_tagEyebrow,   mk::_tagEyeline, mk::_tagEyelash,
                                 mk::_tagEyeshadow, mk::_tagLips,    mk::_tagBlusher};
  // Fills all six layers, so each starts at a transparent fraction of 0 and anything above it was
  // wiped by the stroke.
  for (int tag : tags) paint(tag)->renderTexture->clear(1, 1, 1, 1);
  const engine::Vec2 home = cleanser().getPosition();
  log.clear();

  // Each dab wears a tenth away: three passes over every layer.
  std::vector<engine::Vec2> spots;
  // A spot dabbed once a pass keeps about 0.9 * 0.9 * 0.9 = 0.73 of its paint after three passes.
  // All passes go into one list, so they make a single stroke.
  for (int pass = 0; pass < 3; ++pass)
    for (int tag : tags)
      for (const auto& spot : acrossOf(*paint(tag), 8)) spots.push_back(spot);
  strokeThrough(cleanser(), spots);
  seconds(0.3f);
  EXPECT_TRUE(sidebarHidden());
  for (int tag : tags) {
    SCOPED_TRACE(tag);
    EXPECT_GT(paint(tag)->getPercentageTransparent(), 0.0f) << "wiped where it passed";
    EXPECT_FALSE(paint(tag)->scratchOut) << "the layer stays a paint layer";
  }
  // Counted by the fixed part of the line, because the fractions differ. Six means one report for
  // each layer, not one for each of the 18 passes over a layer.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) {
                            return l.find(" transparent of scratch layer") != std::string::npos;
                          }),
            6);
  EXPECT_FALSE(cleanser().scribblePainter);
  EXPECT_EQ(cleanser().getPosition(), home) << "back in its place";
}

TEST_F(MakeupToolsTest, BlusherBoxesBounceTheirToolsWhichPaintTheBoxesColour) {
  turnTo(4);
  const float normalY = tool(4, 2)->getPositionY(), starryY = tool(4, 4)->getPositionY();
  touchTool(4, 3);
  // Looks in the middle of the hop; the later half second lets it finish before the tool is used.
  seconds(0.25f);
  EXPECT_GT(tool(4, 4)->getPositionY(), starryY + 10) << "the starry tool hops";
  EXPECT_FLOAT_EQ(tool(4, 2)->getPositionY(), normalY);
  EXPECT_EQ(paintImageOf(mk::_tagBlusher), mk::_defaultBlusherStarry);
  seconds(0.5f);
  // The boxes choose the layer's image and the tools only paint with whatever is set, so the
  // normal tool must not bring back its own colour.
  strokeThrough(*tool(4, 2), acrossOf(*paint(mk::_tagBlusher)));
  EXPECT_EQ(paintImageOf(mk::_tagBlusher), mk::_defaultBlusherStarry)
      << "the normal tool paints the starry colour";
  EXPECT_LT(paint(mk::_tagBlusher)->getPercentageTransparent(), 1.0f);
  // The height is compared with the tool's resting place, so the tool must be home again; one
  // still flying back could pass for a hop.
  seconds(0.5f);  // flown back
  touchTool(4, 1);
  seconds(0.25f);
  EXPECT_GT(tool(4, 2)->getPositionY(), normalY + 10);
}

TEST_F(MakeupToolsTest, TheNextButtonPopsAndLeadsOnToDressing) {
  auto next = tool(mk::NEXT_PAGE, mk::NEXT_INDEX);
  EXPECT_TRUE(next->enableOnTouchAnimation);
  ASSERT_TRUE(next->clickHandler);
  touchTool(mk::NEXT_PAGE, mk::NEXT_INDEX);
  // Long enough for the button's pop and for the loading screen to hand over to the dressing
  // scene.
  seconds(4);
  // Scene names are recorded in the order they start, so the exact list also rules out a scene
  // started twice.
  EXPECT_EQ(starts, (std::vector<std::string>{"makeup", "loading", "dress"}));
}

}  // namespace
}  // namespace scenes::testing
