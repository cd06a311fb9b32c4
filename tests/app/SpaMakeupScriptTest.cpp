// Runs the committed script from the spa's forward arrow through a tool of every makeup bench page, the
// cleanser, on to dressing and back, with the built program and its content: no file is missing, the
// makeup voice lines follow the strokes and choices, and every stroke reports its layer's fraction.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedRun.h"

namespace {

namespace fs = std::filesystem;
using namespace salon::testing;

TEST(SpaMakeupScript, TheQueenIsMadeUpWithEveryBenchPageGoesToDressingAndComesBackWithHerMakeup) {
  if (!haveProgramAndContent("makeup/model-1.png")) GTEST_SKIP() << missingProgramOrContent();
  const auto run = runScript("spa-makeup.txt");
  ASSERT_EQ(run.status, 0) << run.errors.size() << " lines on standard error";
  const fs::path& dir = run.dir;

  EXPECT_EQ(run.traced("scene"),
            (std::vector<std::string>{"spa", "loading", "makeup", "loading", "dress", "loading", "makeup"}));
  EXPECT_TRUE(run.traced("missing").empty()) << "every picture and sound is there";
  EXPECT_TRUE(run.traced("error").empty());
  std::vector<std::string> voiceLines;
  for (const auto& effect : run.traced("effect"))
    if (effect.rfind("sfx/makeup/", 0) == 0) voiceLines.push_back(effect.substr(11, 1));
  EXPECT_EQ(voiceLines, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "8", "1"}))
      << "welcome, liner, eyeshadow, lashes, cheeks, lips, headwear, welcome back; the earrings draw of "
         "seed 1 stays silent";

  const auto& log = run.log;
  const auto fractions = std::count_if(log.begin(), log.end(), [](const std::string& l) {
    return l.find(" transparent of scratch layer") != std::string::npos;
  });
  EXPECT_EQ(fractions, 4 + 6 + 6)
      << "four sidebar taps on painting tools, six strokes, the cleanser's six layers";
  for (const char* shot : {"makeup-1-entry.png", "makeup-4-face.png", "makeup-8-back.png"})
    EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

}  // namespace
