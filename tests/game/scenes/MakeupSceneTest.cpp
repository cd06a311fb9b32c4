// The makeup scene: its picture and makeup layer per device class, the root's layers, what entering
// starts, the touch pause, the sliding sidebar, page changes, the reset, and the makeup layer's journey
// to the dress scene and back.

#include <gtest/gtest.h>

#include "MakeupFixture.h"
#include "engine/Label.h"
#include "engine/TextureCache.h"
#include "scenes/scene_dress.h"

namespace scenes::testing {
namespace {

using shell::testing::DESKTOP_IPAD;
using shell::testing::DESKTOP_IPHONE4;
using shell::testing::DESKTOP_IPHONE5;
namespace mk = scene_makeup;

// The box is in world coordinates, so this includes every parent's move: a piece at x 253 in a
// layer that lies at x 64 gives 317.
engine::Vec2 corner(const engine::Node& node) { return node.worldBoundingBox().origin; }

// The paint image is asked for first, then the plain sprite. A null node, or one that has neither,
// gives the empty string, because a cast of a null pointer is null again, so callers may pass
// children of any kind.
std::string imageShown(const engine::NodePtr& node) {
  auto scratch = std::dynamic_pointer_cast<ScratchLayer>(node);
  auto sprite = std::dynamic_pointer_cast<SpriteLayer>(node);
  return scratch && scratch->scratchSprite ? scratch->scratchSprite->imagePath()
         : sprite && sprite->getSprite()   ? sprite->getSprite()->imagePath()
                                           : "";
}

TEST(MakeupVoiceLines, AreTheContentsFilesByNumber) {
  EXPECT_EQ(mk::voiceLine(1), "sfx/makeup/1-Now let us do your makeup.mp3");
  EXPECT_EQ(mk::voiceLine(7), "sfx/makeup/7-Sparkling earrings how elegant.mp3");
  EXPECT_EQ(mk::voiceLine(8), "sfx/makeup/8-A true queen.mp3");
  EXPECT_EQ(mk::voiceLine(0), "");
  EXPECT_EQ(mk::voiceLine(9), "");
  // The 0 before %d is a plain character of the pattern and no padding: 12 becomes "012", while 1
  // would become "01".
  EXPECT_EQ(mk::numbered("makeup/earrings/earrings-0%d.png", 12), "makeup/earrings/earrings-012.png");
}

// The table is run once per device class. Pieces are found by picture and tag together, since
// several rows share tag 0, and then checked for z-order, kind, visibility and lower left corner
// in world points.
TEST_F(MakeupTest, ThePictureAndTheMakeupLayerLieByZOrderInPlacesPerDeviceClass) {
  struct Row {
    bool onMakeupLayer;
    int z, tag;
    std::string image;
    bool scratch, visible;
    engine::Vec2 iphone4, iphone5, ipad;
  };
  const std::vector<Row> rows = {
      {false, 1, 0, "makeup/model-2.png", false, true, {-13, -109}, {-13, -109}, {0, -509}},
      {false, 4, 0, "spa/bra.png", false, true, {92, -79}, {92, -79}, {247, -440}},
      {true, 20, mk::_tagBlusher, mk::_defaultBlusherNormal, true, true, {155, 414}, {155, 414}, {413, 728}},
      {true, 30, mk::_tagLips, mk::_defaultLipstickNormal, true, true, {253, 419}, {253, 419}, {634, 748}},
      {true, 40, mk::_tagEyeshadow, mk::_defaultEyeshadow, true, true, {175, 547}, {175, 547}, {450, 1050}},
      {true, 50, mk::_tagEyeline, mk::_defaultEyeline, true, true, {175, 545}, {175, 545}, {450, 1047}},
      {true, 60, mk::_tagEyelash, mk::_defaultEyelash, true, true, {172, 547}, {172, 547}, {442, 1050}},
      {true, 70, mk::_tagEyebrow, mk::_defaultEyebrow, true, true, {177, 611}, {177, 611}, {454, 1204}},
      {true,
       90,
       mk::_tagPupil,
       "makeup/pupil/makeup-pupil-1.png",
       false,
       false,
       {215, 550},
       {215, 550},
       {547, 1059}},
      {true,
       90,
       mk::_tagNecklace,
       "makeup/necklace/necklace-01.png",
       false,
       false,
       {120, 0},
       {120, 0},
       {340, -252}},
      {true, 99, 0, "spa/spa-lash.png", false, true, {172, 547}, {172, 547}, {442, 1050}},
      {true,
       110,
       mk::_tagEarrings,
       "makeup/earrings/earrings-01.png",
       false,
       false,
       {78, 283},
       {78, 283},
       {231, 407}},
      {true,
       110,
       mk::_tagHeadwear,
       "makeup/headwear/headdress-01.png",
       false,
       false,
       {93, 607},
       {93, 607},
       {202, 1129}},
  };
  const std::vector<std::pair<const char*, Device>> devices = {
      {"iPhone 4", DESKTOP_IPHONE4}, {"iPhone 5", DESKTOP_IPHONE5}, {"iPad", DESKTOP_IPAD}};
  for (size_t d = 0; d < devices.size(); ++d) {
    SCOPED_TRACE(devices[d].first);
    // A new device class needs a new stage, but the first round already has the one the fixture
    // made. The logs are not cleared here, which is harmless because this test reads none of them.
    if (d > 0) {
      TearDown();
      SetUp();
    }
    startMakeupOn(devices[d].second);
    enterMakeup(2);
    for (const auto& row : rows) {
      SCOPED_TRACE(row.image);
      const engine::Node& parent =
          row.onMakeupLayer ? static_cast<engine::Node&>(makeupLayer()) : background();
      engine::NodePtr found;
      // There is no break, so the last child that fits would win. A missing piece leaves found
      // null, and the assertion then ends the whole test, not just this row.
      for (const auto& child : parent.getChildren())
        if (imageShown(child) == row.image && child->getTag() == row.tag) found = child;
      ASSERT_TRUE(found);
      EXPECT_EQ(found->getLocalZOrder(), row.z);
      EXPECT_EQ(std::dynamic_pointer_cast<ScratchLayer>(found) != nullptr, row.scratch);
      EXPECT_EQ(found->isVisible(), row.visible);
      // The queen's pictures are shared: on the iPad her iPhone 5 places, centred across 768 points (the
      // makeup layer carries that move for its pieces).
      EXPECT_EQ(corner(*found), d == 0 ? row.iphone4 : d == 1 ? row.iphone5 : row.iphone5 + engine::Vec2(64, 0));
    }
    // The hair grows to twice its size about the centre its unscaled image would have at the corner.
    auto hair = part(mk::_tagHair);
    ASSERT_TRUE(hair);
    EXPECT_EQ(imageShown(hair), "makeup/hair/makeup-hair-6.png");
    EXPECT_EQ(hair->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(hair->getScale(), 2.0f);
    const engine::Vec2 hairCorner{209.5f, 210};
    const engine::Size unscaled = hair->getContentSize();
    // The position is compared here and not the corner, because the scale of 2 moves the corner.
    // An image of 200 by 300 would have its centre at (309.5, 360). The position is relative to
    // the makeup layer, so the iPad needs no extra 64.
    EXPECT_EQ(hair->getPosition(), hairCorner + engine::Vec2(unscaled.width / 2, unscaled.height / 2));

    // The background picture is expected as the first child, behind the model and the makeup
    // layer.
    auto picture = std::dynamic_pointer_cast<SpriteLayer>(background().getChildren().front());
    ASSERT_TRUE(picture && picture->getSprite());
    EXPECT_EQ(picture->getSprite()->imagePath(), d == 0   ? "backgrounds/background-1-3.jpg"
                                                 : d == 1 ? "backgrounds/background-1-2.jpg"
                                                          : "backgrounds/background-1-1.jpg");
    EXPECT_EQ(makeupLayer().getParent(), &background());
    EXPECT_EQ(makeupLayer().getLocalZOrder(), mk::_zMakeupLayer);
    // The layer itself stands 64 points to the right on the iPad. Its pieces keep their iPhone
    // places inside it, whereas the model and the bra, which hang on the background, have to be
    // moved one by one.
    EXPECT_EQ(corner(makeupLayer()), d < 2 ? engine::Vec2(0, 0) : engine::Vec2(64, 0));
    // A new layer carries no necklace choice. The id is an optional, so "none chosen" differs from
    // any number.
    EXPECT_FALSE(makeupLayer().makeupNecklaceId);
  }
}

TEST_F(MakeupTest, DefaultHairIsTheCharactersOwn) {
  EXPECT_EQ(mk::_defaultHairs(1), "makeup/hair/makeup-hair-28.png");
  EXPECT_EQ(mk::_defaultHairs(2), "makeup/hair/makeup-hair-6.png");
  EXPECT_EQ(mk::_defaultHairs(3), "makeup/hair/makeup-hair-2.png");
}

TEST_F(MakeupTest, OnlyTheMakeupLayerStandsAmongTheBackgroundsRespondersAndItTakesNoTouch) {
  startMakeupOn(DESKTOP_IPHONE5);
  enterMakeup();
  EXPECT_TRUE(background().touchThroughTransparent);
  EXPECT_TRUE(makeupLayer().touchThroughTransparent);
  // The list must hold exactly the makeup layer. Any further entry would be another child of the
  // background that could take a touch meant for what lies under it.
  const auto responders = background().liveTouchResponders();
  ASSERT_EQ(responders.size(), 1u);
  EXPECT_EQ(responders.front().get(), &makeupLayer());
  EXPECT_FALSE(background().touchHit(320, 500)) << "a touch on the face goes through";
}

TEST_F(MakeupTest, RootLayersLieInTheirZOrdersWithTheirPrioritiesAndPlaces) {
  const std::vector<std::pair<const char*, Device>> devices = {{"iPhone 4", DESKTOP_IPHONE4},
                                                               {"iPhone 5", DESKTOP_IPHONE5}};
  for (size_t d = 0; d < devices.size(); ++d) {
    SCOPED_TRACE(devices[d].first);
    if (d > 0) {
      TearDown();
      SetUp();
    }
    startMakeupOn(devices[d].second);
    enterMakeup(3);
    Layer& root = rootLayer();
    // Comparing the pairs as one list checks three things at once: which layers respond, their
    // priorities, and that they are asked from the highest, the cleanser's 50, down to the
    // background's 10.
    std::vector<std::pair<Layer*, int>> responders;
    for (const auto& r : root.liveTouchResponders()) responders.emplace_back(r.get(), r->getTouchPriority());
    EXPECT_EQ(responders,
              (std::vector<std::pair<Layer*, int>>{
                  {&cleanser(), 50}, {&sidebar(), 40}, {&bench(), 30}, {&menu(), 20}, {&background(), 10}}));
    EXPECT_EQ(background().getLocalZOrder(), mk::_zBackgroundLayer);
    EXPECT_EQ(menu().getLocalZOrder(), mk::_zMenu);
    EXPECT_EQ(bench().getLocalZOrder(), mk::_zBench);
    EXPECT_EQ(sidebar().getLocalZOrder(), mk::_zSidebar);
    EXPECT_EQ(corner(bench()), __G__canvasOrigin);
    EXPECT_EQ(bench().pages, 6);

    // The shelf is looked up by its picture among the root's children, and its corner is compared
    // with the plain origin, unlike the bench, which starts at the canvas origin.
    engine::NodePtr shelf;
    for (const auto& child : root.getChildren())
      if (child->imagePath() == mk::BENCH_BACKGROUND) shelf = child;
    ASSERT_TRUE(shelf);
    EXPECT_EQ(corner(*shelf), engine::Vec2(0, 0)) << "from the scene's origin";
    EXPECT_EQ(root.getChildByTag(mk::_tagSidebarBg)->imagePath(), mk::SIDEBAR_BACKGROUND);
    EXPECT_EQ(root.getChildByTag(mk::_tagCleanser).get(), &cleanser());
    EXPECT_EQ(cleanser().getLocalZOrder(), 1);
    // The cleanser starts with its centre 46.5 points below the lower edge. The entry animation
    // later lifts it by 338 to 291.5.
    EXPECT_EQ(cleanser().getPosition(), engine::Vec2(48.5f, -46.5f));
    EXPECT_EQ(cleanser().getSprite()->imagePath(), mk::CLEANSER);
    EXPECT_FALSE(cleanser().defaultTouchSound) << "made outside a bench build";

    // Shown at rest, then pushed one width to the right on entry.
    // On the iPhone 4 16 points lower than given, clear of the menu's arrows.
    const float sidebarY = d == 0 ? 238 + 613 / 2.0f : 322 + 613 / 2.0f;
    // At rest the centre is at 499 + 70.5 = 569.5; one width of 141 further right gives 710.5,
    // which is the place sidebarHidden() looks for on a canvas 640 wide. The heights come to 544.5
    // and 628.5. The sidebar and its background are separate nodes, so both must be at the same
    // spot or the items would slide apart from their panel.
    EXPECT_EQ(sidebarBackground().getPosition(), engine::Vec2(499 + 141 + 141 / 2.0f, sidebarY));
    EXPECT_EQ(sidebar().getPosition(), engine::Vec2(499 + 141 + 141 / 2.0f, sidebarY));
    EXPECT_EQ(sidebar().getContentSize(), engine::Size(141, 500));
    EXPECT_FLOAT_EQ(sidebar().centerXOffset, 15);
    EXPECT_FLOAT_EQ(sidebar().buttonYPadding, 27);

    EXPECT_EQ(menu().screenshotLayer.lock().get(), &background());
    // Both functions are checked before they are called, since calling an empty one would fail.
    // Each call builds a scene, of which just the name is looked at.
    ASSERT_TRUE(menu().homeSceneCreateFunc && menu().previousSceneCreateFunc);
    EXPECT_EQ(menu().homeSceneCreateFunc()->getName(), "home");
    EXPECT_EQ(menu().previousSceneCreateFunc()->getName(), "spa");
    EXPECT_EQ(scene->getName(), "makeup");
  }
}

TEST_F(MakeupTest, TheHairSidebarOpensOnWholeItemsOnEveryDeviceClass) {
  onEveryDeviceClass([&](const Device& device) {
    startMakeupOn(device);
    enterMakeup();
    settle();
    // After settle() the bench rests on page 1, so the hair tool can be tapped where it stands
    // without a swipe.
    const engine::Vec2 hair = centre(*tool(1, 1));
    tap(hair.x, hair.y);
    seconds(0.6f);  // slid in, swept back to the top
    ASSERT_EQ(sidebar().container->getChildrenCount(), 35u);
    EXPECT_EQ(itemsCutByTheWindow(sidebar()), std::vector<int>{});
  });
}

TEST_F(MakeupTest, EntryGreetsShowsTheBannerAndAddsTheSixPaintLayersClear) {
  startMakeupOn(DESKTOP_IPHONE5);
  enterMakeup();
  // The greeting must have been played exactly once, and right on entry, as no time has been let
  // pass since enterMakeup().
  EXPECT_EQ(effectCount(mk::voiceLine(1)), 1);
  EXPECT_TRUE(traced("music").empty() && traced("music-stop").empty()) << "the spa's music goes on";
  EXPECT_EQ(adsCount("showBannerAd"), 1);

  // rfind with start 0 tests for a prefix. Keeping the lines in log order also checks the order in
  // which the paint layers are set up, tags 14 to 19.
  std::vector<std::string> added;
  for (const auto& line : log)
    if (line.rfind("register scratch tick callback", 0) == 0) added.push_back(line);
  EXPECT_EQ(added, (std::vector<std::string>{"register scratch tick callback for layer tag 14",
                                             "register scratch tick callback for layer tag 15",
                                             "register scratch tick callback for layer tag 16",
                                             "register scratch tick callback for layer tag 17",
                                             "register scratch tick callback for layer tag 18",
                                             "register scratch tick callback for layer tag 19"}))
      << "eyebrow, eyelash, eyeline, eyeshadow, lips, blusher";

  const auto& brushes = stage().brushes;
  ASSERT_TRUE(brushes.solid && brushes.small);
  EXPECT_EQ(brushes.solid->imagePath(), mk::BRUSH_SOLID);
  EXPECT_EQ(brushes.small->imagePath(), mk::BRUSH_SMALL);
  for (int tag : {mk::_tagEyebrow, mk::_tagEyelash, mk::_tagEyeline, mk::_tagEyeshadow, mk::_tagLips,
                  mk::_tagBlusher}) {
    SCOPED_TRACE(tag);
    auto layer = paint(tag);
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->scratchOut);
    // Pointers are compared, not pictures: the layers share the stage's two brushes. The blusher
    // paints with the solid one and the other five with the small one.
    EXPECT_EQ(layer->brushSprite, tag == mk::_tagBlusher ? brushes.solid : brushes.small);
    // 1.0 means that no paint is on the layer yet. With scratchOut false a stroke adds paint, so
    // this share falls as the player works.
    EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), 1.0f);
    EXPECT_TRUE(layer->isTouchEnabled);
  }
  EXPECT_TRUE(sidebarHidden());
}

TEST_F(MakeupTest, EntrySlidesTheBenchHopsTheNextButtonAndRaisesTheCleanser) {
  startMakeupOn(DESKTOP_IPHONE5);
  enterMakeup();
  auto offset = [&] { return bench().scrollView->getContentOffset().x; };
  auto next = tool(mk::NEXT_PAGE, mk::NEXT_INDEX);
  ASSERT_TRUE(next);
  const float nextY = next->getPositionY();
  // Page 1 lies at offset 0 and each further page 640 points to the left, so -3200 is page 6. The
  // bench opens on its last page and slides back to the first.
  EXPECT_FLOAT_EQ(offset(), -5 * 640.0f);
  seconds(0.5f);
  // Half a second in, the bench has not moved yet; the hop of the next button is seen before the
  // slide begins.
  EXPECT_FLOAT_EQ(offset(), -5 * 640.0f);
  EXPECT_NEAR(next->getPositionY() - nextY, 20, 0.5f) << "top of the hop";
  EXPECT_FLOAT_EQ(cleanser().getPositionY(), -46.5f) << "the rise waits half a second";
  // Now 0.75 seconds after entry, in the middle of the rise: the cleanser must be strictly between
  // -46.5 and 291.5, which shows that it glides and does not jump.
  seconds(0.25f);
  EXPECT_GT(cleanser().getPositionY(), -46.5f);
  EXPECT_LT(cleanser().getPositionY(), -46.5f + 338);
  seconds(0.25f);
  EXPECT_NEAR(cleanser().getPositionY(), -46.5f + 338, 0.01f);
  EXPECT_NEAR(next->getPositionY(), nextY, 0.01f);
  seconds(1.1f);
  // About 2.1 seconds after entry the slide is over. The current page must have followed to 1,
  // although no finger turned it.
  EXPECT_FLOAT_EQ(offset(), 0.0f);
  EXPECT_EQ(bench().currentPage, 1);
  EXPECT_TRUE(sidebarHidden()) << "no page change was reported";
}

TEST_F(MakeupTest, TouchesInTheFirstSecondsAfterEntryHaveNoEffect) {
  startMakeupOn(DESKTOP_IPHONE5);
  enterMakeup();
  seconds(1.0f);
  // The menu and the bench are both tried, because the pause has to hold back touches for the
  // whole scene and not for one layer.
  const engine::Vec2 menuButton = centre(*menu().getButton(MenuLayer::typeMenu));
  tap(menuButton.x, menuButton.y);
  EXPECT_FALSE(menu().isExpanded);
  const engine::Vec2 hair = centre(*tool(1, 1));
  tap(hair.x, hair.y);
  seconds(0.3f);
  EXPECT_TRUE(sidebarHidden());
  // An empty container shows that the tap did not even fill the sidebar, which a check of its
  // position alone would miss.
  EXPECT_EQ(sidebar().container->getChildrenCount(), 0u);

  seconds(0.5f);  // past 1.7 seconds, the bench at rest
  // The tool's place is read again, since the bench was still on its way when the first tap was
  // aimed.
  const engine::Vec2 chooser = centre(*tool(1, 1));
  tap(chooser.x, chooser.y);
  seconds(0.3f);
  EXPECT_TRUE(sidebarShown());
  EXPECT_EQ(sidebar().container->getChildrenCount(), 35u);
}

TEST_F(MakeupTest, TheSidebarSlidesInAndOutAndIgnoresTogglesWhileBusyOrInPlace) {
  startMakeupOn(DESKTOP_IPHONE5);
  enterMakeup();
  settle();
  // The two resting places of the centre: 710.5 off the canvas and 569.5 on it, half a width of
  // 141 to either side of the right edge.
  const float outX = 640 + 70.5f, inX = 640 - 70.5f;
  mk::toggleSidebar(false);
  EXPECT_EQ(sidebar().getNumberOfRunningActions(), 0u) << "already out";

  mk::toggleSidebar(true);
  seconds(0.1f);
  // The call is dropped and not kept for later: after another 0.1 seconds the sidebar stands at
  // its inner place instead of turning round.
  mk::toggleSidebar(false);  // still sliding: ignored
  seconds(0.1f);
  EXPECT_FLOAT_EQ(sidebarBackground().getPositionX(), inX);
  EXPECT_FLOAT_EQ(sidebar().getPositionX(), inX);
  EXPECT_EQ(sidebar().getPositionY(), sidebarBackground().getPositionY());

  // A refill's delayed scroll is pending for 0.1 seconds.
  makeup_tools::reloadSidebar("makeup/hair/%d.png", 1, 3, {}, {}, false);
  mk::toggleSidebar(false);
  frames(1);
  EXPECT_FLOAT_EQ(sidebarBackground().getPositionX(), inX);
  seconds(0.1f);
  // The same call that was ignored a moment ago now works, because the delayed scroll has run.
  // Code that refills the sidebar and wants to hide it at once must wait or the hide is lost.
  mk::toggleSidebar(false);
  seconds(0.2f);
  EXPECT_FLOAT_EQ(sidebarBackground().getPositionX(), outX);
  EXPECT_FLOAT_EQ(sidebar().getPositionX(), outX);

  // With true as the second argument the sidebar is in place before any frame has run, so no time
  // is let pass before the check.
  mk::toggleSidebar(true, true);
  EXPECT_FLOAT_EQ(sidebarBackground().getPositionX(), inX) << "at once";
}

TEST_F(MakeupTest, APageChangeHidesTheSidebarAndDropsUnusedTextures) {
  startMakeupOn(DESKTOP_IPHONE5);
  enterMakeup();
  settle();
  touchTool(1, 1);
  seconds(0.5f);
  ASSERT_TRUE(sidebarShown());
  auto& cache = engine::TextureCache::getInstance();
  // The returned texture is not kept, so nothing but the cache holds it. That makes it the unused
  // one the page change has to drop, while the hair pictures are held by the sidebar's items.
  cache.addImage("makeup/eyebrow/1.png");
  turnTo(2);
  EXPECT_TRUE(sidebarHidden());
  EXPECT_FALSE(cache.getTextureForKey("makeup/eyebrow/1.png"));
  EXPECT_TRUE(cache.getTextureForKey("makeup/hair/1.png")) << "still shown in the sidebar";
}

// The test runs once with each answer on the same altered face. Cancel must leave every change as
// it was, so the two rounds prove that the dialog's answer decides and not the tap on the button.
TEST_F(MakeupTest, ResetAsksAndOnYesRestoresTheFaceButKeepsTheNecklaceAndTheLashChoice) {
  for (const char* answer : {"Cancel", "Yes"}) {
    SCOPED_TRACE(answer);
    if (std::string(answer) == "Yes") restart();
    startMakeupOn(DESKTOP_IPHONE5);
    enterMakeup(1);
    settle();
    part(mk::_tagHair)->setSprite("makeup/hair/makeup-hair-5.png");
    for (int tag : {mk::_tagPupil, mk::_tagEarrings, mk::_tagHeadwear, mk::_tagNecklace})
      part(tag)->setVisible(true);
    for (int tag : {mk::_tagEyebrow, mk::_tagEyelash, mk::_tagEyeline, mk::_tagEyeshadow, mk::_tagLips,
                    mk::_tagBlusher}) {
      mk::setScratchImage(*paint(tag), false, "makeup/eyeline/makeup-eyeline-4.png", false);
      // Filling the paint with opaque white brings the transparent share to 0. The image set just
      // before differs from all six defaults, so a reset that restored only the paint or only the
      // image would be noticed.
      paint(tag)->renderTexture->clear(1, 1, 1, 1);
    }
    makeup_tools::_eyelashColor = 3;
    mk::stage().playEyelineVoiceOnce = true;
    mk::toggleSidebar(true, true);

    // The answer has to be queued before the button is tapped. It reaches the game later, when the
    // pending callbacks are delivered.
    platform::queueDialogAnswer(answer);
    const engine::Vec2 menuButton = centre(*menu().getButton(MenuLayer::typeMenu));
    tap(menuButton.x, menuButton.y);
    seconds(0.6f);
    // The reset button's place is read after the menu has had 0.6 seconds to unfold; read earlier,
    // it could still be moving.
    const engine::Vec2 reset = centre(*menu().getButton(MenuLayer::typeReset));
    tap(reset.x, reset.y);
    seconds(0.1f);
    platform::deliverPendingCallbacks();
    seconds(0.3f);
    ASSERT_EQ(traced("dialog"),
              (std::vector<std::string>{std::string("dialog\tReset\tAre you sure you want to reset "
                                                    "and start over?\tYes|Cancel\tanswer=") +
                                        answer}));

    const bool yes = std::string(answer) == "Yes";
    EXPECT_EQ(imageOf(mk::_tagHair),
              yes ? "makeup/hair/makeup-hair-28.png" : "makeup/hair/makeup-hair-5.png");
    for (int tag : {mk::_tagPupil, mk::_tagEarrings, mk::_tagHeadwear})
      EXPECT_EQ(part(tag)->isVisible(), !yes) << tag;
    EXPECT_TRUE(part(mk::_tagNecklace)->isVisible()) << "the necklace stays";
    const std::pair<int, const char*> defaults[] = {
        {mk::_tagEyebrow, mk::_defaultEyebrow},     {mk::_tagEyelash, mk::_defaultEyelash},
        {mk::_tagEyeline, mk::_defaultEyeline},     {mk::_tagEyeshadow, mk::_defaultEyeshadow},
        {mk::_tagLips, mk::_defaultLipstickNormal}, {mk::_tagBlusher, mk::_defaultBlusherNormal}};
    for (const auto& [tag, image] : defaults) {
      SCOPED_TRACE(tag);
      EXPECT_EQ(paintImageOf(tag), yes ? image : "makeup/eyeline/makeup-eyeline-4.png");
      EXPECT_FLOAT_EQ(paint(tag)->getPercentageTransparent(), yes ? 1.0f : 0.0f);
      EXPECT_FALSE(paint(tag)->scratchOut);
    }
    // The sidebar was put in place before the tap, so it is hidden after Yes and still not hidden
    // after Cancel.
    EXPECT_EQ(yes, sidebarHidden());
    EXPECT_EQ(makeup_tools::_eyelashColor, 3);
    EXPECT_TRUE(mk::stage().playEyelineVoiceOnce) << "played lines stay played";
  }
}

// Forward through the loading screen to the dress scene, which puts the same layer on its model.
class MakeupJourneyTest : public MakeupTest {
 protected:
  // The returned pointer is locked before the journey and counts as one owner. It keeps the layer
  // alive whatever the scenes do, so callers must allow for it when they check the use count. The
  // arrow is tapped on the current page; the button first needs swipes to its own page.
  MakeupLayerPtr goToDress(bool byNextButton) {
    auto layer = stage().makeupLayer.lock();
    if (byNextButton) {
      turnTo(mk::NEXT_PAGE);
      const engine::Vec2 at = centre(*tool(mk::NEXT_PAGE, mk::NEXT_INDEX));
      tap(at.x, at.y);
    } else {
      const engine::Vec2 at = centre(*menu().getButton(MenuLayer::typeForward));
      tap(at.x, at.y);
    }
    seconds(4);
    return layer;
  }
  // The dress scene's back arrow, past its touch pause.
  void backFromDress() {
    seconds(2);
    // If the dress scene is not up, the assertion leaves this helper but not the calling test,
    // which then fails at its own check of the started scenes.
    auto dressMenu = scene_dress::stage()._layerMenu.lock();
    ASSERT_TRUE(dressMenu);
    const engine::Vec2 at = centre(*dressMenu->getButton(MenuLayer::typeBackward));
    tap(at.x, at.y);
    seconds(4);
  }
};

TEST_F(MakeupJourneyTest, TheNextButtonAndTheForwardArrowHandTheMakeupLayerToTheDressScene) {
  for (bool byNextButton : {true, false}) {
    SCOPED_TRACE(byNextButton ? "next button" : "forward arrow");
    if (!byNextButton) restart();
    startMakeupOn(DESKTOP_IPHONE5);
    enterMakeup(2);
    settle();
    part(mk::_tagEarrings)->setVisible(true);
    mk::setScratchImage(*paint(mk::_tagLips), false, "makeup/lipstick/normal/makeup-lipstick-5.png", false);
    paint(mk::_tagLips)->renderTexture->clear(1, 1, 1, 1);
    // The texture must be in the cache now, or its absence after the journey would prove nothing.
    ASSERT_TRUE(engine::TextureCache::getInstance().getTextureForKey("makeup/model-2.png"));
    auto layer = goToDress(byNextButton);

    ASSERT_EQ(starts, (std::vector<std::string>{"makeup", "loading", "dress"}));
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& l) { return l.rfind("cleanup the scratch layer (tag", 0) == 0; }),
        6);
    EXPECT_FALSE(stage().brushes.small) << "brushes released";
    EXPECT_FALSE(engine::TextureCache::getInstance().getTextureForKey("makeup/model-2.png"))
        << "cache emptied";
    ASSERT_TRUE(layer);
    auto model = scene_dress::stage()._layerModel.lock();
    ASSERT_TRUE(model);
    EXPECT_EQ(layer->getParent(), model.get()) << "the dress scene wears the same layer";
    EXPECT_TRUE(layer->getChildByTag(mk::_tagEarrings)->isVisible());
    auto lips = std::dynamic_pointer_cast<ScratchLayer>(layer->getChildByTag(mk::_tagLips));
    // The coloured image 5 was set, but only the painted pixels and the creation image are there
    // after the journey: the share stays 0 while the scratch sprite is back at the default
    // lipstick.
    EXPECT_FLOAT_EQ(lips->getPercentageTransparent(), 0.0f) << "the paint travels";
    ASSERT_TRUE(lips->scratchSprite);
    EXPECT_EQ(lips->scratchSprite->imagePath(), mk::_defaultLipstickNormal)
        << "its creation image, made anew there";
    EXPECT_EQ(layer.use_count(), 2) << "the tree and this test only: the journey's hold is gone";
  }
}

TEST_F(MakeupJourneyTest, BackFromDressTheLayerShowsWhatWasDoneAndTheNecklaceChosenThere) {
  for (std::optional<int> necklace : {std::optional<int>(7), std::optional<int>()}) {
    SCOPED_TRACE(necklace ? "necklace 7" : "no necklace");
    if (!necklace) restart();
    startMakeupOn(DESKTOP_IPHONE5);
    enterMakeup(3);
    settle();
    part(mk::_tagHair)->setSprite("makeup/hair/makeup-hair-12.png");
    part(mk::_tagHeadwear)->setVisible(true);
    // The necklace is shown before leaving, so the round without a choice proves that coming back
    // hides it, not merely that it was never shown.
    part(mk::_tagNecklace)->setVisible(true);
    mk::setScratchImage(*paint(mk::_tagEyeshadow), false, "makeup/eyeshadow/makeup-eyeshadow-4.png", false);
    paint(mk::_tagEyeshadow)->renderTexture->clear(1, 1, 1, 1);
    mk::stage().playBlusherVoiceOnce = true;
    auto layer = goToDress(false);
    // Sets the choice straight on the layer, in place of picking a necklace in the dress scene. On
    // the way back 7 must turn into necklace-07.png, and an empty value into a hidden piece.
    layer->makeupNecklaceId = necklace;

    backFromDress();
    ASSERT_EQ(starts, (std::vector<std::string>{"makeup", "loading", "dress", "loading", "makeup"}));
    EXPECT_EQ(stage().makeupLayer.lock(), layer) << "the same layer";
    EXPECT_EQ(layer->getParent(), &background());
    EXPECT_EQ(layer->getLocalZOrder(), mk::_zMakeupLayer);
    // Scale and position are checked because the layer hung on the dress scene's model in between;
    // here it must be back at full size in its usual place.
    EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
    EXPECT_EQ(layer->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(background().liveTouchResponders().size(), 1u);
    EXPECT_EQ(imageOf(mk::_tagHair), "makeup/hair/makeup-hair-12.png");
    EXPECT_TRUE(part(mk::_tagHeadwear)->isVisible());
    EXPECT_EQ(part(mk::_tagNecklace)->isVisible(), necklace.has_value());
    if (necklace) EXPECT_EQ(imageOf(mk::_tagNecklace), "makeup/necklace/necklace-07.png");
    // The paint stays, and the layer paints its creation image again until a colour is chosen.
    EXPECT_FLOAT_EQ(paint(mk::_tagEyeshadow)->getPercentageTransparent(), 0.0f);
    EXPECT_EQ(paintImageOf(mk::_tagEyeshadow), mk::_defaultEyeshadow);
    EXPECT_EQ(paintImageOf(mk::_tagBlusher), mk::_defaultBlusherNormal);
    // Six paint layers, the hair, pupil, lash, necklace, earrings and headwear make 12. Setting up
    // the paint a second time would give 18.
    EXPECT_EQ(makeupLayer().getChildrenCount(), 12u) << "no second set of paint layers";
    EXPECT_FALSE(mk::stage().playBlusherVoiceOnce) << "voice flags start clear in every scene";
    // One greeting for each of the two entries: a returning layer does not silence it.
    EXPECT_EQ(effectCount(mk::voiceLine(1)), 2);
    EXPECT_EQ(layer.use_count(), 2) << "the tree and this test only";
  }
}

TEST_F(MakeupJourneyTest, BackToTheSpaAndForwardAgainGivesANewEmptyMakeupLayerAndLeavesNothingBehind) {
  startMakeupOn(DESKTOP_IPHONE5);
  // Counted before the scene exists, so that the figure at the end can be compared with it.
  const auto nodesBefore = engine::Node::liveCount();
  enterMakeup(2);
  settle();
  paint(mk::_tagLips)->renderTexture->clear(1, 1, 1, 1);
  // A weak pointer, because a strong one would itself keep the layer alive and the check below
  // could not tell whether the scene had let go.
  std::weak_ptr<MakeupLayer> first = stage().makeupLayer;
  const engine::Vec2 back = centre(*menu().getButton(MenuLayer::typeBackward));
  tap(back.x, back.y);
  seconds(4);
  // The fixture still owns the first makeup scene after the director has moved on, so that hold
  // has to go before the layer can expire.
  scene.reset();
  ASSERT_EQ(starts, (std::vector<std::string>{"makeup", "loading", "spa"}));
  EXPECT_TRUE(first.expired()) << "dropped with the scene";
  EXPECT_EQ(scene_spa::stage().characterId, 2);

  scene_spa::forward(2);
  seconds(4);
  ASSERT_EQ(starts.back(), "makeup");
  ASSERT_TRUE(stage().makeupLayer.lock());
  // The lips were fully painted in the first scene; a share of 1.0 shows that a new layer was made
  // and nothing was carried over by way of the spa.
  EXPECT_FLOAT_EQ(paint(mk::_tagLips)->getPercentageTransparent(), 1.0f);
  EXPECT_EQ(stage().characterId, 2);

  scene.reset();
  // The director's running scene and both stages have to be let go before counting, since nodes
  // they still hold would be counted as left behind.
  engine::Director::reset();
  mk::resetStage();
  scene_spa::resetStage();
  EXPECT_EQ(engine::Node::liveCount(), nodesBefore);
}

}  // namespace
}  // namespace scenes::testing
