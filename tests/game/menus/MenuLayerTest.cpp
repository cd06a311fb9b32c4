// The expandable menu: where its buttons stand closed and open, how they fly, which touches it takes,
// and what each of its actions does.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/RenderTexture.h"
#include "menus/MoreGamesUI.h"
#include "menus/parental_gate.h"
#include "platform/AudioEngine.h"
#include "shell/services.h"

namespace menus::testing {
namespace {

using V = engine::Vec2;

// Drives a real menu on the fixture's running scene: a test builds buttons, opens or presses them
// through dispatched touches, steps frames, then compares positions, touch flags, recorded handler
// calls and traces. Presses pass through the same responders as the scene's own layers, so what
// the menu does not take shows up in backgroundTaps. Tests that only care about routing swap the
// handlers for recorders, which also stops the real actions, so such a menu no longer opens or
// closes from its own button.
class MenuLayerTest : public MenuTest {
 protected:
  // The base set-up must run first: it saves the class defaults that its TearDown puts back, so
  // assigning them earlier would leak these test values into other suites.
  void SetUp() override {
    MenuTest::SetUp();
    // In order: the offset from the top left corner, the offset from the top right corner, and the
    // click sound for buttons that name none. With these values an 80 x 80 button on the stack is
    // centred at (9 + 40, 1136 - 11 - 40) = (49, 1085).
    MenuLayer::classDefaults = {{9, 11}, {4, 14}, "sfx/click.mp3"};
    trace.clear();
  }

  // The menu button, a sound button in the column and a home button in the row, all 80 x 80.
  MenuLayerPtr smallMenu(const MenuLayer::Attributes& attributes = {}) {
    // The last false on the menu and sound buttons keeps the menu open after their action; the
    // home button takes the default and closes it. Closed, all three share one centre, so a press
    // there also tests which of them is touchable.
    auto menu = attach(MenuLayer::create(attributes));
    menu->addMetaButton(MenuLayer::typeMenu, "menu/11.png", "menu/10.png", std::nullopt, false);
    menu->addVButton(MenuLayer::typeSound, "menu/14.png", "menu/15.png", std::nullopt, false);
    menu->addHButton(MenuLayer::typeHome, "menu/8.png");
    return menu;
  }

  // The button must exist, since the lookup is not checked for null. The result is in the menu's
  // own space; tests hand it to press() as a world point, which holds while the menu stands
  // unshifted on the root.
  static engine::Vec2 at(const MenuLayer& menu, int type) { return menu.getButton(type)->getPosition(); }
  static bool shows(const engine::NodePtr& sprite) { return sprite && sprite->isVisible(); }

  // Every handler of the menu replaced by one that records its name and whether the menu was open.
  void recordHandlers(MenuLayer& menu) {
    // Pointers to members let one loop replace every slot on whichever menu is passed in. A
    // handler added to MenuLayer has to be listed here too, or its real action will run in tests
    // that expect only a record.
    const std::map<std::string, MenuLayer::Handler MenuLayer::*> slots = {
        {"onForward", &MenuLayer::onForward},
        {"onBackward", &MenuLayer::onBackward},
        {"onMenu", &MenuLayer::onMenu},
        {"onSound", &MenuLayer::onSound},
        {"onScreenshot", &MenuLayer::onScreenshot},
        {"onReset", &MenuLayer::onReset},
        {"onRateUs", &MenuLayer::onRateUs},
        {"onHome", &MenuLayer::onHome},
        {"onMorePage", &MenuLayer::onMorePage},
    };
    // The name is copied into each handler because the map is gone when the handler runs. The
    // handlers also hold the fixture's this pointer, so they must not be called after the test
    // ends.
    for (const auto& [name, slot] : slots) {
      (menu.*slot).set([this, name = name](MenuLayer& m) {
        // The open state is read at the moment of the call, which is how a test can tell that an
        // action ran before the menu closed behind it.
        calls.push_back(name + (m.isExpanded ? " open" : " closed"));
      });
    }
  }

  std::vector<std::string> calls;
};

// The small tolerance absorbs float rounding in offsets, halves and easing, yet still catches an
// error of a single point.
void expectAt(const engine::Vec2& actual, const engine::Vec2& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// --- layout ------------------------------------------------------------------------------------------

TEST_F(MenuLayerTest, ColumnAndRowSlotsClosedAndOpenFollowOffsetsPaddingsAndSizes) {
  // Sizes differ in width and height, and from the cross-promotion image, so that a mix-up shows.
  writeImage("t/tall.png", 60, 40);
  writeImage("t/wide.png", 50, 70);
  // With these offsets a button's base centre is x = 20 + width / 2 and y = 1136 - 30 - height /
  // 2. The 60 x 40 image gives (50, 1086) and the 50 x 70 image gives (45, 1071).
  auto menu = attach(MenuLayer::create([](MenuLayer& m) {
    m.topLeftOffset = {20, 30};
    m.vButtonPadding = 5;
    m.hButtonPadding = 7;
  }));
  menu->addMetaButton(MenuLayer::typeMenu, "menu/11.png");
  menu->addVButton(MenuLayer::typeSound, "t/tall.png");
  menu->addVButton(MenuLayer::typeReset, "t/tall.png");
  // The last argument makes the button fixed. The path given here is never written as an image:
  // the button takes the 84 x 84 cross-promotion picture, so its base centre is (20 + 42, 1136 -
  // 30 - 42) = (62, 1064).
  menu->addVButton(MenuLayer::typeMorePage, "ignored.png", {}, std::nullopt, false, true);
  menu->addHButton(MenuLayer::typeHome, "t/wide.png");
  menu->addHButton(MenuLayer::typeCamera, "t/wide.png", {}, std::nullopt, true, true);
  menu->addHButton(MenuLayer::typeRateUs, "t/wide.png");

  // For buttons that are not fixed, z is minus the place in their own list, counting fixed ones,
  // so the rate button third in the row gets -3. Fixed buttons and the menu button get 1 and stay
  // above the stack.
  struct Case {
    int type;
    V closed, expanded;
    int z;
    bool fixed;
  };
  // H = 1136. Column step 40 + 5, the cross-promotion slot spaced by the button before it; row step 50 + 7.
  const Case cases[] = {
      {MenuLayer::typeMenu, {60, 1066}, {60, 1066}, 1, true},
      {MenuLayer::typeSound, {50, 1086}, {50, 1041}, -1, false},
      {MenuLayer::typeReset, {50, 1086}, {50, 996}, -2, false},
      {MenuLayer::typeMorePage, {62, 1019}, {62, 929}, 1, true},  // fixed: column slot 1 while closed
      {MenuLayer::typeHome, {45, 1071}, {102, 1071}, -1, false},
      {MenuLayer::typeCamera, {102, 1071}, {159, 1071}, 1, true},  // fixed: row slot 1 while closed
      {MenuLayer::typeRateUs, {45, 1071}, {216, 1071}, -3, false},
  };
  // Tags keep the order of adding, and that order decides the open slot. The third column entry
  // opens at 1064 - 3 x 45 = 929, but while closed it stands in slot 1 at 1064 - 45 = 1019,
  // because fixed buttons count only each other then.
  EXPECT_EQ(menu->vButtonTags,
            (std::vector<int>{MenuLayer::typeSound, MenuLayer::typeReset, MenuLayer::typeMorePage}));
  EXPECT_EQ(menu->hButtonTags,
            (std::vector<int>{MenuLayer::typeHome, MenuLayer::typeCamera, MenuLayer::typeRateUs}));
  EXPECT_EQ(menu->vFixedButtons, 1);
  EXPECT_EQ(menu->hFixedButtons, 1);
  for (const Case& c : cases) {
    const std::string what = "type " + std::to_string(c.type);
    auto button = menu->getButton(c.type);
    ASSERT_NE(button, nullptr) << what;
    expectAt(button->getPosition(), c.closed, what + " closed");
    EXPECT_EQ(button->getLocalZOrder(), c.z) << what;
    EXPECT_EQ(button->getTouchPriority(), 1) << what;
    EXPECT_EQ(button->isTouchEnabled, c.fixed) << what << " closed";
    // The open position is already known while the menu is closed, so later tests can read it to
    // aim at an empty slot.
    expectAt(menu->getButtonInfo(c.type)->expandPosition, c.expanded, what + " expand position");
  }

  // Without animation everything must be in place when the call returns, so no frame is stepped
  // before the checks.
  menu->expandMenu(false);
  EXPECT_TRUE(menu->isExpanded);
  for (const Case& c : cases) {
    expectAt(at(*menu, c.type), c.expanded, "open " + std::to_string(c.type));
    EXPECT_TRUE(menu->getButton(c.type)->isTouchEnabled) << c.type;
  }
  // Closing has to restore the touch flags as well as the positions: fixed buttons stay touchable,
  // the others must not be while they lie on the stack.
  menu->closeMenu(false);
  EXPECT_FALSE(menu->isExpanded);
  for (const Case& c : cases) {
    expectAt(at(*menu, c.type), c.closed, "closed again " + std::to_string(c.type));
    EXPECT_EQ(menu->getButton(c.type)->isTouchEnabled, c.fixed) << c.type;
  }
}

TEST_F(MenuLayerTest, ArrowsStandInTheTopRightCornerAndNeverMove) {
  writeImage("t/arrow.png", 70, 50);
  auto menu = smallMenu([](MenuLayer& m) { m.topRightOffset = {6, 20}; });
  menu->addMetaButton(MenuLayer::typeForward, "t/arrow.png");
  menu->addMetaButton(MenuLayer::typeBackward, "t/arrow.png");
  // Offsets count from the right and top edges to the arrow's own edges, so half its size is taken
  // off as well: 640 - 6 - 35 = 599 and 1136 - 20 - 25 = 1091. The backward arrow stands one arrow
  // width and 9 points further left, at 520.
  const V forward{640 - 6 - 35, 1136 - 20 - 25};
  const V backward{640 - 6 - 70 - 9 - 35, 1136 - 20 - 25};
  expectAt(at(*menu, MenuLayer::typeForward), forward, "forward");
  expectAt(at(*menu, MenuLayer::typeBackward), backward, "backward");
  expectAt(at(*menu, MenuLayer::typeMenu), {9 + 40, 1136 - 11 - 40}, "menu button");
  for (int type : {MenuLayer::typeForward, MenuLayer::typeBackward, MenuLayer::typeMenu}) {
    EXPECT_TRUE(menu->getButton(type)->isTouchEnabled) << type;
  }
  // The animated form is used so that a flight wrongly started for an arrow would show; 0.6 s is
  // longer than the flight.
  menu->expandMenu(true);
  gameSeconds(0.6f);
  expectAt(at(*menu, MenuLayer::typeForward), forward, "forward, open");
  expectAt(at(*menu, MenuLayer::typeMenu), {49, 1085}, "menu button, open");
}

// The menu button and the arrows belong only to addMetaButton, the other types only to the column
// or row. A mismatch returns null, adds no child and no tag, and logs nothing, so a caller notices
// it only by checking the result.
TEST_F(MenuLayerTest, AddOperationsIgnoreTypesOfTheWrongKind) {
  auto menu = attach(MenuLayer::create());
  EXPECT_EQ(menu->addVButton(MenuLayer::typeMenu, "menu/11.png"), nullptr);
  EXPECT_EQ(menu->addHButton(MenuLayer::typeForward, "menu/5.png"), nullptr);
  EXPECT_EQ(menu->addVButton(MenuLayer::typeBackward, "menu/4.png"), nullptr);
  EXPECT_EQ(menu->addMetaButton(MenuLayer::typeSound, "menu/14.png"), nullptr);
  EXPECT_EQ(menu->getChildrenCount(), 0u);
  EXPECT_TRUE(menu->vButtonTags.empty());
  EXPECT_TRUE(menu->hButtonTags.empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(MenuLayerTest, NewMenusCopyTheClassDefaultsAndAttributesOverrideThem) {
  // Made before the defaults change, so it proves a copy taken at creation. The second menu is
  // made after the change and sees the new offset, while its attribute function, applied later
  // than the copy, wins for the sound.
  auto copied = MenuLayer::create();
  MenuLayer::classDefaults.topLeftOffset = {1, 2};
  auto later = MenuLayer::create([](MenuLayer& m) { m.defaultClickSound = "sfx/own.mp3"; });
  EXPECT_EQ(copied->topLeftOffset, V(9, 11)) << "a menu keeps what it copied";
  EXPECT_EQ(copied->topRightOffset, V(4, 14));
  EXPECT_EQ(copied->defaultClickSound, "sfx/click.mp3");
  EXPECT_EQ(later->topLeftOffset, V(1, 2));
  EXPECT_EQ(later->defaultClickSound, "sfx/own.mp3");
  EXPECT_EQ(copied->getContentSize(), engine::Size(640, 1136));
  EXPECT_TRUE(copied->touchThroughTransparent);

  // Buttons that name no sound take the menu's, and none follows its state by touch.
  auto own = attach(later);
  // This button passes no sound, so it picks up the menu's own one, not the class default; the
  // camera button's explicit sound takes precedence over both.
  auto plain = own->addVButton(MenuLayer::typeReset, "menu/9.png");
  auto camera = own->addVButton(MenuLayer::typeCamera, "menu/7.png", {}, "sfx/common/camera.mp3");
  EXPECT_EQ(plain->touchSound, "sfx/own.mp3");
  EXPECT_EQ(camera->touchSound, "sfx/common/camera.mp3");
  EXPECT_FALSE(plain->enableAutoState);
}

// --- opening and closing -----------------------------------------------------------------------------

TEST_F(MenuLayerTest, OpeningOvershootsAndClosingDrawsBackEachTouchableOnlyWhenOut) {
  auto menu = smallMenu();
  auto sound = menu->getButton(MenuLayer::typeSound);
  auto menuButton = menu->getButton(MenuLayer::typeMenu);
  const V closed = menu->getButtonInfo(MenuLayer::typeSound)->closePosition;
  const V open = menu->getButtonInfo(MenuLayer::typeSound)->expandPosition;

  menu->expandMenu(true);
  EXPECT_TRUE(shows(menuButton->selectedSprite));
  EXPECT_FALSE(shows(menuButton->normalSprite));
  // The column opens downwards, so y falls from the closed to the open position and the smallest y
  // seen measures the overshoot.
  float lowest = closed.y;
  // These 29 frames stay just inside a flight of about half a second at 60 steps per second; the
  // two frames after the loop carry it past the end, where the button settles and becomes
  // touchable.
  for (int frame = 0; frame < 29; ++frame) {
    gameFrames(1);
    lowest = std::min(lowest, sound->getPositionY());
    EXPECT_FALSE(sound->isTouchEnabled) << "frame " << frame;
  }
  EXPECT_LT(lowest, open.y - 1) << "ease back out passes the slot before settling";
  gameFrames(2);
  expectAt(sound->getPosition(), open, "settled");
  EXPECT_TRUE(sound->isTouchEnabled);

  menu->closeMenu(true);
  EXPECT_FALSE(sound->isTouchEnabled) << "untouchable as soon as it starts back";
  EXPECT_FALSE(menu->isExpanded);
  // Starting from the open position, any smaller y means the button moved away from the stack
  // before turning back to it.
  lowest = open.y;
  for (int frame = 0; frame < 10; ++frame) {
    gameFrames(1);
    lowest = std::min(lowest, sound->getPositionY());
  }
  EXPECT_LT(lowest, open.y - 1) << "ease back in first draws back from the stack";
  gameSeconds(0.3f);  // 0.4 s after closing began
  EXPECT_TRUE(shows(menuButton->selectedSprite)) << "the menu button waits for the flight";
  // That makes 10 + 18 + 9 = 37 frames since closing began, past the flight, so both the position
  // and the menu button's picture must have changed back.
  gameSeconds(0.15f);
  expectAt(sound->getPosition(), closed, "back on the stack");
  EXPECT_TRUE(shows(menuButton->normalSprite));

  menu->expandMenu(false);
  menu->closeMenu(false);
  EXPECT_TRUE(shows(menuButton->normalSprite)) << "at once without animation";
}

// Each new call must cancel what the previous one still has pending: the movement, the switch of
// touchability at the end of a fly-out, and the delayed return of the menu button's picture.
// Waiting a full second afterwards lets any leftover show itself.
TEST_F(MenuLayerTest, ReversedInMidFlightEveryButtonEndsWhereTheLastCallSent) {
  auto menu = smallMenu();
  auto sound = menu->getButton(MenuLayer::typeSound);
  auto menuButton = menu->getButton(MenuLayer::typeMenu);
  menu->expandMenu(true);
  gameSeconds(0.2f);
  menu->closeMenu(true);
  gameSeconds(0.2f);
  menu->expandMenu(true);
  gameSeconds(1.0f);
  expectAt(sound->getPosition(), menu->getButtonInfo(MenuLayer::typeSound)->expandPosition, "out");
  EXPECT_TRUE(sound->isTouchEnabled);
  EXPECT_TRUE(shows(menuButton->selectedSprite)) << "the earlier close's return to normal is dropped";

  // The same check in the other direction, ending closed. A fly-out that was cut off but still
  // finished its last step would leave the sound button touchable on the stack.
  menu->closeMenu(true);
  gameSeconds(0.1f);
  menu->expandMenu(true);
  gameSeconds(0.1f);
  menu->closeMenu(true);
  gameSeconds(1.0f);
  expectAt(sound->getPosition(), menu->getButtonInfo(MenuLayer::typeSound)->closePosition, "back");
  EXPECT_FALSE(sound->isTouchEnabled) << "the dropped fly-out does not make it touchable";
  EXPECT_TRUE(shows(menuButton->normalSprite));
}

TEST_F(MenuLayerTest, InvisibleButtonsAreNeitherMovedNorMadeTouchable) {
  auto menu = smallMenu();
  auto sound = menu->getButton(MenuLayer::typeSound);
  // Hidden before opening, because visibility is looked at when the menu moves its buttons. The
  // slot stays reserved, and the home button still flies out.
  sound->setVisible(false);
  menu->expandMenu(false);
  expectAt(sound->getPosition(), menu->getButtonInfo(MenuLayer::typeSound)->closePosition, "stays");
  EXPECT_FALSE(sound->isTouchEnabled);
  expectAt(at(*menu, MenuLayer::typeHome), menu->getButtonInfo(MenuLayer::typeHome)->expandPosition,
           "home out");
}

TEST_F(MenuLayerTest, TheMenuButtonTogglesAndIgnoresASecondPressWithinItsInterval) {
  auto menu = smallMenu();
  EXPECT_FLOAT_EQ(menu->getButton(MenuLayer::typeMenu)->minClickInterval, 0.6f);
  const V stack = at(*menu, MenuLayer::typeMenu);
  // A press runs two frames, so the next one comes about 20 frames later, well inside the 0.6 s
  // (36 frames) interval. During it the button takes no touches, which is why that press lands on
  // the background.
  press(stack);
  EXPECT_TRUE(menu->isExpanded);
  gameSeconds(0.3f);
  press(stack);  // buttons still in flight
  EXPECT_TRUE(menu->isExpanded);
  // Brings the time since the first press to about 50 frames, so the interval is over for the
  // third press and the buttons have settled.
  gameSeconds(0.5f);
  expectAt(at(*menu, MenuLayer::typeSound), menu->getButtonInfo(MenuLayer::typeSound)->expandPosition,
           "never turned back");
  press(stack);
  EXPECT_FALSE(menu->isExpanded);
  EXPECT_EQ(backgroundTaps, 1) << "the ignored press fell through to the scene";
}

// --- touches -----------------------------------------------------------------------------------------

TEST_F(MenuLayerTest, TouchesMissingEveryTouchableButtonReachTheSceneBeneath) {
  auto menu = smallMenu();
  recordHandlers(*menu);
  const V soundSlot = menu->getButtonInfo(MenuLayer::typeSound)->expandPosition;

  press(soundSlot);  // closed: nothing there
  press({320, 500});
  EXPECT_EQ(backgroundTaps, 2);
  // The recorder replaced the toggling handler, so this press is recorded but leaves the menu
  // closed; the test opens it by hand afterwards.
  press(at(*menu, MenuLayer::typeMenu));  // the stack: only the menu button is touchable
  EXPECT_EQ(calls, (std::vector<std::string>{"onMenu closed"}));

  menu->expandMenu(false);
  press(soundSlot);
  press({320, 500});
  EXPECT_EQ(calls, (std::vector<std::string>{"onMenu closed", "onSound open"}));
  EXPECT_EQ(backgroundTaps, 3);
}

// A scene layer above the menu (a bench) where the open column reaches over it, as in a landscape frame.
TEST_F(MenuLayerTest, AnOpenMenuAnswersBeforeTheSceneLayersAboveItAndStepsBackWhenClosed) {
  auto menu = smallMenu();
  recordHandlers(*menu);
  // The bench covers the whole screen with priority 30 against the menu's 20, so whoever answers a
  // press tells which of the two stands higher at that time.
  auto bench = Layer::create();
  bench->setContentSize({640, 1136});
  rootLayer->addChild(bench);
  bench->setTouchPriority(30);
  rootLayer->addToTouchResponders(bench);
  int benchTaps = 0;
  bench->tapHandler = [&](Layer&) { ++benchTaps; };
  const V soundSlot = menu->getButtonInfo(MenuLayer::typeSound)->expandPosition;

  (menu->onMenu).set([](MenuLayer& m) { m.expandMenu(false); });
  press(at(*menu, MenuLayer::typeMenu));
  EXPECT_EQ(benchTaps, 1) << "closed, the menu stands below the bench";
  menu->expandMenu(false);  // opened outside a touch
  press(soundSlot);
  EXPECT_EQ(calls, (std::vector<std::string>{"onSound open"}));
  EXPECT_EQ(benchTaps, 1);

  // Closing must return the priority that attach() gave, not merely lower it; otherwise the menu
  // would keep blocking layers or sink below the background.
  menu->closeMenu(false);
  EXPECT_EQ(menu->getTouchPriority(), 20);
  press(soundSlot);
  EXPECT_EQ(benchTaps, 2);

  // Opened and closed by presses the menu holds: the raised priority survives the touch's end.
  bench->setContentSize({0, 0});
  // The bench has no area at this point, so the press reaches the closed menu. The menu then
  // raises its priority while it still holds the touch, and the end of that touch must not undo
  // the change.
  press(at(*menu, MenuLayer::typeMenu));
  ASSERT_TRUE(menu->isExpanded);
  bench->setContentSize({640, 1136});
  press(soundSlot);
  EXPECT_EQ(calls, (std::vector<std::string>{"onSound open", "onSound open"}));
  (menu->onMenu).set([](MenuLayer& m) { m.closeMenu(false); });
  gameSeconds(0.7f);  // the menu button's click interval
  // The bench covers the menu button again, so this press arrives only because the open menu still
  // ranks above it.
  press(at(*menu, MenuLayer::typeMenu));
  EXPECT_EQ(menu->getTouchPriority(), 20);
}

// --- actions -----------------------------------------------------------------------------------------

TEST_F(MenuLayerTest, EachButtonRunsItsTypesHandlerAsReplacedOnThatMenuAndClosesIfItShould) {
  auto menu = attach(MenuLayer::create());
  menu->addMetaButton(MenuLayer::typeMenu, "menu/11.png");
  menu->addMetaButton(MenuLayer::typeForward, "menu/5.png", {}, std::nullopt, false);
  menu->addMetaButton(MenuLayer::typeBackward, "menu/4.png", {}, std::nullopt, false);
  menu->addVButton(MenuLayer::typeSound, "menu/14.png", {}, std::nullopt, false);
  menu->addVButton(MenuLayer::typeReset, "menu/9.png");
  menu->addVButton(MenuLayer::typeCamera, "menu/7.png");
  menu->addVButton(MenuLayer::typeRateUs, "menu/12.png");
  menu->addHButton(MenuLayer::typeHome, "menu/8.png");
  // Replaced after the buttons exist: the handler is looked up at the click.
  recordHandlers(*menu);

  struct Case {
    int type;
    std::string call;
    bool closes;
  };
  // The flag repeats the close argument given when the button was added: false for the arrows and
  // the sound button, the default true for the rest.
  const Case cases[] = {
      {MenuLayer::typeForward, "onForward open", false},  {MenuLayer::typeBackward, "onBackward open", false},
      {MenuLayer::typeSound, "onSound open", false},      {MenuLayer::typeReset, "onReset open", true},
      {MenuLayer::typeCamera, "onScreenshot open", true}, {MenuLayer::typeRateUs, "onRateUs open", true},
      {MenuLayer::typeHome, "onHome open", true},
  };
  for (const Case& c : cases) {
    calls.clear();
    // Some cases close the menu, so it is reopened each round; where it is already open the call
    // changes nothing the checks rely on.
    menu->expandMenu(false);
    gameSeconds(0.6f);  // past every click interval
    pressButton(*menu, c.type);
    EXPECT_EQ(calls, std::vector<std::string>{c.call}) << "the action runs before the menu closes";
    EXPECT_EQ(menu->isExpanded, !c.closes) << c.call;
  }

  // Another menu keeps the class behaviour.
  auto other = smallMenu();
  // Replacing handlers affects a single menu object. This second menu has none replaced, so its
  // sound button really mutes.
  other->expandMenu(false);
  pressButton(*other, MenuLayer::typeSound);
  EXPECT_TRUE(__G__isSoundMute);
}

TEST_F(MenuLayerTest, ActionsRunWhenTheTouchEndsNeverWhenItBegins) {
  auto menu = smallMenu();
  recordHandlers(*menu);
  const V p = at(*menu, MenuLayer::typeMenu);
  engine::Director::getInstance().dispatchTouch(engine::TouchKind::Began, p);
  gameSeconds(1.0f);
  EXPECT_TRUE(calls.empty());
  // No frame is stepped before the check, so the handler must run inside the dispatch of the ended
  // touch. Code in a handler therefore executes while the menu is still processing that touch.
  engine::Director::getInstance().dispatchTouch(engine::TouchKind::Ended, p);
  EXPECT_EQ(calls, (std::vector<std::string>{"onMenu closed"}));
}

TEST_F(MenuLayerTest, SoundTogglesMuteAndItsPictureAndLeavesTheMenuOpen) {
  // Muted before the menu is built, because the sound button picks its picture from the mute state
  // when it is added.
  __G__soundMute(true);
  auto menu = smallMenu();
  auto sound = menu->getButton(MenuLayer::typeSound);
  EXPECT_TRUE(shows(sound->selectedSprite)) << "made while muted";
  EXPECT_FLOAT_EQ(sound->minClickInterval, 0.5f);
  menu->expandMenu(false);

  pressButton(*menu, MenuLayer::typeSound);
  EXPECT_FALSE(__G__isSoundMute);
  EXPECT_FLOAT_EQ(platform::AudioEngine::getInstance().getEffectsVolume(), 1.0f);
  EXPECT_TRUE(shows(sound->normalSprite));
  EXPECT_FALSE(shows(sound->selectedSprite));
  EXPECT_TRUE(menu->isExpanded);

  // Ignored by the click interval: without it this press would mute again and the flag would be
  // true.
  pressButton(*menu, MenuLayer::typeSound);  // within its 0.5 s
  EXPECT_FALSE(__G__isSoundMute);
  gameSeconds(0.5f);
  pressButton(*menu, MenuLayer::typeSound);
  EXPECT_TRUE(__G__isSoundMute);
  EXPECT_FLOAT_EQ(platform::AudioEngine::getInstance().getEffectsVolume(), 0.0f);
  EXPECT_TRUE(shows(sound->selectedSprite));
}

TEST_F(MenuLayerTest, AButtonWhoseIntervalEndsDuringTheFlightBackStaysUntouchableOnTheStack) {
  auto menu = smallMenu();
  recordHandlers(*menu);
  // Only the menu button gets its class behaviour back, so that it really closes and opens the
  // menu while the other presses are merely recorded.
  menu->onMenu.restore();
  menu->expandMenu(false);
  pressButton(*menu, MenuLayer::typeSound);
  gameSeconds(0.1f);
  press(at(*menu, MenuLayer::typeMenu));  // closes while the sound button's interval runs
  // The sound button's 0.5 s interval ends within this second, after closing began. Its end must
  // not switch touch back on for a button that the closing has disabled.
  gameSeconds(1.0f);
  EXPECT_FALSE(menu->getButton(MenuLayer::typeSound)->isTouchEnabled);
  calls.clear();
  press(at(*menu, MenuLayer::typeMenu));
  EXPECT_TRUE(menu->isExpanded) << "the stack's press reaches the menu button, not the sound button";
  EXPECT_TRUE(calls.empty());
}

TEST_F(MenuLayerTest, ForwardAndBackwardGoThroughTheLoadingScreenWhenTheyHaveATarget) {
  struct Case {
    int type;
    bool withTarget;
    std::vector<std::string> starts;
  };
  const Case cases[] = {
      {MenuLayer::typeForward, true, {"menu-test", "loading", "target"}},
      {MenuLayer::typeBackward, true, {"menu-test", "loading", "target"}},
      {MenuLayer::typeForward, false, {"menu-test"}},
      {MenuLayer::typeBackward, false, {"menu-test"}},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh scene and director, so the fixture is restarted by hand; the
    // framework's own final TearDown closes the last round. Members that SetUp does not assign,
    // such as backgroundTaps and calls, carry over between rounds.
    TearDown();
    SetUp();
    MenuLayer::SceneCreateFunc target = [] { return engine::Scene::create("target"); };
    auto menu = smallMenu([&](MenuLayer& m) {
      if (!c.withTarget) return;
      (c.type == MenuLayer::typeForward ? m.nextSceneCreateFunc : m.previousSceneCreateFunc) = target;
    });
    // The other arrow's target is never taken.
    (c.type == MenuLayer::typeForward ? menu->previousSceneCreateFunc : menu->nextSceneCreateFunc) = [] {
      return engine::Scene::create("wrong");
    };
    menu->addMetaButton(c.type, "menu/5.png", {}, std::nullopt, false);
    // The list is rewritten to a known beginning, so the comparison covers only scenes started by
    // the press.
    starts.clear();
    starts.push_back("menu-test");
    pressButton(*menu, c.type);
    gameSeconds(3.0f);
    EXPECT_EQ(starts, c.starts) << c.type << (c.withTarget ? " with" : " without") << " a target";
  }
}

TEST_F(MenuLayerTest, HomeAsksFirstAndGoesHomeOnlyAfterYesAndAFifthOfASecond) {
  for (const std::string answer : {"Yes", "Cancel"}) {
    TearDown();
    SetUp();
    auto menu =
        smallMenu([](MenuLayer& m) { m.homeSceneCreateFunc = [] { return engine::Scene::create("home"); }; });
    menu->expandMenu(false);
    starts = {"menu-test"};
    // Queued before the press because the dialog opens when the touch ends and the very next frame
    // already delivers the callbacks.
    platform::queueDialogAnswer(answer);
    pressButton(*menu, MenuLayer::typeHome);  // its second frame delivers the answer
    EXPECT_FALSE(menu->isExpanded) << "closed with the dialog still open";
    EXPECT_EQ(
        traced("dialog"),
        std::vector<std::string>{"dialog\t\tAre you sure you want to return to the main menu? Your current "
                                 "progress will be lost.\tYes|Cancel\tanswer=" +
                                 answer});
    // Nine more frames after the answer's frame, still under 0.2 s (12 frames), so even "Yes" must
    // not have changed the scene yet.
    gameSeconds(0.15f);
    EXPECT_EQ(starts, std::vector<std::string>{"menu-test"}) << answer << ": too early";
    gameSeconds(3.0f);
    if (answer == "Yes") {
      EXPECT_EQ(starts, (std::vector<std::string>{"menu-test", "loading", "home"}));
    } else {
      EXPECT_EQ(starts, std::vector<std::string>{"menu-test"});
    }
    EXPECT_EQ(adsCount("showInterstitial"), 0) << "the home action itself shows no advertisement";
  }
}

TEST_F(MenuLayerTest, HomeFromDeepInTheSceneStackLeavesTheHomeSceneAlone) {
  auto& director = engine::Director::getInstance();
  // The stack becomes menu-test, middle, top, matching the depth of 3 the menu is told. A plain
  // replacement of the top would leave 3 scenes; going home must leave 1.
  director.pushScene(engine::Scene::create("middle"));
  gameFrames(1);
  auto top = engine::Scene::create("top");
  auto menu = MenuLayer::create([](MenuLayer& m) {
    m.homeSceneCreateFunc = [] { return engine::Scene::create("home"); };
    m.sceneStackDepth = 3;
  });
  top->addChild(menu);
  director.pushScene(top);
  gameFrames(1);
  ASSERT_EQ(director.getSceneStackDepth(), 3u);
  platform::queueDialogAnswer("Yes");
  // This menu has no buttons and is not among the touch responders, so its handler is called
  // directly.
  menu->onHome(*menu);
  gameSeconds(3.0f);
  EXPECT_EQ(director.getRunningScene()->getName(), "home");
  EXPECT_EQ(director.getSceneStackDepth(), 1u) << "the scenes beneath were popped, not only the top replaced";
}

TEST_F(MenuLayerTest, HomeWithoutATargetAsksNothing) {
  auto menu = smallMenu();
  menu->expandMenu(false);
  pressButton(*menu, MenuLayer::typeHome);
  gameSeconds(1.0f);
  EXPECT_TRUE(traced("dialog").empty());
}

// The first RenderTexture among the node's descendants.
engine::RenderTexturePtr findPicture(const engine::NodePtr& node) {
  // Looks at the node itself first and then goes depth first through its children, returning null
  // when there is none. The node must not be null.
  if (auto picture = std::dynamic_pointer_cast<engine::RenderTexture>(node)) return picture;
  for (const auto& child : node->getChildren()) {
    if (auto found = findPicture(child)) return found;
  }
  return nullptr;
}

TEST_F(MenuLayerTest, CameraPhotographsItsLayerWithoutTheMenuIntoTheSaveImagePopup) {
  writeImage("t/patch.png", 100, 100);
  auto photographed = Layer::create();
  auto patch = engine::Sprite::create("t/patch.png");
  // The patch covers x from 250 to 350 and y from 150 to 250, so the point (300, 200) checked
  // below lies well inside it.
  patch->setPosition(300, 200);  // centre
  photographed->addChild(patch);
  rootLayer->addChild(photographed);

  auto menu = smallMenu([&](MenuLayer& m) { m.screenshotLayer = photographed; });
  menu->addVButton(MenuLayer::typeCamera, "menu/7.png", {}, "sfx/common/camera.mp3");
  menu->expandMenu(false);
  pressButton(*menu, MenuLayer::typeCamera);
  ASSERT_NE(popup(), nullptr);
  EXPECT_FALSE(menu->isExpanded);
  auto picture = findPicture(popup());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getContentSize(), __G__canvasSize);
  const auto pixels = picture->readPixels();
  const int width = static_cast<int>(__G__canvasSize.width),
            height = static_cast<int>(__G__canvasSize.height);
  // Pixel rows run from the top while scene coordinates run from the bottom. On a 640 x 1136
  // canvas the point (300, 200) is row 935, index 935 x 640 + 300 = 598700.
  auto alphaAt = [&](int x, int y) { return pixels[(height - 1 - y) * width + x].a; };  // y from the bottom
  EXPECT_EQ(alphaAt(300, 200), 255) << "the photographed layer";
  EXPECT_EQ(alphaAt(49, 1085), 0) << "the menu button is not in the picture";
  EXPECT_EQ(adsCount("hideBannerAd"), 1) << "the menu's popups hide the banner by default";
}

TEST_F(MenuLayerTest, CameraWithoutALayerShowsNothing) {
  auto menu = smallMenu();
  menu->addVButton(MenuLayer::typeCamera, "menu/7.png");
  menu->expandMenu(false);
  pressButton(*menu, MenuLayer::typeCamera);
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(MenuLayerTest, RateUsShowsItsPopupOverTheMenusParentWithTheMenusBannerFlag) {
  // Both values are tried so that neither a hard-wired hide nor a flag that is never read can
  // pass.
  for (const bool hide : {true, false}) {
    TearDown();
    SetUp();
    auto menu = smallMenu([hide](MenuLayer& m) { m.needHideBannerAdOnPopup = hide; });
    menu->addVButton(MenuLayer::typeRateUs, "menu/12.png");
    menu->expandMenu(false);
    pressButton(*menu, MenuLayer::typeRateUs);
    auto shown = popup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTouchPriority(), 1000000);
    EXPECT_EQ(adsCount("hideBannerAd"), hide ? 1 : 0);
    EXPECT_FALSE(menu->isExpanded);
  }
}

TEST_F(MenuLayerTest, TheMorePageButtonIsTheCrossPromotionButtonAndActsOnItsOwn) {
  auto menu = smallMenu();
  recordHandlers(*menu);
  // The picture and sound passed here are not used for this type: the button shows the
  // cross-promotion image, and the sound must never be played.
  auto button = menu->addVButton(MenuLayer::typeMorePage, "menu/13.png", {}, "sfx/unused.mp3", false, true);
  auto promotion = std::dynamic_pointer_cast<MoreGamesUI::MoreGamesButtonLayer>(button);
  ASSERT_NE(promotion, nullptr);
  EXPECT_EQ(promotion->catalogue, __G__moreGamesData);
  EXPECT_EQ(promotion->normalSprite->imagePath(), MoreGamesUI::BUTTON_IMAGE);
  EXPECT_TRUE(button->isTouchEnabled) << "fixed: touchable while closed";

  pressButton(*menu, MenuLayer::typeMorePage);  // the catalogue is not ready
  gameFrames(2);
  EXPECT_EQ(traced("dialog").size(), 1u);
  EXPECT_TRUE(calls.empty()) << "no menu handler runs for it";
  EXPECT_EQ(effectCount("sfx/unused.mp3"), 0);

  // onMorePage belongs to no button; called, it shows the about page (once past the parental gate,
  // which has tests of its own).
  parental_gate::setOn(false);
  menu->onMorePage.restore();
  // The recorder was removed from this slot just before, so the call runs the class behaviour and
  // adds a second dialog to the one from the button.
  menu->onMorePage(*menu);
  gameFrames(2);
  EXPECT_EQ(traced("dialog").size(), 2u);
}

}  // namespace
}  // namespace menus::testing
