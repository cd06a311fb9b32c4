/*
 * Taps buttons through the root layer's onTouch and checks their sounds, state images, click
 * timing and the spells in which they take no touch. The helper place makes a button a responder
 * and records its touches and clicks in one list, so a test can compare their order. Time moves
 * only when a test calls frames or seconds, which step the Director; a pop or a click interval
 * stands still between taps. ButtonLayer::classDefaults is shared by all buttons, and the fixture
 * clears it around each test.
 */
#include "game/layers/LayerFixture.h"

namespace {

class ButtonLayerTouch : public LayerTest {
 protected:
  // A button centred at (x, y) in the root, a responder of priority 1; clicks recorded as "NAME:click".
  ButtonLayerPtr place(const std::string& name, float x, float y, const ImageSource& selected = {}) {
    auto button = ButtonLayer::create(image(name + ".png", 40, 40), selected);
    button->setPosition(x, y);
    button->setTouchPriority(1);
    root->addChild(button);
    root->addToTouchResponders(button);
    record(*button, name);
    button->clickHandler = [this, name](ButtonLayer&) { events.push_back(name + ":click"); };
    return button;
  }
  void tap(float x, float y) {
    root->onTouch("began", x, y);
    root->onTouch("ended", x, y);
  }
  static bool shows(const engine::NodePtr& node) { return node && node->isVisible(); }
};

TEST_F(ButtonLayerTouch, DefaultSoundIsTheOneCurrentAtCreation) {
  ButtonLayer::classDefaults.defaultTouchSound = "sfx/common/menu-item-click.mp3";
  auto first = place("first", 100, 100);
  // The first button still plays the old default after this reset, and the second stays silent:
  // the path is taken over at creation, not looked up at the tap.
  ButtonLayer::classDefaults = {};
  auto second = place("second", 300, 100);
  auto third = place("third", 500, 100);
  third->touchSound = "sfx/own.mp3";
  tap(100, 100);
  tap(300, 100);
  tap(500, 100);
  EXPECT_EQ(effects(), (std::vector<std::string>{"sfx/common/menu-item-click.mp3", "sfx/own.mp3"}));
}

TEST_F(ButtonLayerTouch, EmptySoundPathIsSilentEvenWithADefault) {
  ButtonLayer::classDefaults.defaultTouchSound = "sfx/common/bottom icon click.mp3";
  auto own = place("own", 100, 100);
  own->touchSound = "";
  auto tool = place("tool", 300, 100);
  tool->defaultTouchSound = "";
  tap(100, 100);
  tap(300, 100);
  EXPECT_TRUE(effects().empty());
}

TEST_F(ButtonLayerTouch, StatesShowOneImageAtATime) {
  auto button = ButtonLayer::create(image("n.png", 40, 40), image("s.png", 50, 50), image("d.png", 30, 30));
  EXPECT_TRUE(shows(button->normalSprite));
  EXPECT_FALSE(shows(button->selectedSprite));
  EXPECT_FALSE(shows(button->disabledSprite));
  EXPECT_EQ(button->getSprite(), button->normalSprite);
  EXPECT_EQ(button->getContentSize(), engine::Size(40, 40));
  EXPECT_EQ(button->selectedSprite->getPosition(), button->normalSprite->getPosition());

  button->setState("disabled");
  EXPECT_FALSE(shows(button->normalSprite));
  EXPECT_TRUE(shows(button->disabledSprite));
  button->setState("no such state");
  EXPECT_TRUE(shows(button->disabledSprite));

  // A state name without an image gets a new sprite, hidden until setState selects it.
  button->setStateSprite(image("p.png", 60, 60), "pickup");
  EXPECT_FALSE(shows(button->getStateSprite("pickup")));
  button->setState("pickup");
  EXPECT_TRUE(shows(button->getStateSprite("pickup")));
  EXPECT_FALSE(shows(button->disabledSprite));
}

TEST_F(ButtonLayerTouch, ReplacingAStateImageKeepsItsVisibilityAndPlace) {
  auto button = ButtonLayer::create(image("n.png", 40, 40), image("s.png", 50, 50));
  button->selectedSprite->setLocalZOrder(2);
  button->setStateSprite(image("s2.png", 20, 20), "selected");
  EXPECT_FALSE(shows(button->selectedSprite));
  EXPECT_EQ(button->selectedSprite->imagePath(), "s2.png");
  EXPECT_EQ(button->selectedSprite->getLocalZOrder(), 2);
  EXPECT_TRUE(shows(button->normalSprite));

  button->setStateSprite(image("n2.png", 80, 80), "normal");
  // The new image is 80x80, but the button keeps the size it was created with.
  EXPECT_EQ(button->getContentSize(), engine::Size(40, 40));
  EXPECT_TRUE(shows(button->normalSprite));
  EXPECT_EQ(button->getSprite()->imagePath(), "n2.png");
  // Still two children, so the replaced sprites were taken out and not merely covered.
  EXPECT_EQ(button->getChildrenCount(), 2u);
}

TEST_F(ButtonLayerTouch, PressShowsSelectedAndDimsWhileHeld) {
  auto plain = place("plain", 100, 100);
  auto twoState = place("two", 300, 100, image("two-selected.png", 40, 40));
  root->onTouch("began", 100, 100);
  EXPECT_TRUE(shows(plain->normalSprite));  // no "selected" image: the normal one stays
  // The tint while held is 0.6 of white: 255 * 0.6 = 153.
  EXPECT_EQ(plain->normalSprite->getColor(), (engine::Color3B{153, 153, 153}));
  root->onTouch("ended", 100, 100);
  EXPECT_EQ(plain->normalSprite->getColor(), engine::Color3B::white());

  root->onTouch("began", 300, 100);
  EXPECT_TRUE(shows(twoState->selectedSprite));
  EXPECT_FALSE(shows(twoState->normalSprite));
  // The release lies outside the button, which still hears it as holder of the touch and returns
  // to its normal image.
  root->onTouch("ended", 0, 0);
  EXPECT_TRUE(shows(twoState->normalSprite));
  EXPECT_FALSE(shows(twoState->selectedSprite));
}

TEST_F(ButtonLayerTouch, ClickTimingAndOrder) {
  struct Case {
    const char* name;
    bool animation, onRelease;
    // What the tap itself produced, then what the 12 frames after it add. An empty afterPop proves
    // that the click does not come a second time.
    std::vector<std::string> atRelease, afterPop;
  };
  const std::vector<Case> cases = {
      {"at press, before the began handler", false, false, {"b:click", "b:began@1,1", "b:ended@1,1", "b:tap"}, {}},
      {"after the pop", true, false, {"b:began@1,1", "b:ended@1,1", "b:tap"}, {"b:click"}},
      {"at release, before the ended handler", true, true, {"b:began@1,1", "b:click", "b:ended@1,1", "b:tap"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest has already called SetUp and will call TearDown once more after the loop; this
    // extra pair gives each case a new root and empty records.
    SetUp();
    auto button = place("b", 1, 1);
    button->enableOnTouchAnimation = c.animation;
    button->doClickHandlerOnTouchEnded = c.onRelease;
    tap(1, 1);
    EXPECT_EQ(events, c.atRelease);
    events.clear();
    frames(12);
    EXPECT_EQ(events, c.afterPop);
    EXPECT_EQ(button->getScale(), 1);
    TearDown();
  }
}

TEST_F(ButtonLayerTouch, PopScalesUpAndBackAndASecondPressClicksAtOnce) {
  auto button = place("b", 100, 100);
  button->setScale(2);
  tap(100, 100);
  // Six frames, 0.1 s, reach the top of the pop at 1.2 times the button's own scale: 2 * 1.2 =
  // 2.4. The click waits for the way back down.
  frames(6);
  EXPECT_FLOAT_EQ(button->getScale(), 2.4f);
  EXPECT_TRUE(std::find(events.begin(), events.end(), "b:click") == events.end());
  tap(100, 100);
  // A press during a running pop clicks at once. The first pop goes on and fires its own click at
  // its end, so two taps still give two clicks.
  EXPECT_EQ(std::count(events.begin(), events.end(), "b:click"), 1);
  frames(6);
  EXPECT_FLOAT_EQ(button->getScale(), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "b:click"), 2);
}

TEST_F(ButtonLayerTouch, ReplacedAnimationTakesOverTheClick) {
  auto button = place("b", 100, 100);
  // The replacement has to call fireClick itself, because the pop that would have done so no
  // longer starts. It captures a raw pointer: a shared one, stored inside the button, would keep
  // the button alive for good.
  button->onTouchAnimation.set([b = button.get()] { b->fireClick(); });
  root->onTouch("began", 100, 100);
  EXPECT_EQ(events, (std::vector<std::string>{"b:click", "b:began@100,100"}));
  EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
}

TEST_F(ButtonLayerTouch, MinClickIntervalLetsTouchesFallThrough) {
  auto below = responder("below", 0, {0, 0, 640, 1136});
  auto button = place("b", 100, 100);
  button->enableOnTouchAnimation = false;
  button->minClickInterval = 2;
  tap(100, 100);
  events.clear();
  // This makes 114 frames, short of the 120 in two seconds; the 12 added below bring 126 and pass
  // the end of the interval.
  seconds(1.9f);
  tap(100, 100);
  EXPECT_EQ(events.front(), "below:began@100,100");
  button->isTouchEnabled = false;  // a scene switching it off meanwhile does not keep it off
  seconds(0.2f);
  EXPECT_TRUE(button->isTouchEnabled);
  events.clear();
  tap(100, 100);
  EXPECT_EQ(events.front(), "b:click");
}

TEST_F(ButtonLayerTouch, ClickIntervalShorterThanTheFlyBackEndsTouchable) {
  for (float interval : {0.1f, 0.5f}) {
    SCOPED_TRACE(interval);
    SetUp();
    auto button = place("b", 100, 100);
    button->moveOnTouch = button->restoreOnTouchEnded = true;
    button->minClickInterval = interval;
    root->onTouch("began", 100, 100);
    root->onTouch("moved", 200, 200);
    root->onTouch("ended", 200, 200);
    seconds(0.15f);
    EXPECT_FALSE(button->isTouchEnabled);  // flying, and within the interval
    seconds(0.1f);
    // By now 0.25 s have passed since the release, so an interval of 0.1 s is over and one of 0.5
    // s is not. The end of the flight alone must not make the button touchable.
    EXPECT_EQ(button->isTouchEnabled, interval < 0.25f);
    seconds(0.5f);
    EXPECT_TRUE(button->isTouchEnabled);
    TearDown();
  }
}

TEST_F(ButtonLayerTouch, ThrowingClickIsReportedAndTheReleaseStillRuns) {
  auto button = place("b", 100, 100);
  button->enableOnTouchAnimation = false;
  // With the animation off, this throws during the press, ahead of the began handler, so the
  // events below show that the rest of the touch goes on.
  button->clickHandler = [](ButtonLayer&) { throw std::runtime_error("click broke"); };
  tap(100, 100);
  EXPECT_EQ(errors, (std::vector<std::string>{"click broke"}));
  EXPECT_EQ(events, (std::vector<std::string>{"b:began@100,100", "b:ended@100,100", "b:tap"}));
  EXPECT_EQ(button->touchPriority, 1);
}

}  // namespace
