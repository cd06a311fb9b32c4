/*
 * Checks how an error is written to the game log, both when reported directly and when the
 * engine's guard catches it. A GameError brings the stack from where it was thrown, while other
 * errors and plain messages get the stack of the reporting call.
 */
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/Errors.h"
#include "shell/GameError.h"

namespace shell::testing {
namespace {

class TrackbackTest : public ShellTest {
 protected:
  // The four entries: dashes, the error line (the message alone) with an empty line after it, the
  // stack, dashes.
  void expectEntries(const std::string& message) {
    const std::string dashes(40, '-');
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], dashes);
    EXPECT_EQ(log[1], message + "\n");
    EXPECT_FALSE(log[2].empty());
    EXPECT_NE(log[2].back(), '\n');
    EXPECT_EQ(log[3], dashes);
  }
};

// Kept out of line so that the function has a frame of its own in the stack.
[[gnu::noinline]] void failDeepInTheGame() { throw GameError("the tool broke"); }

TEST_F(TrackbackTest, AGameErrorPrintsTheStackWhereItWasThrown) {
  try {
    failDeepInTheGame();
  } catch (const GameError& error) {
    __G__TRACKBACK__(error);
    expectEntries("the tool broke");
    // The log entry carries no newline at its end, so those of the boost text are trimmed before
    // the two are compared.
    std::string thrown = boost::stacktrace::to_string(error.stack());
    while (!thrown.empty() && thrown.back() == '\n') thrown.pop_back();
    EXPECT_EQ(log[2], thrown);
  }
}

TEST_F(TrackbackTest, OtherErrorsAndMessagesPrintTheReportingStack) {
  __G__TRACKBACK__(std::runtime_error("plain"));
  expectEntries("plain");
  log.clear();
  __G__TRACKBACK__(std::string("a message"));
  expectEntries("a message");
}

TEST_F(TrackbackTest, SetUpMakesItTheEngineErrorHandler) {
  setUpOn(DESKTOP_IPHONE5);
  // guard() catches the error, passes it to the handler that set-up installed, and returns false.
  EXPECT_FALSE(engine::guard([] { failDeepInTheGame(); }));
  expectEntries("the tool broke");
}

}  // namespace
}  // namespace shell::testing
