// Captions: the table they come from, when a label shows, where, for how long, and what takes it down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Keyboard.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/scenes/ScenesFixture.h"
#include "layers/Layer.h"
#include "platform/AudioEngine.h"
#include "shell/captions.h"

namespace shell::testing {
namespace {

using scenes::testing::ScenesTest;

// Each path is both the sound file that is played and the key its words are found under in the
// table.
constexpr const char* HELLO = "sfx/home/Hello.mp3";
constexpr const char* BYE = "sfx/spa/2-Bye.mp3";

TEST(CaptionTable, KeepsTheGoodRowsAndLeavesOutTheOthers) {
  // Two rows survive. The first ends in CR LF and must lose the CR; the last sits exactly on the
  // 60 second limit, where 61 is refused, and has no line break after it. Words of 201 characters
  // are too long.
  const auto lines = captions::parseTable(
      "# path\tseconds\twords\n"
      "sfx/home/Hello.mp3\t2.5\tHello, and welcome!\r\n"
      "\n"
      "no tabs at all\n"
      "\t1\tno path\n"
      "sfx/a.mp3\t0\tno length\n"
      "sfx/b.mp3\t-1\tbackwards\n"
      "sfx/c.mp3\t61\ttoo long for a voice line\n"
      "sfx/d.mp3\t1,5\ta comma is no decimal point\n"
      "sfx/e.mp3\t1.5\t\n"
      "sfx/f.mp3\t1.5\t" +
      std::string(201, 'x') +
      "\n"
      "sfx/spa/2-Bye.mp3\t60\tBye");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines.at(HELLO).seconds, 2.5f);
  EXPECT_EQ(lines.at(HELLO).words, "Hello, and welcome!");
  EXPECT_EQ(lines.at(BYE).words, "Bye");
}

class CaptionsTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    startOn(DESKTOP_IPHONE5);
    writeImage(captions::LABEL_IMAGE, 440, 104);
    writeAsset(HELLO, "sound");
    writeAsset(BYE, "sound");
    writeAsset("sfx/common/click.mp3", "sound");
    // Short lengths, 1 and 0.5 seconds, keep the waits in the tests small. The click sound gets a
    // file but no row.
    writeAsset(captions::TABLE, std::string("# path\tseconds\twords\n") + HELLO +
                                    "\t1\tHello, and welcome!\n" + BYE + "\t0.5\tBye\n");
    runScene();
  }

  void runScene() {
    auto scene = engine::Scene::create("captions");
    // rootLayer moves to the new layer, so after a second call label() looks only in the new
    // scene.
    rootLayer = Layer::create();
    scene->addChild(rootLayer);
    engine::Director::getInstance().runWithScene(scene);
    frames(1);
  }

  void play(const char* path) { platform::AudioEngine::getInstance().playEffect(path); }

  engine::NodePtr label() const { return rootLayer->getChildByTag(captions::TAG_CAPTION); }
  // Gives an empty string both when there is no label and when the label holds no text.
  std::string words() const {
    auto shown = label();
    if (!shown) return "";
    for (const auto& child : shown->getChildren())
      if (auto text = std::dynamic_pointer_cast<engine::Label>(child)) return text->getString();
    return "";
  }

  LayerPtr rootLayer;
};

TEST_F(CaptionsTest, AVoiceLineShowsItsWordsForAsLongAsItLasts) {
  captions::setOn(true);
  play("sfx/common/click.mp3");
  EXPECT_EQ(label(), nullptr) << "an effect without words shows nothing";

  play(HELLO);
  ASSERT_TRUE(label());
  EXPECT_EQ(words(), "Hello, and welcome!");
  EXPECT_EQ(traced("caption"), std::vector<std::string>{"caption\tHello, and welcome!"});
  // Above the scene's layers, below popups; centred, clear of the menu row at the top.
  EXPECT_EQ(label()->getLocalZOrder(), 999999);
  const engine::Rect box = label()->worldBoundingBox();
  EXPECT_FLOAT_EQ(box.origin.x + box.size.width / 2, 320);
  // The canvas is 1136 high, so the top edge of the box lies at 1036, 100 below the top.
  EXPECT_FLOAT_EQ(box.origin.y + box.size.height, 1136 - 100);

  seconds(0.9f);
  EXPECT_TRUE(label());
  // 0.9 + 0.2 = 1.1 seconds, just past the line's length of 1.
  seconds(0.2f);
  EXPECT_EQ(label(), nullptr) << "gone when the line is over";
}

TEST_F(CaptionsTest, ANewLineReplacesTheOldAndTakesItsTimerAlong) {
  captions::setOn(true);
  play(HELLO);
  seconds(0.5f);
  play(BYE);
  EXPECT_EQ(words(), "Bye");
  // Counts all children with the tag, because label() returns a single node and would not reveal a
  // leftover one.
  int labels = 0;
  for (const auto& child : rootLayer->getChildren()) labels += child->getTag() == captions::TAG_CAPTION;
  EXPECT_EQ(labels, 1);
  seconds(0.4f);
  EXPECT_EQ(words(), "Bye") << "the first line's end does not take the second one down";
  // Now 0.6 seconds after the second line began, past its 0.5.
  seconds(0.2f);
  EXPECT_EQ(label(), nullptr);
}

TEST_F(CaptionsTest, OffShowsNothingAndTurningOffTakesTheLabelDown) {
  // setOn has not been called yet, so this also shows that captions start switched off.
  play(HELLO);
  EXPECT_EQ(label(), nullptr);
  EXPECT_TRUE(traced("caption").empty());

  captions::setOn(true);
  play(HELLO);
  ASSERT_TRUE(label());
  captions::setOn(false);
  // No frame runs in between: switching off removes the label at once and does not wait for its
  // timer.
  EXPECT_EQ(label(), nullptr);
}

TEST_F(CaptionsTest, TheLabelGoesWithItsSceneAndTheNextSceneShowsItsOwn) {
  captions::setOn(true);
  play(HELLO);
  // A weak pointer does not keep the label alive, so it expires only if nothing, the captions code
  // included, still holds the old node.
  std::weak_ptr<engine::Node> first = label();
  runScene();
  EXPECT_TRUE(first.expired());
  play(BYE);
  EXPECT_EQ(words(), "Bye");
}

TEST_F(CaptionsTest, WithoutATableNothingShowsAndTheMissingTableIsTraced) {
  // Removing the file after SetUp still works because the table is not read until captions need
  // it.
  std::filesystem::remove(root() / "assets" / captions::TABLE);
  captions::setOn(true);
  play(HELLO);
  play(BYE);
  EXPECT_EQ(label(), nullptr);
  // Two lines were played, but the failed read is remembered and not traced again.
  EXPECT_EQ(traced("missing").size(), 1u) << "reported once";
}

TEST_F(CaptionsTest, TheCKeyTurnsThemOnAndOff) {
  auto& keyboard = engine::Keyboard::getInstance();
  // The returned text names the new state, so the first press turns on captions that were off.
  EXPECT_EQ(keyboard.dispatchKey("c"), "captions on");
  play(HELLO);
  ASSERT_TRUE(label());
  EXPECT_EQ(keyboard.dispatchKey("c"), "captions off");
  EXPECT_EQ(label(), nullptr);
  play(BYE);
  EXPECT_EQ(label(), nullptr);
}

}  // namespace
}  // namespace shell::testing
