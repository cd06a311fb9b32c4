// Runs the built program as the later checks do: headless, on the stand-in scene, through scripts.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string SALON = std::string(SALON_BINARY_DIR) + "/salon";

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

class SalonProgram : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(SALON)) GTEST_SKIP() << SALON << " is not built";
    char pattern[] = "/tmp/salon-program-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
  }
  void TearDown() override {
    if (!_dir.empty()) fs::remove_all(_dir);
  }

  // Runs salon in `cwd` (inside the test's folder) with the given arguments and script.
  // `mode` is --headless or "" for a window; `env` goes before the command ("SDL_VIDEODRIVER=x").
  ProgramRun run(const std::string& cwd, const std::string& script, const std::string& args,
                 const std::string& mode = "--headless", const std::string& env = "") {
    const fs::path where = _dir / cwd;
    fs::create_directories(where);
    std::ofstream(where / "script.txt") << script;
    const std::string command = "cd '" + where.string() + "' && " + env + " '" + SALON + "' " + mode +
                                " --writable w --pictures p " + args + " >stdout.txt 2>stderr.txt";
    ProgramRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readAll(where / "stdout.txt");
    r.err = readAll(where / "stderr.txt");
    return r;
  }

  fs::path _dir;
};

const char* TOUCH_SCRIPT = R"(# tap, drag the ball, look
wait 0.5
tap 100 100
drag @standin/ball.png 320 500 0.5
wait 0.25
shot shot.png
dump tree.txt
tap @standin/ball.png
dump tree2.txt
)";

const std::string STANDIN_ARGS = "--scene standin --script script.txt --log log.txt --trace trace.tsv";

TEST_F(SalonProgram, PlaysAScriptOnTheStandInSceneAndWritesShotDumpAndTrace) {
  ProgramRun r = run("a", TOUCH_SCRIPT, STANDIN_ARGS);
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path a = _dir / "a";

  // A PNG of the frame's pixel size.
  const std::string png = readAll(a / "shot.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&](size_t at) {
    return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) | (uint8_t(png[at + 2]) << 8) |
           uint8_t(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 640u);
  EXPECT_EQ(be32(20), 1136u);

  // Every dump line in the documented form, the scene first; the ball followed the drag.
  const std::regex line(
      R"(( {2})*[A-Za-z]+ tag=-?\d+ z=-?\d+ x=-?\d+\.\d\d y=-?\d+\.\d\d w=\d+\.\d\d h=\d+\.\d\d visible=[01] opacity=\d+( image=.+)?)");
  const auto tree = lines(readAll(a / "tree.txt"));
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(tree[0].rfind("Scene tag=", 0), 0u) << tree[0];
  std::string ball;
  for (const auto& l : tree) {
    EXPECT_TRUE(std::regex_match(l, line)) << l;
    if (l.find("image=standin/ball.png") != std::string::npos) ball = l;
  }
  ASSERT_FALSE(ball.empty());
  std::smatch m;
  ASSERT_TRUE(std::regex_search(ball, m, std::regex(R"(x=(\S+) y=(\S+) w=(\S+) h=(\S+))")));
  EXPECT_NEAR(std::stof(m[1]) + std::stof(m[3]) / 2, 320, 1) << ball;
  EXPECT_NEAR(std::stof(m[2]) + std::stof(m[4]) / 2, 500, 1) << ball;
  // The first tap counted on the label; the tap on the ball counts again.
  EXPECT_NE(readAll(a / "tree.txt"), readAll(a / "tree2.txt"));

  // Trace: frame, kind, fields, tab-separated; the stand-in starts at frame 0.
  const auto trace = lines(readAll(a / "trace.tsv"));
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace[0], "0\tscene\tstandin");
  for (const auto& l : trace) EXPECT_TRUE(std::regex_match(l, std::regex(R"(\d+\t[a-z-]+(\t.*)?)"))) << l;

  // The stand-in logs nothing of its own.
  EXPECT_EQ(readAll(a / "log.txt"), "");
}

TEST_F(SalonProgram, TheSameScriptRunTwiceGivesIdenticalFiles) {
  ASSERT_EQ(run("a", TOUCH_SCRIPT, STANDIN_ARGS).status, 0);
  ASSERT_EQ(run("b", TOUCH_SCRIPT, STANDIN_ARGS).status, 0);
  for (const char* file : {"shot.png", "tree.txt", "tree2.txt", "trace.tsv"}) {
    const std::string first = readAll(_dir / "a" / file);
    EXPECT_FALSE(first.empty()) << file;
    EXPECT_TRUE(first == readAll(_dir / "b" / file)) << file << " differs between runs";
  }
}

TEST_F(SalonProgram, BadInputEndsWithStatusTwoAndALineNamingTheProblem) {
  struct Case {
    const char* script;
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"wait 1\n\ntapp 1 2\n", STANDIN_ARGS, "salon: script.txt:3: unknown command 'tapp'"},
      {"wait 0.1\ntap @no/such.png\n", STANDIN_ARGS,
       "salon: script.txt:2: no visible node shows @no/such.png"},
      {"tap @standin/ball.png#2\n", STANDIN_ARGS,
       "salon: script.txt:1: no visible node shows @standin/ball.png#2"},
      {"wait 0.5\ndrag 10 10 20 20 1e12\n", STANDIN_ARGS,
       "salon: script.txt:2: duration '1e12' over the limit of 3600 seconds"},
      {"", "--scene standin --script missing.txt", "salon: cannot read script 'missing.txt'"},
      {"", "--scene standin --script /tmp", "salon: cannot read script '/tmp'"},
      {"", "--scene nowhere", "salon: unknown scene 'nowhere'"},
      {"", "--scene standin:1", "salon: unknown scene 'standin:1'"},
      {"", "--device pda", "salon: unknown device 'pda'"},
      {"", "--bogus", "salon: unknown option '--bogus'"},
      {"", "--scene standin --profile nowhere/p.tsv", "salon: cannot write profile 'nowhere/p.tsv'"},
      {"", "--scene standin --resources .", "salon: no game content in '"},
  };
  int n = 0;
  for (const auto& c : cases) {
    ProgramRun r = run("case" + std::to_string(n++), c.script, c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << c.script;
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    // One line of ours (a sanitizer build may add its own report after it).
    const auto errLines = lines(r.err);
    EXPECT_EQ(
        std::count_if(errLines.begin(), errLines.end(), [](auto& l) { return l.rfind("salon:", 0) == 0; }), 1)
        << r.err;
  }
  // A script that does not parse stops before any frame: no trace was even begun.
  EXPECT_FALSE(fs::exists(_dir / "case0" / "trace.tsv"));
}

TEST_F(SalonProgram, ASinkThatCannotTakeItsLinesEndsWithStatusTwoNamingIt) {
  // /dev/full opens but takes nothing: the loss shows only when the buffers go out, at the end.
  // The game itself, not the stand-in, so that there are log lines to lose.
  struct Case {
    const char* script;
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"wait 0.2\n", "--trace /dev/full", "salon: cannot write trace '/dev/full'"},
      {"wait 0.2\n", "--log /dev/full", "salon: cannot write log '/dev/full'"},
      {"wait 0.2\n", "--record /dev/full", "salon: cannot write recording '/dev/full'"},
      {"wait 0.2\n", "--profile /dev/full", "salon: cannot write profile '/dev/full'"},
      {"wait 0.2\nshot /dev/full\n", "", "salon: script.txt:2: cannot write '/dev/full'"},
      {"wait 0.2\ndump /dev/full\n", "", "salon: script.txt:2: cannot write '/dev/full'"},
  };
  int n = 0;
  for (const auto& c : cases) {
    ProgramRun r = run("full" + std::to_string(n++), c.script, "--script script.txt " + c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << c.script;
    const auto errLines = lines(r.err);
    EXPECT_NE(std::find(errLines.begin(), errLines.end(), c.message), errLines.end()) << r.err;
  }
  // The game log always goes to standard output, which may be a full disk too.
  const fs::path where = _dir / "stdout";
  fs::create_directories(where);
  std::ofstream(where / "script.txt") << "wait 0.2\n";
  const std::string command = "cd '" + where.string() + "' && '" + SALON +
                              "' --headless --writable w --pictures p --script script.txt >/dev/full 2>stderr.txt";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
  const auto errLines = lines(readAll(where / "stderr.txt"));
  EXPECT_NE(std::find(errLines.begin(), errLines.end(), "salon: cannot write the game log to standard output"),
            errLines.end());
}

TEST_F(SalonProgram, AWindowedRunPlaysItsScriptAndAWindowThatCannotOpenIsStatusOne) {
  // The tests run with SDL's dummy video driver: the window opens, plays the script and quits.
  ProgramRun windowed = run("w", "tap 100 100\nshot w.png\nquit\n", "--scene standin --script script.txt", "",
                            "SDL_VIDEODRIVER=dummy");
  EXPECT_EQ(windowed.status, 0) << windowed.err;
  EXPECT_TRUE(fs::exists(_dir / "w" / "w.png"));

  ProgramRun failed = run("x", "", "--scene standin", "", "SDL_VIDEODRIVER=nowhere");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err.rfind("salon: cannot open the window", 0), 0u) << failed.err;
}

TEST_F(SalonProgram, WithoutADisplayTheProgramPointsToHeadlessAndEndsWithStatusOne) {
  // Unless a video driver is chosen on purpose, SDL would fall back to drawing off screen.
  // A display named but out of reach (a lost SSH forwarding) ends the same way, in that one line: the
  // drivers SDL tries and gives up keep their own errors to themselves.
  for (const char* env : {"env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY",
                          "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=:9999"}) {
    ProgramRun r = run("nd", "", "--scene standin", "", env);
    EXPECT_EQ(r.status, 1) << env;
    EXPECT_EQ(lines(r.err),
              std::vector<std::string>{"salon: no display to open a window on; use --headless to play without one"})
        << env;
  }
}

TEST_F(SalonProgram, ARecordedSessionReplaysHeadlessToTheSameTrace) {
  // Dialog answers (one queued, one the dialog's default), a drag, keys and idle frames; the window's
  // run feeds its input one event a frame, as the headless one does. The window stays open after its
  // script, so the script quits.
  const std::string session =
      "answer Reset\ntap 320 795\nwait 0.1\ntap 320 795\nwait 0.3\n"
      "drag @standin/ball.png 320 500 0.5\nwait 0.2\nkey f11\nkey c\nwait 0.4\nquit\n";
  const std::string recordArgs = "--scene standin --script script.txt --trace trace.tsv --record rec.txt";
  for (const char* mode : {"--headless", ""}) {
    const std::string dir = std::string("rec") + mode;
    ProgramRun live = run(dir, session, recordArgs, mode, "SDL_VIDEODRIVER=dummy");
    ASSERT_EQ(live.status, 0) << live.err;
    fs::copy_file(_dir / dir / "rec.txt", _dir / dir / "script.txt", fs::copy_options::overwrite_existing);
    const std::string liveTrace = readAll(_dir / dir / "trace.tsv");
    ProgramRun replay =
        run(dir, readAll(_dir / dir / "rec.txt"), "--scene standin --script script.txt --trace trace.tsv");
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(readAll(_dir / dir / "trace.tsv"), liveTrace) << mode;
    EXPECT_NE(liveTrace.find("answer=Keep"), std::string::npos);
    EXPECT_NE(liveTrace.find("\tkey\tf11\twindow fullscreen=1"), std::string::npos);
  }
  ProgramRun unwritable = run("recx", "", "--scene standin --record nowhere/rec.txt");
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_EQ(lines(unwritable.err).at(0), "salon: cannot write recording 'nowhere/rec.txt'");
}

TEST_F(SalonProgram, ScriptAnswersGoToTheNextDialogAndABadOneNamesItsLine) {
  // A tap on the stand-in's label opens a two-button dialog; with no answer queued it takes the last.
  ProgramRun r = run("d",
                     "answer Reset\n"
                     "tap 320 795\n"
                     "wait 0.1\n"
                     "tap 320 795\n"
                     "wait 0.1\n"
                     "answer Nope\n"
                     "tap 320 795\n"
                     "wait 0.1\n",
                     "--scene standin --script script.txt --trace trace.tsv");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("salon: script.txt:6: answer \"Nope\"", 0), 0u) << r.err;
  std::vector<std::string> dialogs;
  for (const auto& l : lines(readAll(_dir / "d" / "trace.tsv"))) {
    if (l.find("\tdialog\t") != std::string::npos) dialogs.push_back(l.substr(l.find('\t') + 1));
  }
  ASSERT_GE(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0], "dialog\tstand-in\tReset the count?\tReset|Keep\tanswer=Reset");
  EXPECT_EQ(dialogs[1], "dialog\tstand-in\tReset the count?\tReset|Keep\tanswer=Keep");
}

TEST_F(SalonProgram, AWindowAskedToCloseEndsCleanlyWithItsTraceWritten) {
  // SDL turns the termination signal into the same quit event as the window's close button.
  const fs::path where = _dir / "c";
  fs::create_directories(where);
  const std::string command =
      "cd '" + where.string() + "' && (SDL_VIDEODRIVER=dummy '" + SALON +
      "' --scene standin --writable w --trace trace.tsv 2>stderr.txt & pid=$!; sleep 2; "
      "kill -TERM $pid; wait $pid; echo $? >status.txt)";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readAll(where / "status.txt"), "0\n") << readAll(where / "stderr.txt");
  EXPECT_EQ(lines(readAll(where / "trace.tsv")).at(0), "0\tscene\tstandin");
}

TEST_F(SalonProgram, AProfiledRunTimesEveryFrameAndChangesNothingElse) {
  // Home, the loading screen and the carousel: the profile follows the scenes as they change.
  const char* script = "wait 1.6\ntap @home/2.png\nwait 1.5\nshot s.png\n";
  const std::string args = "--script script.txt --log log.txt --trace trace.tsv";
  ASSERT_EQ(run("plain", script, args).status, 0);
  ProgramRun r = run("timed", script, args + " --profile profile.tsv");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* file : {"log.txt", "trace.tsv", "s.png"})
    EXPECT_TRUE(readAll(_dir / "plain" / file) == readAll(_dir / "timed" / file)) << file << " changed";

  // One line a frame, numbered as the trace numbers them, from 0 to the last frame run.
  const auto frames = lines(readAll(_dir / "timed" / "profile.tsv"));
  ASSERT_GT(frames.size(), 150u);
  for (size_t i = 0; i < frames.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(frames[i], m, std::regex(R"((\d+)\t(\d+)\t(\d+))"))) << frames[i];
    EXPECT_EQ(std::stoul(m[1]), i);
    EXPECT_GT(std::stol(m[3]), 0) << "frame " << i << " was not drawn";
  }
  const auto trace = lines(readAll(_dir / "timed" / "trace.tsv"));
  EXPECT_LT(std::stoul(trace.back()), frames.size());

  // The summary: the run, then a line a scene in order of appearance, all on standard error.
  const std::regex spread(R"( p50 \d+\.\d\d p99 \d+\.\d\d max \d+\.\d\d ms)");
  std::vector<std::string> scenes;
  for (const auto& l : lines(r.err)) {
    std::smatch m;
    if (!std::regex_match(
            l, m,
            std::regex(
                R"(profile: ([a-z]+): \d+ frames, update(.*), render(.*), frame(.*), first frame max \d+\.\d\d ms \(\d+ starts?\))")))
      continue;
    scenes.push_back(m[1]);
    for (int part : {2, 3, 4}) EXPECT_TRUE(std::regex_match(m[part].str(), spread)) << l;
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"home", "loading", "characters"})) << r.err;
  EXPECT_TRUE(std::regex_search(
      r.err,
      std::regex(
          R"((^|\n)profile: \d+ frames, first frame drawn \d+\.\d ms after start, peak memory \d+\.\d MB\n)")))
      << r.err;
  EXPECT_EQ(r.out.find("profile"), std::string::npos) << "the game log holds only the game's lines";
}

TEST_F(SalonProgram, FramesDrawnOnSeveralThreadsAreTheFramesOfOne) {
  // The carousel turning (scaled, filtered queens) and the spa's shower with its particles.
  const char* script =
      "wait 2.2\nshot a.png\ndrag 480 300 160 300 0.5\nshot b.png\nwait 0.5\ntap @characters/2a.png\n"
      "wait 3.5\ndown 545 250\nmove 545 290\nmove 545 310\nmove 420 460\nwait 0.3\nmove 340 520\n"
      "shot c.png\nup 340 520\n";
  for (const char* threads : {"1", "3"})
    ASSERT_EQ(run(threads, script, std::string("--scene characters --script script.txt --threads ") + threads)
                  .status,
              0);
  for (const char* shot : {"a.png", "b.png", "c.png"}) {
    const std::string one = readAll(_dir / "1" / shot);
    EXPECT_FALSE(one.empty()) << shot;
    EXPECT_TRUE(one == readAll(_dir / "3" / shot)) << shot << " differs on three threads";
  }
}

// With its default folders a saved look writes the writable folder and the desktop's pictures folder
// (named by user-dirs.dirs) and nothing else: not the current folder, not the rest of home.
TEST_F(SalonProgram, WithItsDefaultFoldersTheGameWritesOnlyItsDataFolderAndTheAlbum) {
  if (!fs::exists(fs::path(SALON_BINARY_DIR) / "assets/iPhone/menu/share/2.png"))
    GTEST_SKIP() << "no content";
  const fs::path home = _dir / "home", cwd = _dir / "cwd";
  fs::create_directories(home / ".config");
  fs::create_directories(cwd);
  std::ofstream(home / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // To the show's camera, its popup's save button, and the save.
  std::ofstream(cwd / "script.txt")
      << "wait 3\ntap @menu/11.png\nwait 0.7\ntap @menu/7.png\nwait 0.6\ntap @menu/share/2.png\nwait 1.1\n";
  const std::string command =
      "cd '" + cwd.string() + "' && env -u XDG_DATA_HOME -u XDG_PICTURES_DIR -u XDG_CONFIG_HOME HOME='" +
      home.string() + "' '" + SALON + "' --headless --scene show:1 --script script.txt >/dev/null 2>'" +
      (_dir / "stderr.txt").string() + "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << readAll(_dir / "stderr.txt");
  std::vector<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(_dir))
    if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), _dir).string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"cwd/script.txt", "home/.config/user-dirs.dirs",
                                               "home/.local/share/salon/screenshot.jpg",
                                               "home/Bilder/salon/screenshot-1.jpg", "stderr.txt"}));
}

TEST_F(SalonProgram, HelpGoesToStandardOutput) {
  ProgramRun r = run("h", "", "--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: salon", 0), 0u);
  EXPECT_NE(r.out.find("--scene NAME"), std::string::npos);
}

TEST_F(SalonProgram, WithoutAScriptAHeadlessRunPlaysTenSecondsAndEnds) {
  ProgramRun r = run("n", "", "--scene standin --trace trace.tsv --device ipad --landscape");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(readAll(_dir / "n" / "trace.tsv")).at(0), "0\tscene\tstandin");
}

TEST_F(SalonProgram, WithoutASceneTheGameStartsUpAndRunsItsFirstScene) {
  ProgramRun r = run("g", "wait 0.5\ntap 320 568\nshot g.png\n", "--script script.txt --trace trace.tsv");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string trace = readAll(_dir / "g" / "trace.tsv");
  EXPECT_TRUE(std::regex_search(trace, std::regex("(^|\n)0\tscene\t[a-z]+\n"))) << trace;
  EXPECT_TRUE(fs::exists(_dir / "g" / "g.png"));
}

}  // namespace
