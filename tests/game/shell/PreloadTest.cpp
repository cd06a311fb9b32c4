/*
 * Checks the preloading of images, sounds and musics from two sides: calling the loader directly
 * with lists, and running the whole start-up. Results are read from the captured log, the texture
 * cache and a recording audio backend that replaces the real one. The log gives the counts, while
 * the cache and the backend show what was really loaded or handed on.
 */
#include <regex>
#include <string>
#include <vector>

#include "LoadingFixture.h"
#include "platform/AudioBackend.h"
#include "shell/config_preload.h"
#include "shell/loadResources.h"

namespace shell::testing {
namespace {

using Paths = std::vector<std::string>;

// Keeps the file names the audio engine handed on for preloading.
class PreloadRecorder : public platform::AudioBackend {
 public:
  // Holds a reference, not a copy, so the vector must outlive any preload sent to this backend.
  explicit PreloadRecorder(Paths& preloaded) : _preloaded(preloaded) {}
  void playEffect(unsigned int, const std::string&, bool) override {}
  void stopEffect(unsigned int) override {}
  void stopAllEffects() override {}
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  void preloadEffect(const std::string& path) override { _preloaded.push_back("effect " + _name(path)); }
  void unloadEffect(const std::string&) override {}
  void playMusic(const std::string&, bool) override {}
  void stopMusic(bool) override {}
  void pauseMusic() override {}
  void resumeMusic() override {}
  void preloadMusic(const std::string& path) override { _preloaded.push_back("music " + _name(path)); }
  void setMusicVolume(float) override {}
  void setEffectsVolume(float) override {}

 private:
  // Drops the folders so that the checks don't depend on how a path was resolved:
  // "sfx/bgs/home.mp3" gives "home.mp3". Without a slash, npos + 1 wraps to 0 and the whole string
  // is kept.
  static std::string _name(const std::string& path) { return path.substr(path.rfind('/') + 1); }
  Paths& _preloaded;
};

class PreloadTest : public LoadingTest {
 protected:
  std::vector<std::string> preloadLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : log)
      if (line.starts_with("loaded ")) lines.push_back(line);
    return lines;
  }
};

TEST_F(PreloadTest, LogsTheCountsOfWhatItLoaded) {
  struct Case {
    const char* name;
    scene_loading::PathList images, sounds, musics;
    const char* counts;
  };
  const Case cases[] = {
      {"missing lists", std::nullopt, std::nullopt, std::nullopt, "loaded 0 images, 0 sounds and 0 musics"},
      {"empty lists", Paths{}, Paths{}, Paths{}, "loaded 0 images, 0 sounds and 0 musics"},
      // An image counts when the cache could decode it; every sound and music entry counts.
      {"a small list", Paths{"home/1.png", "home/none.png", "home/broken.png"},
       Paths{"sfx/common/arrow.mp3", "sfx/common/none.mp3"}, Paths{"sfx/bgs/home.mp3"},
       "loaded 1 images, 2 sounds and 1 musics"},
  };
  writeImage("home/1.png", 4, 4, {255, 0, 0, 255});
  // This file exists but can't be decoded, whereas home/none.png is never written; neither adds to
  // the image count, which stays at 1 of 3.
  writeAsset("iPhone/home/broken.png", "not a picture");
  writeAsset("sfx/common/arrow.mp3", "mp3");
  writeAsset("sfx/bgs/home.mp3", "mp3");
  engine::FileUtils::getInstance().addSearchPath("assets/iPhone");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The size check below expects exactly one line, so the lines of the set-up and of the
    // previous case must go first.
    log.clear();
    Paths preloaded;
    platform::AudioEngine::setBackend(std::make_unique<PreloadRecorder>(preloaded));
    engine::TextureCache::getInstance().removeAllTextures();

    __G__loadResources(c.images, c.sounds, c.musics);
    ASSERT_EQ(log.size(), 1u);
    // The whole line has to match, with two decimals in the time; the duration itself varies and
    // isn't compared.
    EXPECT_TRUE(std::regex_match(log[0], std::regex(std::string(c.counts) + R"( in \d+\.\d\d seconds)")))
        << log[0];
    const bool loadsFiles = c.images && !c.images->empty();
    EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey("home/1.png") != nullptr, loadsFiles);
    // sfx/common/none.mp3 is in the logged count of 2 sounds, yet it never reaches the backend.
    EXPECT_EQ(preloaded, (loadsFiles ? Paths{"effect arrow.mp3", "music home.mp3"} : Paths{}));
  }
}

TEST_F(PreloadTest, StartUpPreloadsTheSharedListsAndTheHomeListsBeforeTheFirstScene) {
  std::vector<std::string> linesBeforeFirstScene;
  main::firstSceneCreateFunc = [&] {
    // Copied while the first scene is being created, so preloads logged later can't slip into the
    // count.
    linesBeforeFirstScene = preloadLines();
    return engine::Scene::create("first");
  };
  setUpOn(DESKTOP_IPHONE5);
  main::main();

  // This game preloads nothing: every stage's lists are empty or missing.
  ASSERT_EQ(linesBeforeFirstScene.size(), 2u);
  for (const std::string& line : linesBeforeFirstScene)
    EXPECT_TRUE(line.starts_with("loaded 0 images, 0 sounds and 0 musics in ")) << line;
  for (const auto* stage : {&config_preload::global(), &config_preload::home(), &config_preload::characters(),
                            &config_preload::spa(), &config_preload::makeup(), &config_preload::dress(),
                            &config_preload::show()}) {
    // A missing list is tested before it is dereferenced.
    for (const auto* list : {&stage->images, &stage->sounds, &stage->musics})
      EXPECT_TRUE(!*list || (*list)->empty());
  }
}

}  // namespace
}  // namespace shell::testing
