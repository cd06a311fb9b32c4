// Random sessions recorded and replayed: the recording's own first lines say how to replay it, and the
// replay runs through the same frames to the same trace.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "RandomPlay.h"
#include "ScriptedRun.h"

namespace {

namespace fs = std::filesystem;
using namespace salon::testing;

// The frame size must be the one the options produce, since the random points are drawn from it:
// --landscape goes with 1136 x 640. The seed here drives the play and the keys and names the
// temporary files; it is separate from a --seed in the options (11 against 7 in the first
// session).
struct Session {
  const char* options;
  float width, height;  // the frame in points
  uint32_t seed;
};

// Random play with the desktop keys pressed now and then (all but the one that quits).
std::string randomSession(const Session& session) {
  std::istringstream play(randomPlayScript(session.seed, session.width, session.height, 200));
  const char* keys[] = {"c", "ctrl+z", "f11", "escape", "x"};
  std::mt19937 random(session.seed);
  std::string out;
  for (std::string line; std::getline(play, line);) {
    // One draw decides whether a key goes before this line, about one time in eight, and a second
    // picks it. A key can thus land between a down and its up.
    if (random() % 8 == 0) out += std::string("key ") + keys[random() % 5] + "\n";
    out += line + "\n";
  }
  return out;
}

// The options the recording's header gives for its replay, less its own path.
std::string replayOptions(const fs::path& recording) {
  const auto lines = linesOf(recording);
  // The prefix is 10 characters long, hence the substr(10) below. An empty result fails the
  // caller's header checks, as every session gives at least one option.
  if (lines.size() < 2 || lines[1].rfind("#   salon ", 0) != 0) return "";
  std::istringstream words(lines[1].substr(10));
  std::string out;
  for (std::string word; words >> word;) {
    // Skips the flag and its value, because runScriptFile is handed the recording itself.
    if (word == "--script")
      words >> word;
    else
      out += word + " ";
  }
  return out;
}

// Runs write to different directories, so paths in their traces would never compare equal; each
// becomes RUN. The trace is taken by value because it is edited in place.
std::string masked(std::vector<std::string> trace, const fs::path& dir) {
  std::string out;
  for (auto& line : trace) {
    for (size_t at; (at = line.find(dir.string())) != std::string::npos;)
      line.replace(at, dir.string().size(), "RUN");
    out += line + "\n";
  }
  return out;
}

TEST(RecordedSession, RandomSessionsReplayFromTheirRecordingToTheSameTrace) {
  if (!haveProgramAndContent("home/2.png")) GTEST_SKIP() << missingProgramOrContent();
  const Session sessions[] = {
      {"--device iphone4 --seed 7", 640, 960, 11},
      {"--scene spa:1 --captions", 640, 1136, 12},
      {"--scene makeup:2 --device ipad --parental-gate off", 768, 1024, 13},
      {"--scene dress:3 --landscape", 1136, 640, 14},
  };
  for (const auto& session : sessions) {
    SCOPED_TRACE(session.options);
    const fs::path script = fs::temp_directory_path() / ("salon-session-" + std::to_string(getpid()) + "-" +
                                                         std::to_string(session.seed) + ".txt");
    const fs::path recording = script.string() + ".recorded";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the run reads it.
    std::ofstream(script) << randomSession(session);
    const auto live =
        runScriptFile(script, std::string(session.options) + " --record '" + recording.string() + "'");
    ASSERT_EQ(live.status, 0) << (live.errors.empty() ? "" : live.errors.back());
    const std::string options = replayOptions(recording);
    // Checks both ways: an option is in the header exactly when the session gave it. The second
    // session needs --scene and --captions there, and no --device.
    for (const char* given :
         {"--device", "--seed", "--scene", "--captions", "--parental-gate", "--landscape"})
      EXPECT_EQ(std::string(session.options).find(given) == std::string::npos,
                options.find(given) == std::string::npos)
          << given << " in the header: " << options;
    // Only the header's options are passed, not the session's own, so the replay depends on what
    // the recording says.
    const auto replay = runScriptFile(recording, options);
    ASSERT_EQ(replay.status, 0) << (replay.errors.empty() ? "" : replay.errors.back());
    EXPECT_FALSE(live.traced("key").empty()) << "F11 is always taken";
    // Whole trace lines are compared, frame numbers included, so an event one frame late fails.
    EXPECT_EQ(masked(replay.trace, replay.dir), masked(live.trace, live.dir));
    fs::remove(script);
    fs::remove(recording);
  }
}

}  // namespace
