// Runs the committed script from the character selection through the spa's tools to makeup with the
// built program and its content: no file is missing, the spa's voice lines and fractions follow the
// strokes, and the pictures are written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedRun.h"

namespace {

namespace fs = std::filesystem;
using namespace salon::testing;

TEST(CharactersSpaScript, AQueenChosenIsRinsedPaintedPluckedMaskedCreamedAndPowderedThenGoesToMakeup) {
  if (!haveProgramAndContent("spa/model-1.png")) GTEST_SKIP() << missingProgramOrContent();
  const auto run = runScript("characters-spa.txt");
  ASSERT_EQ(run.status, 0) << run.errors.size() << " lines on standard error";
  const fs::path& dir = run.dir;

  EXPECT_EQ(run.traced("scene"),
            (std::vector<std::string>{"characters", "loading", "spa", "loading", "makeup"}));
  EXPECT_TRUE(run.traced("missing").empty()) << "every picture, sound and particle file is there";
  EXPECT_TRUE(run.traced("error").empty());
  std::vector<std::string> voiceLines;
  const auto effects = run.traced("effect");
  for (const auto& effect : effects)
    if (effect.rfind("sfx/spa/", 0) == 0 && effect[8] >= '1' && effect[8] <= '9')
      voiceLines.push_back(effect.substr(8, 1));
  EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [](const std::string& e) {
    return e.rfind("sfx/spa/p3_forcep sound on eyebrow.mp3\tloop=1", 0) == 0;
  })) << "the forceps reach the eyebrows";

  const auto& log = run.log;
  EXPECT_EQ(std::count(log.begin(), log.end(), "character 1 chosen"), 1);
  // The fractions the strokes logged, in order.
  auto logged = [&log](const std::string& words) {
    std::vector<float> values;
    for (const auto& l : log)
      if (l.size() > words.size() && l.compare(l.size() - words.size(), words.size(), words) == 0)
        values.push_back(std::stof(l));
    return values;
  };
  const auto fractions = logged(" transparent of mask layer");
  ASSERT_EQ(fractions.size(), 3u) << "shower, sponge, pimple tool";
  const auto cream = logged(" percentage transparent");
  ASSERT_EQ(cream.size(), 2u) << "skin and eyelids";
  // Three passes of the pimple tool clear the skin, and one stroke of cream over the face and neck
  // makes it glow.
  EXPECT_GE(fractions[2], 0.9f) << "the pimples wiped";
  EXPECT_LT(cream[0], 0.8f) << "the skin creamed";
  EXPECT_EQ(voiceLines, (std::vector<std::string>{"1", "3", "2", "5", "6", "8", "9"}))
      << "welcome, rinse, sponge, clear skin, eyebrows, glowing skin, powder";
  // The spa's six layers let their pictures go when it is left (makeup's follow when the run ends).
  std::vector<std::string> cleanups;
  for (const auto& l : log)
    if (l.rfind("cleanup the scratch layer", 0) == 0) cleanups.push_back(l);
  ASSERT_GE(cleanups.size(), 6u);
  cleanups.resize(6);
  std::sort(cleanups.begin(), cleanups.end());
  EXPECT_EQ(cleanups,
            (std::vector<std::string>{
                "cleanup the scratch layer (tag 10) on exit", "cleanup the scratch layer (tag 11) on exit",
                "cleanup the scratch layer (tag 12) on exit", "cleanup the scratch layer (tag 13) on exit",
                "cleanup the scratch layer (tag 15) on exit", "cleanup the scratch layer (tag 16) on exit"}));
  for (const char* shot : {"spa-entered.png", "spa-shower.png", "spa-cream.png", "makeup.png"})
    EXPECT_GT(fs::file_size(dir / shot), 0u) << shot;
}

}  // namespace
