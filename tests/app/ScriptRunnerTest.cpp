/*
 * Plays short scripts through the runner against a fake of the program and checks which input each
 * frame receives. The caller asks beforeFrame for the next input and goes on while it answers
 * Frame; afterFrame then tells whether the script may continue. Most tests leave that loop to
 * play(), while those that change the scene or look at the calls between frames step the runner by
 * hand. Durations turn into frames at 60 a second.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/ScriptRunner.h"

namespace app {
namespace {

using engine::TouchKind;
using engine::Vec2;

// Records what the script asked for; images are found in a table the test edits between frames.
struct FakeActions : ScriptActions {
  // Keyed by path, '#' and index, with the index written out even when the script omits it: "tap
  // @gone.png" looks up "gone.png#1".
  std::map<std::string, Vec2> images;
  std::vector<std::string> calls;
  // Empty means the shot was written; other text fails the script and follows the "s.txt:3: "
  // prefix in the failure.
  std::string shotError;
  std::optional<std::string> dialogError;

  std::optional<Vec2> locate(const ImageRef& ref) override {
    auto it = images.find(ref.path + "#" + std::to_string(ref.index));
    if (it == images.end()) return std::nullopt;
    return it->second;
  }
  std::string shot(const std::string& path) override {
    calls.push_back("shot " + path);
    return shotError;
  }
  std::string dump(const std::string& path) override {
    calls.push_back("dump " + path);
    return "";
  }
  void answer(const std::string& button) override { calls.push_back("answer " + button); }
  // Hands the error out once and leaves none behind, so a later poll doesn't see the same dialog
  // error again.
  std::optional<std::string> takeDialogError() override { return std::exchange(dialogError, std::nullopt); }
};

struct Played {
  std::vector<FrameInput> frames;
  ScriptRunner::Next end;
  std::string failure;
};

// Runs a script to its end and keeps the input of each frame. An afterFrame that returns false
// ends the run as Failed, the same outcome as a refusal from beforeFrame, so tests need to check
// just one field. The script has to parse: a parse error is reported here, but doesn't stop the
// function.
Played play(const std::string& text, FakeActions& actions) {
  auto parsed = parseScript(text);
  EXPECT_FALSE(parsed.error);
  ScriptRunner runner(parsed.commands, "s.txt", actions);
  Played out;
  FrameInput touches;
  while ((out.end = runner.beforeFrame(touches)) == ScriptRunner::Next::Frame) {
    // Stored before afterFrame is asked, so the frame after which the script fails is still
    // counted. The same variable goes into the next beforeFrame, which must replace its old
    // content: a wait has to yield an empty input, not the last touch again.
    out.frames.push_back(touches);
    if (!runner.afterFrame()) {
      out.end = ScriptRunner::Next::Failed;
      break;
    }
  }
  out.failure = runner.failure();
  return out;
}

TEST(ScriptRunner, DragIsADownThenOneMoveAFrameEndingExactlyThereThenAnUp) {
  FakeActions actions;
  // 0.1 s is 6 frames of moves.
  auto p = play("drag 0 0 60 30 0.1", actions);
  // One down, six moves and one up. The moves split the way evenly: 60 / 6 = 10 across and 30 / 6
  // = 5 down a frame.
  ASSERT_EQ(p.frames.size(), 8u);
  EXPECT_EQ(p.frames[0], (FrameInput{{TouchKind::Began, {0, 0}}}));
  for (int k = 1; k <= 6; ++k) {
    ASSERT_EQ(p.frames[k].size(), 1u);
    EXPECT_EQ(p.frames[k][0].kind, TouchKind::Moved);
    EXPECT_FLOAT_EQ(p.frames[k][0].point.x, 10.0f * k);
    EXPECT_FLOAT_EQ(p.frames[k][0].point.y, 5.0f * k);
  }
  EXPECT_EQ(p.frames[7], (FrameInput{{TouchKind::Ended, {60, 30}}}));
  EXPECT_EQ(p.end, ScriptRunner::Next::Finished);
}

TEST(ScriptRunner, DragMoveCountRoundsToFramesWithAtLeastOne) {
  // An awkward fraction must still land on the end point exactly.
  const std::pair<const char*, size_t> cases[] = {
      {"drag 0 0 1 1 0", 1}, {"drag 0 0 1 1 0.001", 1}, {"drag 0 0 0.3 0.7 0.05", 3}, {"drag 0 0 1 1 1", 60}};
  // 0.001 s is 0.06 frames, which rounds to none and is raised to one move; 0.05 s gives three.
  // The down and the up add two frames to each count, so frame number `moves` holds the last move,
  // whose point must equal the up's without rounding error.
  for (auto [text, moves] : cases) {
    FakeActions actions;
    auto p = play(text, actions);
    ASSERT_EQ(p.frames.size(), moves + 2) << text;
    EXPECT_EQ(p.frames[moves].back().point, p.frames[moves + 1].back().point) << text;
    EXPECT_EQ(p.frames[moves + 1][0].kind, TouchKind::Ended) << text;
  }
}

TEST(ScriptRunner, TheLongestDragIsMadeFrameByFrame) {
  auto parsed = parseScript("drag 0 0 3600 0 3600\nwait 3600\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  // 3600 s at 60 frames a second is 216000 moves, plus the down and the up. The end point is
  // chosen to make each move one unit long; from the parsed script just the duration is used.
  TouchFrames drag(CommandKind::Drag, {0, 0}, {216000, 0}, parsed.commands[0].seconds);
  EXPECT_EQ(drag.size(), 216002);
  EXPECT_EQ(drag.take(), (FrameInput{{TouchKind::Began, {0, 0}}}));
  // size() counts the frames still to be taken, so the loop below stops with the up left. Taking
  // from an empty drag gives an empty input.
  EXPECT_EQ(drag.take(), (FrameInput{{TouchKind::Moved, {1, 0}}}));
  while (drag.size() > 1) drag.take();
  EXPECT_EQ(drag.take(), (FrameInput{{TouchKind::Ended, {216000, 0}}}));
  EXPECT_TRUE(drag.empty());
  EXPECT_TRUE(drag.take().empty());
}

TEST(ScriptRunner, TouchCommandsAndWaitsTakeTheirFrames) {
  FakeActions actions;
  // Frames 2 to 4 are the first wait. The last wait is 0.008 * 60 = 0.48 frames, hence none, and
  // the key follows the up directly.
  auto p = play("tap 5 6\nwait 0.05\ndown 1 1\nmove 2 2\nup 3 3\nwait 0\nwait 0.008\nkey Escape\n", actions);
  // tap: 2 frames; wait 0.05: 3; down, move, up: 1 each; wait 0: none; wait 0.008 rounds to 0; key: 1.
  ASSERT_EQ(p.frames.size(), 9u);
  EXPECT_EQ(p.frames[0], (FrameInput{{TouchKind::Began, {5, 6}}}));
  EXPECT_EQ(p.frames[1], (FrameInput{{TouchKind::Ended, {5, 6}}}));
  EXPECT_TRUE(p.frames[2].empty() && p.frames[3].empty() && p.frames[4].empty());
  EXPECT_EQ(p.frames[5], (FrameInput{{TouchKind::Began, {1, 1}}}));
  EXPECT_EQ(p.frames[6], (FrameInput{{TouchKind::Moved, {2, 2}}}));
  EXPECT_EQ(p.frames[7], (FrameInput{{TouchKind::Ended, {3, 3}}}));
  EXPECT_EQ(p.frames[8], FrameInput{InputEvent::keyPress("escape")});
}

TEST(ScriptRunner, InstantCommandsRunBetweenFramesAndQuitEndsTheScript) {
  FakeActions actions;
  auto parsed = parseScript("shot a.png\ntap 1 1\ndump t.txt\nanswer OK\nquit\nshot never.png\n");
  ScriptRunner runner(parsed.commands, "s.txt", actions);
  FrameInput touches;
  // The shot runs inside this call, ahead of the tap's down. The dump has to wait until the tap's
  // two frames are handed out, so the third call runs it with the answer and then meets the quit.
  // Asking again after that repeats Quit and never reaches the last shot.
  EXPECT_EQ(runner.beforeFrame(touches), ScriptRunner::Next::Frame);
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"shot a.png"}));
  EXPECT_EQ(runner.beforeFrame(touches), ScriptRunner::Next::Frame);
  EXPECT_EQ(runner.beforeFrame(touches), ScriptRunner::Next::Quit);
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"shot a.png", "dump t.txt", "answer OK"}));
  EXPECT_EQ(runner.beforeFrame(touches), ScriptRunner::Next::Quit);
}

TEST(ScriptRunner, ImagePointsAreFoundWhenTheCommandRuns) {
  FakeActions actions;
  // 0.0167 s is 1.002 frames, which rounds to a single frame of waiting.
  auto parsed = parseScript("wait 0.0167\ntap @ball.png#2\n");
  ScriptRunner runner(parsed.commands, "s.txt", actions);
  FrameInput touches;
  ASSERT_EQ(runner.beforeFrame(touches), ScriptRunner::Next::Frame);  // the wait; nothing looked up yet
  actions.images["ball.png#2"] = {7, 8};
  ASSERT_EQ(runner.beforeFrame(touches), ScriptRunner::Next::Frame);
  EXPECT_EQ(touches, (FrameInput{{TouchKind::Began, {7, 8}}}));
  actions.images["ball.png#2"] = {70, 80};  // moved meanwhile: the tap's up stays where its down was
  ASSERT_EQ(runner.beforeFrame(touches), ScriptRunner::Next::Frame);
  EXPECT_EQ(touches, (FrameInput{{TouchKind::Ended, {7, 8}}}));
}

TEST(ScriptRunner, FailuresNameTheScriptLine) {
  struct Case {
    const char* script;
    const char* failure;
    std::string shotError;
    std::optional<std::string> dialogError;
  };
  const Case cases[] = {
      {"wait 0\ntap @gone.png\n", "s.txt:2: no visible node shows @gone.png", "", {}},
      {"drag 1 1 @gone.png#3 1\n", "s.txt:1: no visible node shows @gone.png#3", "", {}},
      {"tap 1 1\n\nshot /no/such/dir/a.png\n",
       "s.txt:3: cannot write",
       "cannot write '/no/such/dir/a.png'",
       {}},
      {"answer Maybe\ntap 1 1\n", "s.txt:1: no button 'Maybe'", "", "no button 'Maybe' in 'Quit?'"},
      {"answer Yes\nanswer Maybe\ntap 1 1\n", "s.txt:2: answer \"Maybe\"", "",
       "answer \"Maybe\" names no button of the dialog \"Quit?\" (Yes|No)"},
  };
  for (const auto& c : cases) {
    FakeActions actions;
    actions.shotError = c.shotError;
    actions.dialogError = c.dialogError;
    auto p = play(c.script, actions);
    EXPECT_EQ(p.end, ScriptRunner::Next::Failed) << c.script;
    // Compares the beginning alone, so a case may give just the first part of a long message.
    EXPECT_EQ(p.failure.rfind(c.failure, 0), 0u) << c.script << " -> " << p.failure;
  }
}

}  // namespace
}  // namespace app
