// Runs the committed captions script on the home screen: with --captions the voice line's words show
// while it plays and are traced; without it, nothing shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScriptedRun.h"

namespace {

using namespace salon::testing;

bool showsCaption(const std::vector<std::string>& tree) {
  return std::any_of(tree.begin(), tree.end(),
                     [](const std::string& l) { return l.find("image=captions/bg.png") != std::string::npos; });
}

TEST(CaptionsScript, TheHomeVoiceLineShowsItsWordsOnlyWithCaptions) {
  if (!haveProgramAndContent("captions/bg.png")) GTEST_SKIP() << missingProgramOrContent();
  const auto on = runScript("captions.txt", "--captions");
  ASSERT_EQ(on.status, 0);
  EXPECT_EQ(on.traced("caption"), std::vector<std::string>{"Welcome to the royal beauty salon!"});
  EXPECT_TRUE(showsCaption(linesOf(on.dir / "captions-1-home.txt")));
  EXPECT_FALSE(showsCaption(linesOf(on.dir / "captions-2-after.txt"))) << "gone when the line is over";
  EXPECT_TRUE(on.traced("missing").empty());

  const auto off = runScript("captions.txt");
  ASSERT_EQ(off.status, 0);
  EXPECT_TRUE(off.traced("caption").empty());
  EXPECT_FALSE(showsCaption(linesOf(off.dir / "captions-1-home.txt")));
}

}  // namespace
