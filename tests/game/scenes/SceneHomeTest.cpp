// The home screen: what entering it starts, the advertisement it asks for, and the play button.

#include <gtest/gtest.h>

#include "ScenesFixture.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureCache.h"
#include "layers/ButtonLayer.h"
#include "scenes/scene_home.h"

namespace scenes::testing {
namespace {

using shell::testing::DESKTOP_IPHONE5;

// Enters the home screen and checks to the frame when its voice line and advertisement come, and
// where its play button leads. The recorders of the base fixture supply the evidence: trace lines
// for sound, calls made to the advertising service, and names of started scenes. Time runs in
// whole frames at 60 a second, so a test stops one frame short of an event, expects nothing, and
// then runs one more. Entry clears a global first-visit flag, so the number of entries within a
// test matters.
class HomeTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    startOn(DESKTOP_IPHONE5);
    // The expected box and centre of the play button are worked out from this size.
    writeImage("home/2.png", 210, 210);
  }

  engine::ScenePtr enterHome() {
    auto scene = scene_home::create();
    auto& director = engine::Director::getInstance();
    if (director.getRunningScene()) {
      director.replaceScene(scene);
      // A replacement takes effect on the director's next frame, so without this the old scene
      // would still be running on return.
      frames(1);
    } else {
      director.runWithScene(scene);
    }
    return scene;
  }

  static engine::NodePtr rootOf(const engine::ScenePtr& scene) { return scene->getChildren().at(0); }
};

TEST_F(HomeTest, EntryPlaysMusicThenTheVoiceLineAndGrowsTitleAndPlay) {
  auto scene = enterHome();
  auto root = rootOf(scene);
  EXPECT_EQ(traced("music-stop").size(), 1u);
  EXPECT_EQ(traced("music").back(), "music\tsfx/bgs/royal waltz.mp3\tloop=1");
  EXPECT_EQ(adsCount("hideBannerAd"), 1);
  auto title = root->getChildByTag(scene_home::_tagTitle);
  auto play = root->getChildByTag(scene_home::_tagPlayButton);
  ASSERT_TRUE(title && play);
  EXPECT_FLOAT_EQ(play->getScale(), 0.2f);
  // The play button's box and the sparkle at its centre.
  EXPECT_EQ(play->getBoundingBox().origin, engine::Vec2(409 + 84, 426 + 84));
  int sparkles = 0;
  for (const auto& child : root->getChildren()) {
    if (child->getLocalZOrder() != 100) continue;
    ++sparkles;
    EXPECT_EQ(child->getPosition(), engine::Vec2(409 + 105, 426 + 105));
    EXPECT_EQ(child->imagePath(), "particles/playbutton.plist");
  }
  EXPECT_EQ(sparkles, 1);

  // Comes to 29 frames, so the line must start on the 30th and not before.
  seconds(0.5f - 1 / 60.0f);
  EXPECT_EQ(effectCount(scene_home::VOICE_LINE), 0);
  frames(1);
  EXPECT_EQ(effectCount(scene_home::VOICE_LINE), 1);
  seconds(0.5f);
  EXPECT_FLOAT_EQ(title->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(play->getScale(), 1.0f);
}

TEST_F(HomeTest, FirstEntryAsksForTheNewsBlastAndLaterOnesForTheCrossPromotion) {
  struct Visit {
    const char* expected;
    const char* notExpected;
  } visits[] = {{"showNewsBlast", "showInterstitialCrossPromote"},
                {"showInterstitialCrossPromote", "showNewsBlast"},
                {"showInterstitialCrossPromote", "showNewsBlast"}};
  ASSERT_TRUE(__G__isHomeInit);
  for (const auto& v : visits) {
    SCOPED_TRACE(v.expected);
    // The calls add up across visits, so the earlier visit's must go before this one's are
    // counted.
    ads->clearCalls();
    enterHome();
    EXPECT_FALSE(__G__isHomeInit) << "cleared at entry";
    // Runs 89 frames; the request is due on the 90th.
    seconds(1.5f - 1 / 60.0f);
    EXPECT_EQ(adsCount(v.expected), 0);
    frames(1);
    EXPECT_EQ(adsCount(v.expected), 1);
    EXPECT_EQ(adsCount(v.notExpected), 0);
  }
}

TEST_F(HomeTest, PlayLeadsThroughTheLoadingScreenAndIgnoresASecondPress) {
  auto root = rootOf(enterHome());
  seconds(1.0f);  // grown to full size
  auto play = std::dynamic_pointer_cast<ButtonLayer>(root->getChildByTag(scene_home::_tagPlayButton));
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->defaultTouchSound->empty());
  EXPECT_FALSE(ButtonLayer::classDefaults.defaultTouchSound.has_value()) << "cleared after the layout";
  const engine::Vec2 centre = play->getPosition();
  tap(centre.x, centre.y);
  EXPECT_FALSE(play->isTouchEnabled) << "3 seconds without touches";
  tap(centre.x, centre.y);  // within the press animation, before the scene changes
  seconds(2.0f);
  // One sound and a single "characters" in the list below show that the second tap was ignored.
  EXPECT_EQ(effectCount(scene_home::TOUCH_SOUND), 1);
  EXPECT_EQ(starts, (std::vector<std::string>{"home", "loading", "characters"}));
}

TEST_F(HomeTest, LeavingEmptiesTheTextureCache) {
  enterHome();
  // Makes sure there is something to empty, or the zero at the end would prove nothing.
  EXPECT_GT(engine::TextureCache::getInstance().size(), 0u);
  // An empty scene loads no pictures of its own that would refill the cache.
  engine::Director::getInstance().replaceScene(engine::Scene::create("elsewhere"));
  frames(1);
  EXPECT_EQ(engine::TextureCache::getInstance().size(), 0u);
}

}  // namespace
}  // namespace scenes::testing
