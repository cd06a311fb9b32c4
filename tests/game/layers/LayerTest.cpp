/*
 * Checks the basic behaviour of a layer: its touch hit test, children built from a layout table,
 * actions that suspend touches, node events, and the touches and back key that arrive through the
 * director. A test builds a small tree under the fixture's root and drives it directly, through
 * root->onTouch or through the director. It then compares the layer's state or the strings
 * gathered in events. Adding a child and registering it as a touch responder are separate steps,
 * and delivery through the root needs both. Time passes only through frames() and seconds().
 */
#include "engine/Actions.h"
#include "game/layers/LayerFixture.h"
#include "platform/Platform.h"

namespace {

class LayerBasics : public LayerTest {};

// A 100 x 100 layer at (200, 300) inside a holder at (100, 50) scaled by 2: the layer's box is at world
// (500, 650), 200 x 200; with touchHitScaleX 1.5 it runs from local -25 to 125, world 450 to 750.
TEST_F(LayerBasics, HitBoxScaledAboutTheCentreWithEdgesInside) {
  // The holder's scale also applies to the child's position: 100 + 2 * 200 = 500 across and 50 + 2
  // * 300 = 650 up.
  auto holder = engine::Node::create();
  holder->setPosition(100, 50);
  holder->setScale(2);
  root->addChild(holder);
  auto layer = Layer::create();
  layer->setContentSize({100, 100});
  layer->setPosition(200, 300);
  holder->addChild(layer);
  layer->isTouchEnabled = true;
  layer->touchHitScaleX = 1.5f;

  struct Case {
    float x, y;
    bool hit;
  };
  // Each edge is probed by a point exactly on it and one just outside, such as 450 and 449.9 on
  // the left. The vertical range stays at 650 to 850, because the factor 1.5 applies to x alone.
  for (const Case& c : {Case{450, 700, true}, Case{449.9f, 700, false}, Case{750, 700, true},
                        Case{750.2f, 700, false}, Case{600, 650, true}, Case{600, 649.8f, false},
                        Case{600, 850, true}, Case{600, 850.2f, false}}) {
    EXPECT_EQ(layer->touchHit(c.x, c.y), c.hit) << c.x << "," << c.y;
  }

  layer->touchHitOffset = {10, -5};  // local box now -15..135 by -5..95
  // The offset is in local points, so the holder doubles it to (20, -10) and the world box becomes
  // 470 to 770 by 640 to 840. The first and last points were inside before the shift; (770, 640)
  // is now exactly a corner.
  EXPECT_FALSE(layer->touchHit(460, 700));
  EXPECT_TRUE(layer->touchHit(770, 640));
  EXPECT_FALSE(layer->touchHit(600, 845));
}

TEST_F(LayerBasics, NoHitWhileDisabledOrHidden) {
  auto layer = Layer::create();
  layer->setContentSize({100, 100});
  root->addChild(layer);
  EXPECT_FALSE(layer->touchHit(50, 50));  // not touch-enabled until it becomes a responder
  layer->isTouchEnabled = true;
  EXPECT_TRUE(layer->touchHit(50, 50));
  // Visibility is a separate condition: isTouchEnabled is still true here, yet the layer refuses
  // the point.
  layer->setVisible(false);
  EXPECT_FALSE(layer->touchHit(50, 50));
}

TEST_F(LayerBasics, TouchThroughTransparentHitsOnlyWhereAResponderIsHit) {
  auto background = Layer::create();
  root->addChild(background);
  root->addToTouchResponders(background);
  // With this flag the layer's own area no longer counts, and a hit depends on its responders. It
  // has none yet, so even the middle of the screen misses.
  background->touchThroughTransparent = true;
  EXPECT_FALSE(background->touchHit(10, 10));
  EXPECT_FALSE(background->touchHit(320, 568));

  auto mask = Layer::create();
  mask->setContentSize({50, 50});
  mask->setPosition(300, 300);
  background->addChild(mask);
  background->addToTouchResponders(mask);
  // The mask covers 300 to 350 in both directions, so (320, 320) is on it and (10, 10) is not.
  EXPECT_TRUE(background->touchHit(320, 320));
  EXPECT_FALSE(background->touchHit(10, 10));

  // Through the root: a touch beside the mask falls to the root's own handler.
  record(*root, "root");
  record(*mask, "mask");
  root->onTouch("began", 10, 10);
  root->onTouch("ended", 10, 10);
  // This touch is left open, which is why the expected list has no "ended" or "tap" for the mask.
  root->onTouch("began", 320, 320);
  EXPECT_EQ(events, (std::vector<std::string>{"root:began@10,10", "root:ended@10,10", "root:tap",
                                              "mask:began@320,320"}));
}

TEST_F(LayerBasics, LayoutCreatesPlacesAndRegistersChildren) {
  // A subclass of ButtonLayer, used to show that layout compares the exact class before it applies
  // an image: being a kind of button is not enough.
  class FancyButton : public ButtonLayer {
   public:
    static std::shared_ptr<FancyButton> create() { return engine::make<FancyButton>(); }
    std::string className() const override { return "FancyButton"; }
  };
  bool registeredBeforeAttributes = false;
  // A touch value of -1 leaves the child unregistered, while 0 or more registers it with that
  // priority. A nested layout table builds children of its entry's own layer, not of the root.
  root->layout({
      {.x = 10, .y = 20, .z = 3, .tag = 1, .touch = -1, .layerClass = classOf<SpriteLayer>(),
       .image = image("bg.png", 40, 30)},
      {.x = 100, .y = 200, .z = 1, .tag = 2, .touch = 0, .layerClass = classOf<ButtonLayer>(),
       .scale = 2, .image = image("play.png", 20, 10),
       .attributes = configure<ButtonLayer>([&](ButtonLayer& b) {
         // Runs inside layout() and notes the state at that moment: the button must already be
         // enabled and have its dispatcher, so attribute code can rely on both.
         registeredBeforeAttributes = b.isTouchEnabled && !b.touchDispatcher.expired();
         b.minClickInterval = 3;
       })},
      {.x = 0, .y = 0, .z = 0, .tag = 3, .touch = 5, .width = 50, .height = 60, .visible = false,
       .layout = {{.x = 1, .y = 2, .z = 0, .tag = 7, .touch = 0, .width = 10, .height = 10}}},
      {.x = 0, .y = 0, .z = 0, .tag = 4, .touch = -1, .layerClass = classOf<FancyButton>(),
       .image = image("fancy.png", 8, 8)},
  });

  auto sprite = std::dynamic_pointer_cast<SpriteLayer>(root->getChildByTag(1));
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(sprite->getSprite());
  EXPECT_EQ(sprite->getContentSize(), engine::Size(40, 30));
  EXPECT_EQ(sprite->getPosition(), engine::Vec2(30, 35));  // bottom-left corner at (10, 20)
  EXPECT_EQ(sprite->getLocalZOrder(), 3);
  EXPECT_FALSE(sprite->isTouchEnabled);

  auto button = std::dynamic_pointer_cast<ButtonLayer>(root->getChildByTag(2));
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->normalSprite && button->normalSprite->isVisible());
  // Half of the unscaled 20 x 10 image is added to the entry's position: (100 + 10, 200 + 5). The
  // scale of 2 does not enter into it.
  EXPECT_EQ(button->getPosition(), engine::Vec2(110, 205));
  EXPECT_EQ(button->getScale(), 2);
  EXPECT_EQ(button->touchPriority, 0);
  EXPECT_TRUE(registeredBeforeAttributes);
  EXPECT_EQ(button->minClickInterval, 3);

  auto plain = std::dynamic_pointer_cast<Layer>(root->getChildByTag(3));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->getContentSize(), engine::Size(50, 60));
  EXPECT_EQ(plain->getPosition(), engine::Vec2(25, 30));  // a plain layer is placed by its corner
  EXPECT_FALSE(plain->isVisible());
  auto nested = std::dynamic_pointer_cast<Layer>(plain->getChildByTag(7));
  ASSERT_TRUE(nested);
  EXPECT_EQ(plain->liveTouchResponders(), (std::vector<LayerPtr>{nested}));

  auto fancy = std::dynamic_pointer_cast<FancyButton>(root->getChildByTag(4));
  ASSERT_TRUE(fancy);
  EXPECT_FALSE(fancy->getSprite());  // only the exact classes take the entry's image

  // The order is by priority, highest first, and not by table order: plain has 5 and button 0. The
  // two entries with touch -1 are absent.
  EXPECT_EQ(root->liveTouchResponders(), (std::vector<LayerPtr>{plain, button}));
}

TEST_F(LayerBasics, LayoutAttributesOfTheWrongClassAreReportedAndTheRestGoesOn) {
  // The first entry names no layerClass and so does not become a ButtonLayer, which the attributes
  // require. One error is expected, and the second entry must still be built.
  root->layout({{.x = 0, .y = 0, .z = 0, .tag = 1, .touch = 0,
                 .attributes = configure<ButtonLayer>([](ButtonLayer&) {})},
                {.x = 0, .y = 0, .z = 0, .tag = 2, .touch = -1}});
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(root->getChildByTag(2));
}

TEST_F(LayerBasics, RunActionSafeTwiceRestoresTheTouchStateOfBeforeTheFirst) {
  struct Case {
    bool enabledBefore;
    int framesBetween;
  };
  // A second call that simply saved the current flag would save the false set by the first and
  // leave the layer disabled for good; {true, 5} catches that. {false, 5} catches a restore that
  // just switches touches on.
  for (const Case& c : {Case{true, 0}, Case{true, 5}, Case{false, 5}}) {
    SCOPED_TRACE(testing::Message() << c.enabledBefore << " " << c.framesBetween);
    auto layer = Layer::create();
    root->addChild(layer);
    layer->isTouchEnabled = c.enabledBefore;
    layer->runActionSafe(engine::actions::moveTo(1, {100, 0}));
    frames(c.framesBetween);
    if (c.framesBetween) EXPECT_FALSE(layer->isTouchEnabled);
    layer->runActionSafe(engine::actions::delay(0.5f));
    frames(2);
    EXPECT_FALSE(layer->isTouchEnabled);
    const engine::Vec2 stopped = layer->getPosition();
    // Longer than the whole one-second move, so a first action that was still running would shift
    // the layer visibly.
    seconds(1.2f);
    EXPECT_EQ(layer->isTouchEnabled, c.enabledBefore);
    EXPECT_EQ(layer->getPosition(), stopped);  // the first action was stopped
  }
}

TEST_F(LayerBasics, NodeEventsReachTheReplaceableOperations) {
  auto layer = Layer::create();
  std::vector<std::string> seen;
  // replace() hands over the previous operation, and calling it keeps the layer's existing
  // behaviour on entering. set() takes a handler that gets no such access.
  layer->onEnter.replace([&](const auto& previous) {
    previous();
    seen.push_back("enter");
  });
  layer->onEnterTransitionFinish.set([&] { seen.push_back("enterTransitionFinish"); });
  layer->onExitTransitionStart.set([&] { seen.push_back("exitTransitionStart"); });
  layer->onExit.set([&] { seen.push_back("exit"); });
  layer->onCleanup.set([&] { seen.push_back("cleanup"); });
  root->addChild(layer);
  // The second argument asks for cleanup, which is reported last, after both exit events.
  root->removeChild(layer, true);
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "enterTransitionFinish", "exitTransitionStart", "exit",
                                            "cleanup"}));
}

TEST_F(LayerBasics, RootRegisteredWithTheDirectorReceivesTouches) {
  responder("button", 1, {0, 0, 100, 100});
  root->enableTouchDispatching(true);
  auto& director = engine::Director::getInstance();
  director.dispatchTouch(engine::TouchKind::Began, {10, 10});
  // A cancelled touch reaches the responder as an ordinary end followed by a tap, at the point of
  // the cancel.
  director.dispatchTouch(engine::TouchKind::Cancelled, {20, 20});
  root->enableTouchDispatching(false);
  // Comes after dispatching was switched off, so it must add nothing to the expected list.
  director.dispatchTouch(engine::TouchKind::Began, {10, 10});
  EXPECT_EQ(events, (std::vector<std::string>{"button:began@10,10", "button:ended@20,20", "button:tap"}));
}

TEST_F(LayerBasics, AndroidBackKeyAsksBeforeQuitting) {
  platform::install({});
  auto& director = engine::Director::getInstance();
  root->enableKeypadHandling(true);  // not Android: nothing registered
  director.dispatchKeyBack();
  EXPECT_FALSE(director.hasEnded());

  __G__isAndroid = true;
  root->enableKeypadHandling(true);
  director.dispatchKeyBack();  // no answer queued: the last button, "Cancel"
  // The dialog's answer arrives as a pending callback, so it has to be delivered and a frame run
  // before hasEnded() can tell anything.
  platform::deliverPendingCallbacks();
  frames(1);
  EXPECT_FALSE(director.hasEnded());
  platform::queueDialogAnswer("Yes");
  director.dispatchKeyBack();
  platform::deliverPendingCallbacks();
  frames(1);
  EXPECT_TRUE(director.hasEnded());
  const std::string dialog =
      "\tdialog\t\tAre you sure you want to quit the game? Your current progress will be lost.\tYes|Cancel";
  int dialogs = 0;
  for (const auto& line : trace) dialogs += line.find(dialog) != std::string::npos;
  // One dialog for the cancelled press and one for the confirmed press; the press before the
  // Android flag was set must not have shown any.
  EXPECT_EQ(dialogs, 2);
}

}  // namespace
