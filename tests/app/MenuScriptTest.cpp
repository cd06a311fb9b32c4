// Runs the committed menu script with the built program and its content: the menu opens, the sound is
// muted from the open menu, the menu closes again, and the tree shows every regular button back under
// the menu button with the muted picture on the sound button.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedRun.h"

namespace {

namespace fs = std::filesystem;
using namespace salon::testing;

// The tree line of the node with that class and tag, or of the sprite showing that image.
std::string lineWith(const std::vector<std::string>& tree, const std::string& part) {
  auto found = std::find_if(tree.begin(), tree.end(),
                            [&](const std::string& l) { return l.find(part) != std::string::npos; });
  return found != tree.end() ? *found : "";
}

TEST(MenuScript, OpenMuteAndCloseAgain) {
  if (!haveProgramAndContent("menu/11.png")) GTEST_SKIP() << missingProgramOrContent();
  const auto run = runScript("menu.txt");
  ASSERT_EQ(run.status, 0) << run.errors.size() << " lines on standard error";
  const fs::path& dir = run.dir;

  EXPECT_EQ(run.traced("scene"), std::vector<std::string>{"menu"});
  EXPECT_EQ(run.traced("effect"),
            (std::vector<std::string>{"sfx/common/menu toggle.mp3\tloop=0\thandle=1",
                                      "sfx/common/menu-item-click.mp3\tloop=0\thandle=2",
                                      "sfx/common/menu toggle.mp3\tloop=0\thandle=3"}))
      << "the sound button clicks before it mutes";
  EXPECT_EQ(run.traced("volume").back(), "music=0.00\teffects=0.00");
  EXPECT_TRUE(run.traced("missing").empty()) << "every picture and sound is there";

  const auto tree = linesOf(dir / "menu-tree.txt");
  for (const char* button : {"ButtonLayer tag=13 ", "ButtonLayer tag=15 ", "ButtonLayer tag=16 ",
                             "ButtonLayer tag=19 ", "ButtonLayer tag=12 "}) {
    EXPECT_NE(lineWith(tree, button).find("x=9.00 y=1037.00"), std::string::npos) << button << "back home";
  }
  EXPECT_NE(lineWith(tree, "image=menu/15.png").find("visible=1"), std::string::npos) << "muted picture";
  EXPECT_NE(lineWith(tree, "image=menu/14.png").find("visible=0"), std::string::npos);
  EXPECT_NE(lineWith(tree, "image=menu/10.png").find("visible=0"), std::string::npos) << "menu button normal";
  EXPECT_NE(lineWith(tree, "ButtonLayer tag=17 ").find("y=940.00"), std::string::npos)
      << "the cross-promotion button keeps its fixed slot";
  for (int shot = 1; shot <= 5; ++shot) {
    const auto found =
        std::find_if(fs::directory_iterator(dir), fs::directory_iterator(), [&](const auto& e) {
          return e.path().filename().string().rfind("menu-" + std::to_string(shot) + "-", 0) == 0;
        });
    EXPECT_NE(found, fs::directory_iterator()) << "shot " << shot;
  }
}

}  // namespace
