// The dress scene: the model and the root per device class, entering, the categories and their
// garments, the sidebar's reset entry, the voice lines and the sparkle, the show-bench button, the
// menu's reset, and the model and makeup layers travelling to the show and makeup scenes and back.

#include <gtest/gtest.h>

#include "DressFixture.h"
#include "engine/TextureCache.h"
#include "scenes/scene_makeup.h"

namespace scenes::testing {
namespace {

using shell::testing::DESKTOP_IPAD;
using shell::testing::DESKTOP_IPHONE4;
using shell::testing::DESKTOP_IPHONE5;
namespace dress = scene_dress;

// Layout numbers in these tests are lower left corners, while a layer's position may be its
// centre. A sidebar background 141 wide with its corner at x 499 has its position at 499 + 70.5 =
// 569.5.
engine::Vec2 corner(const engine::Node& node) { return node.getBoundingBox().origin; }

// Dress voice lines played so far, line 1 (the greeting) left out.
long praiseCount(const std::vector<std::string>& effects) {
  // Searching backwards from position 0 tests for a prefix only, so the fields after the path in a
  // trace line do not matter.
  return std::count_if(effects.begin(), effects.end(), [](const std::string& line) {
    return line.rfind("effect\tsfx/dress/", 0) == 0 && line.rfind("effect\t" + dress::voiceLine(1), 0) != 0;
  });
}

TEST(DressItemData, NamesEveryIconAndBigImageOfTheContentWithoutZeroFilling) {
  // The zero is plain text in the pattern and not padding: 9 gives 09, but 10 gives 010 and 32
  // gives 032. The content's file names follow the same rule, so padding to a fixed width would
  // miss them.
  EXPECT_EQ(dress::numbered("dress/dress/dress-0%d.png", 9), "dress/dress/dress-09.png");
  EXPECT_EQ(dress::numbered("dress/dress/dress-0%d.png", 10), "dress/dress/dress-010.png");
  EXPECT_EQ(dress::numbered("dress/dress/dress-0%d.png", 32), "dress/dress/dress-032.png");

  // If the manifest cannot be opened the set is empty, and the lookups in the loop below fail
  // instead of passing unnoticed.
  const auto paths = manifestPaths();
  const auto& items = dress::_dressItemData();
  ASSERT_EQ(items.size(), 8u);
  for (const auto& item : items) {
    SCOPED_TRACE(item.bigImage);
    for (int n = item.first; n <= item.last; ++n) {
      EXPECT_TRUE(paths.count(dress::numbered(item.icons, n))) << dress::numbered(item.icons, n);
      EXPECT_TRUE(paths.count(dress::numbered(item.bigImage, n))) << dress::numbered(item.bigImage, n);
    }
    // One number past the range must be missing from the manifest, so pictures added to the
    // content without raising the item's last number are caught here.
    EXPECT_FALSE(paths.count(dress::numbered(item.bigImage, item.last + 1))) << "the range ends too early";
  }
  for (int line : {1, 2, 3, 5, 6, 7, 8}) EXPECT_TRUE(paths.count(dress::voiceLine(line))) << line;
  EXPECT_EQ(dress::voiceLine(4), "");
}

TEST_F(DressTest, ModelHoldsTheBodyAndGarmentsInPlacesPerDeviceClassWithTheHeadOnTop) {
  struct Row {
    int tag, z;
    std::string image;
    bool visible;
    engine::Vec2 iphone4, iphone5, ipad;
  };
  const std::vector<Row> rows = {
      {dress::_tagCape, 1, "dress/capes/capes-01.png", true, {0, 100}, {0, 100}, {40, 215}},
      {0, 2, "dress/model-body-3.png", true, {34, 108}, {34, 108}, {117, 215}},
      {dress::_tagShoes, 3, "dress/shoes/shoes-01.png", false, {222, 87}, {222, 87}, {527, 214}},
      {dress::_tagDress, 3, "dress/dress/dress-01.png", true, {25, 83}, {25, 83}, {87, 215}},
      {dress::_tagGloves, 4, "dress/gloves/gloves-01.png", false, {20, 571}, {20, 571}, {48, 1094}},
      {dress::_tagScepter, 5, "dress/scepter/hand-01.png", false, {351, 400}, {351, 400}, {789, 852}},
      {dress::_tagNecklace, 7, "dress/necklace/necklace-01.png", false, {256, 702}, {256, 702}, {609, 1486}},
  };
  const std::vector<std::pair<const char*, Device>> devices = {
      {"iPhone 4", DESKTOP_IPHONE4}, {"iPhone 5", DESKTOP_IPHONE5}, {"iPad", DESKTOP_IPAD}};
  for (size_t d = 0; d < devices.size(); ++d) {
    SCOPED_TRACE(devices[d].first);
    // The test framework has already set up for the first device. Each later one gets a fresh
    // platform, stage and trace by running the two steps by hand, in this order.
    if (d > 0) {
      TearDown();
      SetUp();
    }
    startDressOn(devices[d].second);
    auto makeupLayer = makeMakeupLayer();
    // Character 3 is what makes the body picture model-body-3.png in the table above.
    enterDress(3, makeupLayer);

    EXPECT_EQ(model().getParent(), dress()._layerBackground.lock().get());
    EXPECT_EQ(model().getLocalZOrder(), dress::_layerModelZOrder);
    // Her pictures are shared: on the iPad she keeps her iPhone 5 places, centred across 768 points.
    EXPECT_EQ(model().getPosition(), __G__canvasCenter + engine::Vec2(d == 2 ? 64 : 0, 0));
    // The model is a bare container; what is seen of her are its children.
    EXPECT_FALSE(model().getSprite());
    for (const auto& row : rows) {
      SCOPED_TRACE(row.image);
      // Tag and picture must match on the same child, so the right picture under a wrong tag
      // counts as not found.
      SpriteLayerPtr found;
      for (const auto& child : model().getChildren()) {
        auto sprite = std::dynamic_pointer_cast<SpriteLayer>(child);
        if (sprite && child->getTag() == row.tag && imageOf(*sprite) == row.image) found = sprite;
      }
      ASSERT_TRUE(found);
      EXPECT_EQ(found->getLocalZOrder(), row.z);
      EXPECT_EQ(found->isVisible(), row.visible);
      // These corners are measured within the model, which carries the iPad's shift of (768 - 640)
      // / 2 = 64 points itself. That is why the iPhone 5 corners hold on the iPad too.
      EXPECT_EQ(corner(*found), d == 0 ? row.iphone4 : row.iphone5);
      EXPECT_FALSE(found->isTouchEnabled);
    }

    // The makeup layer the makeup scene handed over is the head, drawn above every part.
    EXPECT_EQ(model().getChildByTag(dress::_tagLayerMakeup), makeupLayer);
    EXPECT_EQ(makeupLayer->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(makeupLayer->getScale(), 0.240f);
    EXPECT_EQ(makeupLayer->getPosition(), engine::Vec2(250.5f, 709.4f));
    EXPECT_EQ(model().getChildren().back(), makeupLayer);
  }
}

TEST_F(DressTest, RootHoldsTheBenchTheSidebarAndTheirBackgroundsOutsideThePhotographedLayer) {
  const std::vector<std::pair<const char*, Device>> devices = {{"iPhone 5", DESKTOP_IPHONE5},
                                                               {"iPad", DESKTOP_IPAD}};
  for (size_t d = 0; d < devices.size(); ++d) {
    SCOPED_TRACE(devices[d].first);
    if (d > 0) {
      TearDown();
      SetUp();
    }
    startDressOn(devices[d].second);
    enterDress();
    const bool ipad = d == 1;
    Layer& root = rootLayer();

    auto& background = *dress()._layerBackground.lock();
    EXPECT_EQ(background.getLocalZOrder(), -1000);
    auto picture = std::dynamic_pointer_cast<SpriteLayer>(background.getChildByTag(0));
    ASSERT_TRUE(picture);
    EXPECT_EQ(imageOf(*picture), ipad ? "backgrounds/background-2-1.jpg" : "backgrounds/background-2-2.jpg");
    EXPECT_EQ(corner(*picture), engine::Vec2(0, 0));
    // The photograph is taken of the background layer, where the model hangs. The bench, the
    // sidebar and their pictures are looked up on the root instead, and so stay out of it.
    EXPECT_EQ(menu().screenshotLayer.lock().get(), &background);

    auto& benchBg = dynamic_cast<SpriteLayer&>(rootChild(dress::_tagBenchBg));
    EXPECT_EQ(imageOf(benchBg), "menu/3.png");
    EXPECT_EQ(corner(benchBg), engine::Vec2(0, 0));
    auto& sidebarBg = dynamic_cast<SpriteLayer&>(rootChild(dress::_tagSidebarBg));
    EXPECT_EQ(imageOf(sidebarBg), "menu/1.png");
    // The iPad's numbers are frame pixels, two a point; the shared pictures stretch over their frames.
    const float w = sidebarBg.getBoundingBox().size.width;
    // From its laid out corner the picture ends exactly at the canvas's right edge, 499 + 141 =
    // 640 or 600.5 + 167.5 = 768. A slide of one width to the right therefore hides all of it.
    EXPECT_EQ(w, ipad ? 335 / 2.f : 141);
    // Laid out at its corner, then slid one width out of view on entry.
    // On the iPad 20 points lower than given, clear of the forward arrow.
    EXPECT_EQ(corner(sidebarBg), ipad ? engine::Vec2(1201 / 2.f + w, 184) : engine::Vec2(499 + w, 322));
    auto& showBench = dynamic_cast<ButtonLayer&>(rootChild(dress::_tagShowBenchButton));
    EXPECT_EQ(imageOf(showBench), "menu/27.png");
    EXPECT_EQ(corner(showBench), ipad ? engine::Vec2(7.5f, 287.5f) : engine::Vec2(9, 246));
    // Two presses closer together than this count as one, so tests that press the button twice
    // must wait in between.
    EXPECT_FLOAT_EQ(showBench.minClickInterval, 0.5f);

    const float benchHeight = ipad ? 279.5f : 235;
    EXPECT_EQ(bench().getContentSize(), engine::Size(__G__canvasSize.width, benchHeight));
    EXPECT_EQ(bench().getBoundingBox().origin, __G__canvasOrigin);
    EXPECT_EQ(benchBg.getBoundingBox().size, engine::Size(__G__canvasSize.width, benchHeight));
    // Four rows of items and the next gap on the iPhones, one row more in the iPad's taller frame.
    const engine::Size sidebarSize = ipad ? engine::Size(167.5f, 623) : engine::Size(141, 500);
    EXPECT_EQ(sidebar().getContentSize(), sidebarSize);
    EXPECT_EQ(sidebar().getPosition(), sidebarBg.getPosition()) << "centred on its background";

    EXPECT_EQ(menu().getLocalZOrder(), 1000);
    EXPECT_EQ(bench().getLocalZOrder(), 1001);
    EXPECT_EQ(sidebar().getLocalZOrder(), 1002);
    // Layers are paired with their priorities in the order the root lists them, highest first.
    // Comparing the whole list also catches a layer that should take no touches, or one that is
    // missing.
    std::vector<std::pair<Layer*, int>> responders;
    for (const auto& r : root.liveTouchResponders()) responders.emplace_back(r.get(), r->getTouchPriority());
    EXPECT_EQ(responders, (std::vector<std::pair<Layer*, int>>{
                              {&sidebar(), 40}, {&bench(), 30}, {&menu(), 20}, {&showBench, 1}}));

    auto emitter = dress()._emitter.lock();
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->imagePath(), ipad ? "particles/dressblink-ipad.plist" : "particles/dressblink.plist");
    EXPECT_EQ(emitter->getParent(), &root);
    EXPECT_EQ(emitter->getLocalZOrder(), 100);
    EXPECT_FALSE(emitter->isActive());
  }
}

TEST_F(DressTest, EnteringGreetsShowsTheBannerSweepsTheBenchAndIgnoresTouchesForAMoment) {
  startDressOn(DESKTOP_IPHONE5);
  enterDress();
  EXPECT_EQ(adsCount("showBannerAd"), 1);
  EXPECT_EQ(effectCount(dress::voiceLine(1)), 1);
  // The row opens on its right end.
  EXPECT_LT(bench().scrollView->getContentOffset().x, 0);
  seconds(1.1f);
  EXPECT_EQ(bench().scrollView->getContentOffset(), engine::Vec2(0, 0)) << "swept back to the left end";
  // Measured only after the sweep, because the buttons move along with the row.
  const engine::Vec2 dressButton = centre(*bench().container->getChildByTag(1));
  tapAt(dressButton);
  seconds(0.3f);
  EXPECT_EQ(dress().workingCategory, 0) << "a touch within 1.7 seconds";
  EXPECT_EQ(effectCount(dress::CATEGORY_SOUND), 0);
  // The first tap came about 1.1 seconds after entry, inside the pause of 1.7. With the 0.3
  // already waited this makes 1.8, so the same tap now counts.
  seconds(0.4f);
  tapAt(dressButton);
  seconds(0.3f);
  EXPECT_EQ(dress().workingCategory, 1);
}

TEST_F(DressTest, NextButtonHopsAndLeadsToTheShowSceneLikeTheMenusForwardArrow) {
  startDressOn(DESKTOP_IPHONE5);
  enterDress();
  auto next = std::dynamic_pointer_cast<ButtonLayer>(bench().container->getChildByTag(dress::_tagNextButton));
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->enableOnTouchAnimation);
  const float restY = next->getPositionY();
  // Sixty frames are one second, the length of one whole jump. The peak is caught on the way, and
  // at the end the button must be back at its resting height, or the jumps would drift.
  float highest = restY;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    highest = std::max(highest, next->getPositionY());
  }
  EXPECT_NEAR(highest - restY, next->getContentSize().height / 2, 1.0f);
  EXPECT_NEAR(next->getPositionY(), restY, 0.01f) << "one jump a second";

  // The click below goes straight to the bench, but the wait still puts it after the opening sweep
  // and the touch pause, as for a player.
  settle();
  bench().clickItem(*next);
  // Long enough for the loading screen to run its course; the list of starts then proves that it
  // stood between the two scenes.
  seconds(3.0f);
  EXPECT_EQ(starts, (std::vector<std::string>{"dress", "loading", "show"}));
}

TEST_F(DressTest, ASidebarOpenedAtItsTopShowsOnlyWholeItemsOnEveryDeviceClass) {
  onEveryDeviceClass([&](const Device& device) {
    startDressOn(device);
    enterDress();
    settle();
    openCategory(1);
    seconds(0.5f);  // the sweep has come back to the top
    // This rests on the sidebar's height being a number of whole rows and gaps, so a change to the
    // item size, the gap or the height on one device class shows up here.
    EXPECT_EQ(itemsCutByTheWindow(sidebar()), std::vector<int>{});
  });
}

TEST_F(DressTest, OpeningACategorySwapsBenchForSidebarAndListsItsItemsUnderTheResetEntry) {
  startDressOn(DESKTOP_IPHONE5);
  enterDress();
  settle();
  // Counted beforehand, so that only the sound of this tap is judged.
  const long clicks = effectCount(dress::CATEGORY_SOUND);
  tapAt(centre(*bench().container->getChildByTag(1)));
  seconds(0.3f);

  EXPECT_EQ(effectCount(dress::CATEGORY_SOUND), clicks + 1);
  auto& benchBg = rootChild(dress::_tagBenchBg);
  auto& sidebarBg = rootChild(dress::_tagSidebarBg);
  // The bench is 235 high and placed by its centre, so at -117.5 its top edge lies exactly on the
  // canvas's lower edge.
  EXPECT_FLOAT_EQ(benchBg.getPositionY(), -235.f / 2);
  EXPECT_FLOAT_EQ(bench().getPositionY(), -235.f / 2);
  // Centre 569.5 with a width of 141 spans 499 to 640, flush with the right edge of the canvas.
  EXPECT_FLOAT_EQ(sidebarBg.getPositionX(), 640 - 141.f / 2);
  EXPECT_FLOAT_EQ(sidebar().getPositionX(), 640 - 141.f / 2);
  EXPECT_FLOAT_EQ(sidebarBg.getPositionY(), 322 + 613.f / 2) << "it slides sideways only";

  // The first 7 is the reset entry, the second one stands in its usual place among the 32 dresses.
  std::vector<int> expected = {7};
  for (int n = 1; n <= 32; ++n) expected.push_back(n);
  EXPECT_EQ(sidebarTagsFromTop(), expected) << "the reset entry on top shares its tag with item 7";
  EXPECT_EQ(imageOf(*resetEntry()), "menu/18.png");
  // The lookup by tag has two candidates here and must find the garment. Sorting the reset entry
  // before the items in the container would make this choose the reset instead.
  chooseItem(7);
  EXPECT_EQ(imageOf(*part(dress::_tagDress)), "dress/dress/dress-07.png") << "item 7 is still item 7";
  chooseReset();
  EXPECT_EQ(imageOf(*part(dress::_tagDress)), "dress/dress/dress-01.png");
  auto first = std::dynamic_pointer_cast<SpriteLayer>(sidebar().container->getChildByTag(1));
  EXPECT_EQ(imageOf(*first), "dress/icons/dress/1.png");

  // Reopening the category on show keeps its list and its selection; another one refills the list.
  chooseItem(3);
  // The item itself is kept, not its tag, since a refilled list would have a new item under the
  // same tag.
  auto chosen = sidebar().container->getChildByTag(3);
  openCategory(1);
  EXPECT_EQ(sidebar().container->getChildByTag(3), chosen);
  EXPECT_EQ(sidebar().lastItemSelected.lock(), chosen);
  openCategory(7);
  // Fifteen pieces of headwear and the reset entry.
  EXPECT_EQ(sidebarTagsFromTop().size(), 16u);
  EXPECT_EQ(imageOf(*std::dynamic_pointer_cast<SpriteLayer>(sidebar().container->getChildByTag(15))),
            "makeup/headwear/15.png");
  EXPECT_EQ(dress().workingCategory, 7);
}

TEST_F(DressTest, ItemsPutTheirGarmentOnAndTheResetEntryPutsTheDefaultBackOrTakesItOff) {
  struct Case {
    int category, number;
    // Earrings and headwear sit on the makeup layer, which is her head; the other garments are
    // parts of the model. The flag tells the loop where to look for the tag.
    bool onMakeup;
    int tag;
    std::string image;
    std::optional<std::string> afterReset;  // absent: hidden
  };
  const std::vector<Case> cases = {
      {1, 10, false, dress::_tagDress, "dress/dress/dress-010.png", "dress/dress/dress-01.png"},
      {2, 3, false, dress::_tagShoes, "dress/shoes/shoes-03.png", std::nullopt},
      {3, 12, false, dress::_tagCape, "dress/capes/capes-012.png", "dress/capes/capes-01.png"},
      {4, 2, false, dress::_tagGloves, "dress/gloves/gloves-02.png", std::nullopt},
      {5, 17, false, dress::_tagNecklace, "dress/necklace/necklace-017.png", std::nullopt},
      {6, 18, true, dress::_tagMakeupEarrings, "makeup/earrings/earrings-018.png", std::nullopt},
      {7, 15, true, dress::_tagMakeupHeadwear, "makeup/headwear/headdress-015.png", std::nullopt},
      {8, 9, false, dress::_tagScepter, "dress/scepter/hand-09.png", std::nullopt},
  };
  startDressOn(DESKTOP_IPHONE5);
  enterDress();
  settle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    openCategory(c.category);
    // The neighbouring item goes on first, so the one under test has to replace a garment. If the
    // old picture were left in place, the count of children below would be 2.
    chooseItem(c.number - 1);
    chooseItem(c.number);
    auto target = c.onMakeup ? makeupPart(c.tag) : part(c.tag);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(imageOf(*target), c.image);
    EXPECT_EQ(target->getChildrenCount(), 1u) << "a new garment takes the place of the one before";
    // Only the necklace category may record a choice on the makeup layer; after each of the others
    // the field must still be empty.
    EXPECT_EQ(makeup().makeupNecklaceId, c.category == 5 ? std::optional<int>(17) : std::nullopt);

    chooseReset();
    // The dress and the cape have a default to return to and stay visible. The rest have none, so
    // their reset hides the part.
    EXPECT_EQ(target->isVisible(), c.afterReset.has_value());
    if (c.afterReset) EXPECT_EQ(imageOf(*target), *c.afterReset);
    EXPECT_FALSE(makeup().makeupNecklaceId) << "the necklace's reset entry forgets the choice";
  }
  // Gloves and headwear share a tag on different layers: each category reached only its own.
  EXPECT_FALSE(part(dress::_tagGloves)->isVisible());
  EXPECT_FALSE(makeupPart(dress::_tagMakeupHeadwear)->isVisible());
}

TEST_F(DressTest, OnlyTheSecondChangeSinceTheCategoryWasLoadedPlaysItsVoiceLine) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, dress::voiceLine(2)}, {2, ""},
      {3, dress::voiceLine(3)}, {4, dress::voiceLine(7)},
      {5, dress::voiceLine(5)}, {6, dress::voiceLine(6)},
      {7, dress::voiceLine(7)}, {8, dress::voiceLine(8)},
  };
  startDressOn(DESKTOP_IPHONE5);
  enterDress();
  settle();
  for (const auto& [category, line] : cases) {
    SCOPED_TRACE(category);
    openCategory(category);
    // The trace keeps growing through the loop, so each category is measured against its own
    // starting count.
    const long before = praiseCount(traced("effect"));
    // The shoes have no line of their own, and their second change must stay silent.
    const long voiced = line.empty() ? 0 : 1;
    chooseItem(2);
    EXPECT_EQ(praiseCount(traced("effect")), before) << "the first choice";
    chooseReset();  // does not count
    chooseItem(3);
    EXPECT_EQ(praiseCount(traced("effect")), before + voiced) << "the second choice";
    // The tab closes the path, so a longer path that merely begins alike does not pass.
    if (!line.empty()) EXPECT_EQ(traced("effect").back().rfind("effect\t" + line + "\t", 0), 0u);
    chooseItem(4);
    chooseItem(5);
    EXPECT_EQ(praiseCount(traced("effect")), before + voiced) << "later choices";

    // Reopened after another category: counting starts again.
    openCategory(category % 8 + 1);
    openCategory(category);
    chooseItem(2);
    chooseItem(3);
    // One line from the first round and one from this, or none at all for the shoes.
    EXPECT_EQ(praiseCount(traced("effect")), before + 2 * voiced);
  }
}

TEST_F(DressTest, AChoiceSparklesForTwoSecondsFromTheFirstClickOnly) {
  startDressOn(DESKTOP_IPHONE5);
  enterDress();
  settle();
  auto emitter = dress()._emitter.lock();
  openCategory(1);
  chooseItem(2);
  EXPECT_TRUE(emitter->isActive());
  seconds(1.5f);
  chooseItem(3);
  // This makes 1.95 seconds since the first choice, plus a frame for each click, just under two.
  // The next 0.1 passes the mark, while a restart at the second click would have run on to about
  // 3.5.
  seconds(0.45f);
  EXPECT_TRUE(emitter->isActive());
  seconds(0.1f);
  EXPECT_FALSE(emitter->isActive()) << "the second click did not make it last longer";
  chooseItem(4);
  EXPECT_TRUE(emitter->isActive());
}

TEST_F(DressTest, ShowBenchButtonBringsTheBenchBackOrOnlySoundsWhenItIsUp) {
  startDressOn(DESKTOP_IPHONE5);
  enterDress();
  settle();
  auto& benchBg = rootChild(dress::_tagBenchBg);
  auto& sidebarBg = rootChild(dress::_tagSidebarBg);
  // The places at rest, taken before anything moves. The button must bring back exactly these, so
  // a slide that left a small offset each time would show.
  const engine::Vec2 benchUp = benchBg.getPosition(), sidebarOut = sidebarBg.getPosition();
  const engine::Vec2 button = centre(rootChild(dress::_tagShowBenchButton));

  openCategory(4);
  // Without this, a category that failed to open would leave the bench where it was and the checks
  // after the tap would prove nothing.
  ASSERT_NE(benchBg.getPosition(), benchUp);
  tapAt(button);
  seconds(0.4f);
  EXPECT_EQ(effectCount(dress::SHOW_BENCH_SOUND), 1);
  EXPECT_EQ(benchBg.getPosition(), benchUp);
  EXPECT_EQ(bench().getPosition().y, benchUp.y);
  EXPECT_EQ(sidebarBg.getPosition(), sidebarOut);
  EXPECT_EQ(sidebar().getPosition().x, sidebarOut.x);

  // Together with the 0.4 above this is well past the button's half second between clicks, so the
  // second tap is not swallowed.
  seconds(0.5f);
  tapAt(button);
  seconds(0.4f);
  EXPECT_EQ(effectCount(dress::SHOW_BENCH_SOUND), 2);
  EXPECT_EQ(benchBg.getPosition(), benchUp);
  EXPECT_EQ(sidebarBg.getPosition(), sidebarOut);
  EXPECT_EQ(dress().workingCategory, 4) << "the sidebar keeps its category";
}

TEST_F(DressTest, ASlideAskedForWhileTheBenchOrSidebarStillMovesIsIgnored) {
  startDressOn(DESKTOP_IPHONE5);
  enterDress();
  settle();
  // Clicked directly because openCategory would wait 0.25 seconds, by which time the slides are
  // over.
  bench().clickItem(*std::dynamic_pointer_cast<Layer>(bench().container->getChildByTag(2)));
  // Three frames are 0.05 seconds, so both slides are still under way when the opposite ones are
  // asked for.
  frames(3);
  dress::toggleSidebar(false, false);
  dress::toggleBench(true);
  seconds(0.5f);
  EXPECT_FLOAT_EQ(rootChild(dress::_tagSidebarBg).getPositionX(), 640 - 141.f / 2) << "still shown";
  EXPECT_FLOAT_EQ(rootChild(dress::_tagBenchBg).getPositionY(), -235.f / 2) << "still down";
  // The same two calls at rest do take effect, which shows that it was the movement that stopped
  // them before. The sidebar ends at 640 + 70.5 and the bench at 117.5.
  dress::toggleSidebar(false, false);
  dress::toggleBench(true);
  seconds(0.3f);
  EXPECT_FLOAT_EQ(rootChild(dress::_tagSidebarBg).getPositionX(), 640 + 141.f / 2);
  EXPECT_FLOAT_EQ(rootChild(dress::_tagBenchBg).getPositionY(), 235.f / 2);
}

TEST_F(DressTest, MenuResetAsksThenPutsEveryGarmentBackButRemembersTheNecklace) {
  for (const std::string answer : {"Cancel", "Yes"}) {
    SCOPED_TRACE(answer);
    TearDown();
    SetUp();
    startDressOn(DESKTOP_IPHONE5);
    auto makeupLayer = makeMakeupLayer();
    enterDress(1, makeupLayer);
    settle();
    // Each number differs from the default, so a garment that was not put back can be told from
    // one that was. The necklace comes last and leaves 7 as the remembered choice.
    for (auto [category, number] : {std::pair{1, 5}, {2, 2}, {3, 4}, {6, 3}, {8, 6}, {5, 7}}) {
      openCategory(category);
      chooseItem(number);
    }
    // The answer must be queued before the question is asked. It reaches the scene only when the
    // callbacks are delivered, so nothing has been reset until then.
    platform::queueDialogAnswer(answer);
    menu().onReset(menu());
    deliver();
    seconds(0.3f);
    EXPECT_EQ(traced("dialog"),
              std::vector<std::string>{"dialog\tReset\tAre you sure you want to reset and start "
                                       "over?\tYes|Cancel\tanswer=" +
                                       answer});
    const bool yes = answer == "Yes";
    EXPECT_EQ(imageOf(*part(dress::_tagDress)),
              yes ? "dress/dress/dress-01.png" : "dress/dress/dress-05.png");
    EXPECT_EQ(imageOf(*part(dress::_tagCape)), yes ? "dress/capes/capes-01.png" : "dress/capes/capes-04.png");
    EXPECT_TRUE(part(dress::_tagDress)->isVisible());
    EXPECT_TRUE(part(dress::_tagCape)->isVisible());
    // These have no default garment, so the reset hides them and Cancel leaves them on.
    for (int tag : {dress::_tagShoes, dress::_tagScepter, dress::_tagNecklace})
      EXPECT_EQ(part(tag)->isVisible(), !yes) << tag;
    EXPECT_EQ(makeupPart(dress::_tagMakeupEarrings)->isVisible(), !yes);
    // The menu's reset takes the necklace off but keeps its number, unlike the sidebar's reset
    // entry, which clears it. The visit after this one depends on the number.
    EXPECT_EQ(makeup().makeupNecklaceId, std::optional<int>(7));
    // Yes also brings the bench back and slides the sidebar away; after Cancel the category stays
    // open as it was.
    EXPECT_EQ(rootChild(dress::_tagBenchBg).getPositionY(), yes ? 235.f / 2 : -235.f / 2);
    EXPECT_EQ(rootChild(dress::_tagSidebarBg).getPositionX(), yes ? 640 + 141.f / 2 : 640 - 141.f / 2);

    if (yes) {
      // After a trip to the makeup scene the remembered necklace is on the new model.
      enterDress(1, makeupLayer);
      EXPECT_TRUE(part(dress::_tagNecklace)->isVisible());
      EXPECT_EQ(imageOf(*part(dress::_tagNecklace)), "dress/necklace/necklace-07.png");
    }
  }
}

TEST_F(DressTest, BackToMakeupCarriesTheMakeupLayerAndANewModelRebuildsOnlyTheNecklaceFromIt) {
  startDressOn(DESKTOP_IPHONE5);
  auto makeupLayer = makeMakeupLayer();
  makeupLayer->getChildByTag(dress::_tagMakeupNecklace)->setVisible(true);  // chosen on an earlier visit
  enterDress(2, makeupLayer);
  settle();
  for (auto [category, number] : {std::pair{1, 6}, {6, 2}, {7, 4}, {5, 4}}) {
    openCategory(category);
    chooseItem(number);
  }
  // Weak references watch the two layers without keeping them alive, so the checks below show who
  // really holds them.
  std::weak_ptr<SpriteLayer> oldModel = dress()._layerModel.lock();
  std::weak_ptr<MakeupLayer> travelling = makeupLayer;
  makeupLayer.reset();  // from here on only the journey holds it

  menu().onBackward(menu());
  frames(2);
  EXPECT_EQ(starts, (std::vector<std::string>{"dress", "loading"}));
  EXPECT_TRUE(oldModel.expired()) << "the model stays behind";
  makeupLayer = travelling.lock();
  ASSERT_TRUE(makeupLayer) << "the loading screen's creation function holds it";
  // The layer must be taken off the old model before that model goes, or it could not be added to
  // a new parent later.
  EXPECT_EQ(makeupLayer->getParent(), nullptr);
  seconds(3.0f);
  EXPECT_EQ(starts, (std::vector<std::string>{"dress", "loading", "makeup"}));
  EXPECT_EQ(scene_makeup::stage().makeupLayer.lock(), makeupLayer) << "the makeup scene took it over";

  // On forward the makeup scene hands the same layer back.
  enterDress(2, makeupLayer);
  EXPECT_EQ(makeupLayer->getParent(), &model());
  // Earrings and headwear are part of the travelling layer and arrive as they were. The necklace
  // belongs to the model left behind and is put on again from the number kept on the makeup layer,
  // here 4.
  EXPECT_EQ(imageOf(*makeupPart(dress::_tagMakeupEarrings)), "makeup/earrings/earrings-02.png");
  EXPECT_EQ(imageOf(*makeupPart(dress::_tagMakeupHeadwear)), "makeup/headwear/headdress-04.png");
  EXPECT_TRUE(makeupPart(dress::_tagMakeupHeadwear)->isVisible());
  EXPECT_FALSE(makeupPart(dress::_tagMakeupNecklace)->isVisible()) << "the close-up necklace gives way";
  EXPECT_TRUE(part(dress::_tagNecklace)->isVisible());
  EXPECT_EQ(imageOf(*part(dress::_tagNecklace)), "dress/necklace/necklace-04.png");
  EXPECT_EQ(imageOf(*part(dress::_tagDress)), "dress/dress/dress-01.png") << "a new model starts afresh";
}

TEST_F(DressTest, TheMakeupScenesOwnLayerBecomesTheHeadWithItsPaintLayers) {
  startDressOn(DESKTOP_IPHONE5);
  run(scene_makeup::create(1));
  MakeupLayerPtr face = scene_makeup::stage().makeupLayer.lock();
  ASSERT_TRUE(face);
  // Counted before the handover, so a paint layer or a part of the face lost on the way to the
  // model shows up.
  const size_t parts = face->getChildrenCount();
  ASSERT_GE(parts, 12u) << "six paint layers and the face's parts";

  run(scene_dress::create(1, face, nullptr));
  EXPECT_EQ(face->getParent(), &model());
  EXPECT_EQ(face->getChildrenCount(), parts);
  // Its corner, not its centre, lands on the body's neck.
  EXPECT_EQ(face->getBoundingBox().origin, engine::Vec2(250.5f, 709.4f));
  // On this canvas 640 points shrink to 640 * 0.240 = 153.6, the width of the head.
  EXPECT_NEAR(face->getBoundingBox().size.width, __G__canvasSize.width * 0.240f, 0.01f);
}

TEST_F(DressTest, TheModelGoesToTheShowAndComesBackDressedWithItsHeadUnchanged) {
  startDressOn(DESKTOP_IPHONE5);
  enterDress();
  settle();
  openCategory(1);
  chooseItem(7);
  openCategory(8);
  chooseItem(5);
  SpriteLayerPtr dressed = dress()._layerModel.lock();
  auto head = makeup().shared_from_this();
  // Place and scale are noted before the journey because the head must not be fitted a second time
  // on return. Scaling it again would leave 0.240 * 0.240 = 0.0576.
  const engine::Vec2 headAt = head->getPosition();
  const float headScale = head->getScale();

  menu().onForward(menu());
  frames(2);
  EXPECT_EQ(dressed->getParent(), nullptr) << "travels detached";
  seconds(3.0f);
  ASSERT_EQ(starts, (std::vector<std::string>{"dress", "loading", "show"}));
  EXPECT_EQ(scene_show::stage().model.lock(), dressed);
  EXPECT_EQ(dressed->getParent(), scene_show::stage().backgroundLayer.lock().get());
  // Moved off its place on purpose, so that the check for the canvas centre below proves that the
  // dress scene puts the model back.
  dressed->setPosition(400, 500);  // dragged about in the show

  scene_show::stage().menu.lock()->onForward(*scene_show::stage().menu.lock());
  seconds(3.0f);
  ASSERT_EQ(starts, (std::vector<std::string>{"dress", "loading", "show", "loading", "dress"}));
  EXPECT_EQ(dress()._layerModel.lock(), dressed);
  EXPECT_EQ(dressed->getParent(), dress()._layerBackground.lock().get());
  EXPECT_EQ(dressed->getLocalZOrder(), dress::_layerModelZOrder);
  EXPECT_EQ(dressed->getPosition(), __G__canvasCenter);
  // In the dress scene she stands still, so the settings for dragging her must be off on return.
  EXPECT_FALSE(dressed->moveOnTouch);
  EXPECT_FALSE(dressed->touchThroughTransparentStrict);
  EXPECT_EQ(imageOf(*part(dress::_tagDress)), "dress/dress/dress-07.png");
  EXPECT_EQ(imageOf(*part(dress::_tagScepter)), "dress/scepter/hand-05.png");
  EXPECT_EQ(&makeup(), head.get());
  EXPECT_EQ(head->getPosition(), headAt);
  EXPECT_FLOAT_EQ(head->getScale(), headScale);
  EXPECT_EQ(dress().workingCategory, 0) << "the new scene's sidebar starts afresh";

  // The scene works on the returned model as on its own.
  settle();
  // The sidebar and its garments must reach the parts of the model that came back, not parts of
  // one built for the new scene.
  openCategory(1);
  chooseItem(8);
  EXPECT_EQ(imageOf(*part(dress::_tagDress)), "dress/dress/dress-08.png");
}

TEST_F(DressTest, ATripToTheShowAndBackLeavesNoNodeBehind) {
  startDressOn(DESKTOP_IPHONE5);
  run(engine::Scene::create("before"));
  frames(2);
  // Counted while a plain scene runs, and compared at the end under another plain scene, so the
  // two counts differ only by what the trip left behind. Nodes that held each other through their
  // callbacks would raise the second one.
  const int64_t baseline = engine::Node::liveCount();
  // No layer is kept in a local variable here, since a reference held by the test would itself
  // keep nodes alive and spoil the count.
  enterDress();
  settle();
  openCategory(1);
  chooseItem(4);
  menu().onForward(menu());
  waitFor("show");
  show().menu.lock()->onForward(*show().menu.lock());
  waitFor("dress");
  run(engine::Scene::create("after"));
  frames(2);
  EXPECT_EQ(engine::Node::liveCount(), baseline);
}

TEST_F(DressTest, LeavingEmptiesTheTextureCache) {
  startDressOn(DESKTOP_IPHONE5);
  enterDress();
  settle();
  // The cache has to hold something first, or finding it empty afterwards would say nothing.
  ASSERT_GT(engine::TextureCache::getInstance().size(), 0u);
  run(engine::Scene::create("elsewhere"));
  EXPECT_EQ(engine::TextureCache::getInstance().size(), 0u);
}

}  // namespace
}  // namespace scenes::testing
