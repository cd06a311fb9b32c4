/*
 * Builds the spa, makeup and dress benches on simulated phones and iPads and compares them with
 * hand-written tables of places, pictures, sounds and pick-up handling. The fixture's `on` comes
 * first in each run: it sets the device and design size, then puts a plain picture of known size
 * into the texture cache under the names the catalogues ask for. A bench is created after that,
 * and its tools are looked up by page and index or by tag. The texture cache and
 * `ButtonLayer::classDefaults` are shared by the whole process, so TearDown empties both. The
 * dress bench tests add a running scene and send touches through its root layer.
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "game/shell/ShellFixture.h"
#include "layers/ButtonLayer.h"
#include "layers/Layer.h"
#include "layers/SpriteLayer.h"
#include "tools/config_bench.h"

namespace {

using engine::Vec2;
using shell::testing::Device;

constexpr int TOOL_W = 40, TOOL_H = 30;  // every picture here, so corners and centres are known
// The same path as CLICK below, so a change of the bench's sound has to be made in both.
const std::string BENCH_SOUND = "sfx/common/bottom icon click.mp3";

class ConfigBench : public shell::testing::ShellTest {
 protected:
  // Has to run after SetUp and before a bench is created, since the layout is worked out from the
  // device and the tools take their size from the pictures registered here. It also drops any
  // class defaults left by earlier code.
  void on(const Device& device) {
    setUpOn(device);
    // More than one pixel per point stands for the iPad throughout these tests. It gets a fixed
    // 768 x 1024 design size, while a phone gets 640 by its own frame height.
    const bool ipad = device.pixelsPerPoint > 1;
    __G__setDesignResolutionSize(ipad ? 768 : 640, ipad ? 1024 : device.frame.height);
    ButtonLayer::classDefaults = {};
    // The catalogues themselves tell which pictures are needed, so a new row gets its tool, shadow
    // and pick-up pictures without a change here. An image used by several rows is simply
    // registered again.
    for (auto* catalogue : {&config_bench::_spaBench, &config_bench::_makeupBench}) {
      for (const auto& r : (*catalogue)()) {
        picture(r.image);
        if (r.shadow) picture(*r.shadow);
        if (r.pickupStateImage) picture(*r.pickupStateImage);
      }
    }
  }
  void TearDown() override {
    ButtonLayer::classDefaults = {};
    engine::TextureCache::getInstance().removeAllTextures();
    ShellTest::TearDown();
  }
  // w x h points at the device's pixels per point.
  static void picture(const std::string& name, int w = TOOL_W, int h = TOOL_H) {
    // Sizes are given in points and textures in pixels. At a factor of 2 the default 40 x 30
    // points become 80 x 60 pixels, and the loop below fills w * h * f * f = 4800 of them.
    const int f = static_cast<int>(engine::Director::getInstance().getContentScaleFactor());
    auto texture = engine::Texture::create(w * f, h * f);
    for (int i = 0; i < w * h * f * f; ++i) texture->data()[i] = 0xff808080u;
    texture->setName(name);
    engine::TextureCache::getInstance().addTexture(name, texture);
  }
  // The tool's lower-left corner on its page.
  static Vec2 cornerOnPage(const BenchLayer& bench, const ToolLayer& tool, int page) {
    // A tool's position is its centre, and the pages lie side by side in one container, each a
    // bench width wide. On a 640 wide bench a tool at x 732 on page 2 has its corner at 732 - 20 -
    // 640 = 72.
    return {tool.getPositionX() - TOOL_W / 2.f - (page - 1) * bench.getContentSize().width,
            tool.getPositionY() - TOOL_H / 2.f};
  }
  // A missing node gives a text that matches no table entry, so the comparison fails with a
  // readable message instead of a null access.
  static std::string imageOf(const engine::NodePtr& node) { return node ? node->imagePath() : "(none)"; }
};

// One row of a catalogue as the scenes rely on it. Empty texts: none.
struct Row {
  // Pages and indexes start at 1, and the index starts again on each page. The tag is unique
  // within a catalogue but need not follow the order: on spa page 4 the tags run 10, 11, 12, 31,
  // 32, 13.
  int page, index, tag;
  const char* image;
  const char* shadow;
  int z;
  bool pickUp;
  const char* touchSound;  // "-": none of its own
  const char* sound;       // what a touch plays: its own, the bench's, or "" for silence
  std::optional<Vec2> pointPhone, pointPad;
  // The defaults describe a tool that keeps its size and angle when picked up.
  float scale = 1, turn = 0;
  // Having a value counts as much as the value itself: it also says that the tool centres itself
  // on the finger when touched.
  std::optional<Vec2> centreOffset = {};
  // Empty means that the tool has no separate pick-up state at all, and not just that its picture
  // is unknown.
  const char* pickupImage = "";
};

// Three spa rows use this picture, and the position test recognises the showers by it in order to
// leave them out of the row check.
const char* const SHOWER = "spa/tools/1.png";
const Vec2 SHOWER_PHONE{-26, 759}, SHOWER_PAD{-20, 1820};
const char* const CLICK = "sfx/common/bottom icon click.mp3";
const char* const MENU_CLICK = "sfx/common/menu-item-click.mp3";

// Tags can't be worked out from file names: tag 8 shows 9a.png and tag 9 shows 8a.png. Page and
// index must match what the bench gives out, because the rows are looked up by them.
const std::vector<Row> SPA = {
    {1, 1, 1, "spa/tools/2.png", "", 1, false, "-", CLICK, {}, {}},
    {1,
     2,
     2,
     "spa/tools/3a.png",
     "spa/tools/3b.png",
     1,
     true,
     "sfx/spa/p1_sponge select.mp3",
     "sfx/spa/p1_sponge select.mp3",
     {},
     {},
     1.1f},
    {1, 3, 3, SHOWER, "", 1, true, "-", "", SHOWER_PHONE, SHOWER_PAD, 1.1f, 0, {}, "spa/tools/1b.png"},
    {2, 1, 4, "spa/tools/4.png", "", 1, false, "-", CLICK, {}, {}},
    {2, 2, 5, "spa/tools/5.png", "", 1, true, "sfx/spa/p2_scrub select.mp3", "sfx/spa/p2_scrub select.mp3",
     Vec2(91.5f, 95.5f), Vec2(150, 252), 1.1f, 0, Vec2(12, -27), "spa/tools/6.png"},
    {2, 3, 6, SHOWER, "", 1, true, "-", "", SHOWER_PHONE, SHOWER_PAD, 1.1f, 0, {}, "spa/tools/1b.png"},
    {3,
     1,
     7,
     "spa/tools/7a.png",
     "spa/tools/7b.png",
     1,
     true,
     "sfx/spa/p3_steam machine select.mp3",
     "sfx/spa/p3_steam machine select.mp3",
     {},
     {},
     1.1f},
    {3, 2, 8, "spa/tools/9a.png", "spa/tools/9b.png", 1, true, "sfx/spa/p3_pimple tool select.mp3",
     "sfx/spa/p3_pimple tool select.mp3", Vec2(7, 35), Vec2(27, 84), 1.1f, 45, Vec2(5, -25)},
    {3, 3, 9, "spa/tools/8a.png", "spa/tools/8b.png", 1, true, "sfx/spa/p3_forcept select.mp3",
     "sfx/spa/p3_forcept select.mp3", Vec2(33, 33), Vec2(55, 88), 1.1f},
    {4, 1, 10, "spa/tools/10.png", "", 1, false, "-", CLICK, {}, {}},
    {4, 2, 11, "spa/tools/11.png", "", 2, true, "sfx/spa/p4_facial mask tool select.mp3",
     "sfx/spa/p4_facial mask tool select.mp3", Vec2(5, 162), Vec2(30, 377), 1.1f},
    {4, 3, 12, "spa/tools/12.png", "", 1, false, "-", CLICK, {}, {}},
    {4, 4, 31, "spa/tools/12b.png", "", 1, true, MENU_CLICK, MENU_CLICK, {}, {}, 1.5f},
    {4, 5, 32, "spa/tools/12b.png", "", 1, true, MENU_CLICK, MENU_CLICK, {}, {}, 1.5f},
    {4, 6, 13, SHOWER, "", 1, true, "-", "", SHOWER_PHONE, SHOWER_PAD, 1.1f, 0, {}, "spa/tools/1b.png"},
    {5, 1, 15, "spa/tools/14a.png", "", 1, false, "-", CLICK, {}, {}},
    {6, 1, 16, "spa/tools/15.png", "", 1, false, "-", CLICK, {}, {}},
    {6,
     2,
     17,
     "spa/tools/16a.png",
     "spa/tools/16b.png",
     1,
     true,
     "sfx/spa/p6_powder sponge select.mp3",
     "sfx/spa/p6_powder sponge select.mp3",
     {},
     {},
     1.1f},
    {6, 3, 18, "spa/tools/17.png", "", 1, false, "-", CLICK, {}, {}},
    {6,
     4,
     19,
     "spa/tools/18a.png",
     "spa/tools/18b.png",
     1,
     true,
     "sfx/spa/p6_powder tool select.mp3",
     "sfx/spa/p6_powder tool select.mp3",
     {},
     {},
     1.1f,
     -90},
    {6, 5, 20, "menu/28.png", "", 1, false, "-", CLICK, {}, {}},
};

// No makeup tool has a touch sound of its own. The sound column therefore shows the bench's click,
// except for tags 9 and 11, whose default is silence.
const std::vector<Row> MAKEUP = {
    {1, 1, 1, "makeup/hair/0.png", "", 1, false, "-", CLICK, {}, {}},
    {1, 2, 2, "makeup/pupil/0.png", "", 1, false, "-", CLICK, {}, {}},
    {2, 1, 3, "makeup/eyebrow/3a.png", "makeup/eyebrow/3b.png", 1, true, "-", CLICK, Vec2(38, 32),
     Vec2(7, 27), 1.1f, 45},
    {2, 2, 4, "makeup/eyeline/4a.png", "makeup/eyeline/4b.png", 1, true, "-", CLICK, Vec2(5, 33), Vec2(8, 67),
     1.1f, 45},
    {2, 3, 5, "makeup/eyeshadow/5a.png", "makeup/eyeshadow/5b.png", 1, true, "-", CLICK, Vec2(40, 18),
     Vec2(14, 31), 1.1f, 45},
    {3, 1, 6, "makeup/eyelash/color/6a.png", "makeup/eyelash/color/6b.png", 1, false, "-", CLICK, {}, {}},
    {3, 2, 7, "makeup/eyelash/shape/7a.png", "makeup/eyelash/shape/7b.png", 1, true, "-", CLICK,
     Vec2(45, 170), Vec2(27, 373), 1.1f, -60},
    {4, 1, 8, "makeup/blusher/normal/8.png", "", 1, false, "-", CLICK, {}, {}},
    {4, 2, 9, "makeup/blusher/normal/9.png", "", 2, true, "-", "", {}, {}, 1.1f},
    {4, 3, 10, "makeup/blusher/starry/11.png", "", 1, false, "-", CLICK, {}, {}},
    {4, 4, 11, "makeup/blusher/starry/12.png", "", 2, true, "-", "", Vec2(7, 56), Vec2(33, 121), 1.1f},
    {5, 1, 12, "makeup/lipstick/normal/12a.png", "makeup/lipstick/normal/12b.png", 1, true, "-", CLICK,
     Vec2(47, 162), Vec2(44, 343), 1.1f, -30},
    {5, 2, 13, "makeup/lipstick/starry/13a.png", "makeup/lipstick/starry/13b.png", 1, true, "-", CLICK,
     Vec2(48, 166), Vec2(37, 375), 1.1f, -30},
    {6, 1, 14, "makeup/earrings/0.png", "", 1, false, "-", CLICK, {}, {}},
    {6, 2, 15, "makeup/headwear/0.png", "", 1, false, "-", CLICK, {}, {}},
    {6, 3, 20, "menu/28.png", "", 1, false, "-", CLICK, {}, {}},
};

// SetUp and TearDown are called by hand for each case, on top of the pair that GoogleTest runs
// around the whole test. Both must therefore bear being called twice in a row.
TEST_F(ConfigBench, EveryToolIsFoundByPageAndIndexWithItsLookAndHandling) {
  struct Case {
    const char* name;
    const Device* device;
    // A function instead of a finished bench, because the bench has to be built after `on` has set
    // the case's device and registered its pictures.
    BenchLayerPtr (*create)();
    const std::vector<Row>* rows;
  };
  const std::vector<Case> cases = {
      {"spa, iPhone 5", &shell::testing::IOS_IPHONE5, config_bench::createSpaBench, &SPA},
      {"spa, iPad", &shell::testing::IOS_IPAD, config_bench::createSpaBench, &SPA},
      {"makeup, iPhone 4", &shell::testing::DESKTOP_IPHONE4, config_bench::createMakeupBench, &MAKEUP},
      {"makeup, iPad", &shell::testing::IOS_IPAD, config_bench::createMakeupBench, &MAKEUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    on(*c.device);
    const bool ipad = c.device->pixelsPerPoint > 1;
    auto bench = c.create();
    EXPECT_EQ(bench->getContentSize(), engine::Size(__G__canvasSize.width, ipad ? 350.f : 320.f));
    EXPECT_EQ(bench->pages, 6);
    EXPECT_FALSE(ButtonLayer::classDefaults.defaultTouchSound);  // cleared after the build
    for (const auto& r : *c.rows) {
      SCOPED_TRACE("page " + std::to_string(r.page) + ", index " + std::to_string(r.index));
      auto tool = bench->getTool(r.page, r.index);
      // Leaves the test at once on a missing tool, since the lines below would dereference null.
      // GoogleTest's own TearDown still runs in that case.
      ASSERT_TRUE(tool);
      EXPECT_EQ(tool->getTag(), r.tag);
      // Both ways of lookup must lead to the same object, not to an equal copy, or a scene could
      // set up one tool and the player touch another.
      EXPECT_EQ(bench->getTool(r.tag), tool);
      EXPECT_EQ(imageOf(tool->getStateSprite("normal")), r.image);
      EXPECT_EQ(tool->getLocalZOrder(), r.z);
      // A shadow is a child of the container beside its tool, not of the tool, and is found under
      // the tool's tag plus a fixed start: tool 2 has its shadow at _SHADOW_TAG_START + 2. The
      // result is null for a tool without a shadow.
      auto shadow = bench->container->getChildByTag(BenchLayer::_SHADOW_TAG_START + r.tag);
      EXPECT_EQ(shadow ? imageOf(shadow) : "", r.shadow);
      if (shadow) EXPECT_EQ(shadow->getPosition(), tool->getPosition());  // drawn at the tool's corner
      EXPECT_EQ(tool->canPickUp, r.pickUp);
      EXPECT_EQ(tool->touchSound.value_or("-"), r.touchSound);
      // The tool's own sound wins over the bench's default, so spa tag 5 gives its scrub sound and
      // tag 4 the click. A tool with neither gives "(none)", which no row accepts; this keeps a
      // forgotten default apart from intended silence.
      EXPECT_EQ(tool->touchSound.value_or(tool->defaultTouchSound.value_or("(none)")), r.sound);
      // A tool point lies on the tool's own picture, shared and the same size in points on every class.
      const auto point = r.pointPhone;
      // Tool points are measured from the picture's lower-left corner. Without one in the table
      // the middle is expected, which is (20, 15) for the 40 x 30 pictures.
      EXPECT_EQ(tool->toolPointLocal, point.value_or(Vec2(TOOL_W / 2.f, TOOL_H / 2.f)));
      EXPECT_FLOAT_EQ(tool->scaleOnPickUp, r.scale);
      EXPECT_FLOAT_EQ(tool->rotateOnPickUp, r.turn);
      EXPECT_EQ(tool->moveOnTouchAutoCenter, r.centreOffset.has_value());
      if (r.centreOffset) EXPECT_EQ(tool->moveOnTouchCenterOffset, *r.centreOffset);
      // Tag 20 is the last row of both tables and the one tool with a pause between clicks.
      EXPECT_EQ(tool->minClickInterval, r.tag == 20 ? 2.f : 0.f);
      const std::string pickup = r.pickupImage;
      EXPECT_EQ(tool->spriteStateOnPickUp.value_or(""), pickup.empty() ? "" : "pickup");
      EXPECT_EQ(pickup.empty() ? "" : imageOf(tool->getStateSprite("pickup")), pickup);
    }
    // An index past the end must give null instead of failing. The spa has 21 rows, so this asks
    // page 1 for index 22 although it holds 3 tools.
    EXPECT_FALSE(bench->getTool(1, static_cast<int>(c.rows->size()) + 1));
    TearDown();
  }
}

TEST_F(ConfigBench, FixedPlacesAndTheRuleForTheOthers) {
  struct Place {
    int page, index;
    // `phone` is in points, `pad` in frame pixels at two a point. The pad values are halved before
    // the comparison, so {671, 250} is expected at (335.5, 125).
    Vec2 phone, pad;
  };
  // The three showers share one place, and their corner lies below the bench's lower edge. Their
  // tool point brings them back to the page: on the phone (485 - 26, -547 + 759) is (459, 212).
  const std::vector<Place> spa = {
      {1, 2, {282, 105}, {671, 250}},     {4, 3, {258, 119}, {601, 226}},
      {4, 4, {266, 128}, {617, 249}},     {4, 5, {336, 128}, {777, 249}},
      {6, 5, {571, 101}, {1376, 233}},    {1, 3, {485, -547}, {1214, -1253}},
      {2, 3, {485, -547}, {1214, -1253}}, {4, 6, {485, -547}, {1214, -1253}},
  };
  const std::vector<Place> makeup = {{2, 1, {72, 127}, {227, 280}}, {6, 3, {571, 116}, {1376, 233}}};
  for (const Device* device : {&shell::testing::IOS_IPHONE5, &shell::testing::IOS_IPAD}) {
    const bool ipad = device->pixelsPerPoint > 1;
    SCOPED_TRACE(ipad ? "iPad" : "iPhone");
    SetUp();
    on(*device);
    // Both benches are built while this list is made, before the loop body runs, and so after `on`
    // for the device at hand.
    for (auto [bench, places] : {std::pair{config_bench::createSpaBench(), &spa},
                                 std::pair{config_bench::createMakeupBench(), &makeup}}) {
      for (const auto& p : *places) {
        SCOPED_TRACE("page " + std::to_string(p.page) + ", index " + std::to_string(p.index));
        EXPECT_EQ(cornerOnPage(*bench, *bench->getTool(p.page, p.index), p.page), ipad ? p.pad / 2 : p.phone);
      }
      // The others: left to right in catalogue order, bottom edges in the device's band.
      for (int page = 1; page <= 6; ++page) {
        // Starts below zero so that a first tool whose corner lies at x 0 still passes the strict
        // comparison.
        float lastX = -1;
        // The first null ends the page, which relies on indexes without gaps: tools behind a gap
        // would go unchecked.
        for (int i = 1; auto tool = bench->getTool(page, i); ++i) {
          if (tool->getStateSprite("normal")->imagePath() == SHOWER) continue;
          const Vec2 corner = cornerOnPage(*bench, *tool, page);
          EXPECT_GT(corner.x, lastX) << "page " << page << ", index " << i;
          // Tools with a fixed place are held to the band as well. Makeup tool 1 on page 2 sits
          // right on the iPad's upper limit, with 280 / 2 = 140.
          EXPECT_GE(corner.y, ipad ? 103 : 95);
          EXPECT_LE(corner.y, ipad ? 140 : 133);
          lastX = corner.x;
        }
      }
    }
    TearDown();
  }
}

// The next arrow's corner lies 69 points from the frame's edge: its touch reaches 88 wide, to the left.
TEST_F(ConfigBench, TheNextArrowIsTouchable88PointsWideWithinTheFrame) {
  on(shell::testing::IOS_IPHONE5);
  // Has to come after `on`, which has already stored a 40 x 30 picture under this name, and before
  // the bench is built. The size assertion below makes sure that the larger one was taken.
  picture("menu/28.png", 66, 88);
  auto bench = config_bench::createSpaBench();
  auto next = bench->getTool(6, 5);
  ASSERT_EQ(next->getContentSize(), (engine::Size{66, 88}));
  // (33, 44) is the middle of the 66 x 88 picture. With its corner at x 571 there are 640 - 571 =
  // 69 points to the frame's edge and the picture takes 66, which leaves no room for a wider touch
  // on the right.
  const engine::Vec2 centre = next->convertToWorldSpace({33, 44});
  EXPECT_TRUE(next->touchHit(centre.x + 32, centre.y)) << "its right edge";
  EXPECT_TRUE(next->touchHit(centre.x - 54, centre.y)) << "22 points left of its picture";
  // The 88 points are the picture's 66 and 22 more on the left, so the touch reaches 33 + 22 = 55
  // points left of the centre: 54 still hits and 58 misses.
  EXPECT_FALSE(next->touchHit(centre.x - 58, centre.y));
}

TEST_F(ConfigBench, ShowersAreThreeToolsFromOneTemplateAndEveryBuildIsNew) {
  on(shell::testing::IOS_IPAD);
  auto bench = config_bench::createSpaBench();
  // Holds plain addresses, so the set grows to three only if the showers are separate objects and
  // not one tool listed on three pages.
  std::set<ToolLayer*> showers;
  for (int tag : {3, 6, 13}) {
    auto shower = bench->getTool(tag);
    ASSERT_TRUE(shower);
    showers.insert(shower.get());
    ASSERT_TRUE(shower->moveBounds);
    // The bounds reach as far below zero as above it, here from -1016.5 to 1016.5. This lets the
    // shower rest below the bench and still be carried up.
    EXPECT_EQ(*shower->moveBounds, engine::Rect(0, -2033 / 2.f, 768, 2033));  // frame pixels, two a point
  }
  EXPECT_EQ(showers.size(), 3u);
  EXPECT_NE(config_bench::createSpaBench()->getTool(3), bench->getTool(3));
  // Changes the device within the test. The pictures are registered again at the phone's scale,
  // and the bench built next is laid out for the phone, while the first bench is left as it was.
  on(shell::testing::IOS_IPHONE5);
  EXPECT_EQ(*config_bench::createSpaBench()->getTool(6)->moveBounds, engine::Rect(0, -854, 640, 2 * 854));
}

TEST_F(ConfigBench, BenchDefaultTouchSoundReachesOnlyTheBenchTools) {
  on(shell::testing::IOS_IPHONE5);
  // Must follow `on`, which resets the class defaults and would wipe this value.
  ButtonLayer::classDefaults.defaultTouchSound = "sfx/scene.mp3";  // a scene's own group, before
  auto before = ButtonLayer::create();
  // Creating a bench gives its own sound to the bench's tools and leaves the class default empty
  // afterwards; the scene's earlier value isn't put back. A scene that wants its sound for later
  // buttons has to set it again.
  auto bench = config_bench::createMakeupBench();
  auto after = ButtonLayer::create();
  // A button takes the default when it is created and keeps it, whatever happens to the class
  // default later.
  EXPECT_EQ(before->defaultTouchSound, "sfx/scene.mp3");
  EXPECT_EQ(bench->getTool(1)->defaultTouchSound, BENCH_SOUND);
  EXPECT_FALSE(after->defaultTouchSound);
  EXPECT_FALSE(ButtonLayer::classDefaults.defaultTouchSound);
}

// Puts a dress bench into a running scene, so that touches can enter at the root layer as in the
// game, and notes the tags of the items that were clicked.
class DressBench : public ConfigBench {
 protected:
  // Can be called several times in one test, which is why it clears `clicks` and builds a new
  // scene. The order matters: device, then pictures, then bench.
  DressBenchLayerPtr make(const Device& device, float w = 640, float h = 235) {
    on(device);
    clicks.clear();
    // Pictures 19 to 26 belong to tags 1 to 8, so the number is the tag plus 18. At 97 points wide
    // and 14 apart they give the row's step of 111.
    for (int n = 19; n <= 26; ++n) picture("menu/" + std::to_string(n) + ".png", 97, 97);
    picture("menu/28.png", 66, 80);
    root = Layer::create();
    auto scene = engine::Scene::create("dress");
    engine::Director::getInstance().runWithScene(scene);
    scene->addChild(root);
    auto bench = config_bench::createDressBench(w, h);
    // The position is the bench's centre, so its lower-left corner falls on the root's origin.
    // While the row is unscrolled, an item's position in the container can then be used directly
    // as a touch point on the root.
    bench->setPosition(w / 2, h / 2);
    root->addChild(bench);
    root->addToTouchResponders(bench);
    // The eight items and the next arrow, tag 9, report through the same table of handlers.
    for (int tag = 1; tag <= 9; ++tag)
      bench->onClick[tag] = [this](Layer& sender) { clicks.push_back(sender.getTag()); };
    return bench;
  }
  LayerPtr root;
  std::vector<int> clicks;
};

TEST_F(DressBench, NineItemsInARow) {
  auto bench = make(shell::testing::IOS_IPHONE5);
  EXPECT_FALSE(bench->paginated);
  EXPECT_EQ(bench->direction, SCROLL_DIRECTION_HORIZONTAL);
  EXPECT_EQ(bench->className(), "ScrollLayer") << "as the game names it in tree dumps";
  EXPECT_EQ(bench->getContentSize(), engine::Size(640, 235));
  // Nine steps of 111 make 999 points in a 640 wide window. This is where the offset 640 - 999 =
  // -359 for the right end comes from in the tests below.
  EXPECT_EQ(bench->containerSize, engine::Size(9 * 111, 235));
  EXPECT_EQ(bench->container->getContentSize(), engine::Size(9 * 111, 235));
  EXPECT_EQ(bench->container->liveTouchResponders().size(), 9u);
  for (int tag = 1; tag <= 8; ++tag) {
    SCOPED_TRACE(tag);
    auto item = bench->container->getChildByTag(tag);
    ASSERT_TRUE(std::dynamic_pointer_cast<SpriteLayer>(item));
    EXPECT_FALSE(std::dynamic_pointer_cast<ButtonLayer>(item));  // no touch sound of its own
    EXPECT_EQ(std::dynamic_pointer_cast<SpriteLayer>(item)->getSprite()->imagePath(),
              "menu/" + std::to_string(tag + 18) + ".png");
    // The first centre is the 14 point margin plus half of 97, and each further item adds 111: tag
    // 2 lies at x 173.5, y 151.5.
    EXPECT_EQ(item->getPosition(), Vec2(14 + 48.5f + (tag - 1) * 111, 103 + 48.5f));
    EXPECT_EQ(item->getLocalZOrder(), 1);
  }
  auto next = std::dynamic_pointer_cast<ButtonLayer>(bench->container->getChildByTag(9));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->getSprite()->imagePath(), "menu/28.png");
  // The arrow takes the ninth step but is 66 wide, so half of that is 33 and x becomes 14 + 33 +
  // 888 = 935. It sits 20 points lower than the items, at y 131.5.
  EXPECT_EQ(next->getPosition(), Vec2(14 + 33 + 8 * 111, 103 + 48.5f - 20));
  EXPECT_FLOAT_EQ(next->minClickInterval, 2);
  EXPECT_EQ(next->defaultTouchSound, BENCH_SOUND);
  EXPECT_FALSE(ButtonLayer::classDefaults.defaultTouchSound);
}

TEST_F(DressBench, IPadSizes) {
  // Frame pixels of the iPad (buttons 231 wide, 12 apart, from (12, 231)), two a point.
  auto bench = make(shell::testing::IOS_IPAD, 768, 279.5f);
  // A step is 231 + 12 = 243 pixels, or 121.5 points, so the nine take 1093.5 points.
  EXPECT_EQ(bench->containerSize, engine::Size(9 * 121.5f, 279.5f));
  // Half a button is 231 / 4 = 57.75 points, although the registered picture is 97 points wide.
  // The place comes from the layout's numbers and not from the picture.
  EXPECT_EQ(bench->container->getChildByTag(2)->getPosition(), Vec2(6 + 57.75f + 121.5f, 115.5f + 57.75f));
}

TEST_F(DressBench, AnItemClicksOnlyWhenTheFingerStayedWithinTheThreshold) {
  struct Case {
    const char* name;
    const Device* device;
    // The way there and back adds up: {10, 0} is 10 out and 10 back, 20 in all, which still
    // clicks. The limit is 20 points on both devices, which is 40 frame pixels on the iPad.
    std::vector<float> path;  // x of the moves after a press at x 0
    bool clicks;
  };
  const std::vector<Case> cases = {
      {"no travel", &shell::testing::IOS_IPHONE5, {}, true},
      {"exactly 20 points back and forth", &shell::testing::IOS_IPHONE5, {10, 0}, true},
      {"21 points", &shell::testing::IOS_IPHONE5, {-21}, false},
      {"exactly 40 frame pixels on iPad", &shell::testing::IOS_IPAD, {20}, true},
      {"21 points on iPad", &shell::testing::IOS_IPAD, {10, 21}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto bench = make(*c.device);
    auto item = std::dynamic_pointer_cast<Layer>(bench->container->getChildByTag(3));
    const engine::Color3B colour = item->getChildByTag(SpriteLayer::kTagSprite)->getColor();
    // The handlers are called directly on the item, past the root and the scroll view, so nothing
    // but the item's own count of the finger's travel decides about the click.
    item->touchBeganHandler(*item, 0, 50);
    EXPECT_NE(item->getChildByTag(SpriteLayer::kTagSprite)->getColor(), colour);  // dimmed while pressed
    for (float x : c.path) item->touchMovedHandler(*item, x, 50);
    // Releases where the last move ended, so that the release itself adds no travel.
    item->touchEndedHandler(*item, c.path.empty() ? 0 : c.path.back(), 50);
    EXPECT_EQ(item->getChildByTag(SpriteLayer::kTagSprite)->getColor(), colour);
    EXPECT_EQ(clicks, c.clicks ? std::vector<int>{3} : std::vector<int>{});
    TearDown();
  }
}

TEST_F(DressBench, TapsThroughTheRowReachTheItemsAndADragScrolls) {
  auto bench = make(shell::testing::IOS_IPHONE5);
  const Vec2 second = bench->container->getChildByTag(2)->getPosition();
  root->onTouch("began", second.x, second.y);
  root->onTouch("ended", second.x, second.y);
  const Vec2 next = bench->container->getChildByTag(9)->getPosition();
  // The next button lies past the window's right edge until the row is scrolled.
  bench->scrollView->setContentOffset({640 - 999, 0});
  // The scrolled row is 359 points further left, which brings the arrow from x 935 to 576, inside
  // the window.
  root->onTouch("began", next.x - 359, next.y);
  root->onTouch("ended", next.x - 359, next.y);
  // A drag along the row does not click.
  root->onTouch("began", second.x - 359, second.y);
  for (float dx = 10; dx <= 100; dx += 10) root->onTouch("moved", second.x - 359 + dx, second.y);
  root->onTouch("ended", second.x - 259, second.y);
  EXPECT_EQ(clicks, (std::vector<int>{2, 9}));
}

TEST_F(DressBench, ScanThroughShowsTheRightEndThenSweepsToTheLeft) {
  auto bench = make(shell::testing::IOS_IPHONE5);
  bench->scanThroughAnimate(0.5f, 0.5f);
  // The jump to the right end is made by the call itself, before any frame has run, so the row's
  // start isn't seen first.
  EXPECT_EQ(bench->scrollView->getContentOffset(), Vec2(640 - 999, 0));
  // The three checks fall after 29, 49 and 64 frames: while the row still waits, on its way, and
  // at rest at the left end.
  frames(29);
  EXPECT_EQ(bench->scrollView->getContentOffset(), Vec2(640 - 999, 0));
  frames(20);
  const float midway = bench->scrollView->getContentOffset().x;
  // Both limits are strict, which tells a gradual sweep from a single jump to the end.
  EXPECT_GT(midway, 640 - 999);
  EXPECT_LT(midway, 0);
  frames(15);
  EXPECT_EQ(bench->scrollView->getContentOffset(), Vec2(0, 0));
}

}  // namespace
