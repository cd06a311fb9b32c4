/*
 * Checks how errors, missing files and log lines are reported. Exceptions caught by guard() or
 * thrown in scheduled callbacks reach the error handler, and trace lines, led by the frame count,
 * reach a sink. CoreTest collects the errors, and the fixture here adds the trace lines.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/Log.h"

namespace engine::testing {
namespace {

class ErrorsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    setTraceSink([this](std::string_view line) { traced.emplace_back(line); });
  }
  // The sinks go first: they capture the fixture, or a local of a test that has already ended.
  void TearDown() override {
    setTraceSink(nullptr);
    setLogSink(nullptr);
    CoreTest::TearDown();
  }
  std::vector<std::string> traced;
};

TEST_F(ErrorsTest, GuardReportsAnEscapingExceptionAndCarriesOn) {
  EXPECT_TRUE(guard([] {}));
  EXPECT_FALSE(guard([] { throw std::runtime_error("bad"); }));
  // An int has no what() to pass on, so a fixed text is reported in its place.
  EXPECT_FALSE(guard([] { throw 42; }));
  EXPECT_EQ(errors, (std::vector<std::string>{"bad", "unknown error"}));
}

TEST_F(ErrorsTest, TheSameMessageIsReportedAtMostOnceASecond) {
  auto scene = runScene();
  scene->schedule([](float) { throw std::runtime_error("every frame"); }, 0);
  int other = 0;
  scene->schedule([&](float) {
    if (++other == 30) throw std::runtime_error("once");
  }, 0);
  // At 60 frames a second the repeated error is reported in frames 1, 61 and 121. The other one,
  // thrown in frame 30, gets through in between because the limit applies to each message
  // separately.
  frames(121);
  EXPECT_EQ(errors, (std::vector<std::string>{"every frame", "once", "every frame", "every frame"}));
}

TEST_F(ErrorsTest, TheDefaultHandlerTracesTheErrorWithItsFrame) {
  // Null brings back the default handler in place of the one CoreTest set.
  setErrorHandler(nullptr);
  frames(3);
  ::testing::internal::CaptureStderr();
  guard([] { throw std::runtime_error("no texture"); });
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no texture"), std::string::npos);
  EXPECT_EQ(traced, (std::vector<std::string>{"3\terror\tno texture"}));
}

TEST_F(ErrorsTest, MissingFilesGoToStandardErrorAndTheTrace) {
  ::testing::internal::CaptureStderr();
  reportMissing("home/bg 2.png");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "missing file: home/bg 2.png (not found)\n");
  EXPECT_EQ(traced, (std::vector<std::string>{"0\tmissing\thome/bg 2.png"}));
}

TEST_F(ErrorsTest, TraceAndLogLinesUseTheirSinks) {
  frames(7);
  trace("effect", {"sfx/a.mp3", "loop=0", "handle=1"});
  trace("pause");
  EXPECT_EQ(traced, (std::vector<std::string>{"7\teffect\tsfx/a.mp3\tloop=0\thandle=1", "7\tpause"}));
  // A field from outside (a catalogue's address, an error text) never splits a line or a field.
  traced.clear();
  // The newline, tab, carriage return and byte 1 come out as visible escapes, so the line keeps
  // just the three tabs that part its fields.
  trace("url", {"https://a.example/\nrm\t-rf\r\x01", "refused"});
  EXPECT_EQ(traced, (std::vector<std::string>{"7\turl\thttps://a.example/\\nrm\\t-rf\\r\\x01\trefused"}));
  EXPECT_TRUE(traceEnabled());
  setTraceSink(nullptr);
  EXPECT_FALSE(traceEnabled());

  ::testing::internal::CaptureStdout();
  logLine("profile: iphone5");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "profile: iphone5\n");
  std::vector<std::string> lines;
  // A sink gets the line without the newline that standard output adds.
  setLogSink([&](std::string_view l) { lines.emplace_back(l); });
  logLine("to the sink");
  EXPECT_EQ(lines, (std::vector<std::string>{"to the sink"}));
}

}  // namespace
}  // namespace engine::testing
