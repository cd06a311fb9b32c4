// The toolkit demo as a fixture: in process on drawn stand-ins for its images, and through the built
// program on the real content with the committed script, when that content is there.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "app/SceneCatalogue.h"
#include "app/ToolkitDemoScene.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "layers/BenchLayer.h"
#include "layers/ScratchLayer.h"
#include "platform/AudioEngine.h"
#include "shell/common.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The trace text of a page swipe's sound, looked for both in process and in the program's trace
// file.
constexpr const char* SWIPE_LEFT = "effect\tsfx/common/swipe left.mp3";

// Runs the demo scene in process, with touches and time driven by hand. Each test starts from
// reset global state, with plain textures in the cache under the names the scene uses, and
// everything the engine traces is collected in a vector.
class ToolkitDemoScene : public testing::Test {
 protected:
  void SetUp() override {
    shell::resetGameState();
    engine::Director::reset();
    engine::Director::getInstance().setFrameSize({640, 1136}, 1);
    platform::AudioEngine::reset();
    // The sink holds a pointer to this fixture, so TearDown has to take it out before the fixture
    // goes away.
    engine::setTraceSink([this](std::string_view line) { trace.emplace_back(line); });
    auto& cache = engine::TextureCache::getInstance();
    cache.removeAllTextures();
    opaque(TOOLKIT_BRUSH_IMAGE, 170, 180);
    opaque(TOOLKIT_SPONGE_IMAGE, 110, 80);
    opaque(TOOLKIT_PAINTED_IMAGE, 320, 340);
    opaque(TOOLKIT_WIPED_IMAGE, 320, 340);
    opaque(TOOLKIT_DAB_IMAGE, 72, 72);
    // Counted before the scene exists, so that the count after its destruction can be compared
    // with it.
    nodesBefore = engine::Node::liveCount();
    scene = createToolkitDemoScene();
    engine::Director::getInstance().runWithScene(scene);
    // The scene's first child is taken as the root layer; the cast gives null if it is something
    // else, which the stroke test asserts first.
    root = std::dynamic_pointer_cast<Layer>(scene->getChildren().front());
  }
  void TearDown() override {
    // The fixture's own references go before the director is reset, so they do not keep the tree
    // alive beyond it.
    root.reset();
    scene.reset();
    engine::Director::reset();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::setTraceSink(nullptr);
    shell::resetGameState();
  }

  static void opaque(const std::string& name, int w, int h) {
    auto texture = engine::Texture::create(w, h);
    // The fill counts pixels, one 32-bit value each, and gives them all the same colour.
    std::fill(texture->data(), texture->data() + w * h, 0xffc06080u);
    texture->setName(name);
    engine::TextureCache::getInstance().addTexture(name, texture);
  }
  // One touch event in its own frame, as the host sends them.
  static void touch(engine::TouchKind kind, float x, float y) {
    // The step after the dispatch lets scheduled work and actions advance between two events, so a
    // stroke is spread over frames and does not happen all at once.
    engine::Director::getInstance().dispatchTouch(kind, {x, y});
    engine::Director::getInstance().step(1 / 60.f);
  }
  static void stroke(const std::vector<engine::Vec2>& path) {
    // The path needs at least one point. Its last point is sent twice when there are several, as a
    // move and then as the end, so five points take six frames.
    touch(engine::TouchKind::Began, path.front().x, path.front().y);
    for (size_t i = 1; i < path.size(); ++i) touch(engine::TouchKind::Moved, path[i].x, path[i].y);
    touch(engine::TouchKind::Ended, path.back().x, path.back().y);
  }
  static void seconds(float s) {
    // Adding a half rounds to the nearest whole frame: 0.3 s gives 18 steps.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine::Director::getInstance().step(1 / 60.f);
  }
  template <class T>
  std::shared_ptr<T> child(int tag) {
    // Null when no child has the tag or when it is of another type.
    return std::dynamic_pointer_cast<T>(root->getChildByTag(tag));
  }
  int count(const std::string& event) const {
    int n = 0;
    // Each line counts once at most, however often the text occurs in it.
    for (const auto& line : trace) n += line.find(event) != std::string::npos;
    return n;
  }

  engine::ScenePtr scene;
  LayerPtr root;
  std::vector<std::string> trace;
  int64_t nodesBefore = 0;
};

TEST_F(ToolkitDemoScene, BrushPaintsSwipeTurnsAndSpongeWipes) {
  ASSERT_TRUE(root);
  EXPECT_TRUE(engine::Director::getInstance().hasTouchHandler(root.get()));
  auto bench = child<BenchLayer>(TOOLKIT_TAG_BENCH);
  auto painted = child<ScratchLayer>(TOOLKIT_TAG_SCRATCH_IN);
  auto wiped = child<ScratchLayer>(TOOLKIT_TAG_SCRATCH_OUT);
  ASSERT_TRUE(bench && painted && wiped);
  // The two masks start at opposite ends: the one to paint on is fully transparent, the one to
  // wipe is fully there.
  EXPECT_FLOAT_EQ(painted->getPercentageTransparent(), 1.0f);
  EXPECT_FLOAT_EQ(wiped->getPercentageTransparent(), 0.0f);

  // The brush lifted out of page 1, its tip over the right-hand mask.
  stroke({{125, 150}, {125, 190}, {400, 520}, {520, 600}, {560, 640}});
  const float paintedShare = painted->getPercentageTransparent();
  // More than a twentieth of the mask has to be covered. The share is kept to show later that the
  // sponge leaves this layer alone.
  EXPECT_LT(paintedShare, 0.95f);
  EXPECT_FLOAT_EQ(wiped->getPercentageTransparent(), 0.0f);
  // Time for the released brush to travel back to (125, 150), its place on the page, where the
  // stroke picked it up.
  seconds(0.3f);
  EXPECT_EQ(bench->getTool(TOOLKIT_TAG_BRUSH)->getPosition(), engine::Vec2(125, 150));

  // A drag of 400 points to the left that starts away from the tools turns the page; the wait lets
  // the turn finish before the sponge is touched.
  stroke({{520, 200}, {320, 200}, {120, 200}});
  seconds(0.3f);
  EXPECT_EQ(bench->currentPage, 2);
  EXPECT_EQ(count(SWIPE_LEFT), 1);

  // The sponge, first on page 2, lifted out over the left-hand mask.
  stroke({{95, 140}, {95, 180}, {100, 650}, {200, 650}, {250, 700}});
  EXPECT_GT(wiped->getPercentageTransparent(), 0.05f);
  EXPECT_FLOAT_EQ(painted->getPercentageTransparent(), paintedShare);
  // Two over the whole test, in which two tools were lifted and one swipe was made.
  EXPECT_EQ(count("effect\tsfx/common/bottom icon click.mp3"), 2);

  // The tools' actions and the root's replaced operations hold no reference into the tree.
  bench.reset();
  // Every shared pointer held here must go before the count, or its node would still be alive and
  // look like a leak. TearDown repeats the resets on pointers that are then null.
  painted.reset();
  wiped.reset();
  root.reset();
  scene.reset();
  engine::Director::reset();
  EXPECT_EQ(engine::Node::liveCount(), nodesBefore);
}

TEST_F(ToolkitDemoScene, IsListedForTheCommandLine) {
  const SceneEntry* entry = SceneCatalogue::find(TOOLKIT_SCENE_NAME);
  // find reports an unknown name with null, so this has to stop the test before entry is used.
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->withStartUp);
  EXPECT_EQ(entry->create("")->getName(), TOOLKIT_SCENE_NAME);
}

// The committed script through the program, on the content of the build that made it.
TEST(ToolkitDemoProgram, ScriptShowsBothStrokesAndTheSwipeSound) {
  const fs::path build = SALON_BINARY_DIR;
  if (!fs::exists(build / "salon") || !fs::exists(build / "assets/iPhone" / TOOLKIT_BRUSH_IMAGE))
    GTEST_SKIP() << "no program or content in " << build;
  char pattern[] = "/tmp/salon-toolkit-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  // The script's first shot is taken before any stroke.
  std::ifstream in(fs::path(SALON_SOURCE_DIR) / "tests/app/scripts/toolkit.txt");
  std::ostringstream script;
  // The two added lines go in front of the committed text, whose own first line is a comment and
  // so does no harm further down.
  script << "wait 0.5\nshot before.png\n" << in.rdbuf();
  // The temporary stream is closed at the end of this statement, so the script is fully written
  // before the program reads it.
  std::ofstream(dir / "script.txt") << script.str();
  // scriptOptions leaves out the committed script's path, so the extended copy is what runs. The
  // cd makes the relative names, the shots among them, land in the temporary folder.
  const std::string command = "cd '" + dir.string() + "' && '" + (build / "salon").string() +
                              "' --headless " + salon::testing::scriptOptions("toolkit.txt") +
                              "--resources '" + build.string() +
                              "' --writable w --pictures p --script script.txt --trace trace.tsv"
                              " >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);

  std::ifstream traceFile(dir / "trace.tsv");
  std::ostringstream trace;
  trace << traceFile.rdbuf();
  EXPECT_NE(trace.str().find("scene\ttoolkit"), std::string::npos);
  EXPECT_NE(trace.str().find(SWIPE_LEFT), std::string::npos);

  auto before = engine::Texture::loadFile((dir / "before.png").string());
  auto after = engine::Texture::loadFile((dir / "toolkit.png").string());
  ASSERT_TRUE(before && after);
  // Pixels that changed inside each mask's area (frame pixels, row 0 at the top).
  auto changed = [&](int x0, int x1) {
    int n = 0;
    // The mask lies between heights 530 and 850 counted from the bottom, which are rows 286 to 605
    // from the top: 320 rows of 320 pixels for each half, 102400 in all. The 20000 asked for below
    // is about a fifth of that.
    for (int y = 1136 - 850; y < 1136 - 530; ++y) {
      // The index assumes that both shots are 640 pixels wide.
      for (int x = x0; x < x1; ++x) n += before->data()[y * 640 + x] != after->data()[y * 640 + x];
    }
    return n;
  };
  EXPECT_GT(changed(0, 320), 20000);    // wiped away
  EXPECT_GT(changed(320, 640), 20000);  // painted on
  fs::remove_all(dir);
}

}  // namespace
}  // namespace app
