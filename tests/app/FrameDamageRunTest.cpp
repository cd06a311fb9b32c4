// The game played headless, every frame drawn by its damage as a window draws it, each compared with
// the same frame drawn whole. Played in a child process: the game's run-wide state stays out of the
// other tests.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "app/FrameStep.h"
#include "app/Host.h"
#include "engine/Director.h"
#include "engine/Renderer.h"

namespace {

namespace fs = std::filesystem;

struct Play {
  std::string device, scene, script;
  int threads = 1;
};

// The number of shown frames that differ from their whole frame, or -1 when none was compared.
int framesDifferingFromWhole(const std::vector<Play>& plays, const fs::path& dir) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    if (chdir(dir.c_str()) != 0) _exit(102);  // the scripts' dumps land there
    int compared = 0, differing = 0;
    app::setShownFrameObserver([&](const engine::DrawList& list, const engine::Texture& shown) {
      auto whole = engine::Texture::create(shown.getPixelsWide(), shown.getPixelsHigh());
      engine::Renderer renderer(*whole, engine::Director::getInstance().getContentScaleFactor());
      list.replay(renderer);
      ++compared;
      if (std::memcmp(whole->data(), shown.data(), size_t(shown.strideBytes()) * shown.getPixelsHigh()) != 0 &&
          differing++ < 5)
        std::fprintf(stderr, "frame %llu differs from its whole frame\n",
                     static_cast<unsigned long long>(engine::Director::getInstance().getTotalFrames()));
    });
    for (size_t i = 0; i < plays.size(); ++i) {
      const fs::path script = dir / ("play-" + std::to_string(i) + ".txt");
      std::ofstream(script) << plays[i].script;
      std::vector<std::string> args = {"--headless", "--device", plays[i].device, "--resources", SALON_BINARY_DIR,
                                       "--writable", (dir / "w").string(), "--pictures", (dir / "p").string(),
                                       "--script", script.string(), "--profile", (dir / "profile.tsv").string()};
      if (!plays[i].scene.empty()) args.insert(args.end(), {"--scene", plays[i].scene});
      args.insert(args.end(), {"--threads", std::to_string(plays[i].threads)});
      if (app::runHost(args) != 0) _exit(101);
    }
    _exit(compared == 0 ? 100 : std::min(differing, 99));
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return -2;
  return WEXITSTATUS(status) == 100 ? -1 : WEXITSTATUS(status);
}

class FrameDamageRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!salon::testing::haveProgramAndContent("home/2.png")) GTEST_SKIP() << salon::testing::missingProgramOrContent();
    _dir = fs::temp_directory_path() / ("salon-damage-" + std::to_string(getpid()));
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }
  fs::path _dir;
};

std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Sparkles over a settled scene, a carousel dragged and turning, a stroke raining particles, a sidebar
// sliding over the queen, and the cuts between scenes.
TEST_F(FrameDamageRun, EveryFrameOfPlayDrawnByItsDamageIsItsWholeFrame) {
  const std::vector<Play> plays = {
      {"iphone5", "",
       "wait 1\ntap @home/2.png\nwait 1.2\ndown 480 300\nmove 420 300\nmove 360 300\nup 320 300\nwait 0.6\n"},
      {"iphone5", "spa:1",
       "wait 1\ndown 545 250\nmove 545 290\nmove 545 310\nmove 480 400\nmove 420 460\nwait 0.3\nmove 340 520\n"
       "move 300 480\nup 300 480\nwait 0.3\n"},
      {"ipad", "dress:1", "wait 1\ntap @menu/19.png\nwait 0.8\n"},
  };
  EXPECT_EQ(framesDifferingFromWhole(plays, _dir), 0);
}

// The whole road of every device class, and of the iPad in bands (long: run by hand with
// --gtest_also_run_disabled_tests).
TEST_F(FrameDamageRun, DISABLED_EveryFrameOfTheRoadDrawnByItsDamageIsItsWholeFrame) {
  for (const auto& [device, threads] : {std::pair{"iphone4", 1}, {"iphone5", 1}, {"ipad", 1}, {"ipad", 4}}) {
    const std::string road = fileText(fs::path(SALON_SOURCE_DIR) / "tests/app/scripts" /
                                      (std::string(device) == "ipad" ? "road-ipad.txt" : "road-iphone5.txt"));
    EXPECT_EQ(framesDifferingFromWhole({{device, "", road, threads}}, _dir), 0) << device << ", " << threads;
  }
}
