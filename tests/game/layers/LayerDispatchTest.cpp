/*
 * Feeds touch events to a root layer and checks which responder hears them, in what order, and
 * what state is left behind. An accepted began opens the sequence: touchHasBegan is set and the
 * holder is raised to MAX_TOUCH_PRIORITY, so the following moved and ended find it first wherever
 * the finger is. The end gives back the old priority and closes the sequence. The static flag
 * GLOBAL_TOUCH_INTERCEPTED, shared by all layers, makes the next began close an open touch. Tests
 * call onTouch directly to see its result, or go through the Director after
 * enableTouchDispatching.
 */
#include <stdexcept>

#include "game/layers/LayerFixture.h"

namespace {

struct Event {
  const char* kind;
  float x, y;
};

// One row of the state table: the events in before run with the flag down and their records are
// thrown away, then the flag is set and only last is judged.
struct SequenceCase {
  const char* name;
  std::vector<Event> before;  // brings the root into its state
  bool intercepted;           // the flag as the last event arrives
  Event last;
  bool expectedResult;
  bool expectedOpen;
  std::vector<std::string> expectedEvents;  // of the last event only
};

class LayerDispatch : public LayerTest {};

// The root's open/closed sequence against every kind of event; R covers (0, 0)-(100, 100).
TEST_F(LayerDispatch, SequenceStateTable) {
  // The result and the open state are separate: a stray ended returns true and opens nothing,
  // while a second began returns false and leaves the first touch open. With the flag up, the
  // began at (20, 30) is used up in closing the old touch, and R gets its ended at that new point.
  const std::vector<SequenceCase> cases = {
      {"closed began is dispatched", {}, false, {"began", 10, 10}, true, true, {"R:began@10,10"}},
      {"closed ended is ignored", {}, false, {"ended", 10, 10}, true, false, {}},
      {"closed cancelled is ignored", {}, false, {"cancelled", 10, 10}, true, false, {}},
      {"closed moved reaches the root itself", {}, false, {"moved", 10, 10}, true, false, {"root:moved@10,10"}},
      {"open began is refused", {{"began", 10, 10}}, false, {"began", 20, 20}, false, true, {}},
      {"open began with the flag closes the old touch",
       {{"began", 10, 10}},
       true,
       {"began", 20, 30},
       false,
       false,
       {"R:ended@20,30", "R:tap"}},
      {"open moved goes to the holder", {{"began", 10, 10}}, false, {"moved", 500, 500}, true, true,
       {"R:moved@500,500"}},
      {"open ended goes to the holder", {{"began", 10, 10}}, false, {"ended", 500, 500}, true, false,
       {"R:ended@500,500", "R:tap"}},
      {"open cancelled is an ended", {{"began", 10, 10}}, false, {"cancelled", 5, 5}, true, false,
       {"R:ended@5,5", "R:tap"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto r = responder("R", 1, {0, 0, 100, 100});
    // Recording the root as well tells an event that reached its own handlers from one that was
    // dropped.
    record(*root, "root");
    for (const auto& e : c.before) root->onTouch(e.kind, e.x, e.y);
    events.clear();
    Layer::setGlobalTouchIntercepted(c.intercepted);
    EXPECT_EQ(root->onTouch(c.last.kind, c.last.x, c.last.y), c.expectedResult);
    EXPECT_EQ(root->touchHasBegan, c.expectedOpen);
    EXPECT_EQ(events, c.expectedEvents);
    EXPECT_FALSE(Layer::GLOBAL_TOUCH_INTERCEPTED);
    // The raised priority must last exactly as long as the sequence is open; left behind, it would
    // put R ahead of every popup.
    EXPECT_EQ(r->touchPriority, c.expectedOpen ? MAX_TOUCH_PRIORITY : 1);
    TearDown();
  }
}

TEST_F(LayerDispatch, InterceptFlagClosesTheOpenTouchOnceThenTheNextBeganIsNormal) {
  auto button = responder("B", 1, {0, 0, 100, 100});
  root->onTouch("began", 10, 10);
  root->onTouch("moved", 12, 12);
  Layer::setGlobalTouchIntercepted(true);
  events.clear();
  EXPECT_FALSE(root->onTouch("began", 50, 60));
  // The end carries the point of the new began, not the last moved at (12, 12). That began is
  // spent on closing, so the finger needs another one to press the button.
  EXPECT_EQ(events, (std::vector<std::string>{"B:ended@50,60", "B:tap"}));
  EXPECT_EQ(button->touchPriority, 1);
  EXPECT_FALSE(Layer::GLOBAL_TOUCH_INTERCEPTED);
  EXPECT_TRUE(root->onTouch("began", 50, 60));
  EXPECT_EQ(events.back(), "B:began@50,60");
}

TEST_F(LayerDispatch, FlagIsClearedOnlyPastTheSequenceChecks) {
  Layer::setGlobalTouchIntercepted(true);
  root->onTouch("ended", 1, 1);  // stray: ignored before the flag is looked at
  EXPECT_TRUE(Layer::GLOBAL_TOUCH_INTERCEPTED);
  // With no touch open, a moved passes the sequence checks where the stray ended did not, and so
  // it uses up the flag.
  root->onTouch("moved", 1, 1);
  EXPECT_FALSE(Layer::GLOBAL_TOUCH_INTERCEPTED);
}

TEST_F(LayerDispatch, EqualPrioritiesAskTheLaterAddedFirst) {
  auto a = responder("A", 1, {0, 0, 100, 100});
  auto b = responder("B", 1, {50, 50, 100, 100});
  // Both boxes contain (75, 75), so only the order in the list decides; B swallows the touch and A
  // hears nothing.
  ASSERT_EQ(root->liveTouchResponders(), (std::vector<LayerPtr>{b, a}));
  root->onTouch("began", 75, 75);
  root->onTouch("ended", 75, 75);
  EXPECT_EQ(events, (std::vector<std::string>{"B:began@75,75", "B:ended@75,75", "B:tap"}));
}

TEST_F(LayerDispatch, HolderIsAskedFirstAndKeepsTheTouchOutsideItsBox) {
  auto button = responder("button", 1, {0, 0, 100, 100});
  auto popup = responder("popup", 1000000, {200, 200, 100, 100});
  EXPECT_EQ(priorities(*root), (std::vector<int>{1000000, 1}));

  root->onTouch("began", 10, 10);
  // The raise also re-sorts the list: the button moves from behind the popup to the front, and its
  // own priority of 1 waits in oldTouchPriority.
  EXPECT_EQ(priorities(*root), (std::vector<int>{MAX_TOUCH_PRIORITY, 1000000}));
  EXPECT_EQ(button->oldTouchPriority, 1);
  root->onTouch("moved", 250, 250);  // over the popup: no hit test for moved
  root->onTouch("ended", 250, 250);
  EXPECT_EQ(events, (std::vector<std::string>{"button:began@10,10", "button:moved@250,250",
                                              "button:ended@250,250", "button:tap"}));
  EXPECT_EQ(priorities(*root), (std::vector<int>{1000000, 1}));
}

TEST_F(LayerDispatch, PopupPriorityIsAskedBeforeAnOrdinaryResponderOnTheOverlap) {
  responder("button", 1, {0, 0, 100, 100});
  responder("popup", 1000000, {0, 0, 640, 1136});
  root->onTouch("began", 10, 10);
  // Both contain the point; the higher priority is asked first and swallows the touch, although
  // the button was added earlier.
  EXPECT_EQ(events, (std::vector<std::string>{"popup:began@10,10"}));
}

TEST_F(LayerDispatch, TouchOnNoResponderReachesTheRootsOwnHandlers) {
  responder("R", 1, {0, 0, 100, 100});
  record(*root, "root");
  root->onTouch("began", 300, 300);
  root->onTouch("ended", 300, 300);
  EXPECT_EQ(events, (std::vector<std::string>{"root:began@300,300", "root:ended@300,300", "root:tap"}));
}

TEST_F(LayerDispatch, NonSwallowingResponderPassesTheTouchOn) {
  auto over = responder("over", 2, {0, 0, 100, 100});
  responder("under", 1, {0, 0, 100, 100});
  record(*root, "root");
  // The touch now goes on to the next responder, and both hold it until the end. Each gets its
  // ended and tap together before the next one is served. The root hears nothing, since the touch
  // stops at the lower responder.
  over->swallowTouch = false;
  root->onTouch("began", 10, 10);
  root->onTouch("ended", 10, 10);
  EXPECT_EQ(events, (std::vector<std::string>{"over:began@10,10", "under:began@10,10", "over:ended@10,10",
                                              "over:tap", "under:ended@10,10", "under:tap"}));
  EXPECT_EQ(priorities(*root), (std::vector<int>{2, 1}));
}

TEST_F(LayerDispatch, ResponderRemovedDuringTheWalkIsNotAsked) {
  auto over = responder("over", 2, {0, 0, 100, 100});
  auto under = responder("under", 1, {0, 0, 100, 100});
  over->swallowTouch = false;
  // This handler replaces the recording one, so over leaves no event of its own. It removes a
  // responder that the walk has yet to reach, and the touch must then pass it by and arrive at the
  // root.
  over->touchBeganHandler = [this, under = std::weak_ptr<Layer>(under)](Layer&, float, float) {
    root->removeFromTouchResponders(under.lock());
    return std::optional<bool>();
  };
  record(*root, "root");
  root->onTouch("began", 10, 10);
  EXPECT_EQ(events, (std::vector<std::string>{"root:began@10,10"}));
}

TEST_F(LayerDispatch, BeganHandlerResultDecidesAcceptance) {
  struct Case {
    std::optional<bool> handlerResult;
    bool accepted;
  };
  for (const Case& c : {Case{std::nullopt, true}, Case{true, true}, Case{false, false}}) {
    SetUp();
    auto button = responder("button", 1, {0, 0, 100, 100});
    button->touchBeganHandler = [&](Layer&, float, float) { return c.handlerResult; };
    // Going through the Director shows the effect of the result: after a refused began, the ended
    // that follows must not reach the button.
    root->enableTouchDispatching(true);
    auto& director = engine::Director::getInstance();
    director.dispatchTouch(engine::TouchKind::Began, {10, 10});
    director.dispatchTouch(engine::TouchKind::Ended, {10, 10});
    // The began handler records nothing here, so an accepted touch leaves just the ended and the
    // tap.
    EXPECT_EQ(events == (std::vector<std::string>{"button:ended@10,10", "button:tap"}), c.accepted)
        << testing::PrintToString(events);
    // A refused touch leaves nothing held: the next one is taken as usual.
    EXPECT_EQ(button->touchPriority, 1);
    EXPECT_FALSE(root->touchHasBegan);
    TearDown();
  }
}

TEST_F(LayerDispatch, RefusedBeganMakesTheDispatcherRefuse) {
  auto button = responder("button", 1, {0, 0, 100, 100});
  int asked = 0;
  button->touchBeganHandler = [&](Layer&, float, float) {
    ++asked;
    // Refuses the first two times and accepts the third. A refusal must leave the sequence closed,
    // or the second began would be turned away without asking the button.
    return asked > 2;
  };
  EXPECT_FALSE(root->onTouch("began", 10, 10));
  EXPECT_FALSE(root->onTouch("began", 10, 10));  // asked again, not refused as a second finger
  EXPECT_TRUE(root->onTouch("began", 10, 10));
  EXPECT_EQ(asked, 3);
}

TEST_F(LayerDispatch, ThrowingHandlerIsReportedAndThePriorityIsGivenBack) {
  auto button = responder("button", 1, {0, 0, 100, 100});
  // Only this handler is lost to the exception: the tap still follows, the priority returns to 1
  // and the next began is accepted.
  button->touchEndedHandler = [](Layer&, float, float) { throw std::runtime_error("ended broke"); };
  root->onTouch("began", 10, 10);
  EXPECT_TRUE(root->onTouch("ended", 10, 10));
  EXPECT_EQ(errors, (std::vector<std::string>{"ended broke"}));
  EXPECT_EQ(events, (std::vector<std::string>{"button:began@10,10", "button:tap"}));
  EXPECT_EQ(button->touchPriority, 1);
  EXPECT_TRUE(root->onTouch("began", 10, 10));
}

TEST_F(LayerDispatch, ThrowingReplacedOperationStillGivesThePriorityBack) {
  auto button = responder("button", 1, {0, 0, 100, 100});
  root->onTouch("began", 10, 10);
  // Set after the began, so the button already holds the touch at the raised priority. The
  // exception now leaves the whole operation and not just a handler, and the root has to do the
  // tidying up itself.
  button->onTouch.set([](std::string_view, float, float) -> bool { throw std::runtime_error("boom"); });
  root->onTouch("ended", 10, 10);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(button->touchPriority, 1);
  EXPECT_FALSE(root->touchHasBegan);
}

TEST_F(LayerDispatch, SilencedOnTouchIsPutBack) {
  responder("button", 1, {0, 0, 100, 100});
  root->enableTouchDispatching(true);
  auto& director = engine::Director::getInstance();
  root->onTouch.set([](std::string_view, float, float) { return false; });
  // The delayed call runs on the root itself, so a raw pointer is enough to put the original
  // operation back.
  root->performWithDelay([r = root.get()] { r->onTouch.restore(); }, 1.7f);
  director.dispatchTouch(engine::TouchKind::Began, {10, 10});
  director.dispatchTouch(engine::TouchKind::Ended, {10, 10});
  seconds(1.6f);
  director.dispatchTouch(engine::TouchKind::Began, {10, 10});
  director.dispatchTouch(engine::TouchKind::Ended, {10, 10});
  EXPECT_TRUE(events.empty());
  // 96 frames have gone by and these 9 make 105, or 1.75 s, just past the delay of 1.7 s.
  seconds(0.15f);
  director.dispatchTouch(engine::TouchKind::Began, {10, 10});
  director.dispatchTouch(engine::TouchKind::Ended, {10, 10});
  EXPECT_EQ(events, (std::vector<std::string>{"button:began@10,10", "button:ended@10,10", "button:tap"}));
}

TEST_F(LayerDispatch, ReplacementWrapsTheSubclassBehaviour) {
  auto sprite = SpriteLayer::create(100, 100);
  sprite->setPosition(50, 50);
  root->addChild(sprite);
  root->addToTouchResponders(sprite);
  sprite->moveOnTouch = true;
  std::vector<engine::Vec2> seen;
  // Unlike set, replace hands over the previous operation. Calling it first means the position
  // read afterwards is already the dragged one: the touch began on the sprite's centre at (50,
  // 50), so the sprite follows the finger to (70, 80).
  sprite->onTouchMoved.replace([&seen, s = sprite.get()](const auto& previous, float x, float y) {
    previous(x, y);  // the sprite layer's drag
    seen.push_back(s->getPosition());
  });
  root->onTouch("began", 50, 50);
  root->onTouch("moved", 70, 80);
  EXPECT_EQ(seen, (std::vector<engine::Vec2>{{70, 80}}));
  sprite->onTouchMoved.restore();
  // After the restore the sprite still follows the finger, but nothing more is added to seen.
  root->onTouch("moved", 90, 90);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(sprite->getPosition(), engine::Vec2(90, 90));
}

TEST_F(LayerDispatch, HandlerThatRemovesThePopupDuringTheWalk) {
  auto popup = responder("popup", 1000000, {0, 0, 100, 100});
  responder("button", 1, {0, 0, 100, 100});
  // The popup leaves both the responder list and the tree while its own tap handler is running.
  // The weak pointer keeps the handler from owning the popup that stores it; p holds the popup
  // only until the handler returns.
  popup->tapHandler = [this, weak = std::weak_ptr<Layer>(popup)](Layer&) {
    auto p = weak.lock();
    root->removeFromTouchResponders(p);
    p->removeFromParent();
  };
  std::weak_ptr<Layer> watch = popup;
  // From here the test holds no strong reference, so watch can expire once the handler has taken
  // the popup out of the tree.
  popup.reset();
  root->onTouch("began", 10, 10);
  root->onTouch("ended", 10, 10);
  EXPECT_TRUE(watch.expired());
  events.clear();
  root->onTouch("began", 10, 10);
  EXPECT_EQ(events, (std::vector<std::string>{"button:began@10,10"}));
}

TEST_F(LayerDispatch, DestroyedResponderDropsOutOfTheList) {
  auto a = responder("A", 1, {0, 0, 100, 100});
  auto b = responder("B", 2, {0, 0, 100, 100});
  b->removeFromParent();
  // The responder is destroyed without being removed from the list first. The list does not keep
  // it alive, and B, which would have been asked first, is simply passed over.
  b.reset();
  EXPECT_EQ(root->liveTouchResponders(), (std::vector<LayerPtr>{a}));
  root->onTouch("began", 10, 10);
  EXPECT_EQ(events, (std::vector<std::string>{"A:began@10,10"}));
}

TEST_F(LayerDispatch, ResponderThatLeavesWhileHoldingGetsNothingMore) {
  auto button = responder("button", 1, {0, 0, 100, 100});
  record(*root, "root");
  root->onTouch("began", 10, 10);
  // The button holds the touch at this moment. It gets neither an ended nor a tap, and the rest of
  // the touch goes to the root's own handlers.
  root->removeFromTouchResponders(button);
  root->onTouch("moved", 20, 20);
  root->onTouch("ended", 20, 20);
  EXPECT_EQ(events, (std::vector<std::string>{"button:began@10,10", "root:moved@20,20", "root:ended@20,20",
                                              "root:tap"}));
}

TEST_F(LayerDispatch, SetTouchPriorityResortsTheDispatchersList) {
  auto a = responder("A", 5, {0, 0, 10, 10});
  auto b = responder("B", 3, {0, 0, 10, 10});
  auto c = responder("C", 1, {0, 0, 10, 10});
  // Changing a priority after registration must move the layer in the dispatcher's list at once:
  // 5, 4, 3 gives A, C, B, and then A at 0 drops to the end.
  c->setTouchPriority(4);
  EXPECT_EQ(root->liveTouchResponders(), (std::vector<LayerPtr>{a, c, b}));
  a->setTouchPriority(0);
  EXPECT_EQ(root->liveTouchResponders(), (std::vector<LayerPtr>{c, b, a}));
  root->removeFromTouchResponders(b);
  EXPECT_FALSE(b->isTouchEnabled);
  EXPECT_TRUE(b->touchDispatcher.expired());
  EXPECT_EQ(root->liveTouchResponders(), (std::vector<LayerPtr>{c, a}));
  root->removeAllTouchResponders();
  EXPECT_TRUE(root->touchResponders.empty());
  // Clearing the whole list leaves the layers touchable, whereas removing one by name, as with B
  // above, switches its touch off.
  EXPECT_TRUE(c->isTouchEnabled);
}

TEST_F(LayerDispatch, AndroidInBackgroundDiscardsEveryEvent) {
  responder("button", 1, {0, 0, 100, 100});
  __G__isAndroid = true;
  __G__isBackground = true;
  Layer::setGlobalTouchIntercepted(true);
  // Each event is turned away before any state is looked at: the sequence stays closed, the flag
  // stays up, and one log line is written per event.
  for (const char* kind : {"began", "moved", "ended", "cancelled"}) EXPECT_FALSE(root->onTouch(kind, 10, 10));
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(root->touchHasBegan);
  EXPECT_TRUE(Layer::GLOBAL_TOUCH_INTERCEPTED);
  EXPECT_EQ(log, std::vector<std::string>(4, "++++++ discard touch events when application is in background ++++++"));

  __G__isAndroid = false;  // the same state elsewhere is no reason to discard
  // The flag is still set, but with no touch open it does not stop this began from being accepted.
  EXPECT_TRUE(root->onTouch("began", 10, 10));
}

// The end of a touch lost in the background, with no advertisement to set the intercept flag afterwards:
// the next began closes the old touch as the flag would, instead of every later touch being refused.
TEST_F(LayerDispatch, TouchEndLostInTheBackgroundIsClosedByTheNextBegan) {
  for (const char* lost : {"ended", "cancelled"}) {
    SCOPED_TRACE(lost);
    SetUp();
    auto button = responder("button", 1, {0, 0, 100, 100});
    __G__isAndroid = true;
    root->onTouch("began", 10, 10);
    __G__isBackground = true;
    root->onTouch("moved", 12, 12);
    // The button still holds the touch after this, since the event is discarded before it can
    // close anything.
    root->onTouch(lost, 12, 12);
    __G__isBackground = false;
    events.clear();
    // The began after the return closes the old touch at its own point and is refused; the one
    // after that is taken as usual.
    EXPECT_FALSE(root->onTouch("began", 50, 60));
    EXPECT_EQ(events, (std::vector<std::string>{"button:ended@50,60", "button:tap"}));
    EXPECT_EQ(button->touchPriority, 1);
    EXPECT_FALSE(root->touchHasBegan);
    EXPECT_TRUE(root->onTouch("began", 50, 60));
    EXPECT_TRUE(root->onTouch("ended", 50, 60));
    // Only a lost end is mended: the next refused second finger closes nothing.
    root->onTouch("began", 10, 10);
    events.clear();
    EXPECT_FALSE(root->onTouch("began", 20, 20));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(root->touchHasBegan);
    TearDown();
  }
}

}  // namespace
