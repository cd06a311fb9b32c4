#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "game/layers/LayerFixture.h"
#include "menus/config_sidebar.h"

namespace {

constexpr const char* CLICK = "sfx/common/right side icon click.mp3";
constexpr float WIDTH = 141, HEIGHT = 500, CENTER_X_OFFSET = 15, GAP = 27;
// The window's lower-left corner in the world (the root lies at the origin).
constexpr float LEFT = 500, BOTTOM = 100;
// Items of the long list: 90 x 100, so each takes 127 points of the container.
constexpr float ITEM_W = 90, ITEM_H = 100, STEP = ITEM_H + GAP;

// A makeup-scene sidebar (iPhone sizes) whose window's lower-left corner is at (500, 100), a responder
// of the root, as the scenes add it.
class SidebarTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    clicks.clear();
    __G__isIPAD = false;
    make();
  }
  void TearDown() override {
    sidebar.reset();
    __G__isIPAD = false;
    LayerTest::TearDown();
  }

  void make(bool noScale = false, bool noSound = false) {
    if (sidebar) root->removeChild(sidebar, true);
    sidebar = config_sidebar::createSidebar(WIDTH, HEIGHT, CENTER_X_OFFSET, GAP, noScale, noSound);
    sidebar->setPosition(LEFT + WIDTH / 2, BOTTOM + HEIGHT / 2);
    root->addChild(sidebar, 1002);
    root->addToTouchResponders(sidebar);
    sidebar->setTouchPriority(40);
  }

  SidebarLayer::ClickHandler recorder() {
    return [this](Layer& item, float x, float y) {
      clicks.push_back(std::to_string(item.getTag()) + "@" + point(x, y));
    };
  }

  // Items tagged n down to 1, as the scenes fill a list, so that tag 1 stands at the top.
  void fill(int n, const std::string& prefix = "icon") {
    for (int tag = n; tag >= 1; --tag) {
      sidebar->addItem(image(prefix + std::to_string(tag) + ".png", ITEM_W, ITEM_H), tag, recorder());
    }
  }
  LayerPtr item(int tag) const {
    return std::dynamic_pointer_cast<Layer>(sidebar->container->getChildByTag(tag));
  }
  float offsetY() const { return sidebar->scrollView->getContentOffset().y; }
  void setOffsetY(float y) { sidebar->scrollView->setContentOffset({0, y}); }
  // The item's centre in the world, where a finger would touch it.
  engine::Vec2 worldCentre(int tag) const {
    const auto local = item(tag)->getPosition();
    return {LEFT + local.x, BOTTOM + offsetY() + local.y};
  }
  void touch(const char* kind, float x, float y) { root->onTouch(kind, x, y); }
  void tap(float x, float y) {
    touch("began", x, y);
    touch("ended", x, y);
  }

  SidebarLayerPtr sidebar;
  std::vector<std::string> clicks;
};

TEST_F(SidebarTest, CreationMakesAnEmptyUnpagedVerticalWindowPlacedByItsCentre) {
  EXPECT_FALSE(sidebar->paginated);
  EXPECT_EQ(sidebar->direction, SCROLL_DIRECTION_VERTICAL);
  EXPECT_EQ(sidebar->getContentSize(), engine::Size(WIDTH, HEIGHT));
  EXPECT_EQ(sidebar->container->getContentSize(), engine::Size(WIDTH, HEIGHT));
  EXPECT_EQ(sidebar->convertToWorldSpace({0, 0}), engine::Vec2(LEFT, BOTTOM));
  EXPECT_EQ(sidebar->totalItemHeight, 0);
  EXPECT_TRUE(sidebar->lastItemSelected.expired());
  EXPECT_EQ(sidebar->centerXOffset, CENTER_X_OFFSET);
  EXPECT_EQ(sidebar->buttonYPadding, GAP);
  // The two flags are optional and default to off.
  EXPECT_FALSE(sidebar->noScaleOnClick);
  EXPECT_FALSE(sidebar->noSoundOnClick);
  auto flagged = config_sidebar::createSidebar(WIDTH, HEIGHT, 0, 30, true, true);
  EXPECT_TRUE(flagged->noScaleOnClick);
  EXPECT_TRUE(flagged->noSoundOnClick);
  // Nothing but the clipped viewport: the scene puts a background image behind it.
  ASSERT_EQ(sidebar->getChildren().size(), 1u);
  EXPECT_EQ(sidebar->getChildren().front(), sidebar->scrollView);
  EXPECT_TRUE(sidebar->scrollView->isClippingToBounds());
  EXPECT_TRUE(sidebar->container->getChildren().empty());
  EXPECT_EQ(sidebar->className(), "ScrollLayer");
}

TEST_F(SidebarTest, ItemsStackFromTheBottomUpWithTheGapAboveEachAndTheContainerGrows) {
  struct Expected {
    int tag;
    float h, centreY, total;
  };
  // Heights differ, so a centre computed from the wrong item's height shows.
  const std::vector<Expected> added = {{7, 100, 50, 127}, {3, 60, 157, 214}, {9, 80, 254, 321}};
  for (const auto& e : added) {
    sidebar->addItem(image("i" + std::to_string(e.tag) + ".png", 90, static_cast<int>(e.h)), e.tag,
                     recorder());
    EXPECT_EQ(sidebar->totalItemHeight, e.total) << e.tag;
    EXPECT_EQ(sidebar->container->getContentSize(), engine::Size(WIDTH, e.total)) << e.tag;
    EXPECT_EQ(sidebar->containerSize, engine::Size(WIDTH, e.total)) << e.tag;
  }
  for (const auto& e : added) {
    auto it = std::dynamic_pointer_cast<SpriteLayer>(item(e.tag));
    ASSERT_TRUE(it) << e.tag;
    EXPECT_EQ(it->getContentSize(), engine::Size(90, e.h)) << e.tag;
    EXPECT_EQ(it->getPosition(), engine::Vec2(WIDTH / 2 + CENTER_X_OFFSET, e.centreY)) << e.tag;
    EXPECT_EQ(it->getLocalZOrder(), 1) << e.tag;
    EXPECT_TRUE(it->isTouchEnabled) << e.tag;
    EXPECT_EQ(it->touchPriority, 0) << e.tag;
  }
  // Every item is a responder of the container, newest first among equal priorities.
  std::vector<int> tags;
  for (const auto& r : sidebar->container->liveTouchResponders()) tags.push_back(r->getTag());
  EXPECT_EQ(tags, (std::vector<int>{9, 3, 7}));
  // Shorter than the window: aligned with the window's top (the gap above the top item included).
  EXPECT_EQ(offsetY(), HEIGHT - 321);
}

TEST_F(SidebarTest, ALongListOpensOnItsTopWithTheLastAddedEntryAboveTheFirstNumbers) {
  fill(32);
  sidebar->addItem(image("reset.png", 90, 50), 1000, recorder());
  const float total = 32 * STEP + 50 + GAP;
  EXPECT_EQ(sidebar->totalItemHeight, total);
  EXPECT_EQ(offsetY(), HEIGHT - total);
  // Reset entry, 1, 2, ... 32 from the top down, each a step below the one above.
  EXPECT_EQ(worldCentre(1000).y, BOTTOM + HEIGHT - GAP - 25);
  EXPECT_EQ(worldCentre(1).y, worldCentre(1000).y - 25 - GAP - ITEM_H / 2);
  for (int tag = 2; tag <= 32; ++tag) EXPECT_EQ(worldCentre(tag).y, worldCentre(tag - 1).y - STEP) << tag;
  // The first item added lies lowest, its bottom on the container's bottom.
  EXPECT_EQ(item(32)->getPosition().y, ITEM_H / 2);
}

TEST_F(SidebarTest, AttributesAreCopiedOntoTheItemLastAndMayReplaceItsHandlers) {
  // addSubLayer takes any layer; the attributes run after the sidebar's own handlers are in place.
  auto cell = Layer::create();
  cell->setContentSize({120, 80});
  cell->setIgnoreAnchorPointForPosition(false);
  cell->setAnchorPoint({0.5f, 0.5f});
  bool ownEnded = false;
  sidebar->addSubLayer(cell, 4, recorder(), [&](Layer& l) {
    l.touchEndedHandler = [&](Layer&, float, float) { ownEnded = true; };
  });
  auto sprite = sidebar->addItem(image("a.png", 90, 60), 5, recorder(),
                                 configure<SpriteLayer>([](SpriteLayer& s) { s.setVisible(false); }));
  EXPECT_FALSE(sprite->isVisible());
  EXPECT_EQ(cell->getPosition(), engine::Vec2(WIDTH / 2 + CENTER_X_OFFSET, 80 / 2));
  const auto at = worldCentre(4);
  tap(at.x, at.y);
  EXPECT_TRUE(ownEnded);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(sidebar->lastItemSelected.expired());
}

TEST_F(SidebarTest, ClearEmptiesTheListAndARefillStartsAgainAtTheBottom) {
  fill(6, "hair");
  std::weak_ptr<Layer> oldItem = item(3);
  auto at = worldCentre(3);
  tap(at.x, at.y);
  ASSERT_EQ(sidebar->lastItemSelected.lock(), oldItem.lock());

  sidebar->clear();
  EXPECT_TRUE(oldItem.expired());
  EXPECT_TRUE(sidebar->container->getChildren().empty());
  EXPECT_TRUE(sidebar->container->liveTouchResponders().empty());
  EXPECT_EQ(sidebar->totalItemHeight, 0);
  EXPECT_TRUE(sidebar->lastItemSelected.expired());
  EXPECT_EQ(sidebar->container->getContentSize(), engine::Size(WIDTH, HEIGHT));

  // The refill, then the scene's drop of unused textures: the old icons go, the new ones stay.
  fill(2, "pupil");
  engine::TextureCache::getInstance().removeUnusedTextures();
  auto& cache = engine::TextureCache::getInstance();
  EXPECT_FALSE(cache.getTextureForKey("hair3.png"));
  EXPECT_TRUE(cache.getTextureForKey("pupil1.png"));
  EXPECT_TRUE(cache.getTextureForKey("pupil2.png"));
  EXPECT_EQ(sidebar->totalItemHeight, 2 * STEP);
  EXPECT_EQ(item(2)->getPosition().y, ITEM_H / 2);
  EXPECT_EQ(item(2)->getScale(), 1.0f);
  EXPECT_EQ(offsetY(), HEIGHT - 2 * STEP);
  // No selection carried over: the first click on the new list enlarges only its item.
  at = worldCentre(1);
  tap(at.x, at.y);
  EXPECT_EQ(item(1)->getScale(), 1.2f);
  EXPECT_EQ(item(2)->getScale(), 1.0f);
}

TEST_F(SidebarTest, AClickThatRefillsTheSidebarLeavesTheNewListWhole) {
  // A category's reset entry may rebuild the list from inside its own click.
  fill(3);
  sidebar->addItem(image("reset.png", 90, 50), 1000, [this](Layer&, float, float) {
    sidebar->clear();
    fill(4, "other");
  });
  const auto at = worldCentre(1000);
  tap(at.x, at.y);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(sidebar->container->getChildren().size(), 4u);
  EXPECT_EQ(sidebar->totalItemHeight, 4 * STEP);
  EXPECT_TRUE(sidebar->lastItemSelected.expired());
  // The list still takes touches.
  const auto next = worldCentre(1);
  tap(next.x, next.y);
  EXPECT_EQ(clicks, (std::vector<std::string>{"1@" + point(next.x, next.y)}));
}

TEST_F(SidebarTest, DragsScrollWithinTheListAndSettleBackOntoItsEnds) {
  struct Case {
    const char* name;
    int items;
    float dy;  // finger travel, up positive
    float settled;
  };
  const float top10 = HEIGHT - 10 * STEP;  // -770
  const float top2 = HEIGHT - 2 * STEP;    // 246: a short list stays aligned with the top
  const std::vector<Case> cases = {
      {"within the list it stays where let go", 10, 200, top10 + 200},
      {"down past the top it comes back to the top", 10, -100, top10},
      {"up past the bottom it comes back to the bottom", 10, 900, 0},
      {"a short list dragged up comes back to the top", 2, 150, top2},
      {"a short list dragged down comes back to the top", 2, -150, top2},
  };
  for (const auto& c : cases) {
    sidebar->clear();
    fill(c.items);
    const float x = LEFT + 20, y = BOTTOM + 250;  // between the window's edge and the items
    touch("began", x, y);
    touch("moved", x, y + c.dy / 2);
    touch("moved", x, y + c.dy);
    touch("ended", x, y + c.dy);
    seconds(SCROLL_MOVE_DURATION);
    EXPECT_FLOAT_EQ(offsetY(), c.settled) << c.name;
    EXPECT_TRUE(clicks.empty()) << c.name;
  }
}

TEST_F(SidebarTest, AClickEnlargesTheItemMarksItPlaysTheSoundAndThenCallsBack) {
  std::vector<std::string> order;
  for (int tag = 10; tag >= 1; --tag) {
    sidebar->addItem(
        image("icon" + std::to_string(tag) + ".png", ITEM_W, ITEM_H), tag,
        [this, &order](Layer& it, float x, float y) {
          // The mark, the selection and the sound are in place when the callback runs.
          order.push_back(std::to_string(it.getTag()) + " scale=" + std::to_string(it.getScale()) +
                          " selected=" + std::to_string(sidebar->lastItemSelected.lock().get() == &it) +
                          " sounds=" + std::to_string(effects().size()));
          clicks.push_back(std::to_string(it.getTag()) + "@" + point(x, y));
        });
  }
  const auto a = worldCentre(2);
  tap(a.x, a.y);
  // A short drag that stays within the list's click threshold still clicks.
  const auto b = worldCentre(3);
  touch("began", b.x, b.y);
  touch("moved", b.x, b.y + 4);
  touch("ended", b.x, b.y + 4);
  EXPECT_EQ(clicks, (std::vector<std::string>{"2@" + point(a.x, a.y), "3@" + point(b.x, b.y + 4)}));
  EXPECT_EQ(order, (std::vector<std::string>{"2 scale=1.200000 selected=1 sounds=1",
                                             "3 scale=1.200000 selected=1 sounds=2"}));
  // The mark moves: only the last clicked item stays enlarged.
  EXPECT_EQ(item(2)->getScale(), 1.0f);
  EXPECT_EQ(item(3)->getScale(), 1.2f);
  EXPECT_EQ(effects(), (std::vector<std::string>{CLICK, CLICK}));
  for (const auto& line : trace) {
    if (line.find("\teffect\t") != std::string::npos)
      EXPECT_NE(line.find("loop=0"), std::string::npos) << line;
  }

  // A drag along the list scrolls it and clicks nothing.
  const auto c = worldCentre(4);
  touch("began", c.x, c.y);
  touch("moved", c.x, c.y + 30);
  touch("ended", c.x, c.y + 30);
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(item(4)->getScale(), 1.0f);
}

TEST_F(SidebarTest, TheFlagsLeaveOutTheEnlargingOrTheSoundButNotTheSelection) {
  struct Case {
    bool noScale, noSound;
    float scale;
    size_t sounds;
  };
  for (const auto& c :
       std::vector<Case>{{true, false, 1.0f, 2}, {false, true, 1.2f, 0}, {true, true, 1.0f, 0}}) {
    trace.clear();
    clicks.clear();
    make(c.noScale, c.noSound);
    fill(5);
    for (int tag : {4, 2}) {
      const auto at = worldCentre(tag);
      tap(at.x, at.y);
    }
    const auto name = std::to_string(c.noScale) + std::to_string(c.noSound);
    EXPECT_EQ(clicks.size(), 2u) << name;
    EXPECT_EQ(sidebar->lastItemSelected.lock(), item(2)) << name;
    EXPECT_EQ(item(2)->getScale(), c.scale) << name;
    EXPECT_EQ(item(4)->getScale(), 1.0f) << name;
    EXPECT_EQ(effects().size(), c.sounds) << name;
  }
}

TEST_F(SidebarTest, AClickedItemIsScrolledFullyIntoViewWithItsGap) {
  // Ten items; tag t has its centre at (11 - t) * 127 - 77 in the container.
  struct Case {
    const char* name;
    float offset;  // before the click; the visible part of the container is [-offset, -offset + 500]
    int tag;
    float target;
  };
  const std::vector<Case> cases = {
      {"half hidden at the bottom: it and its gap just fit at the bottom", -600, 6, -(558 - 50 - GAP)},
      {"half hidden at the top: brought down to fit at the top", -600, 2, HEIGHT - (1066 + 50 + GAP)},
      {"fully shown but its gap above cut off", -627, 2, HEIGHT - (1066 + 50 + GAP)},
      {"fully visible: the list stays", -600, 4, -600},
  };
  for (const auto& c : cases) {
    sidebar->clear();
    fill(10);
    setOffsetY(c.offset);
    const auto centre = worldCentre(c.tag);
    // On the item's part inside the window.
    const float y = std::clamp(centre.y, BOTTOM + 5, BOTTOM + HEIGHT - 5);
    tap(centre.x, y);
    ASSERT_EQ(sidebar->lastItemSelected.lock(), item(c.tag)) << c.name;
    if (c.target != c.offset) {
      frames(3);
      EXPECT_GT(std::abs(offsetY() - c.offset), 0.5f) << c.name;
      EXPECT_GT(std::abs(offsetY() - c.target), 0.5f) << c.name;
    }
    seconds(0.1f);
    EXPECT_FLOAT_EQ(offsetY(), c.target) << c.name;
    EXPECT_EQ(sidebar->scrollView->getContentOffset().x, 0) << c.name;
  }
}

TEST_F(SidebarTest, AnItemHandedASidewaysSwipeIsClickedOnlyIfItMovedLittleVertically) {
  struct Case {
    bool ipad;
    float vertical;  // travel along the list once the item holds the touch
    float sideways;  // and across it, which does not count
    bool clicked;
  };
  const std::vector<Case> cases = {{false, 20, 0, true},
                                   {false, 21, 0, false},
                                   {true, 20, 0, true},  // 40 pixels of the iPad frame
                                   {true, 21, 0, false},
                                   {false, 10, 40, true}};
  for (const auto& c : cases) {
    __G__isIPAD = c.ipad;
    clicks.clear();
    sidebar->clear();
    fill(10);
    const auto centre = worldCentre(3);
    const float x = centre.x - 40;
    // Down left of the items, across onto item 3: the list hands it the rest of the gesture.
    touch("began", LEFT + 5, centre.y);
    touch("moved", x, centre.y);
    touch("moved", x + c.sideways / 2, centre.y + c.vertical / 2);
    touch("moved", x + c.sideways, centre.y + c.vertical);
    touch("ended", x + c.sideways, centre.y + c.vertical);
    const auto name = std::string(c.ipad ? "iPad " : "iPhone ") + std::to_string(c.vertical) + " " +
                      std::to_string(c.sideways);
    EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u) << name;
    EXPECT_EQ(item(3)->getScale(), c.clicked ? 1.2f : 1.0f) << name;
  }
}

TEST_F(SidebarTest, TheSweepShowsTheBottomAtOnceThenScrollsToTheTopAfterTheDelay) {
  fill(10);
  const float top = HEIGHT - 10 * STEP;
  sidebar->scanThroughAnimate(0.1f, 0.3f);
  EXPECT_EQ(offsetY(), 0);
  // A delayed call on the sidebar itself: the scenes' slide waits while it is pending.
  EXPECT_GT(sidebar->getNumberOfRunningActions(), 0u);
  seconds(0.05f);
  EXPECT_EQ(offsetY(), 0);
  seconds(0.2f);
  EXPECT_LT(offsetY(), 0);
  EXPECT_GT(offsetY(), top);
  seconds(0.2f);
  EXPECT_FLOAT_EQ(offsetY(), top);
  EXPECT_EQ(sidebar->getNumberOfRunningActions(), 0u);

  // Refilled while the sweep waits: it ends on the top of the new, shorter list.
  sidebar->scanThroughAnimate(0.1f, 0.3f);
  sidebar->clear();
  fill(2);
  seconds(0.5f);
  EXPECT_FLOAT_EQ(offsetY(), HEIGHT - 2 * STEP);

  // A sidebar removed before its sweep starts takes the pending call with it.
  sidebar->scanThroughAnimate(0.1f, 0.3f);
  std::weak_ptr<SidebarLayer> gone = sidebar;
  root->removeChild(sidebar, true);
  sidebar.reset();
  seconds(0.5f);
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(errors.empty());
}

// Pixels: the items show inside the window only, on nothing of the sidebar's own.
TEST_F(SidebarTest, ItemsAreDrawnClippedToTheWindowOverNothingOfItsOwn) {
  auto colour = [](const std::string& name, uint32_t argb) {
    auto texture = engine::Texture::create(90, 100);
    for (int i = 0; i < 90 * 100; ++i) texture->data()[i] = argb;
    engine::TextureCache::getInstance().addTexture(name, texture);
    return name;
  };
  for (int tag = 5; tag >= 1; --tag)
    sidebar->addItem(colour("c" + std::to_string(tag), 0xffff0000u), tag, {});
  // Item 5 lies lowest; its lower 30 points hang below the window.
  setOffsetY(-30);
  auto shot = engine::Texture::create(640, 1136);
  engine::Renderer renderer(*shot, 1);
  engine::Director::getInstance().drawScene(renderer);
  auto at = [&](float x, float y) {
    return shot->pixelAt(static_cast<int>(x), 1136 - 1 - static_cast<int>(y));
  };
  const engine::Color4B red{255, 0, 0, 255}, black{0, 0, 0, 255};
  const float itemX = LEFT + WIDTH / 2 + CENTER_X_OFFSET;
  EXPECT_EQ(at(itemX, BOTTOM + 10), red);               // item 5, inside the window
  EXPECT_EQ(at(itemX, BOTTOM - 10), black);             // item 5, below the window: clipped
  EXPECT_EQ(at(LEFT + 10, BOTTOM + 200), black);        // beside the items: no background
  EXPECT_EQ(at(itemX, BOTTOM + 100 - 30 + 10), black);  // the gap above item 5
}

}  // namespace
