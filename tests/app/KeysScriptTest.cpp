// Runs the committed keys script: every desktop key the game handles, with what it did in the trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedRun.h"

namespace {

namespace fs = std::filesystem;
using namespace salon::testing;

TEST(KeysScript, FullscreenMenuAndPopupCloseOnEscapeAndCtrlQEndsTheGame) {
  if (!haveProgramAndContent("menu/11.png")) GTEST_SKIP() << missingProgramOrContent();
  // An exit status other than 0 stops the test at the next line, before the trace of a broken run
  // is compared.
  const auto run = runScript("keys.txt");
  ASSERT_EQ(run.status, 0) << run.errors.size() << " lines on standard error";
  // Compares the whole list, so a missing, extra or reordered key line fails. The first escape
  // only leaves fullscreen; the open layers close on later ones.
  EXPECT_EQ(run.traced("key"),
            (std::vector<std::string>{"f11\twindow fullscreen=1", "escape\twindow fullscreen=0",
                                      "escape\tmenu closed", "escape\tpopup closed", "ctrl+q\tquit"}))
      << "the third escape met nothing open";
  const auto effects = run.traced("effect");
  // Matches the complete line, handle included: a menu toggle under any handle but 2 is not
  // counted here.
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "sfx/common/menu toggle.mp3\tloop=0\thandle=2"), 1)
      << "the menu closed with its own button's sound";
  // Matches only up to the tab, so a second close under another handle would make the count 2. The
  // check after it pins the handle to 5.
  EXPECT_EQ(std::count_if(effects.begin(), effects.end(),
                          [](const std::string& e) { return e.rfind("sfx/common/share close.mp3\t", 0) == 0; }),
            1)
      << "the popup closed once, with its close button's sound";
  EXPECT_NE(std::find(effects.begin(), effects.end(), "sfx/common/share close.mp3\tloop=0\thandle=5"),
            effects.end());

  const auto tree = linesOf(run.dir / "keys-popup-closed.txt");
  EXPECT_TRUE(std::none_of(tree.begin(), tree.end(), [](const std::string& l) {
    return l.find("image=menu/share/") != std::string::npos;
  })) << "the popup is gone";
  EXPECT_TRUE(fs::exists(run.dir / "keys-menu-closed.png"));
  EXPECT_FALSE(fs::exists(run.dir / "keys-never.png")) << "Ctrl+Q ended the run";
}

}  // namespace
