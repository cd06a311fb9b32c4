// The whole road, home to home, on every device class: the iPad and the iPhone 4 play it as the iPhone 5
// does (the same events and game log, numbers aside), and on the iPad every picture a scene places on
// screen stays on its 768 x 1024 canvas, the queen in the middle of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "engine/Texture.h"

namespace {

namespace fs = std::filesystem;
using namespace salon::testing;

const std::vector<std::string> DUMPS = {"home.txt", "characters.txt", "spa.txt",      "makeup.txt",
                                        "dress.txt", "show.txt",      "home-again.txt"};

// One run per class, shared by the tests below.
const ScriptedRun& roadOn(const std::string& device) {
  static std::map<std::string, ScriptedRun> runs;
  auto found = runs.find(device);
  if (found == runs.end()) {
    // The iPhone 4 plays the iPhone 5's road (the same points, on its shorter frame).
    const std::string script = device == "ipad" ? "road-ipad.txt" : "road-iphone5.txt";
    found = runs.emplace(device, runScript(script, device == "iphone4" ? "--device iphone4" : "")).first;
  }
  return found->second;
}

// The scene, music, effect and dialog events, effect handles left out.
std::vector<std::string> eventsOf(const ScriptedRun& run) {
  static const std::regex handle("handle=[0-9]+");
  std::vector<std::string> out;
  for (const auto& line : run.trace) {
    const std::string event = line.substr(line.find('\t') + 1);
    const std::string kind = event.substr(0, event.find('\t'));
    if (kind == "scene" || kind.rfind("music", 0) == 0 || kind.rfind("effect", 0) == 0 || kind == "dialog")
      out.push_back(std::regex_replace(event, handle, "handle=N"));
  }
  return out;
}

// The game log without the screen profile's block, every number masked.
std::vector<std::string> maskedLog(const ScriptedRun& run) {
  static const std::regex number("[0-9]+(\\.[0-9]+)?");
  std::vector<std::string> out;
  bool inProfile = false;
  for (const auto& line : run.log) {
    if (line == "------------------------------") inProfile = true;
    if (inProfile) {
      if (line.rfind("is orientation landscape:", 0) == 0) inProfile = false;
      continue;
    }
    out.push_back(std::regex_replace(line, number, "#"));
  }
  return out;
}

TEST(RoadScript, EveryDeviceClassPlaysTheWholeRoadWithTheSameEventsAndLog) {
  if (!haveProgramAndContent("backgrounds/background-1-1.jpg")) GTEST_SKIP() << missingProgramOrContent();
  const ScriptedRun& phone = roadOn("iphone5");
  ASSERT_EQ(phone.status, 0) << phone.errors.size() << " lines on standard error";
  EXPECT_EQ(phone.traced("scene"),
            (std::vector<std::string>{"home", "loading", "characters", "loading", "spa", "loading", "makeup",
                                      "loading", "dress", "loading", "show", "loading", "home"}));
  EXPECT_EQ(std::count(phone.log.begin(), phone.log.end(), "character 2 chosen"), 1);
  for (const char* device : {"ipad", "iphone4"}) {
    SCOPED_TRACE(device);
    const ScriptedRun& run = roadOn(device);
    ASSERT_EQ(run.status, 0) << (run.errors.empty() ? "" : run.errors.front());
    EXPECT_TRUE(run.traced("missing").empty());
    EXPECT_TRUE(run.traced("error").empty());
    EXPECT_EQ(eventsOf(run), eventsOf(phone));
    EXPECT_EQ(maskedLog(run), maskedLog(phone));
    EXPECT_EQ(run.traced("photo").size(), 1u);
  }
  // The iPad's photo is its whole frame.
  auto photo = engine::Texture::loadFile((roadOn("ipad").dir / "p" / "screenshot-1.jpg").string());
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->getPixelsWide(), 1536);
  EXPECT_EQ(photo->getPixelsHigh(), 2048);
}

struct Shown {
  std::string image;
  float x = 0, y = 0, w = 0, h = 0;
};

// The dump's lines, each the picture a node shows (empty for none, or when it is not seen).
std::vector<Shown> picturesOf(const fs::path& dump) {
  std::vector<Shown> out;
  std::ifstream in(dump);
  for (std::string line; std::getline(in, line);) {
    Shown s;
    int visible = 0, opacity = 0;
    const auto at = line.find(" x=");
    if (at != std::string::npos)
      std::sscanf(line.c_str() + at, " x=%f y=%f w=%f h=%f visible=%d opacity=%d", &s.x, &s.y, &s.w, &s.h,
                  &visible, &opacity);
    const auto image = line.find(" image=");
    const bool particles = line.find("ParticleSystem") != std::string::npos;
    if (image != std::string::npos && visible && opacity > 0 && !particles && s.w > 0 && s.h > 0)
      s.image = line.substr(image + 7);
    out.push_back(s);
  }
  return out;
}

enum class Place { Inside, Outside, Across };

Place placeOn(const Shown& s, float width, float height) {
  constexpr float e = 0.01f;
  if (s.x >= -e && s.y >= -e && s.x + s.w <= width + e && s.y + s.h <= height + e) return Place::Inside;
  if (s.x >= width - e || s.y >= height - e || s.x + s.w <= e || s.y + s.h <= e) return Place::Outside;
  return Place::Across;
}

// Crossings the iPad's own numbers make: its table sets the home model 40 frame pixels below the bottom
// edge and the front queen of the carousel low enough for her hem to pass it; the dress row's buttons
// run on past the right edge into the row's second half.
bool crossesByDesign(const Shown& s) {
  static const std::regex low("home/8\\.png|characters/[123]a\\.png"), row("menu/(19|2[0-8])\\.png");
  const bool onlyBottom = s.y < 0 && s.x >= 0 && s.x + s.w <= 768 && s.y + s.h <= 1024;
  const bool onlyRight = s.x + s.w > 768 && s.x >= 0 && s.y >= 0 && s.y + s.h <= 1024;
  return (onlyBottom && std::regex_match(s.image, low)) || (onlyRight && std::regex_match(s.image, row));
}

// Any other picture across the iPad canvas's edge must be one the iPhone 5 also lets cross its own (the
// shower hanging below the bench). Those out of view (a slid sidebar, the dress row's second half) are
// out of view on both.
TEST(RoadScript, OnTheIPadEveryPlacedPictureStaysOnTheCanvasAndTheQueenFillsItsMiddle) {
  if (!haveProgramAndContent("backgrounds/background-1-1.jpg")) GTEST_SKIP() << missingProgramOrContent();
  const ScriptedRun& pad = roadOn("ipad");
  const ScriptedRun& phone = roadOn("iphone5");
  ASSERT_EQ(pad.status, 0);
  ASSERT_EQ(phone.status, 0);
  for (const auto& dump : DUMPS) {
    SCOPED_TRACE(dump);
    const auto onPad = picturesOf(pad.dir / dump), onPhone = picturesOf(phone.dir / dump);
    ASSERT_FALSE(onPad.empty());
    ASSERT_EQ(onPad.size(), onPhone.size()) << "the same tree on both";
    for (size_t i = 0; i < onPad.size(); ++i) {
      if (onPad[i].image.empty()) continue;
      const Place pad = placeOn(onPad[i], 768, 1024), phone = placeOn(onPhone[i], 640, 1136);
      if (pad == Place::Inside || (pad == Place::Across && crossesByDesign(onPad[i]))) continue;
      EXPECT_EQ(pad, phone) << onPad[i].image << " at " << onPad[i].x << ", " << onPad[i].y << " ("
                            << onPad[i].w << " x " << onPad[i].h << ")";
    }
  }
  const std::map<std::string, std::string> queens = {{"spa.txt", "spa/model-2.png"},
                                                     {"makeup.txt", "makeup/model-2.png"},
                                                     {"dress.txt", "dress/model-body-2.png"},
                                                     {"show.txt", "dress/model-body-2.png"}};
  for (const auto& [dump, image] : queens) {
    SCOPED_TRACE(dump);
    bool covered = false;
    for (const Shown& s : picturesOf(pad.dir / dump))
      covered |= s.image == image && s.x < 384 && s.x + s.w > 384 && s.y < 512 && s.y + s.h > 512;
    EXPECT_TRUE(covered) << image << " over the middle of the canvas";
  }
}

// The carousel's pictures reach below the iPhone 4's and the iPad's frames (their tables stand the front
// queen low), but only with their transparent foot: every queen stands whole on the frame.
void expectTheQueensStandWhole(const ScriptedRun& run) {
  static const std::regex queen("characters/[123]a\\.png");
  int queens = 0;
  for (const Shown& s : picturesOf(run.dir / "characters.txt")) {
    if (!std::regex_match(s.image, queen)) continue;
    ++queens;
    auto picture = engine::Texture::loadFile(std::string(SALON_BINARY_DIR) + "/assets/iPhone/" + s.image);
    ASSERT_TRUE(picture) << s.image;
    const int high = picture->getPixelsHigh(), wide = picture->getPixelsWide();
    int clear = 0;  // transparent rows under her
    for (bool empty = true; empty && clear < high; clear += empty) {
      for (int x = 0; x < wide && empty; ++x) empty = picture->pixelAt(x, high - 1 - clear).a == 0;
    }
    EXPECT_GE(s.y + s.h * static_cast<float>(clear) / static_cast<float>(high), 0)
        << s.image << " at y " << s.y << ", her feet " << clear << " rows above the picture's foot";
  }
  EXPECT_EQ(queens, 3);
}

// The makeup and dress sidebars' frame, slid in, stands clear of the menu's arrows at the top right.
void expectTheSidebarFrameClearsTheArrows(const ScriptedRun& run) {
  static const std::regex arrow("menu/[45]\\.png");
  for (const char* dump : {"makeup.txt", "dress.txt"}) {
    SCOPED_TRACE(dump);
    std::vector<Shown> frames, arrows;
    for (const Shown& s : picturesOf(run.dir / dump)) {
      if (s.image == "menu/1.png") frames.push_back(s);
      if (std::regex_match(s.image, arrow)) arrows.push_back(s);
    }
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(arrows.size(), 2u);
    const Shown& frame = frames[0];  // hidden one width to the right at the scene's start
    for (const Shown& a : arrows) {
      const bool apart = a.y >= frame.y + frame.h || a.x + a.w <= frame.x - frame.w || a.x >= frame.x;
      EXPECT_TRUE(apart) << a.image << " at " << a.x << ", " << a.y << " over the frame's top at "
                         << frame.y + frame.h;
    }
  }
}

// One test for both, so that the three roads run once.
TEST(RoadScript, OnEveryClassTheCarouselsQueensStandWholeAndTheSidebarFrameClearsTheArrows) {
  if (!haveProgramAndContent("characters/1a.png")) GTEST_SKIP() << missingProgramOrContent();
  for (const char* device : {"iphone4", "iphone5", "ipad"}) {
    SCOPED_TRACE(device);
    const ScriptedRun& run = roadOn(device);
    ASSERT_EQ(run.status, 0);
    expectTheQueensStandWhole(run);
    expectTheSidebarFrameClearsTheArrows(run);
  }
}

}  // namespace
