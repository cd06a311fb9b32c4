// Runs the committed menu script with the built program and its content: the menu opens, the sound is
// muted from the open menu, the menu closes again, and the tree shows every regular button back under
// the menu button with the muted picture on the sound button.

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
const fs::path SCRIPT = fs::path(SALON_SOURCE_DIR) / "tests/app/scripts/menu.txt";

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

// The tree line of the node with that class and tag, or of the sprite showing that image.
std::string lineWith(const std::vector<std::string>& tree, const std::string& part) {
  auto found = std::find_if(tree.begin(), tree.end(),
                            [&](const std::string& l) { return l.find(part) != std::string::npos; });
  return found != tree.end() ? *found : "";
}

TEST(MenuScript, OpenMuteAndCloseAgain) {
  if (!fs::exists(BUILD / "salon") || !fs::exists(BUILD / "assets/iPhone/menu/11.png"))
    GTEST_SKIP() << "needs the program and its content in " << BUILD;
  char pattern[] = "/tmp/menu-script-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const std::string command = "cd '" + dir.string() + "' && '" + (BUILD / "salon").string() +
                              "' --headless --scene menu --script '" + SCRIPT.string() +
                              "' --log log.txt --trace trace.tsv --resources '" + BUILD.string() +
                              "' --writable w --pictures p >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << linesOf(dir / "stderr.txt").size() << " lines on standard error";

  const auto trace = linesOf(dir / "trace.tsv");
  EXPECT_EQ(traced(trace, "scene"), std::vector<std::string>{"menu"});
  EXPECT_EQ(traced(trace, "effect"),
            (std::vector<std::string>{"sfx/common/menu toggle.mp3\tloop=0\thandle=1",
                                      "sfx/common/menu-item-click.mp3\tloop=0\thandle=2",
                                      "sfx/common/menu toggle.mp3\tloop=0\thandle=3"}))
      << "the sound button clicks before it mutes";
  EXPECT_EQ(traced(trace, "volume").back(), "music=0.00\teffects=0.00");
  EXPECT_TRUE(traced(trace, "missing").empty()) << "every picture and sound is there";

  const auto tree = linesOf(dir / "menu-tree.txt");
  for (const char* button : {"ButtonLayer tag=13 ", "ButtonLayer tag=15 ", "ButtonLayer tag=16 ",
                             "ButtonLayer tag=19 ", "ButtonLayer tag=12 "}) {
    EXPECT_NE(lineWith(tree, button).find("x=9.00 y=1045.00"), std::string::npos) << button << "back home";
  }
  EXPECT_NE(lineWith(tree, "image=menu/15.png").find("visible=1"), std::string::npos) << "muted picture";
  EXPECT_NE(lineWith(tree, "image=menu/14.png").find("visible=0"), std::string::npos);
  EXPECT_NE(lineWith(tree, "image=menu/10.png").find("visible=0"), std::string::npos) << "menu button normal";
  EXPECT_NE(lineWith(tree, "ButtonLayer tag=17 ").find("y=952.00"), std::string::npos)
      << "the cross-promotion button keeps its fixed slot";
  for (int shot = 1; shot <= 5; ++shot) {
    const auto found = std::find_if(fs::directory_iterator(dir), fs::directory_iterator(), [&](const auto& e) {
      return e.path().filename().string().rfind("menu-" + std::to_string(shot) + "-", 0) == 0;
    });
    EXPECT_NE(found, fs::directory_iterator()) << "shot " << shot;
  }
  fs::remove_all(dir);
}

}  // namespace
