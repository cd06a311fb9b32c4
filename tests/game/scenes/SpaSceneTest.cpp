// The spa scene: its picture per device class, the root's layers, what entering starts, the touch
// pause, the wink, bench page changes, and the ways out.

#include <gtest/gtest.h>

#include "SpaFixture.h"
#include "engine/DecodeAhead.h"
#include "engine/TextureCache.h"
#include "platform/Platform.h"
#include "scenes/scene_makeup.h"
#include "scenes/spa_treatments.h"

namespace scenes::testing {
namespace {

using shell::testing::DESKTOP_IPAD;
using shell::testing::DESKTOP_IPHONE4;
using shell::testing::DESKTOP_IPHONE5;
namespace spa = scene_spa;

// Measured in world coordinates, so corners of nodes under different parents can be compared with
// each other and with the canvas origin.
engine::Vec2 corner(const engine::Node& node) { return node.worldBoundingBox().origin; }

TEST(SpaVoiceLines, AreTheContentsFilesByNumber) {
  EXPECT_EQ(spa::voiceLine(1), "sfx/spa/1-Welcome to the spa your majesty.mp3");
  EXPECT_EQ(spa::voiceLine(9), "sfx/spa/9-Flawless simply flawless.mp3");
  // The lines are numbered 1 to 9. A number just outside either end gives an empty string and no
  // neighbouring file.
  EXPECT_EQ(spa::voiceLine(0), "");
  EXPECT_EQ(spa::voiceLine(10), "");
}

TEST_F(SpaTest, BackgroundLayerHoldsThePictureByZOrderInPlacesPerDeviceClass) {
  // One expected child of the background layer. The scratch flag says whether it must be a
  // ScratchLayer, and visible is its state right after entry.
  struct Row {
    int z, tag;
    std::string image;
    bool scratch, visible;
    engine::Vec2 iphone4, iphone5, ipad;
  };
  const std::vector<Row> rows = {
      {1, 0, "spa/model-2.png", false, true, {-13, -109}, {-13, -109}, {0, -509}},
      {2,
       spa::_tagScratchBBCreamedModel,
       "spa/spa-skin-color-2.png",
       true,
       true,
       {-13, -109},
       {-13, -109},
       {0, -509}},
      {3, spa::_tagClosedEye, "spa/spa-closedeyes-2.png", false, false, {174, 545}, {174, 545}, {450, 1050}},
      {4, 0, "spa/bra.png", false, true, {92, -79}, {92, -79}, {247, -440}},
      {4,
       spa::_tagScratchBBCreamedEyes,
       "spa/spa-closedeyes-suncream-2.png",
       true,
       false,
       {174, 545},
       {174, 545},
       {450, 1050}},
      {5, 0, "spa/spa-hair2.png", false, true, {91, 530}, {91, 530}, {247, 1023}},
      {6, 0, "spa/spa-towel.png", false, true, {97, 679}, {97, 679}, {267, 1338}},
      {10, spa::_tagScratchDirt, "spa/spa-dirty.png", true, true, {208, 357}, {208, 357}, {542, 601}},
      {11, spa::_tagScratchAcnes, "spa/spa-acne.png", true, true, {253, 357}, {253, 357}, {542, 601}},
      {12, spa::_tagScratchEyebrows, "spa/spa-brown-2.png", true, true, {196, 616}, {196, 616}, {482, 1217}},
      {13, spa::_tagScratchMask, "spa/spa-cleanser.png", true, true, {161, 359}, {161, 359}, {417, 601}},
      {30,
       spa::_tagEyeMaskLeft,
       "spa/spa-eyemask-left.png",
       false,
       false,
       {161, 503},
       {161, 503},
       {417, 919}},
      {30,
       spa::_tagEyeMaskRight,
       "spa/spa-eyemask-left.png",
       false,
       false,
       {322, 503},
       {322, 503},
       {786, 918}},
      {31, spa::_tagBBCreamBottle, "spa/tools/14b.png", false, false, {447, 377}, {447, 377}, {987, 669}},
      {31, spa::_tagBBCreamSpot, "spa/tools/14d.png", false, false, {416, 449}, {416, 449}, {921, 851}},
      {31, spa::_tagBBCreamFinger, "spa/tools/14e.png", false, false, {298, 193}, {298, 193}, {698, 384}},
  };
  const std::vector<std::pair<const char*, Device>> devices = {
      {"iPhone 4", DESKTOP_IPHONE4}, {"iPhone 5", DESKTOP_IPHONE5}, {"iPad", DESKTOP_IPAD}};
  for (size_t d = 0; d < devices.size(); ++d) {
    SCOPED_TRACE(devices[d].first);
    if (d > 0) {
      // Each device class after the first needs a fresh fixture, because gtest runs the setup once
      // for the whole test.
      TearDown();
      SetUp();
    }
    startSpaOn(devices[d].second);
    // Character 2 is what the "-2" in the table's image names refers to, as in spa/model-2.png.
    // Entering with another character would leave those rows without a match.
    enterSpa(2);
    for (const auto& row : rows) {
      SCOPED_TRACE(row.image);
      engine::NodePtr found;
      for (const auto& child : background().getChildren()) {
        // A scratch layer is known by the picture it scratches, a sprite layer by the picture it
        // shows. A child with neither gets an empty name, which matches no row.
        auto scratchLayer = std::dynamic_pointer_cast<ScratchLayer>(child);
        auto sprite = std::dynamic_pointer_cast<SpriteLayer>(child);
        const std::string image = scratchLayer && scratchLayer->scratchSprite
                                      ? scratchLayer->scratchSprite->imagePath()
                                  : sprite && sprite->getSprite() ? sprite->getSprite()->imagePath()
                                                                  : "";
        // Image and tag are both needed: the two eye masks share one picture and differ by tag,
        // while the model, the bra, the hair and the towel all have tag 0.
        if (image == row.image && child->getTag() == row.tag) found = child;
      }
      // A missing child ends the test here, before the checks below dereference it.
      ASSERT_TRUE(found);
      EXPECT_EQ(found->getLocalZOrder(), row.z);
      EXPECT_EQ(std::dynamic_pointer_cast<ScratchLayer>(found) != nullptr, row.scratch);
      EXPECT_EQ(found->isVisible(), row.visible);
      // The queen's pictures are shared: on the iPad her iPhone 5 places, centred across 768 points.
      const engine::Vec2 expected = d == 0 ? row.iphone4 : d == 1 ? row.iphone5 : row.iphone5 + engine::Vec2(64, 0);
      // On the iPad the first row's corner is therefore expected at -13 + 64 = 51 across, with its
      // height of -109 unchanged.
      EXPECT_EQ(corner(*found), expected);
    }
    // The background picture isn't in the table. It has to be the first child, beneath all the
    // rows, whose z-orders start at 1.
    auto picture = std::dynamic_pointer_cast<SpriteLayer>(background().getChildren().front());
    ASSERT_TRUE(picture && picture->getSprite());
    EXPECT_EQ(picture->getSprite()->imagePath(), d == 0   ? "backgrounds/background-1-3.jpg"
                                                 : d == 1 ? "backgrounds/background-1-2.jpg"
                                                          : "backgrounds/background-1-1.jpg");
    EXPECT_EQ(background().getPosition(), engine::Vec2(0, 0));
  }
}

TEST_F(SpaTest, OnlyTheEyeMasksAndTheBottleAnswerTouchesOnTheBackground) {
  startSpaOn(DESKTOP_IPHONE5);
  enterSpa();
  EXPECT_TRUE(background().touchThroughTransparent);
  std::vector<int> tags;
  for (const auto& responder : background().liveTouchResponders()) {
    tags.push_back(responder->getTag());
    EXPECT_EQ(responder->getTouchPriority(), 1);
  }
  // The responders share priority 1 and their order among themselves doesn't matter here, so the
  // tags are sorted before they are compared.
  std::sort(tags.begin(), tags.end());
  EXPECT_EQ(tags, (std::vector<int>{spa::_tagEyeMaskLeft, spa::_tagEyeMaskRight, spa::_tagBBCreamBottle}));
  // Hidden, they let a touch on the face through to nothing.
  EXPECT_FALSE(background().touchHit(240, 580));
  // The same point now hits, which shows that the miss above came from the masks being hidden and
  // not from a spot outside them.
  part(spa::_tagEyeMaskLeft)->setVisible(true);
  EXPECT_TRUE(background().touchHit(240, 580));
}

TEST_F(SpaTest, RootLayersLieInTheirZOrdersWithTheirPrioritiesAndTheBenchAtTheCanvasOrigin) {
  startSpaOn(DESKTOP_IPHONE5);
  enterSpa();
  Layer& root = rootLayer();
  EXPECT_EQ(background().getLocalZOrder(), spa::_zBackgroundLayer);
  EXPECT_EQ(menu().getLocalZOrder(), spa::_zMenu);
  EXPECT_EQ(bench().getLocalZOrder(), spa::_zBench);
  std::vector<std::pair<Layer*, int>> responders;
  for (const auto& r : root.liveTouchResponders()) responders.emplace_back(r.get(), r->getTouchPriority());
  // Highest priority first: where the layers overlap, the bench at 30 gets a touch before the menu
  // at 20, and the menu before the background at 10.
  EXPECT_EQ(responders,
            (std::vector<std::pair<Layer*, int>>{{&bench(), 30}, {&menu(), 20}, {&background(), 10}}));
  EXPECT_EQ(corner(bench()), __G__canvasOrigin);
  EXPECT_EQ(bench().pages, 6);

  // The shelf is found by its image among the root's direct children. Since the menu's screenshot
  // takes the background layer, being outside that layer is what keeps the shelf off the photo.
  engine::NodePtr shelf;
  for (const auto& child : root.getChildren())
    if (child->imagePath() == spa::BENCH_BACKGROUND) shelf = child;
  ASSERT_TRUE(shelf);
  EXPECT_EQ(shelf->getLocalZOrder(), spa::_zBenchBackground);
  EXPECT_EQ(corner(*shelf), __G__canvasOrigin);
  EXPECT_NE(shelf->getParent(), &background()) << "kept out of the screenshot";

  EXPECT_EQ(menu().screenshotLayer.lock().get(), &background());
  // Both functions are checked before they are called, because calling an empty std::function
  // throws.
  ASSERT_TRUE(menu().homeSceneCreateFunc && menu().previousSceneCreateFunc);
  EXPECT_EQ(menu().homeSceneCreateFunc()->getName(), "home");
  EXPECT_EQ(menu().previousSceneCreateFunc()->getName(), "home");
  EXPECT_EQ(scene->getName(), "spa");
}

TEST_F(SpaTest, EntryStartsTheMusicTheWelcomeAndTheBannerAndAddsTheSixScratchLayers) {
  startSpaOn(DESKTOP_IPHONE5);
  enterSpa();
  EXPECT_EQ(traced("music-stop").size(), 1u);
  EXPECT_EQ(traced("music"), (std::vector<std::string>{"music\tsfx/bgs/spa bossa.mp3\tloop=1"}));
  EXPECT_EQ(effectCount(spa::voiceLine(1)), 1);
  EXPECT_EQ(adsCount("showBannerAd"), 1);

  // The log lines are compared in the order they were written, so this fixes the order in which
  // the layers are added as well as their number. The tags skip 14.
  std::vector<std::string> added;
  for (const auto& line : log)
    if (line.rfind("register scratch tick callback", 0) == 0) added.push_back(line);
  EXPECT_EQ(added, (std::vector<std::string>{"register scratch tick callback for layer tag 10",
                                             "register scratch tick callback for layer tag 11",
                                             "register scratch tick callback for layer tag 12",
                                             "register scratch tick callback for layer tag 13",
                                             "register scratch tick callback for layer tag 15",
                                             "register scratch tick callback for layer tag 16"}))
      << "dirt, pimples, eyebrows, face mask, cream skin, cream eyelids";

  const auto& brushes = spa::stage().brushes;
  ASSERT_TRUE(brushes.large && brushes.medium && brushes.small);
  EXPECT_EQ(brushes.large->imagePath(), spa::BRUSH_LARGE);
  EXPECT_EQ(brushes.medium->imagePath(), spa::BRUSH_MEDIUM);
  EXPECT_EQ(brushes.small->imagePath(), spa::BRUSH_SMALL);
  // Expected start of each layer. Those with scratchOut set begin fully opaque and are rubbed
  // away, such as the dirt. The others begin fully clear and are painted on, such as the mask.
  const struct {
    int tag;
    bool scratchOut;
    float transparent;
  } layers[] = {{spa::_tagScratchDirt, true, 0},
                {spa::_tagScratchAcnes, true, 0},
                {spa::_tagScratchEyebrows, true, 0},
                {spa::_tagScratchMask, false, 1},
                {spa::_tagScratchBBCreamedModel, false, 1},
                {spa::_tagScratchBBCreamedEyes, false, 1}};
  for (const auto& l : layers) {
    SCOPED_TRACE(l.tag);
    auto layer = scratch(l.tag);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->scratchOut, l.scratchOut);
    // All six layers start with the large brush, and it is the stage's own sprite, not a copy of
    // it.
    EXPECT_EQ(layer->brushSprite, brushes.large);
    // Despite its name the value is a fraction: 0 is fully covered and 1 fully clear.
    EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), l.transparent);
    EXPECT_TRUE(layer->isTouchEnabled) << "hit tests work on it";
    // Enabled for hit tests yet not registered with the background, so a finger on the face
    // doesn't scratch directly.
    EXPECT_FALSE(isResponder(background(), *layer));
  }
}

TEST_F(SpaTest, EntrySlidesTheBenchFromItsLastPageToItsFirstWithoutTurningAPage) {
  startSpaOn(DESKTOP_IPHONE5);
  enterSpa();
  // Reads the offset afresh at each call, as the slide changes it between the checks.
  auto offset = [&] { return bench().scrollView->getContentOffset().x; };
  // With pages 640 points wide, page 6 lies at -(6 - 1) * 640 = -3200 and page 1 at 0.
  EXPECT_FLOAT_EQ(offset(), -5 * 640.0f);
  seconds(0.5f);
  EXPECT_FLOAT_EQ(offset(), -5 * 640.0f) << "it waits half a second";
  // One second after entry the slide is under way, so the offset lies strictly between the two
  // ends. At 1.6 seconds it has arrived.
  seconds(0.5f);
  EXPECT_GT(offset(), -5 * 640.0f);
  EXPECT_LT(offset(), 0.0f);
  // The page number is 1 even while the bench is still sliding, so the slide isn't counted as a
  // page turn and the page change work doesn't run.
  EXPECT_EQ(bench().currentPage, 1);
  seconds(0.6f);
  EXPECT_FLOAT_EQ(offset(), 0.0f);
  EXPECT_EQ(bench().currentPage, 1);
  EXPECT_EQ(scratch(spa::_tagScratchMask)->scratchSprite->imagePath(), spa::MASK_CLEANSER)
      << "no page change";
}

TEST_F(SpaTest, TheFingerAndTheNextButtonHopForEver) {
  startSpaOn(DESKTOP_IPHONE5);
  enterSpa();
  auto finger = part(spa::_tagBBCreamFinger);
  auto next = tool(spa::NEXT_PAGE, spa::NEXT_INDEX);
  ASSERT_TRUE(finger && next);
  EXPECT_TRUE(next->enableOnTouchAnimation);
  // The resting heights are read right after entry, before the first hop has moved either node.
  // Every later check is relative to them.
  const float fingerY = finger->getPositionY(), nextY = next->getPositionY();
  for (int second = 0; second < 3; ++second) {
    // A hop lasts one second: half a second up, half a second down. Three rounds show that it
    // repeats and that no drift builds up, since each return is held to a hundredth of a point.
    seconds(0.5f);
    EXPECT_NEAR(finger->getPositionY() - fingerY, 30, 0.5f) << "at the top of hop " << second;
    EXPECT_NEAR(next->getPositionY() - nextY, 20, 0.5f);
    seconds(0.5f);
    EXPECT_NEAR(finger->getPositionY(), fingerY, 0.01f);
    EXPECT_NEAR(next->getPositionY(), nextY, 0.01f);
  }
}

TEST_F(SpaTest, TouchesInTheFirstSecondsAfterEntryHaveNoEffect) {
  startSpaOn(DESKTOP_IPHONE5);
  enterSpa();
  const engine::Vec2 menuButton = centre(*menu().getButton(MenuLayer::typeMenu));
  seconds(1.0f);
  tap(menuButton.x, menuButton.y);
  EXPECT_FALSE(menu().isExpanded);
  // This is the swipe that turnTo uses to go one page on, so the page staying at 1 is due to the
  // pause and not to a drag that was too short.
  drag(560, 40, 80, 40);
  seconds(0.3f);
  EXPECT_EQ(bench().currentPage, 1);
  // The toggle sound is checked too, which rules out a menu that opened and closed again
  // unnoticed.
  EXPECT_EQ(effectCount("sfx/common/menu toggle.mp3"), 0);

  seconds(0.3f);  // past 1.7 seconds
  tap(menuButton.x, menuButton.y);
  EXPECT_TRUE(menu().isExpanded);
}

TEST_F(SpaTest, TheWinkShowsOpenEyesAndClosedEyesInTurnAndStopsWithThemClosed) {
  startSpaOn(DESKTOP_IPHONE5);
  enterSpa();
  auto closed = part(spa::_tagClosedEye);
  auto eyelids = scratch(spa::_tagScratchBBCreamedEyes);
  // Time after entry and whether the eyes are closed.
  const std::vector<std::pair<float, bool>> timeline = {{0.1f, false}, {1.4f, false}, {1.6f, true},
                                                        {2.9f, true},  {3.1f, false}, {4.6f, true}};
  float now = 0;
  for (const auto& [at, isClosed] : timeline) {
    // The timeline holds times since entry but seconds takes a duration, so each step waits the
    // difference: from 1.4 to 1.6 is 0.2 seconds. The eyes change about every 1.5 seconds.
    seconds(at - now);
    now = at;
    EXPECT_EQ(closed->isVisible(), isClosed) << at;
    EXPECT_EQ(eyelids->isVisible(), isClosed) << "the eyelid cream goes with the closed eyes, at " << at;
  }
  // Called at 4.6 seconds, while the eyes are closed. The wait of 3.1 seconds below is longer than
  // one open and closed round, so a wink still running would show itself.
  spa::winkEyes(false);
  EXPECT_TRUE(closed->isVisible());
  seconds(3.1f);
  EXPECT_TRUE(closed->isVisible()) << "stopped closed";
  EXPECT_TRUE(eyelids->isVisible());

  // Started twice on purpose: the second call must replace the first wink, or two would run side
  // by side and fight over the visibility. Starting also opens the eyes at once.
  spa::winkEyes(true);
  spa::winkEyes(true);
  EXPECT_FALSE(closed->isVisible());
  EXPECT_EQ(closed->getNumberOfRunningActions(), 1u) << "one wink at a time";
  seconds(1.6f);
  EXPECT_TRUE(closed->isVisible());
}

TEST_F(SpaTest, SwipingPagesRepaintsTheFaceMaskClearWithThePagesImageAndDropsUnusedTextures) {
  startSpaOn(DESKTOP_IPHONE5);
  enterSpa();
  // Until the touch pause is over the swipes in turnTo would be ignored and no page would turn.
  settle();
  auto mask = scratch(spa::_tagScratchMask);
  auto dirt = scratch(spa::_tagScratchDirt);
  dirt->renderTexture->clear(0, 0, 0, 0);  // dirt washed off: paging leaves it so
  auto& cache = engine::TextureCache::getInstance();
  // The cleanser has to be in the cache now, otherwise finding it gone after the first page turn
  // would prove nothing.
  ASSERT_TRUE(cache.getTextureForKey(spa::MASK_CLEANSER));

  // Each entry is the page to go to and the mask image it must show. The step from 5 to 2 passes
  // through 4 and 3, and the last one checks that the cleanser comes back after being dropped.
  const std::vector<std::pair<int, const char*>> pages = {
      {2, spa::MASK_FROSTING}, {3, spa::MASK_FROSTING}, {4, spa::MASK_ICE},      {5, spa::MASK_ICE},
      {6, spa::MASK_ICE},      {5, spa::MASK_ICE},      {2, spa::MASK_FROSTING}, {1, spa::MASK_CLEANSER}};
  for (const auto& [page, image] : pages) {
    SCOPED_TRACE(page);
    // With the mask fully covered before each turn, a reading of 1.0 afterwards can only come from
    // the page change clearing it, even between pages that share an image.
    mask->renderTexture->clear(1, 1, 1, 1);  // painted all over
    turnTo(page);
    EXPECT_FALSE(mask->scratchOut);
    EXPECT_EQ(mask->scratchSprite->imagePath(), image);
    EXPECT_FLOAT_EQ(mask->getPercentageTransparent(), 1.0f) << "cleared";
    EXPECT_FLOAT_EQ(dirt->getPercentageTransparent(), 1.0f) << "the dirt keeps its state";
    for (const char* other : {spa::MASK_CLEANSER, spa::MASK_FROSTING, spa::MASK_ICE}) {
      // The two images the page doesn't use must have left the cache, so at most one of the three
      // mask pictures is held at a time.
      if (std::string(other) != image) EXPECT_FALSE(cache.getTextureForKey(other)) << other << " dropped";
    }
  }
}

TEST_F(SpaTest, TheLaterPagesMaskPicturesAreDecodedAheadOnEntry) {
  startSpaOn(DESKTOP_IPAD);
  enterSpa();
  // Waits for the decoding that entry began, so the result doesn't depend on how fast the
  // background work runs.
  engine::DecodeAhead::getInstance().finish();
  settle();
  auto mask = scratch(spa::_tagScratchMask);
  // Pages 2 and 4 are the first to show the frosting and the ice, the two mask pictures not in use
  // on entry.
  for (int page : {2, 4}) {
    SCOPED_TRACE(page);
    turnTo(page);
    // The lookup goes by texture object, so the mask must be showing the very texture that was
    // decoded ahead.
    EXPECT_TRUE(engine::DecodeAhead::getInstance().holds(mask->scratchSprite->getTexture().get()));
  }
}

TEST_F(SpaTest, LeavingPageFourTakesTheEyeMasksOffAndLeavingPageFivePutsTheTubeBack) {
  startSpaOn(DESKTOP_IPHONE5);
  enterSpa();
  settle();
  turnTo(4);
  // Sets by hand the state of slices lying on the eyes: masks shown on the face, slice tools gone
  // from the bench. Leaving the page has to undo both halves.
  for (int tag : {spa::_tagEyeMaskLeft, spa::_tagEyeMaskRight}) part(tag)->setVisible(true);
  for (int index : {spa::SLICE_LEFT_INDEX, spa::SLICE_RIGHT_INDEX}) tool(4, index)->setVisible(false);
  turnTo(5);
  for (int tag : {spa::_tagEyeMaskLeft, spa::_tagEyeMaskRight}) EXPECT_FALSE(part(tag)->isVisible());
  for (int index : {spa::SLICE_LEFT_INDEX, spa::SLICE_RIGHT_INDEX}) EXPECT_TRUE(tool(4, index)->isVisible());

  // The same for the cream: bottle, spot and finger are out and the tube is missing from the
  // bench. This time the page is left backwards, towards page 4.
  for (int tag : {spa::_tagBBCreamBottle, spa::_tagBBCreamSpot, spa::_tagBBCreamFinger})
    part(tag)->setVisible(true);
  tool(spa::TUBE_PAGE, spa::TUBE_INDEX)->setVisible(false);
  turnTo(4);
  for (int tag : {spa::_tagBBCreamBottle, spa::_tagBBCreamSpot, spa::_tagBBCreamFinger})
    EXPECT_FALSE(part(tag)->isVisible()) << tag;
  EXPECT_TRUE(tool(spa::TUBE_PAGE, spa::TUBE_INDEX)->isVisible());
}

TEST_F(SpaTest, TheNextButtonAndTheForwardArrowLeadThroughTheLoadingScreenToMakeup) {
  const std::vector<const char*> ways = {"next button", "forward arrow"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    // The second way starts from a fresh fixture, so the scene starts and log lines counted below
    // belong to one way out at a time.
    if (std::string(way) != ways.front()) {
      TearDown();
      SetUp();
    }
    startSpaOn(DESKTOP_IPHONE5);
    enterSpa(3);
    settle();
    // Shows that the queen's picture is cached while the spa runs, which gives the check for an
    // emptied cache its meaning.
    ASSERT_TRUE(engine::TextureCache::getInstance().getTextureForKey("spa/model-3.png"));
    if (std::string(way) == "next button") {
      turnTo(6);
      const engine::Vec2 at = centre(*tool(spa::NEXT_PAGE, spa::NEXT_INDEX));
      tap(at.x, at.y);
    } else {
      const engine::Vec2 at = centre(*menu().getButton(MenuLayer::typeForward));
      tap(at.x, at.y);
    }
    frames(2);
    ASSERT_EQ(starts, (std::vector<std::string>{"spa", "loading"}));
    EXPECT_EQ(logCount("cleanup the scratch layer (tag 13) on exit"), 1);
    // Six cleanups match the six scratch layers added on entry: each is cleaned up once and none
    // is left out.
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& l) { return l.rfind("cleanup the scratch layer", 0) == 0; }),
        6);
    EXPECT_FALSE(engine::TextureCache::getInstance().getTextureForKey("spa/model-3.png")) << "cache emptied";
    EXPECT_FALSE(spa::stage().brushes.large) << "brushes released";
    // Time for the loading screen to finish and start the next scene by itself.
    seconds(3);
    ASSERT_EQ(starts, (std::vector<std::string>{"spa", "loading", "makeup"}));
    // The spa was entered with character 3, so the number has to survive the loading screen and
    // reach the makeup stage.
    EXPECT_EQ(scene_makeup::stage().characterId, 3);
    EXPECT_TRUE(scene_makeup::stage().makeupLayer.lock()) << "a new makeup layer";
  }
}

TEST_F(SpaTest, TheBackArrowAsksBeforeItGoesHome) {
  startSpaOn(DESKTOP_IPHONE5);
  enterSpa();
  settle();
  // The answer is queued before the tap so that it is ready when the dialog asks for it.
  platform::queueDialogAnswer("Yes");
  const engine::Vec2 at = centre(*menu().getButton(MenuLayer::typeBackward));
  tap(at.x, at.y);
  seconds(0.5f);
  ASSERT_EQ(traced("dialog").size(), 1u);
  platform::deliverPendingCallbacks();  // as the host does before each frame
  seconds(3);
  EXPECT_EQ(starts, (std::vector<std::string>{"spa", "loading", "home"}));
}

TEST_F(SpaTest, ComingBackStartsAfreshAndLeavesNoNodeBehind) {
  startSpaOn(DESKTOP_IPHONE5);
  // Counted after the fixture is up but before the first spa exists, so the comparison at the end
  // concerns the nodes of the two spas.
  const auto nodesBefore = engine::Node::liveCount();
  enterSpa();
  settle();
  // Dirt and eyebrows are wiped clear, so that finding them opaque again in the second spa shows a
  // fresh start and not untouched layers.
  scratch(spa::_tagScratchDirt)->renderTexture->clear(0, 0, 0, 0);
  scratch(spa::_tagScratchEyebrows)->renderTexture->clear(0, 0, 0, 0);
  // A scene is already running, so this goes through replaceScene and the first spa is left while
  // the second one is entered.
  enterSpa();
  EXPECT_FLOAT_EQ(scratch(spa::_tagScratchDirt)->getPercentageTransparent(), 0.0f);
  EXPECT_FLOAT_EQ(scratch(spa::_tagScratchEyebrows)->getPercentageTransparent(), 0.0f);
  EXPECT_EQ(scratch(spa::_tagScratchMask)->scratchSprite->imagePath(), spa::MASK_CLEANSER);

  // The fixture's scene pointer, the director and the stage are all released before counting. A
  // scene still held by one of them would keep its whole tree of nodes alive.
  scene.reset();
  engine::Director::reset();
  scene_spa::resetStage();
  EXPECT_EQ(engine::Node::liveCount(), nodesBefore);
}

}  // namespace
}  // namespace scenes::testing
