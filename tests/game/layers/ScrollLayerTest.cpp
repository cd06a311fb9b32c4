/*
 * Drives a scroll layer with whole touch gestures sent through the root and checks what each one
 * becomes: a page turn, a free scroll, a click on an item or the pick-up of a draggable one. The
 * scroll layer receives the touch first and decides from the movement along and across its
 * direction whether an item gets it. Results are read from the content offset, the current page,
 * the sounds played, the paging callback and the events recorded by the items. Releases start a
 * settling movement, so tests let 0.25 seconds pass before they read a final offset.
 */
#include <cmath>

#include "game/layers/LayerFixture.h"
#include "layers/ScrollLayer.h"
#include "layers/SpriteLayer.h"

namespace {

// Named after the movement of the finger: a swipe to the left leads to the next page, one to the
// right to the previous page.
constexpr const char* LEFT = "sfx/common/swipe left.mp3";
constexpr const char* RIGHT = "sfx/common/swipe right.mp3";

// One touch event in root points; kind is the string that root->onTouch takes. A gesture is a list
// of these, starting with "began".
struct Step {
  const char* kind;
  float x, y;
};

// A 640 x 200 window over the bottom of the root (world and window share their lower-left corner), a
// responder of the root. Its container holds a draggable item centred at (100, 100) and a plain one at
// (300, 100), both 60 x 60.
class ScrollLayerTouch : public LayerTest {
 protected:
  // Table-driven tests call this again for each case, so it must rebuild everything a gesture can
  // change. The members outlive a case, and pagingCalls is therefore emptied here.
  void SetUp() override {
    LayerTest::SetUp();
    pagingCalls.clear();
    scroll = ScrollLayer::create();
    scroll->setContentSize({640, 200});
    scroll->setPosition(320, 100);
    // Three pages of 640 points, so valid page offsets are 0, -640 and -1280. The count has to be
    // set before setupScroll(), which sizes the container from it.
    scroll->pages = 3;
    scroll->setupScroll();
    scroll->onPagingDone = [this](ScrollLayer&, int page, int previous) {
      // Recorded as "previous->new", the reverse of the order in which the callback passes the
      // pages.
      pagingCalls.push_back(std::to_string(previous) + "->" + std::to_string(page));
    };
    // Higher than the priority 1 of the items, which item() sets.
    scroll->setTouchPriority(30);
    root->addChild(scroll);
    root->addToTouchResponders(scroll);

    drag = SpriteLayer::create(60, 60);
    drag->moveOnTouch = true;
    item(drag, "drag", 100);
    plain = Layer::create();
    plain->setContentSize({60, 60});
    // Places the plain layer by its centre, so its box is 270 to 330 across and 70 to 130 up. The
    // draggable item covers 70 to 130 both ways.
    plain->setIgnoreAnchorPointForPosition(false);
    plain->setAnchorPoint({0.5f, 0.5f});
    item(plain, "plain", 300);
  }

  // Items are children and responders of the container, not of the scroll layer itself.
  void item(const LayerPtr& layer, const std::string& name, float x) {
    layer->setPosition(x, 100);
    layer->setTouchPriority(1);
    scroll->container->addChild(layer);
    scroll->container->addToTouchResponders(layer);
    record(*layer, name);
  }

  void run(const std::vector<Step>& steps) {
    for (const auto& s : steps) root->onTouch(s.kind, s.x, s.y);
  }
  float offsetX() const { return scroll->scrollView->getContentOffset().x; }
  float offsetY() const { return scroll->scrollView->getContentOffset().y; }
  // Sets page number and offset together and without animation; changing just one would leave them
  // disagreeing. Pages count from 1, so page 3 is at -1280.
  void showPage(int page) {
    scroll->currentPage = page;
    scroll->scrollView->setContentOffset({-640.0f * (page - 1), 0});
  }

  ScrollLayerPtr scroll;
  SpriteLayerPtr drag;
  LayerPtr plain;
  std::vector<std::string> pagingCalls;
};

TEST_F(ScrollLayerTouch, GesturesOfAPagedWindow) {
  struct Case {
    const char* name;
    int startPage;
    std::vector<Step> steps;
    int page;
    std::vector<std::string> sounds, paging, itemEvents;
  };
  // An eighth of a page is 640 / 8 = 80 points, so 400 to 320 turns the page and 400 to 321 does
  // not. A move of exactly 80 along can still be a pick-up, as from (100, 100) to (180, 190),
  // while 81 turns the page. In the wobble case the net movement is 0, but 15 points are travelled
  // four times, and the sum of 60 rules out a click. When a fast move jumps over an item, points
  // in between count: (100, 10) to (100, 160) starts the drag at (100, 110).
  const std::vector<Case> cases = {
      {"a swipe of exactly 1/8 page turns it",
       1,
       {{"began", 400, 100}, {"moved", 360, 100}, {"moved", 320, 100}, {"ended", 320, 100}},
       2,
       {LEFT},
       {"1->2"},
       {}},
      {"a swipe just short of 1/8 page stays",
       1,
       {{"began", 400, 100}, {"moved", 360, 100}, {"moved", 321, 100}, {"ended", 321, 100}},
       1,
       {},
       {},
       {}},
      {"back from page 2",
       2,
       {{"began", 400, 150}, {"moved", 450, 150}, {"moved", 500, 150}, {"ended", 500, 150}},
       1,
       {RIGHT},
       {"2->1"},
       {}},
      {"past the first page: the sound, no page change",
       1,
       {{"began", 400, 150}, {"moved", 500, 150}, {"ended", 600, 150}},
       1,
       {RIGHT},
       {},
       {}},
      {"past the last page: the sound, no page change",
       3,
       {{"began", 400, 150}, {"moved", 200, 150}, {"ended", 100, 150}},
       3,
       {LEFT},
       {},
       {}},
      {"a pick-up at the most 1/8 page along never turns the page",
       1,
       {{"began", 100, 100},
        {"moved", 110, 100},
        {"moved", 180, 190},
        {"moved", 200, 300},
        {"ended", 200, 300}},
       1,
       {},
       {},
       {"drag:began@100,100", "drag:moved@180,190", "drag:moved@200,300", "drag:ended@200,300", "drag:tap"}},
      {"from between items, the first sampled point on an item takes it",
       1,
       {{"began", 100, 10}, {"moved", 100, 160}, {"ended", 100, 200}},
       1,
       {},
       {},
       {"drag:began@100,110", "drag:moved@100,160", "drag:ended@100,200", "drag:tap"}},
      {"a point past 1/8 page along is no pick-up but a page turn",
       1,
       {{"began", 100, 100}, {"moved", 19, 200}, {"ended", 19, 200}},
       2,
       {LEFT},
       {"1->2"},
       {}},
      {"from between items, a plain item is handed the rest of the gesture",
       1,
       {{"began", 300, 10}, {"moved", 300, 160}, {"moved", 340, 200}, {"ended", 340, 200}},
       1,
       {},
       {},
       {"plain:began@300,110", "plain:moved@300,160", "plain:moved@340,200", "plain:ended@340,200",
        "plain:tap"}},
      {"a plain item is never picked up, and a long move scrolls",
       1,
       {{"began", 300, 100}, {"moved", 300, 160}, {"moved", 200, 170}, {"ended", 200, 170}},
       2,
       {LEFT},
       {"1->2"},
       {}},
      {"a finger wobbling by 15 twice does not click",
       1,
       {{"began", 300, 100},
        {"moved", 315, 100},
        {"moved", 300, 100},
        {"moved", 285, 100},
        {"moved", 300, 100},
        {"ended", 300, 100}},
       1,
       {},
       {},
       {}},
      {"movement across the direction does not count against a click",
       1,
       {{"began", 300, 100}, {"moved", 300, 160}, {"ended", 305, 170}},
       1,
       {},
       {},
       {"plain:began@305,170", "plain:ended@305,170", "plain:tap"}},
      {"a click on a draggable item, at the release point",
       1,
       {{"began", 100, 100}, {"moved", 110, 105}, {"ended", 112, 108}},
       1,
       {},
       {},
       {"drag:began@112,108", "drag:ended@112,108", "drag:tap"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    showPage(c.startPage);
    run(c.steps);
    // Enough time for the settling movement to end, so the offset must be exactly that of the
    // expected page.
    seconds(0.25f);
    EXPECT_EQ(scroll->currentPage, c.page);
    EXPECT_FLOAT_EQ(offsetX(), -640.0f * (c.page - 1));
    EXPECT_EQ(offsetY(), 0);
    EXPECT_EQ(effects(), c.sounds);
    EXPECT_EQ(pagingCalls, c.paging);
    EXPECT_EQ(events, c.itemEvents);
    // Whatever the gesture became, no touch state and no dimming may remain after it, or the next
    // gesture would start from a wrong state.
    EXPECT_FALSE(scroll->hasContainerItemTouched());
    EXPECT_FALSE(scroll->containerTouched);
    EXPECT_EQ(plain->getColor(), engine::Color3B::white());
    TearDown();
  }
}

// 20 points on iPhones, 30 pixels of the iPad's frame there: 15 points.
TEST_F(ScrollLayerTouch, ClickTravelLimitIsThirtyFramePixelsOnTheIPad) {
  for (bool ipad : {false, true}) {
    SCOPED_TRACE(ipad ? "iPad" : "iPhone");
    SetUp();
    __G__isIPAD = ipad;
    // Travel adds up: 8 there and 8 back make 16, over the 15 allowed on the iPad and under the 20
    // of the iPhone. A click gives three events: began, ended and tap.
    run({{"began", 300, 100}, {"moved", 308, 100}, {"moved", 300, 100}, {"ended", 300, 100}});  // 16 points
    EXPECT_EQ(events.size(), ipad ? 0u : 3u);
    // The flag is a global, so it must be put back or later tests would run as on an iPad.
    __G__isIPAD = false;
    TearDown();
  }
}

TEST_F(ScrollLayerTouch, WindowFollowsTheFingerOnlyPastTheBandAndWithinTheBorder) {
  // Starts at x 400, clear of both items, so the gesture can only scroll.
  root->onTouch("began", 400, 100);
  root->onTouch("moved", 396, 100);
  EXPECT_EQ(offsetX(), 0);  // inside the 5-point band
  root->onTouch("moved", 390, 100);
  // The whole distance from the start counts, not just the part beyond the band: 390 - 400 = -10,
  // not -5.
  EXPECT_EQ(offsetX(), -10);
  root->onTouch("moved", 398, 100);  // once scrolling, the band no longer holds it
  EXPECT_EQ(offsetX(), -2);
  root->onTouch("moved", 880, 100);  // 480 = 3/4 window past the start: allowed
  EXPECT_EQ(offsetX(), 480);
  root->onTouch("moved", 900, 100);  // beyond: the window stays where it was
  EXPECT_EQ(offsetX(), 480);
  // The finger ends 500 points to the right, far over the page-turn distance, but there is no page
  // before the first, so the window returns to 0.
  root->onTouch("ended", 900, 100);
  seconds(0.25f);
  EXPECT_EQ(offsetX(), 0);
}

TEST_F(ScrollLayerTouch, ClickedItemIsDimmedWhileDownAndNeverHoldsTheTouch) {
  std::vector<int> priorityAtPress;
  // Returning true claims the touch. The handler notes the priority at that moment, to tell a
  // click from a pick-up, which raises it.
  plain->touchBeganHandler = [&](Layer& layer, float, float) -> std::optional<bool> {
    priorityAtPress.push_back(layer.touchPriority);
    return true;
  };
  root->onTouch("began", 300, 100);
  // White at 60 percent: 255 * 0.6 = 153.
  EXPECT_EQ(plain->getColor(), (engine::Color3B{153, 153, 153}));
  EXPECT_TRUE(priorityAtPress.empty());  // nothing reaches the item before the release
  root->onTouch("ended", 300, 100);
  // The item gets its press at the release, still with its own priority 1. Had it been raised as
  // in a pick-up, MAX_TOUCH_PRIORITY would be here.
  EXPECT_EQ(priorityAtPress, std::vector<int>{1});
  EXPECT_EQ(plain->touchPriority, 1);
  EXPECT_EQ(plain->getColor(), engine::Color3B::white());
  EXPECT_FALSE(scroll->container->touchHasBegan);
}

TEST_F(ScrollLayerTouch, PickedUpItemHoldsTheTouchUntilRelease) {
  root->onTouch("began", 100, 100);
  // Moves 40 points across the scroll direction and none along it, which lifts the item out at
  // once.
  root->onTouch("moved", 100, 140);
  EXPECT_TRUE(scroll->hasContainerItemTouched());
  // While held, the item outranks the other responders, so later moves reach it wherever the
  // finger goes. The release must give back the original 1.
  EXPECT_EQ(drag->touchPriority, MAX_TOUCH_PRIORITY);
  EXPECT_EQ(drag->getPosition(), engine::Vec2(100, 140));
  EXPECT_EQ(drag->getColor(), engine::Color3B::white());  // the dimming ends with the pick-up
  root->onTouch("moved", 500, 400);  // far along the direction: the item follows, the window stays
  EXPECT_EQ(drag->getPosition(), engine::Vec2(500, 400));
  EXPECT_EQ(offsetX(), 0);
  root->onTouch("ended", 500, 400);
  EXPECT_EQ(drag->touchPriority, 1);
  // The finger went 400 points along the direction, five times the page-turn distance, yet the
  // gesture belonged to the item and no swipe sound may play.
  EXPECT_TRUE(effects().empty());
}

TEST_F(ScrollLayerTouch, CancelledTouchLeavesTheWindowUsable) {
  root->onTouch("began", 100, 100);
  root->onTouch("moved", 100, 160);
  ASSERT_TRUE(scroll->hasContainerItemTouched());
  // The item must get its end from a cancel too; otherwise it would keep the raised priority and
  // block the window.
  root->onTouch("cancelled", 100, 160);
  EXPECT_FALSE(scroll->hasContainerItemTouched());
  EXPECT_EQ(drag->touchPriority, 1);
  EXPECT_EQ(events.back(), "drag:tap");

  // A cancel before any pick-up ends like a release, as a cancelled touch does on any layer: the click,
  // and no dimming left behind.
  events.clear();
  root->onTouch("began", 300, 100);
  root->onTouch("cancelled", 302, 100);
  EXPECT_EQ(events, (std::vector<std::string>{"plain:began@302,100", "plain:ended@302,100", "plain:tap"}));
  EXPECT_EQ(plain->getColor(), engine::Color3B::white());
  events.clear();

  // Two fresh gestures, a click and a swipe of 100 points, show that the cancels left nothing
  // behind that blocks either.
  run({{"began", 300, 100}, {"ended", 300, 100}});
  EXPECT_EQ(events, (std::vector<std::string>{"plain:began@300,100", "plain:ended@300,100", "plain:tap"}));
  run({{"began", 400, 100}, {"moved", 300, 100}, {"ended", 300, 100}});
  EXPECT_EQ(scroll->currentPage, 2);
}

TEST_F(ScrollLayerTouch, SettingUpAgainResizesOnlyTheContainer) {
  auto view = scroll->scrollView;
  auto container = scroll->container;
  scroll->pages = 5;
  scroll->setupScroll();
  EXPECT_EQ(scroll->scrollView, view);
  EXPECT_EQ(scroll->container, container);
  // 5 pages of 640 points make 3200, while the view and container objects stay the same, so items
  // already in the container are kept.
  EXPECT_EQ(container->getContentSize(), engine::Size(3200, 200));
  EXPECT_EQ(view->getViewSize(), engine::Size(640, 200));

  auto vertical = ScrollLayer::create();
  vertical->setContentSize({200, 300});
  vertical->direction = SCROLL_DIRECTION_VERTICAL;
  vertical->pages = 2;
  vertical->setupScroll();
  // Pages are stacked along the direction: 2 * 300 = 600 high, with the width unchanged.
  EXPECT_EQ(vertical->containerSize, engine::Size(200, 600));
  EXPECT_TRUE(vertical->scrollView->isClippingToBounds());
  EXPECT_EQ(vertical->scrollView->getPosition(), engine::Vec2(100, 150));
}

// Unpaged: a window of 640 x 200 over a container of 1280 x 200, or a vertical one of 200 x 400 over
// a container of 200 x 100.
class UnpagedScroll : public LayerTest {
 protected:
  // Both window and container size vary by case. The layer is centred on half its size, so the
  // window's lower-left corner lies on the root's and touch points can be read as window points.
  ScrollLayerPtr make(engine::ScrollView::Direction direction, engine::Size window, engine::Size content) {
    auto scroll = ScrollLayer::create();
    scroll->paginated = false;
    scroll->direction = direction;
    scroll->setContentSize(window);
    scroll->setPosition(window.width / 2, window.height / 2);
    // Has to come before the content size is set, since setupScroll() gives the container a size
    // of its own and would overwrite it.
    scroll->setupScroll();
    // Enlarged as the sidebar and the dress bench do it: the container's own size.
    scroll->container->setContentSize(content);
    scroll->setTouchPriority(40);
    root->addChild(scroll);
    root->addToTouchResponders(scroll);
    return scroll;
  }
};

TEST_F(UnpagedScroll, ReleaseSettlesOnlyPastTheEnds) {
  // Offsets are checked twice: atRelease is where the finger left the container, settled where it
  // comes to rest.
  struct Case {
    const char* name;
    engine::ScrollView::Direction direction;
    engine::Size window, content;
    engine::Vec2 from, to;
    engine::Vec2 atRelease, settled;
  };
  const auto H = SCROLL_DIRECTION_HORIZONTAL, V = SCROLL_DIRECTION_VERTICAL;
  // The far end is window minus content: 640 - 1280 = -640 for the wide container. For the short
  // vertical one it is 400 - 100 = 300, which puts its top edge at the top of the window. Dragging
  // from 600 to -400 gives -1000, and the release brings that back to -640.
  const std::vector<Case> cases = {
      {"right past the start comes back to 0",
       H,
       {640, 200},
       {1280, 200},
       {300, 100},
       {400, 100},
       {100, 0},
       {0, 0}},
      {"left past the end stops at the end",
       H,
       {640, 200},
       {1280, 200},
       {600, 100},
       {-400, 100},
       {-1000, 0},
       {-640, 0}},
      {"inside the bounds it stays, without inertia",
       H,
       {640, 200},
       {1280, 200},
       {600, 100},
       {300, 100},
       {-300, 0},
       {-300, 0}},
      {"a short vertical container goes up to the top",
       V,
       {200, 400},
       {200, 100},
       {100, 100},
       {100, 150},
       {0, 50},
       {0, 300}},
      {"a downward drag may not move it, and it still goes to the top",
       V,
       {200, 400},
       {200, 100},
       {100, 300},
       {100, 200},
       {0, 0},
       {0, 300}},
      {"a tall vertical container comes back to its bottom end",
       V,
       {200, 400},
       {200, 1000},
       {100, 100},
       {100, 300},
       {0, 200},
       {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto scroll = make(c.direction, c.window, c.content);
    root->onTouch("began", c.from.x, c.from.y);
    root->onTouch("moved", c.to.x, c.to.y);
    root->onTouch("ended", c.to.x, c.to.y);
    EXPECT_EQ(scroll->scrollView->getContentOffset(), c.atRelease);
    seconds(0.25f);
    EXPECT_EQ(scroll->scrollView->getContentOffset(), c.settled);
    // Without pages there is no swipe sound, not even after a drag of 1000 points.
    EXPECT_TRUE(effects().empty());
    TearDown();
  }
}

}  // namespace
