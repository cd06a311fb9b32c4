// Choosing a character, her voice line, and the way on to the spa.

#include <gtest/gtest.h>

#include <functional>

#include "CarouselFixture.h"
#include "engine/Label.h"
#include "scenes/config_charactersrevolver.h"

namespace scenes::testing {
namespace {

namespace cr = config_charactersrevolver;

const std::string VOICE_1 = "sfx/characters/1.Hello I am Queen Aurelia.mp3";
const std::string VOICE_2 = "sfx/characters/2.Hi there I am Queen Zara.mp3";

// Three conditions must hold together for a tap to choose her: an angle within 3 degrees of the
// front on either side, the name shown, and an opaque pixel under the finger. Each failing case
// breaks just one of them.
TEST_F(CarouselTest, ChoosesOnlyOnHerPixelsWithTheNameShownWithinThreeDegrees) {
  struct Case {
    const char* what;
    // Zero is the front and degrees grow to the right, so 357.5 means 2.5 degrees to the left.
    double angle;
    bool nameShown;
    bool onOpaque;
    bool chosen;
  } cases[] = {
      {"at the front", 0, true, true, true},
      {"3 degrees right", 3, true, true, true},
      {"2.5 degrees left", 357.5, true, true, true},
      {"3.5 degrees right", 3.5, true, true, false},
      {"3.5 degrees left", 356.5, true, true, false},
      {"name hidden", 0, false, true, false},
      {"beside her, on transparent pixels", 0, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one test body, so the counts below hold only if each case starts from empty
    // records.
    log.clear();
    trace.clear();
    startCharacters();
    // The entry turn has to be over before setAngles, or it would go on moving the characters away
    // from the case's angle.
    frames(FULL_TURN_FRAMES);
    setAngles(c.angle, c.angle + 120, c.angle + 240, c.nameShown);
    // The opaque column spans x 80 to 180 of her picture: the middle, 130, hits it, while 20 falls
    // on transparent pixels.
    tapCharacter(1, c.onOpaque ? BODY_W / 2.0f : 20.0f);
    EXPECT_EQ(effectCount(cr::CHOOSE_SOUND), c.chosen ? 1 : 0);
    EXPECT_EQ(revolver->hasChosen(), c.chosen);
    if (c.chosen) {
      EXPECT_LT(character(1).getColor().r, 255) << "dimmed";
    }
    // The dimming is checked straight after the tap because it is temporary; by now the choice is
    // logged and her colour is white again.
    seconds(0.25f);
    EXPECT_EQ(logCount("character 1 chosen"), c.chosen ? 1 : 0);
    EXPECT_EQ(character(1).getColor(), engine::Color3B(255, 255, 255));
    // Every release also turns her to the front.
    EXPECT_LE(revolver->findCenteredCharacter().distance, cr::AT_FRONT_BAND);
  }
}

TEST_F(CarouselTest, ASwipeOfFifteenDegreesHidesTheNameSoOnlyTheNextTapChooses) {
  startCharacters();
  frames(FULL_TURN_FRAMES);
  ASSERT_TRUE(character(1).nameShown);
  const engine::Vec2 p = onCharacter(1);
  // Swipes are measured in points, so the angle is converted first; half of this distance stands
  // for 7.5 degrees.
  const float fifteen = static_cast<float>(cr::angleToSwipe(15));
  touch(engine::TouchKind::Began, p.x, p.y);
  touch(engine::TouchKind::Moved, p.x + fifteen / 2, p.y);
  EXPECT_TRUE(character(1).nameShown) << "7.5 degrees keep it";
  touch(engine::TouchKind::Moved, p.x + fifteen, p.y);
  EXPECT_FALSE(character(1).nameShown);
  // Back at the starting point the net swipe is zero and the finger is on her opaque pixels again,
  // so only the hidden name keeps the release from choosing her.
  touch(engine::TouchKind::Moved, p.x, p.y);
  touch(engine::TouchKind::Ended, p.x, p.y);
  EXPECT_FALSE(revolver->hasChosen());
  seconds(0.5f);
  EXPECT_TRUE(character(1).nameShown) << "the turn's end shows it again";
  tapCharacter(1);
  EXPECT_TRUE(revolver->hasChosen());
}

TEST_F(CarouselTest, TheChosenCharacterSwellsAndTravelsToTheSpaOnce) {
  startCharacters();
  frames(FULL_TURN_FRAMES);
  drag(480, 100, 160, 100);  // half the width: character 2 to the front
  seconds(0.5f);
  ASSERT_EQ(revolver->findCenteredCharacter().character->getTag(), 2);
  tapCharacter(2);
  frames(2);
  // This tap must start nothing: the exact counts and the scene list below would show a second
  // choice or a second trip.
  tapCharacter(2);  // a second tap while she swells
  frames(6);
  EXPECT_GT(character(2).getScale(), 1.15f) << "she swells";
  EXPECT_FALSE(revolver->isTouchEnabled) << "the turn's end leaves a chosen carousel untouchable";
  seconds(2.0f);
  EXPECT_EQ(logCount("character 2 chosen"), 1);
  EXPECT_EQ(effectCount(cr::CHOOSE_SOUND), 1);
  EXPECT_EQ(starts, (std::vector<std::string>{"characters", "loading", "spa"}));
  auto spa = engine::Director::getInstance().getRunningScene();
  ASSERT_EQ(spa->getName(), "spa");
  // Her own picture in the spa.
  std::function<bool(const engine::Node&)> shows = [&](const engine::Node& node) {
    // Depth first, the node itself before its children, ending at the first match.
    if (node.imagePath() == "spa/model-2.png") return true;
    for (const auto& child : node.getChildren())
      if (shows(*child)) return true;
    return false;
  };
  EXPECT_TRUE(shows(*spa));
}

TEST_F(CarouselTest, VoiceLinesPlayOnceUntilAnotherCharacterCameToTheFrontAcrossVisits) {
  startCharacters();
  frames(FULL_TURN_FRAMES);
  auto flags = [] {
    // Read afresh from the shared records at each call, since the flags live there and not in the
    // carousel, which each visit replaces.
    std::vector<bool> out;
    for (const auto& r : cr::records()) out.push_back(r.voicePlayed);
    return out;
  };
  tap(320, 100);
  EXPECT_EQ(effectCount(VOICE_1), 1);
  EXPECT_EQ(flags(), (std::vector<bool>{true, false, false}));
  seconds(0.5f);
  tap(320, 100);
  EXPECT_EQ(effectCount(VOICE_1), 1) << "not again for the same character";

  seconds(0.5f);
  drag(480, 100, 160, 100);
  // The drag alone is enough: bringing character 2 to the front plays her line and clears the flag
  // of character 1.
  EXPECT_EQ(effectCount(VOICE_2), 1);
  EXPECT_EQ(flags(), (std::vector<bool>{false, true, false}));

  // A new visit starts with character 1 in front again: her line plays, 2's flag goes.
  enterCharacters();
  frames(FULL_TURN_FRAMES);
  tap(320, 100);
  EXPECT_EQ(effectCount(VOICE_1), 2);
  EXPECT_EQ(flags(), (std::vector<bool>{true, false, false}));

  // The flags outlive the visit.
  enterCharacters();
  frames(FULL_TURN_FRAMES);
  tap(320, 100);
  EXPECT_EQ(effectCount(VOICE_1), 2);

  cr::resetRunState();
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, false}));

  // The game's one reset of a run clears them too.
  cr::record(2).voicePlayed = true;
  // The flag was set by hand just before because the previous reset had cleared them all, and this
  // check would otherwise pass without any work done.
  shell::resetGameState();
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, false}));
}

TEST_F(CarouselTest, EntryHidesTheBannerAndAsksForACrossPromotionLater) {
  startCharacters();
  EXPECT_EQ(adsCount("hideBannerAd"), 1);
  // At 60 frames a second 1.5 seconds are 90 frames: nothing may be asked for after 89, and the
  // next frame must bring the request.
  seconds(1.5f - 1 / 60.0f);
  EXPECT_EQ(adsCount("showInterstitialCrossPromote"), 0);
  frames(1);
  EXPECT_EQ(adsCount("showInterstitialCrossPromote"), 1);
}

}  // namespace
}  // namespace scenes::testing
