// What each spa tool does to the queen: the washes, the mask paints, pimples, eyebrows, steam, the
// cucumber slices, BB cream and powder, with their sounds, particles, voice lines and logged fractions.

#include <gtest/gtest.h>

#include "SpaFixture.h"
#include "engine/ParticleSystem.h"
#include "scenes/spa_treatments.h"

namespace scenes::testing {
namespace {

using shell::testing::DESKTOP_IPHONE5;
namespace spa = scene_spa;
namespace st = spa_treatments;
using engine::Vec2;

// Inside the face mask's rectangle (161, 359, 320, 340) and over the dirt (208, 357, 226, 330).
const Vec2 FACE{300, 450};
// Left of the face and above it, where the long shower still fits its bounds.
const Vec2 OFF_FACE{100, 750};

// Gives the tests a spa started for the iPhone 5 class and three kinds of evidence to judge a
// stroke by: the alpha left in a layer's texture, the lines in the log, and the traced starts and
// stops of effects. A test calls enter() itself, which leaves room to replace pictures before the
// scene loads them. Cases in a loop call TearDown() and SetUp() again, so counts, logged fractions
// and layers start afresh for each.
class SpaTreatmentsTest : public SpaTest {
 protected:
  // Starts the spa but does not enter the scene; replaceImage has to come between this and
  // enter().
  void SetUp() override {
    SpaTest::SetUp();
    startSpaOn(DESKTOP_IPHONE5);
  }
  void enter() {
    enterSpa();
    settle();
  }

  // The painted state's alpha under a world point.
  static int alphaAt(ScratchLayer& layer, Vec2 world) {
    // Reads the pixel directly, with no bounds check, so the world point must lie inside the
    // layer. One point of node space counts as one pixel.
    auto& texture = layer.renderTexture->getTexture();
    const Vec2 local = layer.renderTexture->getSprite()->convertToNodeSpace(world);
    // Node space counts y upwards while the texture's rows run from the top, hence the flip: in a
    // layer 340 pixels high, a local y of 91 is row 340 - 1 - 91 = 248.
    const int x = static_cast<int>(local.x), y = texture.getPixelsHigh() - 1 - static_cast<int>(local.y);
    return static_cast<int>(texture.data()[y * texture.getPixelsWide() + x] >> 24);
  }
  // Gives the first child that matches both file and z-order, running or not, or null when there
  // is none. The showers share one file on the background, so this finds only the first of them.
  static std::shared_ptr<engine::ParticleSystem> emitterIn(const engine::Node& parent,
                                                           const std::string& plist, int z) {
    for (const auto& child : parent.getChildren()) {
      auto e = std::dynamic_pointer_cast<engine::ParticleSystem>(child);
      if (e && e->imagePath() == plist && child->getLocalZOrder() == z) return e;
    }
    return nullptr;
  }
  // Judged only by the closed eye being hidden; a tool in use shows the closed eye, which reads
  // here as not winking.
  bool winking() const { return !part(spa::_tagClosedEye)->isVisible(); }
  // The fractions the strokes' reports logged, in order.
  std::vector<float> maskFractions() const {
    // stof reads the number that opens the line and stops at the space, so "1.00 transparent of
    // mask layer" gives 1.0. The values are as coarse as the log prints them.
    std::vector<float> out;
    for (const auto& line : log)
      if (line.find(" transparent of mask layer") != std::string::npos) out.push_back(std::stof(line));
    return out;
  }
  // Effects of the path that are still playing: played with a handle and not stopped since.
  bool playing(const std::string& path) const {
    // Only the latest start of the path counts, since each match overwrites the handle. The tab
    // after the path keeps a longer path with the same beginning from matching.
    std::string handle;
    bool on = false;
    for (const auto& line : traced("effect")) {
      if (line.rfind("effect\t" + path + "\t", 0) == 0) {
        handle = line.substr(line.rfind("handle=") + 7);
        on = true;
      }
    }
    // The stop is matched by handle alone, not by its place in the trace, so this relies on a
    // handle not being used twice.
    for (const auto& line : traced("effect-stop"))
      if (on && line == "effect-stop\thandle=" + handle) on = false;
    return on;
  }
};

TEST_F(SpaTreatmentsTest, EveryShowerWashesMaskAndDirtWithSprayAndSoundAndSpeaksOncePerStrokeOnTheFace) {
  // Page and index of each shower, as tool() takes them.
  const std::vector<std::pair<int, int>> showers = {{1, 3}, {2, 3}, {4, 6}};
  for (const auto& [page, index] : showers) {
    SCOPED_TRACE(::testing::Message() << "shower " << page << "," << index);
    // A fresh scene for each shower: the counts below are totals since the start, and the mask
    // must not carry an earlier wash.
    TearDown();
    SetUp();
    enter();
    auto shower = tool(page, index);
    auto mask = scratch(spa::_tagScratchMask);
    auto dirt = scratch(spa::_tagScratchDirt);
    // Fills the mask layer with opaque white, so there is something to wash off and alpha 255 is
    // the starting point for the checks below.
    mask->renderTexture->clear(1, 1, 1, 1);
    press(*shower);
    // Each shower has its own emitter: the one that started.
    std::shared_ptr<engine::ParticleSystem> emitter;
    // The showers' emitters have the same file and z-order, so only the running one can be told
    // apart, and only after the press.
    for (const auto& child : background().getChildren()) {
      auto e = std::dynamic_pointer_cast<engine::ParticleSystem>(child);
      if (e && e->imagePath() == "particles/shower.plist" && e->isActive()) emitter = e;
    }
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->getLocalZOrder(), spa::_zEmitters);
    EXPECT_FALSE(winking());
    EXPECT_TRUE(playing(st::SHOWER_SOUND));
    EXPECT_EQ(effectCount(st::SHOWER_SOUND), 1) << "configured once";
    // Away from the face the spray and its sound go on, but the voice line must wait for the face.
    holdToolPointAt(OFF_FACE);
    EXPECT_EQ(effectCount(spa::voiceLine(3)), 0);
    // Worked out after the move, because the point is fixed in the shower's own space and its
    // world place changes with every drag.
    const Vec2 nozzle = shower->convertToWorldSpace({56, 800});
    EXPECT_NEAR(emitter->getPosition().x, nozzle.x, 0.01f) << "follows the shower";
    EXPECT_NEAR(emitter->getPosition().y, nozzle.y, 0.01f);
    // Leaves the face and comes back within one stroke, which must not earn the line a second
    // time.
    holdToolPointAt(FACE);
    holdToolPointAt(OFF_FACE);
    holdToolPointAt(FACE);
    EXPECT_EQ(effectCount(spa::voiceLine(3)), 1) << "once per stroke";
    EXPECT_LT(alphaAt(*mask, FACE), 255);
    EXPECT_GT(alphaAt(*mask, FACE), 0) << "wiped progressively";
    // Equal alphas show equal washing only because both layers are opaque before the stroke.
    EXPECT_EQ(alphaAt(*dirt, FACE), alphaAt(*mask, FACE)) << "the same dabs wash the dirt";
    release();
    // Stops the test here if no report was logged, as the next lines index the first one.
    ASSERT_EQ(maskFractions().size(), 1u);
    EXPECT_GT(maskFractions()[0], 0.0f) << "its way across the face washed";
    EXPECT_LT(maskFractions()[0], 0.5f) << "one stroke, not the whole mask";
    EXPECT_FALSE(playing(st::SHOWER_SOUND));
    EXPECT_FALSE(emitter->isActive());
    EXPECT_TRUE(winking());

    // The scene is not restarted for this stroke, so the count goes on from 1 to 2.
    press(*shower);
    holdToolPointAt(FACE);
    release();
    EXPECT_EQ(effectCount(spa::voiceLine(3)), 2) << "again in the next stroke";
  }
}

TEST_F(SpaTreatmentsTest, AShowerLiftedOutOfTheBenchSpraysWhileHeldEvenAwayFromTheFace) {
  enter();
  auto shower = tool(1, 3);
  // Raw touches instead of press(), so that the bench gets the touch first and has to hand it over
  // to the tool.
  auto emitter = emitterIn(background(), "particles/shower.plist", spa::_zEmitters);
  // Its head shows above the bench; lifting it 30 points hands it the touch.
  touch(engine::TouchKind::Began, 545, 250);
  // Five moves end 50 points above the start, well past the 30 that lift the tool, so the shower
  // also gets moves of its own.
  for (int y = 260; y <= 300; y += 10) touch(engine::TouchKind::Moved, 545, static_cast<float>(y));
  EXPECT_EQ(shower->getLocalZOrder(), TOOL_MAX_ZORDER);
  EXPECT_TRUE(emitter->isActive());
  EXPECT_TRUE(playing(st::SHOWER_SOUND));
  EXPECT_FALSE(winking());
  touch(engine::TouchKind::Moved, 560, 330);
  touch(engine::TouchKind::Ended, 560, 330);
  EXPECT_EQ(effectCount(spa::voiceLine(3)), 0);
  EXPECT_FALSE(playing(st::SHOWER_SOUND));
  // The stroke still reports once at its end. The mask was never painted here, so all of it is
  // transparent.
  EXPECT_EQ(logCount("1.00 transparent of mask layer"), 1);
}

TEST_F(SpaTreatmentsTest, MaskToolsPaintThePagesMaskWithTheirLoopOverTheFaceAndTheirVoiceLine) {
  // The page and index pick the tool; the loop, voice line number and mask picture are what that
  // tool must bring with it.
  struct Case {
    int page, index;
    const char* loop;
    int voiceLine;
    const char* image;
  };
  const std::vector<Case> cases = {{1, 2, st::SPONGE_SOUND, 2, spa::MASK_CLEANSER},
                                   {2, 2, st::SCRUB_SOUND, 4, spa::MASK_FROSTING},
                                   {4, 2, st::FACIAL_MASK_SOUND, 7, spa::MASK_ICE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    TearDown();
    SetUp();
    // Each page's mask shows only on the face's left half: the paint must come from that picture.
    replaceImage(c.image, 320, 340, {0, 0, 160, 340});
    enter();
    turnTo(c.page);
    auto mask = scratch(spa::_tagScratchMask);
    // The pages share one mask layer, so turning the page must have swapped its picture before
    // anything is painted.
    ASSERT_EQ(mask->scratchSprite->imagePath(), c.image);
    auto t = tool(c.page, c.index);

    press(*t);
    EXPECT_FALSE(winking());
    holdToolPointAt(OFF_FACE);
    EXPECT_FALSE(playing(c.loop));
    // Both points are inside the mask, which starts at x 161 and is 320 wide. The left one is at
    // 220 - 161 = 59, within the 160 pixels that have a picture; the right one is at 259, beyond
    // them.
    const Vec2 left{220, 450}, right{420, 450};
    holdToolPointAt(left);
    EXPECT_TRUE(playing(c.loop));
    EXPECT_EQ(effectCount(spa::voiceLine(c.voiceLine)), 1);
    holdToolPointAt(right);
    EXPECT_EQ(alphaAt(*mask, left), 255) << "painted in at full opacity";
    EXPECT_EQ(alphaAt(*mask, right), 0) << "nothing to paint where the mask has no picture";
    release();
    EXPECT_FALSE(playing(c.loop));
    EXPECT_TRUE(winking());
    // With 160 of 320 columns empty in the picture, the transparent fraction can't fall below 0.5
    // however much is painted, and 1.0 would mean no paint at all.
    ASSERT_EQ(maskFractions().size(), 1u);
    EXPECT_LT(maskFractions()[0], 1.0f) << "the left half painted";
    EXPECT_GE(maskFractions()[0], 0.5f) << "the right half has no picture";
    EXPECT_EQ(effectCount(spa::voiceLine(c.voiceLine)), 1);
  }
}

TEST_F(SpaTreatmentsTest, APimpleStrokeThatLeavesThePimplesClearSaysSoEveryTime) {
  // Has to come before enter(), so that the layer is built from the small picture. One spot then
  // decides the fraction for the whole layer.
  replaceImage("spa/spa-acne.png", 20, 20);  // under one dab of the small brush
  enter();
  auto pimple = tool(3, 2);
  const Vec2 pimples{263, 367};
  // The voice lines are the running total since the scene was entered, not those of one stroke.
  struct Stroke {
    int holds;
    bool clear;
    long voiceLines;
  };
  // Each hold rubs twice at 0.9: some twenty dabs wear a spot through.
  const std::vector<Stroke> strokes = {{2, false, 0}, {12, true, 1}, {1, true, 2}};
  // The strokes share one scene and their wear adds up: 2 holds make 4 dabs, 12 more bring the
  // total to 28, past the twenty needed, and the last stroke rubs skin that is already clear yet
  // is praised again.
  for (const auto& s : strokes) {
    SCOPED_TRACE(s.holds);
    press(*pimple);
    for (int i = 0; i < s.holds; ++i) holdToolPointAt(pimples);
    release();
    // Guards back(), which must not be called on an empty list.
    ASSERT_FALSE(maskFractions().empty());
    EXPECT_EQ(maskFractions().back() >= st::PIMPLES_CLEAR_FRACTION, s.clear) << log.back();
    EXPECT_EQ(effectCount(spa::voiceLine(5)), s.voiceLines);
  }
}

TEST_F(SpaTreatmentsTest, ForcepsSpeakOnFirstPickUpAndSnapOnlyOverTheEyebrowBand) {
  enter();
  auto forceps = tool(3, 3);
  auto eyebrows = scratch(spa::_tagScratchEyebrows);
  // Reads the picture anew at each call, because the snapping swaps it.
  auto image = [&] { return forceps->getSprite()->imagePath(); };
  // The same x at two heights, so that leaving the eyebrow band is the only difference between
  // them.
  const Vec2 band{300, 640}, below{300, 560};

  press(*forceps);
  EXPECT_EQ(effectCount(spa::voiceLine(6)), 1);
  // Looked up after the press, since picking the forceps up is what adds the emitter. As a child
  // of the forceps it moves with them, so its position is the tool point in their own space.
  auto emitter = emitterIn(*forceps, "particles/eyebrow2.plist", st::FORCEPS_EMITTER_Z);
  ASSERT_TRUE(emitter);
  EXPECT_EQ(emitter->getPosition(), forceps->toolPointLocal);
  EXPECT_FALSE(emitter->isActive());
  holdToolPointAt(band);
  EXPECT_TRUE(playing(st::FORCEPS_SOUND));
  EXPECT_TRUE(emitter->isActive());
  EXPECT_LT(alphaAt(*eyebrows, band), 255) << "hairs plucked";
  // The samples at 0.25, 0.45 and 0.65 seconds find the forceps shut, open and shut, so 0.2
  // seconds later the picture has changed each time.
  seconds(0.25f);
  EXPECT_EQ(image(), st::FORCEPS_SHUT);
  seconds(0.2f);
  EXPECT_EQ(image(), st::FORCEPS_OPEN);
  seconds(0.2f);
  EXPECT_EQ(image(), st::FORCEPS_SHUT);
  holdToolPointAt(below);
  EXPECT_EQ(image(), st::FORCEPS_OPEN);
  EXPECT_FALSE(emitter->isActive());
  EXPECT_FALSE(playing(st::FORCEPS_SOUND));
  seconds(0.5f);
  EXPECT_EQ(image(), st::FORCEPS_OPEN) << "the snapping stopped";
  // Goes back into the band so that the release comes during plucking; letting go there must stop
  // it just as leaving the band does.
  holdToolPointAt(band);
  release();
  EXPECT_EQ(image(), st::FORCEPS_OPEN);
  EXPECT_FALSE(emitter->isActive());
  EXPECT_FALSE(playing(st::FORCEPS_SOUND));

  press(*forceps);
  release();
  EXPECT_EQ(effectCount(spa::voiceLine(6)), 1) << "only the first pick-up in a scene";
  // A second pick-up must reuse the emitter. Each comparison adds 0 or 1, so the sum is the number
  // of matching children.
  int emitters = 0;
  for (const auto& child : forceps->getChildren())
    emitters += child->imagePath() == "particles/eyebrow2.plist";
  EXPECT_EQ(emitters, 1) << "made once";
}

TEST_F(SpaTreatmentsTest, TheSteamMachineSteamsFromItsNozzleOnTheBenchAndPaintsNothing) {
  enter();
  auto machine = tool(3, 1);
  // This emitter hangs on the bench, not on the background, and is there before the machine is
  // first pressed.
  auto emitter = emitterIn(bench(), "particles/steam.plist", st::STEAM_EMITTER_Z);
  ASSERT_TRUE(emitter);
  // Taken before the press and compared as a whole at the end, so the second loop must visit the
  // tags in the same order.
  std::vector<float> before;
  for (int tag :
       {spa::_tagScratchDirt, spa::_tagScratchAcnes, spa::_tagScratchEyebrows, spa::_tagScratchMask})
    before.push_back(scratch(tag)->getPercentageTransparent());

  press(*machine);
  EXPECT_TRUE(emitter->isActive());
  EXPECT_TRUE(playing(st::STEAM_SOUND));
  EXPECT_FALSE(winking());
  // FACE lies over both the mask and the dirt, so a tool that painted would change a fraction
  // here.
  holdToolPointAt(FACE);
  const Vec2 nozzle = machine->convertToWorldSpace({50, 187.5f});
  // The emitter's position is in the bench's space and has to be converted before it is compared
  // with a world point.
  EXPECT_NEAR(bench().convertToWorldSpace(emitter->getPosition()).x, nozzle.x, 0.01f);
  EXPECT_NEAR(bench().convertToWorldSpace(emitter->getPosition()).y, nozzle.y, 0.01f);
  release();
  EXPECT_FALSE(emitter->isActive());
  EXPECT_FALSE(playing(st::STEAM_SOUND));
  EXPECT_TRUE(winking());
  std::vector<float> after;
  for (int tag :
       {spa::_tagScratchDirt, spa::_tagScratchAcnes, spa::_tagScratchEyebrows, spa::_tagScratchMask})
    after.push_back(scratch(tag)->getPercentageTransparent());
  EXPECT_EQ(after, before);
}

TEST_F(SpaTreatmentsTest, CucumberSlicesLieOnBareEyesAndATapOnAMaskBringsItsSliceBack) {
  enter();
  turnTo(4);
  auto first = tool(4, 4), second = tool(4, 5);
  auto left = part(spa::_tagEyeMaskLeft), right = part(spa::_tagEyeMaskRight);
  const Vec2 leftEye{240, 580}, rightEye{420, 580};

  // One drag crosses both eyes. The slice turns into the left eye's mask at the first and stays in
  // the hand unseen, so the second eye must stay bare.
  press(*first);
  holdToolPointAt(leftEye);
  EXPECT_TRUE(left->isVisible());
  EXPECT_FALSE(first->isVisible());
  holdToolPointAt(rightEye);
  EXPECT_FALSE(right->isVisible()) << "a hidden slice lies nowhere else";
  release();
  EXPECT_FALSE(first->isVisible()) << "back on the bench, still hidden";
  EXPECT_EQ(effectCount(st::CUCUMBER_SOUND), 1);

  press(*second);
  // The left eye is already covered, so the slice passes over it unused and is still there for the
  // right eye.
  holdToolPointAt(leftEye);
  EXPECT_TRUE(second->isVisible()) << "that eye has its mask";
  holdToolPointAt(rightEye);
  release();
  EXPECT_TRUE(right->isVisible());
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(effectCount(st::CUCUMBER_SOUND), 2);

  seconds(0.3f);
  const Vec2 at = centre(*left);
  // Taking a mask off plays the same sound as laying one, which brings the total to 3.
  tap(at.x, at.y);
  EXPECT_FALSE(left->isVisible());
  EXPECT_TRUE(first->isVisible()) << "its own slice comes back";
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(effectCount(st::CUCUMBER_SOUND), 3);
}

TEST_F(SpaTreatmentsTest, StaticItemsMakeTheirNeighbourHopOnceAndThePlateTakesNoTouch) {
  // Each entry is the item that is pressed, then the neighbour that must hop.
  const std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> pairs = {
      {{1, 1}, {1, 2}}, {{2, 1}, {2, 2}}, {{4, 1}, {4, 2}}, {{6, 1}, {6, 2}}, {{6, 3}, {6, 4}}};
  enter();
  for (const auto& [item, neighbour] : pairs) {
    SCOPED_TRACE(::testing::Message() << "item " << item.first << "," << item.second);
    auto staticItem = tool(item.first, item.second);
    auto hopper = tool(neighbour.first, neighbour.second);
    // Taken before the press, as the place the hop has to end at.
    const float homeY = hopper->getPositionY();
    press(*staticItem);
    release();
    seconds(0.25f);
    EXPECT_FALSE(hopper->isTouchEnabled) << "untouchable while it hops";
    EXPECT_GT(hopper->getPositionY(), homeY + 20);
    // Pressed 0.25 seconds into the hop. The check after 0.3 more comes at 0.55, just past the
    // half second of one hop; a second hop begun here would still be in the air until 0.75.
    press(*staticItem);  // mid-hop: no second hop
    release();
    seconds(0.3f);
    EXPECT_TRUE(hopper->isTouchEnabled);
    EXPECT_FLOAT_EQ(hopper->getPositionY(), homeY) << "landed after one hop of half a second";
  }
  auto plate = tool(4, 3);
  // Asks the plate directly at its own centre, where any tool that took touches would answer yes.
  EXPECT_FALSE(plate->touchHit(centre(*plate).x, centre(*plate).y));
}

TEST_F(SpaTreatmentsTest, PowderToolsPuffWhileHeldAndPraiseEveryTimeTheyArePutDownOrTapped) {
  struct Case {
    int index;
    const char* particles;
    const char* sound;
  };
  const std::vector<Case> cases = {{2, "particles/powder1.plist", st::POWDER_SPONGE_SOUND},
                                   {4, "particles/powder2.plist", st::POWDER_TOOL_SOUND}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.particles);
    TearDown();
    SetUp();
    enter();
    // Index 2 is the powder sponge and 4 the other powder tool, both on page 6.
    auto t = tool(6, c.index);
    auto emitter = emitterIn(background(), c.particles, spa::_zEmitters);
    ASSERT_TRUE(emitter);
    press(*t);
    EXPECT_TRUE(emitter->isActive());
    EXPECT_TRUE(playing(c.sound));
    EXPECT_FALSE(winking());
    holdToolPointAt(FACE);
    EXPECT_NEAR(emitter->getPosition().x, t->toolPoint.x, 0.5f) << "from the tool point";
    EXPECT_NEAR(emitter->getPosition().y, t->toolPoint.y, 0.5f);
    // Being over the face earns nothing here, unlike with the showers and masks; the line comes
    // when the tool is put down.
    EXPECT_EQ(effectCount(spa::voiceLine(9)), 0);
    release();
    EXPECT_FALSE(playing(c.sound));
    EXPECT_TRUE(winking());
    EXPECT_EQ(effectCount(spa::voiceLine(9)), 1);

    // Brings the tool's page up again, because the tap goes to a place on the screen and the tool
    // has to be there.
    turnTo(6);
    seconds(0.5f);
    const Vec2 at = centre(*t);
    tap(at.x, at.y);
    EXPECT_EQ(effectCount(spa::voiceLine(9)), 2) << "merely tapped on the bench";
  }
}

TEST_F(SpaTreatmentsTest, OnTheIPadToolsUseTheIPadParticlesAndPlaces) {
  // SetUp() has already started the spa for the iPhone, and startSpaOn() then starts it over for
  // the iPad before the scene is entered.
  TearDown();
  SetUp();
  startSpaOn(shell::testing::DESKTOP_IPAD);
  enter();
  // Compared in child order: one emitter for each of the three showers, then the two powder tools.
  std::vector<std::string> onBackground;
  for (const auto& child : background().getChildren())
    if (auto e = std::dynamic_pointer_cast<engine::ParticleSystem>(child))
      onBackground.push_back(e->imagePath());
  EXPECT_EQ(onBackground,
            (std::vector<std::string>{"particles/shower-ipad.plist", "particles/shower-ipad.plist",
                                      "particles/shower-ipad.plist", "particles/powder1-ipad.plist",
                                      "particles/powder2-ipad.plist"}));
  EXPECT_TRUE(emitterIn(bench(), "particles/steam-ipad.plist", st::STEAM_EMITTER_Z));
  auto forceps = tool(3, 3);
  // The forceps get their emitter only when picked up, so they need a press before it can be
  // looked for.
  press(*forceps);
  release();
  EXPECT_TRUE(emitterIn(*forceps, "particles/eyebrow2-ipad.plist", st::FORCEPS_EMITTER_Z));

  auto shower = tool(1, 3);
  press(*shower);
  // On the shower's own picture, shared by every class: the iPhone's place.
  const Vec2 nozzle = shower->convertToWorldSpace({56, 800});
  // Each running emitter overwrites the result, so the check relies on the held shower being the
  // only one that sprays.
  bool found = false;
  for (const auto& child : background().getChildren()) {
    auto e = std::dynamic_pointer_cast<engine::ParticleSystem>(child);
    if (e && e->isActive())
      found =
          std::abs(e->getPosition().x - nozzle.x) < 0.01f && std::abs(e->getPosition().y - nozzle.y) < 0.01f;
  }
  EXPECT_TRUE(found) << "the iPad nozzle of the shower";
  release();
}

// Follows the cream through its steps: a tap on the tube swaps it for the bottle, a tap on the
// bottle makes the skin layer a touch responder, and the next stroke paints skin and eyelids and
// returns everything to rest. The tests differ in where they break or repeat that order.
class BBCreamTest : public SpaTreatmentsTest {
 protected:
  // Enters the scene and then fetches the parts, so pictures must be replaced before this call and
  // the members are null until it.
  void onPageFive() {
    enter();
    turnTo(spa::TUBE_PAGE);
    tube = tool(spa::TUBE_PAGE, spa::TUBE_INDEX);
    bottle = part(spa::_tagBBCreamBottle);
    skin = scratch(spa::_tagScratchBBCreamedModel);
    eyelids = scratch(spa::_tagScratchBBCreamedEyes);
  }
  // Sends a touch to the node's centre rather than calling the node, so if the node takes no
  // touches, whatever lies under it gets the tap.
  void tapOn(const engine::Node& node) {
    const Vec2 at = centre(node);
    tap(at.x, at.y);
  }
  void creamStroke() { drag(250, 600, 400, 560, 6); }
  // The state before the tube is tapped and after a stroke ends: only the tube shows, and the skin
  // takes no touches.
  void expectIdle() {
    EXPECT_TRUE(tube->isVisible());
    EXPECT_FALSE(bottle->isVisible());
    EXPECT_FALSE(part(spa::_tagBBCreamSpot)->isVisible());
    EXPECT_FALSE(part(spa::_tagBBCreamFinger)->isVisible());
    EXPECT_FALSE(isResponder(background(), *skin));
  }
  ToolLayerPtr tube;
  SpriteLayerPtr bottle;
  ScratchLayerPtr skin, eyelids;
};

TEST_F(BBCreamTest, TubeThenBottleAllowOneStrokeOfCreamOnSkinAndClosedEyelids) {
  onPageFive();
  tapOn(*tube);
  EXPECT_FALSE(tube->isVisible());
  EXPECT_TRUE(bottle->isVisible());
  EXPECT_TRUE(bottle->isTouchEnabled);
  EXPECT_EQ(bottle->getSprite()->imagePath(), st::BOTTLE_IMAGE);
  EXPECT_FALSE(isResponder(background(), *skin));

  tapOn(*bottle);
  EXPECT_EQ(effectCount(st::BOTTLE_SOUND), 1);
  EXPECT_EQ(bottle->getSprite()->imagePath(), st::BOTTLE_PRESSED_IMAGE);
  EXPECT_FALSE(bottle->isTouchEnabled);
  EXPECT_TRUE(part(spa::_tagBBCreamSpot)->isVisible());
  EXPECT_TRUE(part(spa::_tagBBCreamFinger)->isVisible());
  ASSERT_TRUE(isResponder(background(), *skin));
  EXPECT_EQ(skin->getTouchPriority(), 0);
  // Called directly, since the bottle no longer takes touches and a tap would not reach its
  // handler.
  bottle->tapHandler(*bottle);  // pressed again before any stroke
  EXPECT_EQ(effectCount(st::BOTTLE_SOUND), 1) << "does nothing";

  // Only the start of the touch, so that what the press alone changes can be checked: the props go
  // back at once, while painting waits for the first move.
  touch(engine::TouchKind::Began, 250, 600);
  EXPECT_TRUE(tube->isVisible());
  EXPECT_FALSE(bottle->isVisible());
  EXPECT_TRUE(bottle->isTouchEnabled);
  EXPECT_EQ(bottle->getSprite()->imagePath(), st::BOTTLE_IMAGE);
  EXPECT_FALSE(winking()) << "the eyes close";
  EXPECT_TRUE(eyelids->isVisible());
  EXPECT_FLOAT_EQ(skin->getPercentageTransparent(), 1.0f) << "nothing painted at the press";
  for (float x = 260; x <= 400; x += 20) touch(engine::TouchKind::Moved, x, 580);
  touch(engine::TouchKind::Ended, 400, 580);
  // The moves run along y 580 from x 260 to 400, so this point lies on the stroke.
  EXPECT_EQ(alphaAt(*skin, {300, 580}), 255);
  EXPECT_EQ(alphaAt(*eyelids, {300, 580}), 255) << "cream over the closed eyes lands on the eyelids";
  // One layer logs 0.99, and the count of 2 below takes in the eyelids' own report. About a
  // hundredth of the skin is creamed, far from the fifth that earns praise.
  EXPECT_EQ(logCount("0.99 percentage transparent"), 1) << "the skin layer";
  EXPECT_EQ(std::count_if(
                log.begin(), log.end(),
                [](const std::string& l) { return l.find(" percentage transparent") != std::string::npos; }),
            2);
  EXPECT_EQ(effectCount(spa::voiceLine(8)), 0) << "too little cream to praise";
  EXPECT_TRUE(winking());
  expectIdle();

  // The count must stay at 2, as the finished stroke took the skin layer off the responders.
  creamStroke();  // no press of the bottle: nothing
  EXPECT_EQ(std::count_if(
                log.begin(), log.end(),
                [](const std::string& l) { return l.find(" percentage transparent") != std::string::npos; }),
            2);

  tapOn(*tube);
  EXPECT_FLOAT_EQ(skin->getPercentageTransparent(), 1.0f) << "the tube starts over from a clean face";
  EXPECT_FLOAT_EQ(eyelids->getPercentageTransparent(), 1.0f);
}

TEST_F(BBCreamTest, AStrokeThatPaintsMoreThanAFifthOfTheSkinIsPraised) {
  // Must be in place before the scene is entered. Full cover leaves 0.00 transparent on skin and
  // eyelids alike, hence two log lines, and is well over a fifth.
  replaceImage(spa::BRUSH_MEDIUM, 1400, 2000);  // one dab covers the whole skin layer
  onPageFive();
  tapOn(*tube);
  tapOn(*bottle);
  creamStroke();
  EXPECT_EQ(logCount("0.00 percentage transparent"), 2);
  EXPECT_EQ(effectCount(spa::voiceLine(8)), 1);
}

TEST_F(BBCreamTest, ASecondPressOfTheBottleIsNoStrokeAndKeepsTheCreamForTheFace) {
  onPageFive();
  tapOn(*tube);
  tapOn(*bottle);
  // The touch reaches the skin layer but never moves, so it must not count as the one stroke the
  // bottle allows.
  tapOn(*bottle);  // through the untouchable bottle: the skin layer lies under it
  EXPECT_EQ(effectCount(st::BOTTLE_SOUND), 1);
  EXPECT_EQ(logCount("1.00 percentage transparent"), 0) << "no empty stroke logged";
  EXPECT_TRUE(bottle->isVisible()) << "still pressed, waiting for the stroke";
  EXPECT_TRUE(part(spa::_tagBBCreamFinger)->isVisible());
  ASSERT_TRUE(isResponder(background(), *skin)) << "the cream is not used up";
  creamStroke();
  EXPECT_LT(skin->getPercentageTransparent(), 1.0f) << "the stroke on the face creams";
  expectIdle();
}

TEST_F(BBCreamTest, APressedBottleLeftOnPageFiveStillTakesTheNextStrokeOnAnotherPage) {
  onPageFive();
  tapOn(*tube);
  tapOn(*bottle);
  // Turning the page puts the tube and bottle back but must leave the skin layer listening, so the
  // looks and the readiness are checked apart.
  turnTo(4);
  EXPECT_TRUE(tube->isVisible());
  EXPECT_FALSE(bottle->isVisible());
  EXPECT_TRUE(isResponder(background(), *skin)) << "still ready for its one stroke";
  creamStroke();
  EXPECT_LT(skin->getPercentageTransparent(), 1.0f);
  expectIdle();
}

}  // namespace
}  // namespace scenes::testing
