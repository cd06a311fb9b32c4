// Input that a careless or hostile script gives the program: the game keeps answering touches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedRun.h"

namespace {

using namespace salon::testing;

TEST(RobustInputScript, ASecondFingerDoesNotLeaveTheGameDeaf) {
  if (!haveProgramAndContent("home/2.png")) GTEST_SKIP() << missingProgramOrContent();
  const auto run = runScript("lost-release.txt");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.traced("scene"), (std::vector<std::string>{"home", "loading", "characters"}));
}

}  // namespace
