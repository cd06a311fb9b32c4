// Runs the committed script from the home screen to a chosen queen with the built program and its
// content: the log names her, the scenes follow in order, and the pictures are written.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path BUILD = SALON_BINARY_DIR;
const fs::path SCRIPT = fs::path(SALON_SOURCE_DIR) / "tests/app/scripts/home-characters.txt";

std::vector<std::string> linesOf(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Trace lines of the kind, without the frame number.
std::vector<std::string> traced(const std::vector<std::string>& trace, const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& line : trace) {
    const auto tab = line.find('\t');
    if (line.compare(tab + 1, kind.size() + 1, kind + "\t") == 0)
      out.push_back(line.substr(tab + 2 + kind.size()));
  }
  return out;
}

TEST(HomeCharactersScript, PlayThenSwipeToTheSecondQueenAndChooseHer) {
  if (!fs::exists(BUILD / "salon") || !fs::exists(BUILD / "assets/iPhone/characters/2a.png"))
    GTEST_SKIP() << "needs the program and its content in " << BUILD;
  char pattern[] = "/tmp/home-characters-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const std::string command = "cd '" + dir.string() + "' && '" + (BUILD / "salon").string() +
                              "' --headless --script '" + SCRIPT.string() +
                              "' --log log.txt --trace trace.tsv" + " --resources '" + BUILD.string() +
                              "' --writable w --pictures p" + " >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << linesOf(dir / "stderr.txt").size() << " lines on standard error";

  const auto log = linesOf(dir / "log.txt");
  EXPECT_EQ(std::count(log.begin(), log.end(), "character 2 chosen"), 1);
  const auto trace = linesOf(dir / "trace.tsv");
  EXPECT_EQ(traced(trace, "scene"),
            (std::vector<std::string>{"home", "loading", "characters", "loading", "spa"}));
  EXPECT_TRUE(traced(trace, "missing").empty()) << "every picture, sound and particle file is there";
  const auto ads = traced(trace, "ads");
  EXPECT_NE(std::find(ads.begin(), ads.end(), "showNewsBlast"), ads.end());
  for (const char* shot : {"home.png", "carousel.png", "carousel-2.png", "spa.png"})
    EXPECT_GT(fs::file_size(dir / shot), 0u) << shot;
  fs::remove_all(dir);
}

}  // namespace
