// Runs the committed script from the spa's forward arrow through a tool of every makeup bench page, the
// cleanser, on to dressing and back, with the built program and its content: no file is missing, the
// makeup voice lines follow the strokes and choices, and every stroke reports its layer's fraction.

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
const fs::path SCRIPT = fs::path(SALON_SOURCE_DIR) / "tests/app/scripts/spa-makeup.txt";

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

TEST(SpaMakeupScript, TheQueenIsMadeUpWithEveryBenchPageGoesToDressingAndComesBackWithHerMakeup) {
  if (!fs::exists(BUILD / "salon") || !fs::exists(BUILD / "assets/iPhone/makeup/model-1.png"))
    GTEST_SKIP() << "needs the program and its content in " << BUILD;
  char pattern[] = "/tmp/spa-makeup-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const std::string command = "cd '" + dir.string() + "' && '" + (BUILD / "salon").string() +
                              "' --headless --scene spa:1 --script '" + SCRIPT.string() +
                              "' --log log.txt --trace trace.tsv --resources '" + BUILD.string() +
                              "' --writable w --pictures p >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << linesOf(dir / "stderr.txt").size() << " lines on standard error";

  const auto trace = linesOf(dir / "trace.tsv");
  EXPECT_EQ(traced(trace, "scene"),
            (std::vector<std::string>{"spa", "loading", "makeup", "loading", "dress", "loading", "makeup"}));
  EXPECT_TRUE(traced(trace, "missing").empty()) << "every picture and sound is there";
  EXPECT_TRUE(traced(trace, "error").empty());
  std::vector<std::string> voiceLines;
  for (const auto& effect : traced(trace, "effect"))
    if (effect.rfind("sfx/makeup/", 0) == 0) voiceLines.push_back(effect.substr(11, 1));
  EXPECT_EQ(voiceLines, (std::vector<std::string>{"1", "4", "5", "6", "8", "1"}))
      << "welcome, lashes, cheeks, lips, headwear, welcome back; the earrings draw of seed 1 stays silent";

  const auto log = linesOf(dir / "log.txt");
  const auto fractions = std::count_if(log.begin(), log.end(), [](const std::string& l) {
    return l.find(" transparent of scratch layer") != std::string::npos;
  });
  EXPECT_EQ(fractions, 4 + 6 + 6)
      << "four sidebar taps on painting tools, six strokes, the cleanser's six layers";
  for (const char* shot : {"makeup-1-entry.png", "makeup-4-face.png", "makeup-8-back.png"})
    EXPECT_TRUE(fs::exists(dir / shot)) << shot;
  fs::remove_all(dir);
}

}  // namespace
