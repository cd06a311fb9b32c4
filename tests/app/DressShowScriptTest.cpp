// Runs the committed script from the dress scene through every category to the show and back, with the
// built program and its content: no file is missing, the praise follows the choices, and the photo
// lands in the album.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedRun.h"

namespace {

namespace fs = std::filesystem;
using namespace salon::testing;

TEST(DressShowScript, EveryCategoryDressesTheQueenTheShowSavesHerPhotoAndTheArrowsLeadBack) {
  if (!haveProgramAndContent("dress/model-body-1.png")) GTEST_SKIP() << missingProgramOrContent();
  const auto run = runScript("dress-show.txt");
  ASSERT_EQ(run.status, 0) << run.errors.size() << " lines on standard error";
  const fs::path& dir = run.dir;

  EXPECT_EQ(run.traced("scene"),
            (std::vector<std::string>{"dress", "loading", "show", "loading", "dress", "loading", "makeup"}));
  EXPECT_TRUE(run.traced("missing").empty()) << "every picture, sound and particle file is there";
  EXPECT_TRUE(run.traced("error").empty());
  std::vector<std::string> voiceLines;
  for (const auto& effect : run.traced("effect"))
    if (effect.rfind("sfx/dress/", 0) == 0) voiceLines.push_back(effect.substr(10, 1));
  EXPECT_EQ(voiceLines, (std::vector<std::string>{"1", "2", "1"}))
      << "greeting, second dress, greeting again";

  const std::string photo = (dir / "w" / "screenshot.jpg").string();
  EXPECT_EQ(run.traced("photo"), std::vector<std::string>{photo + "\tsaved"});
  EXPECT_TRUE(fs::exists(dir / "p" / "screenshot-1.jpg")) << "the album holds the photo";
  for (const char* shot : {"dressed.png", "show.png", "reset.png"})
    EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

TEST(DressShowScript, TheMakeupLayerGoesToDressingAndBackAndItsNecklaceReturnsOnTheNewModel) {
  if (!haveProgramAndContent("dress/model-body-1.png")) GTEST_SKIP() << missingProgramOrContent();
  const auto run = runScript("makeup-dress-show.txt");
  ASSERT_EQ(run.status, 0) << run.errors.size() << " lines on standard error";
  const fs::path& dir = run.dir;

  EXPECT_EQ(run.traced("scene"),
            (std::vector<std::string>{"makeup", "loading", "dress", "loading", "show", "loading", "dress",
                                      "loading", "makeup", "loading", "dress"}));
  EXPECT_TRUE(run.traced("missing").empty());
  EXPECT_TRUE(run.traced("error").empty());
  // Shown nodes of the last dress scene: the necklace on the body and the earrings on the head.
  int necklaces = 0, earrings = 0;
  for (const auto& line : linesOf(dir / "dress-again.txt")) {
    if (line.find("visible=1") == std::string::npos) continue;
    necklaces += line.find("image=dress/necklace/necklace-03.png") != std::string::npos;
    earrings += line.find("image=makeup/earrings/earrings-02.png") != std::string::npos;
  }
  EXPECT_EQ(necklaces, 1);
  EXPECT_EQ(earrings, 1);
}

}  // namespace
