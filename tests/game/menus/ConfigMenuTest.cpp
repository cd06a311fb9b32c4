// The menus of the treatment scenes: each factory's buttons with their pictures, sounds, slots and
// intervals, and what the spa's and the show's arrows do.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menus/MoreGamesUI.h"
#include "menus/config_menu.h"

namespace menus::testing {
namespace {

using V = engine::Vec2;
using Factory = std::function<MenuLayerPtr(const MenuLayer::Attributes&)>;

constexpr const char* CLICK = "sfx/common/menu-item-click.mp3";
constexpr const char* ARROW = "sfx/common/arrow.mp3";

// What one button should look like and do. An empty selected means that the button has no second
// picture; closes and fixed are compared with closeMenuAfterClick and isFixed, and interval is the
// shortest time in seconds between two accepted clicks.
struct Button {
  int type;
  const char* normal;
  std::optional<std::string> selected;
  std::string sound;
  bool closes, fixed;
  float interval;
  V closed, expanded;  // the menu layer is 640 x 1136
};

// Slots of 80 x 80 buttons spaced by 89 from the menu button at (49, 1085); the 84 x 84 cross-promotion
// button is placed by its own size and spaced by the one before it.
const Button MENU{
    MenuLayer::typeMenu, "menu/11.png", "menu/10.png", "sfx/common/menu toggle.mp3", false, true, 0.6f,
    {49, 1085},          {49, 1085}};
// Placed from the top right corner: 640 - 4 - 40 = 596 and 1136 - 14 - 40 = 1082, from
// topRightOffset and half the button. The backward arrow is one spacing to the left, at 596 - 89 =
// 507.
const Button FORWARD{
    MenuLayer::typeForward, "menu/5.png", {}, ARROW, false, true, 3, {596, 1082}, {596, 1082}};
const Button BACKWARD{
    MenuLayer::typeBackward, "menu/4.png", {}, ARROW, false, true, 3, {507, 1082}, {507, 1082}};
// The show's only arrow: it has the picture of the backward button but the type, and so the
// handler, of the forward one.
const Button BACK_ONLY{
    MenuLayer::typeForward, "menu/4.png", {}, ARROW, false, true, 3, {596, 1082}, {596, 1082}};
const Button SOUND{MenuLayer::typeSound, "menu/14.png", "menu/15.png", CLICK, false, false, 0.5f,
                   {49, 1085},           {49, 996}};
// The one button that opens sideways: 49 + 89 = 138, on the menu button's own line.
const Button HOME{MenuLayer::typeHome, "menu/8.png", {}, CLICK, true, false, 0, {49, 1085}, {138, 1085}};

// A regular button k places below the menu button, behind which it hides while the menu is closed.
// For k = 2 it opens to y = 1085 - 178 = 907.
Button slot(int type, const char* image, const char* sound, int k) {
  return {type, image, {}, sound, true, false, 0, {49, 1085}, {49, 1085.f - 89 * k}};
}
// Half of 84 is 42, so the centre starts from 9 + 42 = 51 and 1136 - 11 - 42 = 1083. Being fixed,
// the button stays in view when the menu is closed, at the first place below the menu button, and
// moves down to place k when it opens.
Button morePage(int k) {
  return {MenuLayer::typeMorePage, MoreGamesUI::BUTTON_IMAGE, {}, MoreGamesUI::CLICK_SOUND, false, true, 1,
          {51, 1083 - 89},         {51, 1083.f - 89 * k}};
}

// The column and row hold button types in the order in which the menu lays them out, and are
// compared as whole lists.
struct Case {
  const char* name;
  Factory create;
  std::vector<Button> buttons;
  std::vector<int> column, row;
};

class ConfigMenuTest : public MenuTest {
 protected:
  // A button's own touchSound comes before the default; with neither set the result is an empty
  // string.
  static std::string soundOf(const ButtonLayer& button) {
    return button.touchSound ? *button.touchSound : button.defaultTouchSound.value_or("");
  }
  // The handler counts into the fixture, so the menu must not run it after the fixture is gone.
  void recordForward(MenuLayer& menu) {
    menu.onForward.set([this](MenuLayer&) { ++forwards; });
  }
  int forwards = 0;
};

TEST_F(ConfigMenuTest, TheClassWideSettingsHoldBeforeAnyMenuIsMade) {
  // Made without any config_menu factory, so the values can only come from the class-wide
  // settings. The offsets are those behind the slots above: 9 + 40 = 49 and 1136 - 11 - 40 = 1085.
  auto menu = MenuLayer::create();
  EXPECT_EQ(menu->topLeftOffset, V(9, 11));
  EXPECT_EQ(menu->topRightOffset, V(4, 14));
  EXPECT_EQ(menu->defaultClickSound, CLICK);
}

TEST_F(ConfigMenuTest, EachSceneMenuHasItsButtonsWithTheirPicturesSoundsSlotsAndIntervals) {
  const Case cases[] = {
      {"spa",
       config_menu::createSpaMenu,
       {MENU, FORWARD, BACKWARD, SOUND, slot(MenuLayer::typeCamera, "menu/7.png", "sfx/common/camera.mp3", 2),
        slot(MenuLayer::typeRateUs, "menu/12.png", CLICK, 3), morePage(4), HOME},
       {MenuLayer::typeSound, MenuLayer::typeCamera, MenuLayer::typeRateUs, MenuLayer::typeMorePage},
       {MenuLayer::typeHome}},
      {"makeup",
       config_menu::createMakeupMenu,
       {MENU, FORWARD, BACKWARD, SOUND, slot(MenuLayer::typeReset, "menu/9.png", CLICK, 2),
        slot(MenuLayer::typeCamera, "menu/7.png", "sfx/common/camera.mp3", 3),
        slot(MenuLayer::typeRateUs, "menu/12.png", CLICK, 4), morePage(5), HOME},
       {MenuLayer::typeSound, MenuLayer::typeReset, MenuLayer::typeCamera, MenuLayer::typeRateUs,
        MenuLayer::typeMorePage},
       {MenuLayer::typeHome}},
      {"dress",
       config_menu::createDressMenu,
       {MENU, FORWARD, BACKWARD, SOUND, slot(MenuLayer::typeReset, "menu/9.png", CLICK, 2),
        slot(MenuLayer::typeCamera, "menu/7.png", "sfx/common/camera.mp3", 3),
        slot(MenuLayer::typeRateUs, "menu/12.png", CLICK, 4), morePage(5), HOME},
       {MenuLayer::typeSound, MenuLayer::typeReset, MenuLayer::typeCamera, MenuLayer::typeRateUs,
        MenuLayer::typeMorePage},
       {MenuLayer::typeHome}},
      {"show",
       config_menu::createShowMenu,
       {MENU, BACK_ONLY, SOUND, slot(MenuLayer::typeCamera, "menu/7.png", "sfx/common/camera.mp3", 2),
        slot(MenuLayer::typeRateUs, "menu/12.png", CLICK, 3), morePage(4), HOME},
       {MenuLayer::typeSound, MenuLayer::typeCamera, MenuLayer::typeRateUs, MenuLayer::typeMorePage},
       {MenuLayer::typeHome}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto menu = attach(c.create({}));
    EXPECT_EQ(menu->vButtonTags, c.column);
    EXPECT_EQ(menu->hButtonTags, c.row);
    // With each listed button found by its type below, an equal count rules out an extra one.
    EXPECT_EQ(menu->getChildrenCount(), c.buttons.size()) << "no other buttons";
    EXPECT_TRUE(menu->needHideBannerAdOnPopup);
    for (const Button& b : c.buttons) {
      SCOPED_TRACE("type " + std::to_string(b.type));
      auto button = menu->getButton(b.type);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->normalSprite->imagePath(), b.normal);
      EXPECT_EQ(button->selectedSprite ? std::optional(button->selectedSprite->imagePath()) : std::nullopt,
                b.selected);
      EXPECT_EQ(soundOf(*button), b.sound);
      EXPECT_EQ(menu->getButtonInfo(b.type)->closeMenuAfterClick, b.closes);
      EXPECT_EQ(menu->getButtonInfo(b.type)->isFixed, b.fixed);
      EXPECT_FLOAT_EQ(button->minClickInterval, b.interval);
      EXPECT_EQ(button->getPosition(), b.closed);
    }
    // The open positions are read straight after this call, with no time passed in between.
    menu->expandMenu(false);
    for (const Button& b : c.buttons) EXPECT_EQ(menu->getButton(b.type)->getPosition(), b.expanded) << b.type;
    menu->removeFromParent();
  }
}

TEST_F(ConfigMenuTest, ExtrasAreSetOnTheMenuAndTheShowsPopupsHideTheBanner) {
  auto photographed = Layer::create();
  auto menu = config_menu::createShowMenu([&](MenuLayer& m) {
    m.screenshotLayer = photographed;
    m.homeSceneCreateFunc = [] { return engine::Scene::create("home"); };
    // Set against the factory on purpose: the show's own value is applied later and wins.
    m.needHideBannerAdOnPopup = false;
  });
  EXPECT_EQ(menu->screenshotLayer.lock(), photographed);
  ASSERT_TRUE(menu->homeSceneCreateFunc);
  EXPECT_EQ(menu->homeSceneCreateFunc()->getName(), "home");
  EXPECT_TRUE(menu->needHideBannerAdOnPopup) << "the show sets it after the extras";
}

TEST_F(ConfigMenuTest, TheSpasBackArrowAsksTheHomeConfirmationAndGoesHome) {
  // The fixture is already set up when the loop starts, so each answer begins by tearing it down.
  // SetUp and TearDown stay paired, and the second answer finds nothing left from the first.
  for (const std::string answer : {"Cancel", "Yes"}) {
    TearDown();
    SetUp();
    trace.clear();
    auto menu = attach(config_menu::createSpaMenu([](MenuLayer& m) {
      m.homeSceneCreateFunc = [] { return engine::Scene::create("home"); };
      // Present so that a wrong turn would show: the arrow must lead to "home" although a previous
      // scene is on offer.
      m.previousSceneCreateFunc = [] { return engine::Scene::create("previous"); };
    }));
    // Puts the list of started scenes at a known beginning, so that the checks below see just what
    // the arrow adds.
    starts = {"menu-test"};
    // The answer has to be waiting before the press that opens the dialog.
    platform::queueDialogAnswer(answer);
    pressButton(*menu, MenuLayer::typeBackward);
    gameSeconds(3.0f);
    ASSERT_EQ(traced("dialog").size(), 1u) << answer;
    EXPECT_NE(traced("dialog")[0].find("Are you sure you want to return to the main menu?"),
              std::string::npos);
    if (answer == "Yes") {
      EXPECT_EQ(starts, (std::vector<std::string>{"menu-test", "loading", "home"}));
    } else {
      EXPECT_EQ(starts, std::vector<std::string>{"menu-test"});
    }
  }
}

TEST_F(ConfigMenuTest, TheShowsSingleArrowPointsBackAndRunsForward) {
  auto menu = attach(config_menu::createShowMenu());
  recordForward(*menu);
  EXPECT_EQ(menu->getButton(MenuLayer::typeBackward), nullptr);
  pressButton(*menu, MenuLayer::typeForward);
  EXPECT_EQ(forwards, 1);
}

TEST_F(ConfigMenuTest, ArrowsRestThreeSecondsAndTheCrossPromotionButtonOneAfterAPress) {
  auto menu = attach(config_menu::createMakeupMenu());
  recordForward(*menu);
  int backwards = 0;
  menu->onBackward.set([&](MenuLayer&) { ++backwards; });

  pressButton(*menu, MenuLayer::typeForward);
  pressButton(*menu, MenuLayer::typeBackward);
  // Just short of the three seconds, so both presses are dropped; the 0.2 seconds below bring the
  // total to 3.1 and they count again. Each arrow is pressed in turn, so neither one's rest blocks
  // the other.
  gameSeconds(2.9f);
  pressButton(*menu, MenuLayer::typeForward);
  pressButton(*menu, MenuLayer::typeBackward);
  EXPECT_EQ(forwards, 1);
  EXPECT_EQ(backwards, 1);
  gameSeconds(0.2f);
  pressButton(*menu, MenuLayer::typeForward);
  pressButton(*menu, MenuLayer::typeBackward);
  EXPECT_EQ(forwards, 2);
  EXPECT_EQ(backwards, 2);

  // Before the catalogue is ready each accepted press says so in a message box.
  pressButton(*menu, MenuLayer::typeMorePage);
  // The press after 0.8 seconds is refused and must not restart the rest: 0.2 more, with the two
  // frames between, pass the one second counted from the first press.
  gameSeconds(0.8f);
  pressButton(*menu, MenuLayer::typeMorePage);
  gameFrames(2);
  EXPECT_EQ(traced("dialog").size(), 1u);
  gameSeconds(0.2f);
  pressButton(*menu, MenuLayer::typeMorePage);
  gameFrames(2);
  EXPECT_EQ(traced("dialog").size(), 2u);
}

TEST_F(ConfigMenuTest, SoundLeavesTheMenuOpenAndEveryOtherRegularButtonClosesIt) {
  // Each row names the handler by a pointer to member, so one loop can set and check a different
  // one for each button.
  const struct {
    int type;
    MenuLayer::Handler MenuLayer::*handler;
    bool staysOpen;
  } cases[] = {
      {MenuLayer::typeSound, &MenuLayer::onSound, true},
      {MenuLayer::typeReset, &MenuLayer::onReset, false},
      {MenuLayer::typeCamera, &MenuLayer::onScreenshot, false},
      {MenuLayer::typeRateUs, &MenuLayer::onRateUs, false},
      {MenuLayer::typeHome, &MenuLayer::onHome, false},
  };
  // The dress menu is used because it has all five of these buttons, Reset included.
  auto menu = attach(config_menu::createDressMenu());
  for (const auto& c : cases) {
    // The handler refers to this pass's flag, which ends with the pass; a button's handler must
    // therefore run in its own pass only.
    bool ran = false;
    (menu.get()->*c.handler).set([&](MenuLayer&) { ran = true; });
    pressButton(*menu, MenuLayer::typeMenu);
    // Longer than the menu button's 0.6-second interval, or its next press would be ignored.
    gameSeconds(0.7f);
    ASSERT_TRUE(menu->isExpanded);
    pressButton(*menu, c.type);
    EXPECT_TRUE(ran) << c.type;
    EXPECT_EQ(menu->isExpanded, c.staysOpen) << c.type;
    // Sound left the menu open, and the next pass needs it closed, as its first press toggles it.
    if (menu->isExpanded) pressButton(*menu, MenuLayer::typeMenu);
    gameSeconds(0.7f);
  }
}

TEST_F(ConfigMenuTest, AMenuLeavesNoNodeBehindEvenInsideTheLayerItPhotographs) {
  // Taken before the first node of the test is made, so the final count must come back to it.
  const int64_t before = engine::Node::liveCount();
  {
    auto photographed = Layer::create();
    rootLayer->addChild(photographed);
    // The menu becomes a child of the layer it is told to photograph. If it owned that layer, the
    // two would keep each other alive.
    auto menu = config_menu::createDressMenu([&](MenuLayer& m) {
      m.screenshotLayer = photographed;
      m.homeSceneCreateFunc = [] { return engine::Scene::create("home"); };
    });
    photographed->addChild(menu);
    photographed->addToTouchResponders(menu);
    pressButton(*menu, MenuLayer::typeMenu);
    gameSeconds(0.7f);
    pressButton(*menu, MenuLayer::typeHome);  // a dialog answer on its way to the menu
    // Takes the layer away while the home dialog's answer is still due. The block then ends and
    // drops the last local pointers, and the second of play below lets the late answer arrive with
    // the menu already gone.
    photographed->removeFromParent();
  }
  gameSeconds(1.0f);
  EXPECT_EQ(engine::Node::liveCount(), before);
}

}  // namespace
}  // namespace menus::testing
