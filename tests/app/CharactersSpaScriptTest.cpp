// Runs the committed script from the character selection through the spa's tools to makeup with the
// built program and its content: no file is missing, the spa's voice lines and fractions follow the
// strokes, and the pictures are written.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path BUILD = SALON_BINARY_DIR;
const fs::path SCRIPT = fs::path(SALON_SOURCE_DIR) / "tests/app/scripts/characters-spa.txt";

std::vector<std::string> linesOf(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The fields after the kind of the trace lines of that kind.
std::vector<std::string> traced(const std::vector<std::string>& trace, const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& line : trace) {
    const auto tab = line.find('\t');
    if (line.compare(tab + 1, kind.size() + 1, kind + "\t") == 0)
      out.push_back(line.substr(tab + 2 + kind.size()));
  }
  return out;
}

TEST(CharactersSpaScript, AQueenChosenIsRinsedPaintedPluckedMaskedCreamedAndPowderedThenGoesToMakeup) {
  if (!fs::exists(BUILD / "salon") || !fs::exists(BUILD / "assets/iPhone/spa/model-1.png"))
    GTEST_SKIP() << "needs the program and its content in " << BUILD;
  char pattern[] = "/tmp/characters-spa-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const std::string command = "cd '" + dir.string() + "' && '" + (BUILD / "salon").string() +
                              "' --headless --scene characters --script '" + SCRIPT.string() +
                              "' --log log.txt --trace trace.tsv --resources '" + BUILD.string() +
                              "' --writable w --pictures p >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << linesOf(dir / "stderr.txt").size() << " lines on standard error";

  const auto trace = linesOf(dir / "trace.tsv");
  EXPECT_EQ(traced(trace, "scene"),
            (std::vector<std::string>{"characters", "loading", "spa", "loading", "makeup"}));
  EXPECT_TRUE(traced(trace, "missing").empty()) << "every picture, sound and particle file is there";
  EXPECT_TRUE(traced(trace, "error").empty());
  std::vector<std::string> voiceLines;
  for (const auto& effect : traced(trace, "effect"))
    if (effect.rfind("sfx/spa/", 0) == 0 && effect[8] >= '1' && effect[8] <= '9')
      voiceLines.push_back(effect.substr(8, 1));
  EXPECT_EQ(voiceLines, (std::vector<std::string>{"1", "3", "2", "5", "6", "9"}))
      << "welcome, rinse, sponge, clear skin, eyebrows, powder";

  const auto log = linesOf(dir / "log.txt");
  EXPECT_EQ(std::count(log.begin(), log.end(), "character 1 chosen"), 1);
  const auto fractions = std::count_if(log.begin(), log.end(), [](const std::string& l) {
    return l.find(" transparent of mask layer") != std::string::npos;
  });
  EXPECT_EQ(fractions, 3) << "shower, sponge, pimple tool";
  const auto cream = std::count_if(log.begin(), log.end(), [](const std::string& l) {
    return l.find(" percentage transparent") != std::string::npos;
  });
  EXPECT_EQ(cream, 2) << "skin and eyelids";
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
  fs::remove_all(dir);
}

}  // namespace
