/*
 * Attaches ready-made behaviours to a tool, drives it with press, move and release touches through
 * the root layer, and checks what comes out: a list of events, the log of sound calls, an
 * emitter's state or the pixels of a scratch layer. Behaviours run in the order they were
 * attached, so they have to be attached before the press. They keep their state in fields of the
 * tool itself, such as `playingSoundInside` and `scribblePainter`. Two behaviours on one tool can
 * therefore affect each other, and several tests pin down how. Loops over cases call SetUp and
 * TearDown themselves to start each case afresh.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "game/tools/ToolsFixture.h"
#include "layers/BenchLayer.h"
#include "layers/ScratchLayer.h"
#include "tools/config_tools.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Right of the tool's home: x 400 to 500, y 300 to 500.
const Rect AREA{400, 300, 100, 200};
// Reaches from y 600 to 700, while AREA ends at 500, so one tool point can't be in both at the
// same time.
const Rect OTHER_AREA{400, 600, 100, 100};

class ConfigTools : public ToolsTest {
 protected:
  // Makes a callback that logs its label with the coordinates it was given. The label is captured
  // by value, because the tool keeps the callback after this call has returned. The coordinates
  // are the finger's, even when another point is tested against the area.
  config_tools::AreaAction note(const std::string& what) {
    return [this, what](ToolLayer&, float x, float y) { events.push_back(what + "@" + point(x, y)); };
  }
};

TEST_F(ConfigTools, StackedBehavioursRunInTheOrderAttached) {
  auto tool = heldTool();
  config_tools::actionInsideArea(tool, AREA, std::nullopt, note("A in"), note("A out"), note("A began"),
                                 note("A ended"));
  // The scene's own actions are attached between the two behaviours, so in each phase their
  // entries have to appear between those of A and B.
  tool->addTouchBeganAction([this](ToolLayer&, float, float) { events.push_back("scene began"); });
  tool->addTouchMovedAction([this](ToolLayer&, float, float) { events.push_back("scene moved"); });
  config_tools::actionInsideArea(tool, OTHER_AREA, Vec2(450, 650), note("B in"), note("B out"),
                                 note("B began"), note("B ended"));
  press();
  // At x 310 the tool point is still short of AREA's left edge at 400, which gives "A out". B
  // tests the fixed point (450, 650), which lies in OTHER_AREA wherever the finger goes, and so
  // reports "B in".
  root->onTouch("moved", 310, 400);
  release(310, 400);
  EXPECT_EQ(events,
            (std::vector<std::string>{"A began@300,400", "scene began", "B began@300,400", "A out@310,400",
                                      "scene moved", "B in@310,400", "A ended@310,400", "B ended@310,400"}));
}

TEST_F(ConfigTools, AreaIsTestedAtMovesOnlyWithTheToolPointOrTheFixedPoint) {
  struct Case {
    const char* name;
    std::optional<Vec2> detect;
    Vec2 finger;
    const char* lastCall;
  };
  // Edges count as inside: (400, 300) is the area's lower-left corner and (500, 500) its
  // upper-right one, since 400 + 100 and 300 + 200 are both 500. The fixed point (399, 400) misses
  // by one.
  const std::vector<Case> cases = {
      {"tool point inside", std::nullopt, {450, 400}, "in@450,400"},
      {"tool point outside", std::nullopt, {300, 250}, "out@300,250"},
      {"tool point on the area's corner", std::nullopt, {400, 300}, "in@400,300"},
      {"fixed point outside, tool point inside", Vec2(399, 400), {450, 400}, "out@450,400"},
      {"fixed point inside, tool point outside", Vec2(500, 500), {200, 400}, "in@200,400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto tool = heldTool();
    config_tools::actionInsideArea(tool, AREA, c.detect, note("in"), note("out"));
    press(300, 400);
    holdAt(c.finger.x, c.finger.y);
    release(c.finger.x, c.finger.y);
    // Two moves, two tests: none at the press or the release.
    ASSERT_EQ(events.size(), 2u);
    // The last event is the one that counts, because the first move can still be tested with the
    // tool at its former place.
    EXPECT_EQ(events.back(), c.lastCall);
    TearDown();
  }
}

TEST_F(ConfigTools, LoopSoundStartsAtEachEntryAndStopsAtTheEdgeAndAtRelease) {
  const std::string loop = file("sfx/loop.mp3");
  auto tool = heldTool();
  // The flag `playingSoundInside` carries the state between moves: an inside test starts the loop
  // while the flag is false, and an outside test or the release stops it while the flag is true.
  config_tools::playLoopSoundInsideArea(tool, AREA, std::nullopt, loop);
  press();
  holdAt(450, 400);
  holdAt(460, 420);  // still inside: no restart
  EXPECT_TRUE(tool->playingSoundInside);
  holdAt(300, 400);
  EXPECT_FALSE(tool->playingSoundInside);
  holdAt(450, 400);
  release(450, 400);
  EXPECT_FALSE(tool->playingSoundInside);
  // A stroke that stays outside plays nothing.
  press();
  // With the flag false, neither the outside tests nor the release log a stop, so this stroke
  // leaves no trace in the list.
  holdAt(320, 400);
  release(320, 400);
  EXPECT_EQ(sounds(),
            (std::vector<std::string>{"play sfx/loop.mp3 loop=1 #1", "stop #1",
                                      "stop #1",  // at re-entry, the handle of the last loop is stopped again
                                      "play sfx/loop.mp3 loop=1 #2", "stop #2"}));
}

// Both loop behaviours of one tool share one flag: while the tool point is in one area only, the other
// area's outside test stops the sound at every move, and the next move starts it again.
TEST_F(ConfigTools, TwoLoopSoundsOnOneToolCutEachOtherOff) {
  const std::string first = file("sfx/first.mp3"), second = file("sfx/second.mp3");
  auto tool = heldTool();
  config_tools::playLoopSoundInsideArea(tool, AREA, std::nullopt, first);
  config_tools::playLoopSoundInsideArea(tool, OTHER_AREA, std::nullopt, second);
  press();
  holdAt(450, 400);
  // The log shows two plays for three moves, so the first of them still finds the tool point
  // outside AREA. Each later move runs the same round: the first behaviour stops the old handle
  // and plays, then the second finds its own area empty and stops the sound. The release finds the
  // flag false and adds nothing.
  root->onTouch("moved", 450, 400);
  release(450, 400);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"play sfx/first.mp3 loop=1 #1", "stop #1", "stop #1",
                                                "play sfx/first.mp3 loop=1 #2", "stop #2"}));
}

TEST_F(ConfigTools, OneOffSoundPlaysOncePerStrokeOrOncePerTool) {
  const std::string voice = file("sfx/voice.mp3");
  struct Case {
    const char* name;
    // When true, the sound plays at most once for the tool's whole life, and not at all if
    // `oneOffSoundPlayedGlobally` is already set. When false, the limit is one play per stroke.
    bool once;
    bool silencedByScene;
    int plays;  // over two strokes, each entering the area twice
  };
  const std::vector<Case> cases = {
      {"per stroke", false, false, 2},
      {"once for the tool", true, false, 1},
      {"once for the tool, already played by a sister tool", true, true, 0},
      {"per stroke ignores the scene's flag", false, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    file("sfx/voice.mp3");
    auto tool = heldTool();
    // Stands in for a scene that passes the flag on from another tool which has already played the
    // same voice.
    tool->oneOffSoundPlayedGlobally = c.silencedByScene;
    config_tools::playOneOffSoundInsideArea(tool, AREA, std::nullopt, voice, c.once);
    for (int stroke = 0; stroke < 2; ++stroke) {
      press();
      holdAt(450, 400);
      holdAt(300, 400);
      // The second entry of the stroke. It must stay quiet in each case, so the four entries over
      // two strokes give two plays at most.
      holdAt(450, 400);
      release(450, 400);
    }
    EXPECT_EQ(static_cast<int>(sounds().size()), c.plays);
    // `rfind` with start 0 matches at the very beginning or not at all, so this is a test of the
    // prefix. It also rules out stop entries: a one-off sound runs to its end even when the tool
    // leaves the area.
    for (const auto& s : sounds()) EXPECT_EQ(s.rfind("play sfx/voice.mp3 loop=0", 0), 0u) << s;
    // The flag is set in per-stroke mode too, although that mode doesn't read it. The first case
    // shows this, as it starts with the flag false.
    if (c.plays > 0) EXPECT_TRUE(tool->oneOffSoundPlayedGlobally);
    TearDown();
  }
}

TEST_F(ConfigTools, OneOffSoundsOfOneToolShareTheStrokeFlag) {
  const std::string a = file("sfx/a.mp3"), b = file("sfx/b.mp3");
  auto tool = heldTool();
  config_tools::playOneOffSoundInsideArea(tool, AREA, std::nullopt, a);
  // Covers x 420 to 620 and y 380 to 580. The point (450, 400) therefore lies in both areas, and
  // (550, 400) in this one alone, since AREA ends at x 500.
  config_tools::playOneOffSoundInsideArea(tool, Rect(420, 380, 200, 200), std::nullopt, b);
  // Both areas at one move: the first attached plays, and the second stays quiet all stroke.
  press();
  holdAt(450, 400);
  holdAt(550, 400);
  release(550, 400);
  // Only the second area in a new stroke.
  press();
  holdAt(550, 400);
  release(550, 400);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"play sfx/a.mp3 loop=0 #1", "play sfx/b.mp3 loop=0 #2"}));
}

TEST_F(ConfigTools, PickUpSoundPlaysFromPressToRelease) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looped" : "once");
    SetUp();
    const std::string sound = file("sfx/pickup.mp3");
    auto tool = heldTool();
    config_tools::playSoundOnPickup(tool, sound, loop);
    press();
    // The handle is kept on the tool so that the release can stop exactly the sound started by
    // this press.
    EXPECT_EQ(tool->soundOnPickupHandle, 1u);
    holdAt(320, 420);
    release(320, 420);
    press();  // a tap
    // A release without a move must stop the sound as well, and it does so for a sound played once
    // just as for a loop.
    release(300, 400);
    const std::string kind = loop ? "loop=1" : "loop=0";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"play sfx/pickup.mp3 " + kind + " #1", "stop #1",
                                                  "play sfx/pickup.mp3 " + kind + " #2", "stop #2"}));
    TearDown();
  }
}

// Two tools on a bench over the bottom of the root: a static item at (100, 100) and its companion,
// with a shadow, at (300, 100).
class Bounce : public ConfigTools {
 protected:
  void SetUp() override {
    ConfigTools::SetUp();
    bench = BenchLayer::create(640, 200, 1);
    // The 640 x 200 bench is centred here, which puts its lower-left corner on the root's origin,
    // so bench and root coordinates agree.
    bench->setPosition(320, 100);
    bench->setTouchPriority(30);
    root->addChild(bench);
    root->addToTouchResponders(bench);
    item = ToolLayer::create(image("item.png", 100, 60), [](ToolLayer& t) { t.canPickUp = false; });
    // The place given is the tool's lower-left corner: 50 + 100 / 2 and 70 + 60 / 2 put the centre
    // at (100, 100). The companion comes to (300, 100) in the same way.
    bench->addTool(item, 1, 1, 50, 70);
    companion = ToolLayer::create(image("tool.png", 100, 60));
    bench->addTool(companion, 2, 1, 250, 70, 1, image("shadow.png", 100, 60));
    config_tools::bounceAnotherTool(item, companion);
  }
  // Presses and releases at the centre of the item, well clear of the companion, which starts at x
  // 250.
  void tapItem() {
    root->onTouch("began", 100, 100);
    root->onTouch("ended", 100, 100);
  }
  bool shadowShown() const {
    return bench->container->getChildByTag(BenchLayer::_SHADOW_TAG_START + 2)->isVisible();
  }

  BenchLayerPtr bench;
  ToolLayerPtr item, companion;
};

TEST_F(Bounce, TappingTheItemMakesTheCompanionHopOnceWithItsShadowHidden) {
  tapItem();
  // One frame lets the hop begin, after which the companion's touch is off and its shadow hidden.
  frames(1);
  EXPECT_FALSE(companion->isTouchEnabled);
  EXPECT_FALSE(shadowShown());
  seconds(0.25f);
  EXPECT_GT(companion->getPositionY(), 100 + 20);
  // The companion's `isTouchEnabled` doubles as the sign that a hop is running: it is false now,
  // so this tap is ignored. A second hop started here, at about half time, would still be under
  // way at the checks below.
  tapItem();  // mid-hop: no second hop
  seconds(0.3f);
  EXPECT_TRUE(companion->isTouchEnabled);
  EXPECT_TRUE(shadowShown());
  // The hop has to end exactly where it began and leave no action behind, or repeated taps would
  // make the companion drift.
  EXPECT_FLOAT_EQ(companion->getPositionY(), 100);
  EXPECT_FLOAT_EQ(companion->getPositionX(), 300);
  EXPECT_EQ(companion->getNumberOfRunningActions(), 0u);
}

TEST_F(Bounce, ACompanionWithItsTouchOffDoesNotHop) {
  // The same condition that blocks a second hop, this time set from outside, as when a scene has
  // locked the tool.
  companion->isTouchEnabled = false;
  tapItem();
  // The moment at which the test above finds the companion more than 20 points up, so an unwanted
  // hop would show here.
  seconds(0.25f);
  EXPECT_FLOAT_EQ(companion->getPositionY(), 100);
  EXPECT_TRUE(shadowShown());
}

class Particles : public ConfigTools {
 protected:
  std::string plist() {
    return file("fx/sparkle.plist",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                "<key>maxParticles</key><real>40</real>\n<key>particleLifespan</key><real>2</real>\n"
                "<key>duration</key><real>-1</real>\n</dict>\n</plist>\n");
  }
  // Looks through the direct children alone and returns the first emitter, or null if there is
  // none. This tells whether the emitter was put on the tool or on a separate layer.
  static std::shared_ptr<engine::ParticleSystem> emitterIn(const engine::Node& node) {
    for (const auto& child : node.getChildren()) {
      if (auto e = std::dynamic_pointer_cast<engine::ParticleSystem>(child)) return e;
    }
    return nullptr;
  }
};

TEST_F(Particles, EmitterOnTheToolEmitsWhileHeld) {
  struct Case {
    const char* name;
    std::optional<Vec2> position;
    Vec2 expected;
  };
  // Positions are in the tool's own coordinates. Without one, the emitter sits at the tool point,
  // here set to (10, 50).
  const std::vector<Case> cases = {
      {"at the tool point by default", std::nullopt, {10, 50}},
      {"at the given point", Vec2(80, 5), {80, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto tool = heldTool([](ToolLayer& t) { t.toolPointLocal = {10, 50}; });
    config_tools::withParticleAnimation(tool, plist(), c.position);
    auto emitter = emitterIn(*tool);
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->getLocalZOrder(), -1);
    EXPECT_EQ(emitter->getPosition(), c.expected);
    EXPECT_EQ(emitter->getPositionType(), engine::ParticleSystem::PositionType::Free);
    EXPECT_FALSE(emitter->isActive());
    press();
    EXPECT_TRUE(emitter->isActive());
    holdAt(350, 420);
    // As a child of the tool the emitter is carried along, so its own position must not change
    // with the move.
    EXPECT_EQ(emitter->getPosition(), c.expected);
    release(350, 420);
    EXPECT_FALSE(emitter->isActive());
    TearDown();
  }
}

TEST_F(Particles, EmitterOnALayerFollowsTheToolAndStaysWhereTheStrokeLeftIt) {
  auto layer = Layer::create();
  layer->setPosition(50, 20);
  root->addChild(layer);
  auto tool = heldTool();
  // The tool's lower-left corner, which lies at (250, 370) at home.
  config_tools::withParticleAnimation(tool, plist(), Vec2(0, 0), 7, layer);
  auto emitter = emitterIn(*layer);
  ASSERT_TRUE(emitter);
  EXPECT_EQ(emitter->getLocalZOrder(), 7);
  EXPECT_FALSE(emitterIn(*tool));
  press();
  EXPECT_TRUE(emitter->isActive());
  // The corner's world position (250, 370) less the layer's (50, 20). The emitter has to be placed
  // in the layer's coordinates, not the world's.
  EXPECT_EQ(emitter->getPosition(), Vec2(200, 350));
  holdAt(400, 300);  // the tool moved by (100, -100)
  // The corner is now at (350, 270), and less (50, 20) that makes (300, 250).
  EXPECT_EQ(emitter->getPosition(), Vec2(300, 250));
  release(400, 300);
  EXPECT_FALSE(emitter->isActive());
  // The tool has flown home; the emitter waits for the next pick-up.
  EXPECT_EQ(emitter->getPosition(), Vec2(300, 250));
  // The press alone must bring the emitter back to the tool. Otherwise the first particles of a
  // new stroke would appear where the last one ended.
  press();
  EXPECT_EQ(emitter->getPosition(), Vec2(200, 350));
}

// A 100 x 100 opaque picture centred at (300, 400), under the held tool; world (250 + x, 350 + y) is
// the picture's point (x, y).
class Scratching : public ConfigTools {
 protected:
  void SetUp() override {
    ConfigTools::SetUp();
    // One pixel per point makes a picture's points and its pixels the same, which `alphaAt` relies
    // on. It comes after the base SetUp, so that the size set here is the one that holds.
    engine::Director::getInstance().setFrameSize({640, 1136}, 1);
  }
  static engine::SpritePtr picture(int w, int h, uint32_t pixel) {
    auto texture = engine::Texture::create(w, h);
    for (int i = 0; i < w * h; ++i) texture->data()[i] = pixel;
    return engine::Sprite::createWithTexture(texture);
  }
  ScratchLayerPtr scratchLayer(bool out) {
    auto layer = ScratchLayer::create();
    // The mode and the picture have to be on the layer before `setupScratch` and `reset`, which
    // take no arguments.
    layer->scratchOut = out;
    layer->scratchSprite = picture(100, 100, 0xffff0000u);
    layer->setupScratch();
    layer->reset();
    layer->setPosition(300, 400);
    root->addChild(layer);
    return layer;
  }
  static int alphaAt(const ScratchLayerPtr& layer, float x, float y) {
    // The picture's y runs upwards and the texture's rows downwards, so y 40 is read from row 60.
    // A y of 0 would ask for row 100, one past the last, so callers stay at 1 or above.
    return layer->renderTexture->getTexture().pixelAt(static_cast<int>(x), static_cast<int>(100 - y)).a;
  }
  // Shared by all cases and behaviours of one test, and painting changes its opacity. A later case
  // must not count on the value that it had at the start.
  engine::SpritePtr brush = picture(10, 10, 0xffffffffu);
};

TEST_F(Scratching, BrushTypeOpacityAndBlendingFollowTheMode) {
  struct Case {
    const char* name;
    bool out;
    std::optional<float> opacity;
    platform::ScribbleBrushType type;
    int brushOpacity;
    bool blending;
  };
  // The opacity reaches the brush as a share of 255 with the fraction cut off: 0.6 gives 153, and
  // scratch-out's default of 229 matches 0.9, or 229.5. For scratch-out the value says how much a
  // dab leaves, so 0 clears at once.
  const std::vector<Case> cases = {
      {"scratch-out by default", true, std::nullopt, platform::eScribbleBrushTypeEaser, 229, false},
      {"scratch-out at once", true, 0.0f, platform::eScribbleBrushTypeEaser, 0, false},
      {"scratch-in by default", false, std::nullopt, platform::eScribbleBrushTypeBrush, 255, false},
      {"scratch-in with colour blending", false, 0.6f, platform::eScribbleBrushTypeBrush, 153, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto tool = heldTool();
    config_tools::performScratch(tool, scratchLayer(c.out), c.out, brush, {}, c.opacity);
    press();
    ASSERT_TRUE(tool->scribblePainter);
    EXPECT_EQ(tool->scribblePainter->getBrush(), brush);
    root->onTouch("moved", 300, 400);
    EXPECT_EQ(tool->scribblePainter->getBrushType(), c.type);
    EXPECT_EQ(tool->scribblePainter->isBlending(), c.blending);
    EXPECT_EQ(brush->getOpacity(), c.brushOpacity);
    release(300, 400);
    EXPECT_FALSE(tool->scribblePainter);
    TearDown();
  }
}

TEST_F(Scratching, ScratchOutWearsTheSpotUnderTheToolPointAway) {
  for (float opacity : {0.0f, 0.9f}) {
    SCOPED_TRACE(opacity);
    SetUp();
    // The tool is 100 x 60 with its corner at (250, 370), so the point lies at (270, 390). On the
    // picture, which starts at (250, 350), that is (20, 40), the spot read below.
    auto tool = heldTool([](ToolLayer& t) { t.toolPointLocal = {20, 20}; });  // world (270, 390)
    auto layer = scratchLayer(true);
    config_tools::performScratch(tool, layer, true, brush, {}, opacity);
    press();
    root->onTouch("moved", 300, 400);
    if (opacity == 0.0f) {
      EXPECT_EQ(alphaAt(layer, 20, 40), 0);  // one dab clears it
    } else {
      EXPECT_GT(alphaAt(layer, 20, 40), 200);
      // Each dab leaves about nine tenths: 255 falls to about 229 after the first, and after 61
      // dabs next to nothing remains. Rounding may hold the value at 4, as 3.6 rounds up again,
      // hence the limit of 5 instead of 0.
      for (int i = 0; i < 60; ++i) root->onTouch("moved", 300, 400);
      EXPECT_LT(alphaAt(layer, 20, 40), 5);
    }
    EXPECT_EQ(alphaAt(layer, 50, 50), 255);  // the finger's spot, outside the brush
    release(300, 400);
    TearDown();
  }
}

TEST_F(Scratching, TapMakesAndDropsAPainterWithoutPaintingAndStillReports) {
  auto tool = heldTool();
  auto layer = scratchLayer(true);
  std::vector<float> reports;
  bool painterDuringPress = false;
  config_tools::performScratch(
      tool, layer, true, brush, [&](float p) { reports.push_back(p); }, 0.0f);
  // Attached after `performScratch`, so it runs after that behaviour's own press action and can
  // already see the painter.
  tool->addTouchBeganAction(
      [&](ToolLayer& t, float, float) { painterDuringPress = t.scribblePainter != nullptr; });
  press();
  release(300, 400);
  EXPECT_TRUE(painterDuringPress);
  EXPECT_FALSE(tool->scribblePainter);
  // The release reports even when nothing was painted, so the receiver must expect a share of 0.
  EXPECT_EQ(reports, std::vector<float>{0.0f});
  EXPECT_EQ(alphaAt(layer, 50, 50), 255);
  // A stroke that wipes a 10 x 10 spot reports its share.
  press();
  root->onTouch("moved", 300, 400);
  release(300, 400);
  ASSERT_EQ(reports.size(), 2u);
  // The brush clears 10 x 10 of the 100 x 100 points, which is 100 / 10000.
  EXPECT_FLOAT_EQ(reports[1], 0.01f);
}

TEST_F(Scratching, BehavioursOfOneToolShareThePainterOfTheFirstAndAskForBrushesAtEveryPickUp) {
  auto tool = heldTool();
  auto other = picture(20, 20, 0xffffffffu);
  int asked = 0, otherAsked = 0;
  auto first = scratchLayer(true), second = scratchLayer(true);
  config_tools::performScratch(tool, first, true, std::function<engine::SpritePtr()>([&] {
                                 ++asked;
                                 return brush;
                               }),
                               {}, 0.0f);
  // The function is asked at each pick-up although its brush isn't used here: the painter already
  // exists, made with the first behaviour's brush.
  config_tools::performScratch(tool, second, true, std::function<engine::SpritePtr()>([&] {
                                 ++otherAsked;
                                 return other;
                               }),
                               {}, 0.0f);
  for (int stroke = 0; stroke < 2; ++stroke) {
    press();
    EXPECT_EQ(tool->scribblePainter->getBrush(), brush);
    root->onTouch("moved", 300, 400);
    release(300, 400);
  }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(otherAsked, 2);
  // The one painter dabs on both layers with the first brush: 10 x 10 points, not 20 x 20.
  for (const auto& layer : {first, second}) {
    EXPECT_EQ(alphaAt(layer, 50, 50), 0);
    // This point lies 8 above the centre. The 10 x 10 brush reaches 5 and leaves it alone, while
    // the 20 x 20 one would have reached 10 and cleared it.
    EXPECT_EQ(alphaAt(layer, 50, 58), 255);
  }
}

// Erasing first makes a soft brush replace what is there instead of adding to it.
TEST_F(Scratching, EraseOnScratchClearsUnderTheBrushBeforePainting) {
  auto soft = picture(10, 10, 0x80808080u);  // half alpha, premultiplied white
  for (bool erase : {false, true}) {
    SCOPED_TRACE(erase ? "erasing" : "painting over");
    SetUp();
    auto tool = heldTool();
    auto layer = scratchLayer(false);
    auto fill = heldTool();
    config_tools::performScratch(fill, layer, false, brush);
    // Both tools rest at the same spot, so the one not meant to be pressed is taken out of the
    // responders. First `fill` makes the spot opaque, then the two change places.
    root->removeFromTouchResponders(tool);
    press();
    root->onTouch("moved", 300, 400);
    release(300, 400);
    ASSERT_EQ(alphaAt(layer, 50, 50), 255);
    root->removeFromTouchResponders(fill);
    root->addToTouchResponders(tool);
    config_tools::performScratch(tool, layer, false, soft, {}, std::nullopt, erase);
    press();
    root->onTouch("moved", 300, 400);
    release(300, 400);
    if (erase) {
      // At half alpha, erasing takes 255 down to about 127. Painting then adds 128 and keeps about
      // half of what was there, 64, which makes about 191. Without erasing, 128 and half of 255
      // add up to full again.
      EXPECT_NEAR(alphaAt(layer, 50, 50), 191, 3);
    } else {
      EXPECT_EQ(alphaAt(layer, 50, 50), 255);
    }
    TearDown();
  }
}

}  // namespace
