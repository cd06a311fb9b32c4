// Runs the committed script from the home screen to a chosen queen with the built program and its
// content: the log names her, the scenes follow in order, and the pictures are written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedRun.h"

namespace {

namespace fs = std::filesystem;
using namespace salon::testing;

TEST(HomeCharactersScript, PlayThenSwipeToTheSecondQueenAndChooseHer) {
  if (!haveProgramAndContent("characters/2a.png")) GTEST_SKIP() << missingProgramOrContent();
  const auto run = runScript("home-characters.txt");
  ASSERT_EQ(run.status, 0) << run.errors.size() << " lines on standard error";
  const fs::path& dir = run.dir;

  const auto& log = run.log;
  EXPECT_EQ(std::count(log.begin(), log.end(), "character 2 chosen"), 1);
  EXPECT_EQ(run.traced("scene"),
            (std::vector<std::string>{"home", "loading", "characters", "loading", "spa"}));
  EXPECT_TRUE(run.traced("missing").empty()) << "every picture, sound and particle file is there";
  const auto ads = run.traced("ads");
  EXPECT_NE(std::find(ads.begin(), ads.end(), "showNewsBlast"), ads.end());
  for (const char* shot : {"home.png", "carousel.png", "carousel-2.png", "spa.png"})
    EXPECT_GT(fs::file_size(dir / shot), 0u) << shot;
}

}  // namespace
