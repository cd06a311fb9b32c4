/*
 * Checks that a recorded session can be replayed: its numbers survive the trip through text, its
 * header gives a command a shell can take, and its lines stand in the order a replay needs. The
 * first test feeds recorder text back through parseScript, the second compares replayCommand with
 * literal command lines, and the third drives a SessionRecorder frame by frame and compares the
 * whole file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Clock.h"
#include "app/Script.h"
#include "app/SessionRecorder.h"

namespace app {
namespace {

using engine::TouchKind;

TEST(SessionRecorder, WaitsAndPointsReadBackAsExactlyTheFramesAndPointsRecorded) {
  // Frame counts must come back exactly, although most are not whole seconds: one frame is 1/60 s,
  // and 216000 frames are 3600 s.
  for (int64_t frames : {1, 2, 3, 7, 59, 61, 599, 86399, 216000}) {
    const auto parsed = parseScript("wait " + secondsForFrames(frames));
    ASSERT_FALSE(parsed.error) << frames;
    EXPECT_EQ(framesForSeconds(parsed.commands.at(0).seconds), frames);
  }
  // The comparison is exact, so the text must carry enough digits for each float, very small and
  // very large ones included.
  for (engine::Vec2 p : {engine::Vec2(0.1f, 1135.9f), engine::Vec2(320.33333f, -0.0001f), engine::Vec2(1e-7f, 3e7f)}) {
    const auto parsed = parseScript(commandFor({TouchKind::Moved, p}));
    ASSERT_FALSE(parsed.error) << commandFor({TouchKind::Moved, p});
    EXPECT_EQ(std::get<engine::Vec2>(parsed.commands.at(0).from), p);
  }
}

// The header's command line, pasted into a shell, gives the program back the options of the session.
TEST(SessionRecorder, TheReplayCommandKeepsWhatTheSessionDependsOnAndQuotesWhatAShellWouldSplit) {
  HostOptions plain;
  plain.recordPath = "r.txt";
  plain.zoom = 2;     // how the window looked, not what happened
  plain.threads = 3;  // the same pixels on any number
  EXPECT_EQ(replayCommand(plain), "salon --headless --script r.txt");

  // The copy keeps zoom and threads set, so their absence from the longer command is checked too.
  HostOptions every = plain;
  every.device = DeviceClass::IPad;
  every.landscape = true;
  every.sceneName = "dress:2";
  // Zero is a seed like another and must be written; the plain options above, with no seed set,
  // give no --seed.
  every.seed = 0;
  every.captions = true;
  every.parentalGate = false;
  every.catalogueURL = "http://127.0.0.1:8080/c.json?game=salon&x=1";
  EXPECT_EQ(
      replayCommand(every),
      "salon --headless --device ipad --landscape --scene dress:2 --seed 0 --captions --parental-gate off "
      "--catalogue 'http://127.0.0.1:8080/c.json?game=salon&x=1' --script r.txt");

  // In single quotes an apostrophe has to close the quotes, stand escaped and open them again. The
  // second path needs the $'...' form, where \x0a takes just two hex digits, so the b after it
  // remains a letter of the name.
  const std::pair<std::string, std::string> paths[] = {
      {"/tmp/bug 12/it's.txt", "'/tmp/bug 12/it'\\''s.txt'"},
      {"a\nb\\c'", "$'a\\x0ab\\\\c\\''"},  // a line break would end the header's comment line
  };
  for (const auto& [path, word] : paths) {
    plain.recordPath = path;
    EXPECT_EQ(replayCommand(plain), "salon --headless --script " + word);
  }
}

TEST(SessionRecorder, WritesOneCommandAFrameWithAnswersBeforeTheFrameThatOpenedTheirDialog) {
  const auto path = std::filesystem::temp_directory_path() / ("salon-record-" + std::to_string(::getpid()));
  {
    // The recorder is destroyed at the end of this block, before the file is read, and the closing
    // waits are expected to be in it by then.
    SessionRecorder recorder;
    ASSERT_TRUE(recorder.open(path.string(), "salon --headless --script r.txt"));
    recorder.frame({});
    recorder.frame({});
    recorder.frame({{TouchKind::Began, {10, 20}}});
    // The answer comes in while the frame that opened the dialog is still running, before that
    // frame is recorded. So it lands ahead of the "up" line, and a replay has it ready when the
    // dialog appears.
    recorder.answered("Yes");
    recorder.frame({{TouchKind::Ended, {10.5f, 20}}});
    recorder.frame({});
    // The answer also splits the idle frames around it: they give two waits of one frame, not one
    // wait of two.
    recorder.answered("Cancel");  // a dialog opened by a timer, in a frame without input
    recorder.frame({});
    recorder.frame({InputEvent::keyPress("ctrl+z")});
    recorder.frame({{TouchKind::Began, {1, 1}}});
    recorder.frame({{TouchKind::Cancelled, {2, 2}}});
    // A single wait holds at most 216000 frames here, so the one left over gets its own line of
    // 1/60 s.
    for (int i = 0; i < 216001; ++i) recorder.frame({});  // over an hour: two waits
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  EXPECT_EQ(text.str(),
            "# A recorded session; replay it with:\n"
            "#   salon --headless --script r.txt\n"
            "wait 0.03333333333333333\n"
            "down 10 20\n"
            "answer Yes\n"
            "up 10.5 20\n"
            "wait 0.016666666666666666\n"
            "answer Cancel\n"
            "wait 0.016666666666666666\n"
            "key ctrl+z\n"
            "down 1 1\n"
            "up 2 2  # cancelled\n"
            "wait 3600\n"
            "wait 0.016666666666666666\n");
}

}  // namespace
}  // namespace app
