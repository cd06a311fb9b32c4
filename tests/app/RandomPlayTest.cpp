// Random play over every scene and device class, reproducible from its seed: no crash, no sanitizer
// finding, no error, and at the end touch still works (a tap on the front-most button has an effect).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "RandomPlay.h"
#include "ScriptedRun.h"

namespace {

namespace fs = std::filesystem;
using namespace salon::testing;

struct Device {
  const char* name;
  float width, height;  // the frame in points
};
constexpr Device DEVICES[] = {{"iphone4", 640, 960}, {"iphone5", 640, 1136}, {"ipad", 768, 1024}};
constexpr const char* SCENES[] = {"home", "characters", "spa:1", "makeup:1", "dress:1", "show:1"};
constexpr int EVENTS = 120;

struct Play {
  const char* scene;
  Device device;
  uint32_t seed;
};

std::vector<Play> plays() {
  std::vector<Play> out;
  uint32_t seed = 1;
  for (const char* scene : SCENES)
    for (const Device& device : DEVICES) out.push_back({scene, device, seed++});
  return out;
}

void PrintTo(const Play& play, std::ostream* out) { *out << play.scene << " on " << play.device.name; }

// The centres of the shown buttons inside the frame, from a tree dump, the front-most first.
std::vector<std::pair<float, float>> buttons(const fs::path& dump, const Device& device) {
  std::vector<std::pair<float, float>> found;
  for (const auto& line : linesOf(dump)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind != "ButtonLayer" || line.find(" visible=1") == std::string::npos ||
        line.find(" opacity=0") != std::string::npos)
      continue;
    auto field = [&](const char* name) {
      const auto at = line.find(std::string(" ") + name + "=");
      return at == std::string::npos ? 0.0f : std::stof(line.substr(at + std::string(name).size() + 2));
    };
    const float x = field("x") + field("w") / 2, y = field("y") + field("h") / 2;
    if (x > 0 && y > 0 && x < device.width && y < device.height) found.insert(found.begin(), {x, y});
  }
  return found;
}

bool foundBySanitizer(const std::vector<std::string>& errors) {
  return std::any_of(errors.begin(), errors.end(), [](const std::string& l) {
    return l.find("runtime error") != std::string::npos || l.find("Sanitizer") != std::string::npos;
  });
}

class RandomPlay : public ::testing::TestWithParam<Play> {};

TEST_P(RandomPlay, KeepsTheGameSoundAndAnsweringTouches) {
  const Play& play = GetParam();
  if (!haveProgramAndContent("home/2.png")) GTEST_SKIP() << missingProgramOrContent();
  const std::string random = randomPlayScript(play.seed, play.device.width, play.device.height, EVENTS);
  const std::string args = std::string("--scene ") + play.scene + " --device " + play.device.name;
  const fs::path script = fs::temp_directory_path() / ("salon-random-" + std::to_string(getpid()) + "-" +
                                                       std::to_string(play.seed) + ".txt");
  // Three seconds let a scene that random play opened finish its entry (touches wait 1.7 s there).
  auto runWith = [&](const std::string& ending) {
    std::ofstream(script) << random << "wait 3\ndump before.txt\n" << ending << "wait 0.1\ndump after.txt\n";
    return runScriptFile(script, args);
  };
  SCOPED_TRACE("seed " + std::to_string(play.seed) + ", " + args);

  const auto idle = runWith("wait 0.034\n");  // the two frames of a tap, untouched
  ASSERT_EQ(idle.status, 0) << (idle.errors.empty() ? "" : idle.errors.back());
  EXPECT_FALSE(foundBySanitizer(idle.errors));
  EXPECT_TRUE(idle.traced("error").empty()) << idle.traced("error").front();
  // The same play again, then a tap: deterministic runs differ only by what the tap did. Some buttons
  // rightly do nothing (the cross-promotion button without a catalogue), so up to three are tried.
  const auto candidates = buttons(idle.dir / "before.txt", play.device);
  bool answered = candidates.empty();
  std::string tried;
  for (size_t i = 0; i < candidates.size() && i < 3 && !answered; ++i) {
    const auto [x, y] = candidates[i];
    tried += " " + std::to_string(x) + "," + std::to_string(y);
    const auto tapped = runWith("tap " + std::to_string(x) + " " + std::to_string(y) + "\n");
    ASSERT_EQ(tapped.status, 0);
    EXPECT_TRUE(linesOf(tapped.dir / "before.txt") == linesOf(idle.dir / "before.txt")) << "the run repeats";
    answered = tapped.trace != idle.trace || linesOf(tapped.dir / "after.txt") != linesOf(idle.dir / "after.txt");
  }
  EXPECT_TRUE(answered) << "no tap on the front-most buttons had an effect:" << tried;
  fs::remove(script);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, RandomPlay, ::testing::ValuesIn(plays()),
                         [](const ::testing::TestParamInfo<Play>& info) {
                           std::string name = std::string(info.param.scene) + "_" + info.param.device.name;
                           std::replace(name.begin(), name.end(), ':', '_');
                           return name;
                         });

}  // namespace
