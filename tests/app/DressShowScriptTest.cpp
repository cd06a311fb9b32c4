// Runs the committed script from the dress scene through every category to the show and back, with the
// built program and its content: no file is missing, the praise follows the choices, and the photo
// lands in the album.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path BUILD = SALON_BINARY_DIR;
const fs::path SCRIPTS = fs::path(SALON_SOURCE_DIR) / "tests/app/scripts";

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

TEST(DressShowScript, EveryCategoryDressesTheQueenTheShowSavesHerPhotoAndTheArrowsLeadBack) {
  if (!fs::exists(BUILD / "salon") || !fs::exists(BUILD / "assets/iPhone/dress/model-body-1.png"))
    GTEST_SKIP() << "needs the program and its content in " << BUILD;
  char pattern[] = "/tmp/dress-show-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const std::string command = "cd '" + dir.string() + "' && '" + (BUILD / "salon").string() +
                              "' --headless --scene dress:1 --script '" +
                              (SCRIPTS / "dress-show.txt").string() + "' --trace trace.tsv --resources '" +
                              BUILD.string() + "' --writable w --pictures p >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << linesOf(dir / "stderr.txt").size() << " lines on standard error";

  const auto trace = linesOf(dir / "trace.tsv");
  EXPECT_EQ(traced(trace, "scene"),
            (std::vector<std::string>{"dress", "loading", "show", "loading", "dress", "loading", "makeup"}));
  EXPECT_TRUE(traced(trace, "missing").empty()) << "every picture, sound and particle file is there";
  EXPECT_TRUE(traced(trace, "error").empty());
  std::vector<std::string> voiceLines;
  for (const auto& effect : traced(trace, "effect"))
    if (effect.rfind("sfx/dress/", 0) == 0) voiceLines.push_back(effect.substr(10, 1));
  EXPECT_EQ(voiceLines, (std::vector<std::string>{"1", "2", "1"}))
      << "greeting, second dress, greeting again";

  const std::string photo = (dir / "w" / "screenshot.jpg").string();
  EXPECT_EQ(traced(trace, "photo"), std::vector<std::string>{photo + "\tsaved"});
  EXPECT_TRUE(fs::exists(dir / "p" / "screenshot-1.jpg")) << "the album holds the photo";
  for (const char* shot : {"dressed.png", "show.png", "reset.png"})
    EXPECT_TRUE(fs::exists(dir / shot)) << shot;
  fs::remove_all(dir);
}

TEST(DressShowScript, TheMakeupLayerGoesToDressingAndBackAndItsNecklaceReturnsOnTheNewModel) {
  if (!fs::exists(BUILD / "salon") || !fs::exists(BUILD / "assets/iPhone/dress/model-body-1.png"))
    GTEST_SKIP() << "needs the program and its content in " << BUILD;
  char pattern[] = "/tmp/makeup-dress-show-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const std::string command = "cd '" + dir.string() + "' && '" + (BUILD / "salon").string() +
                              "' --headless --scene makeup:1 --script '" +
                              (SCRIPTS / "makeup-dress-show.txt").string() +
                              "' --trace trace.tsv --resources '" + BUILD.string() +
                              "' --writable w --pictures p >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << linesOf(dir / "stderr.txt").size() << " lines on standard error";

  const auto trace = linesOf(dir / "trace.tsv");
  EXPECT_EQ(traced(trace, "scene"),
            (std::vector<std::string>{"makeup", "loading", "dress", "loading", "show", "loading", "dress",
                                      "loading", "makeup", "loading", "dress"}));
  EXPECT_TRUE(traced(trace, "missing").empty());
  EXPECT_TRUE(traced(trace, "error").empty());
  // Shown nodes of the last dress scene: the necklace on the body and the earrings on the head.
  int necklaces = 0, earrings = 0;
  for (const auto& line : linesOf(dir / "dress-again.txt")) {
    if (line.find("visible=1") == std::string::npos) continue;
    necklaces += line.find("image=dress/necklace/necklace-03.png") != std::string::npos;
    earrings += line.find("image=makeup/earrings/earrings-02.png") != std::string::npos;
  }
  EXPECT_EQ(necklaces, 1);
  EXPECT_EQ(earrings, 1);
  fs::remove_all(dir);
}

}  // namespace
