/*
 * Checks how the program's arguments become HostOptions, which frame each device class gets, and
 * where the content, save and pictures folders fall when they are not given. Most tests are
 * tables: each row goes through one function and is compared with its expected result, with a
 * label or the input printed on failure. The folder tests pass a hand-made Environment to
 * resolveDefaults. Where the real environment or disk matters, variables are set for a scope only
 * and folders are made under the temporary directory, with the process id in their names so that
 * parallel runs stay apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "app/CommandLine.h"

namespace app {
namespace {

// Sets (or, with nullptr, removes) an environment variable for the scope.
class ScopedVariable {
 public:
  // The name is kept as a pointer, so it must outlive the object; the string literals used here
  // do.
  ScopedVariable(const char* name, const char* value) : _name(name) {
    const char* old = std::getenv(name);
    // The old value is copied at once, because setenv may invalidate the pointer that getenv
    // returned. An empty optional means the variable was not set, which differs from being set to
    // nothing.
    if (old) _old = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  // Puts the old value back, or removes the variable if there was none. Nested scopes on one name
  // unwind correctly because the inner object is destroyed first.
  ~ScopedVariable() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* _name;
  std::optional<std::string> _old;
};

// One accepted command line: the arguments, a test on the resulting options and a label for the
// failure message.
struct GoodCase {
  std::vector<std::string> args;
  std::function<bool(const HostOptions&)> holds;
  const char* what;
};

TEST(CommandLine, AcceptsEveryOptionOfTheProgram) {
  // Values may follow as the next argument or after an equals sign. The rows include limits: 64
  // threads, and the seed 18446744073709551615, which is 2^64 - 1 and would not survive a signed
  // or floating-point parse. Zoom is tested for presence before it is read, and 0.5 can be
  // compared exactly because binary floating point holds it exactly.
  const std::vector<GoodCase> cases = {
      {{},
       [](auto& o) {
         return o.device == DeviceClass::IPhone5 && !o.landscape && !o.headless && o.seed == 1 && !o.zoom &&
                o.sceneName.empty() && !o.parentalGate && !o.captions;
       },
       "defaults"},
      {{"--device", "iphone4"}, [](auto& o) { return o.device == DeviceClass::IPhone4; }, "iphone4"},
      {{"--device", "ipad"}, [](auto& o) { return o.device == DeviceClass::IPad; }, "ipad"},
      {{"--device=iphone5"}, [](auto& o) { return o.device == DeviceClass::IPhone5; }, "inline value"},
      {{"--landscape", "--headless"}, [](auto& o) { return o.landscape && o.headless; }, "flags"},
      {{"--zoom", "0.5"}, [](auto& o) { return o.zoom && *o.zoom == 0.5; }, "zoom"},
      {{"--script", "s.txt", "--log", "l.txt", "--trace", "t.tsv"},
       [](auto& o) { return o.scriptPath == "s.txt" && o.logPath == "l.txt" && o.tracePath == "t.tsv"; },
       "files"},
      {{"--resources", "/r", "--writable", "/w", "--pictures", "/p"},
       [](auto& o) { return o.resourcesDir == "/r" && o.writableDir == "/w" && o.picturesDir == "/p"; },
       "folders"},
      {{"--catalogue", "http://127.0.0.1:8080/c.json"},
       [](auto& o) { return o.catalogueURL == "http://127.0.0.1:8080/c.json"; },
       "catalogue"},
      {{"--scene", "spa:2"}, [](auto& o) { return o.sceneName == "spa:2"; }, "scene"},
      {{"--profile", "p.tsv"}, [](auto& o) { return o.profilePath == "p.tsv"; }, "profile"},
      {{"--threads", "4"}, [](auto& o) { return o.threads == 4; }, "threads"},
      {{"--threads=64"}, [](auto& o) { return o.threads == 64; }, "most threads"},
      {{"--seed", "18446744073709551615"},
       [](auto& o) { return o.seed == 18446744073709551615ull; },
       "big seed"},
      {{"--seed", "0"}, [](auto& o) { return o.seed == 0; }, "seed 0"},
      {{"--help"}, [](auto& o) { return o.help; }, "help"},
      {{"--parental-gate", "off"}, [](auto& o) { return o.parentalGate == false; }, "gate off"},
      {{"--parental-gate=on"}, [](auto& o) { return o.parentalGate == true; }, "gate on"},
      {{"--captions"}, [](auto& o) { return o.captions; }, "captions"},
      {{"--scene", "a", "--scene", "b"}, [](auto& o) { return o.sceneName == "b"; }, "last one wins"},
  };
  for (const auto& c : cases) {
    auto r = parseCommandLine(c.args);
    EXPECT_TRUE(r.ok()) << c.what << ": " << r.error;
    // Checked even when parsing failed, so one run reports both the error and the options that
    // came out.
    EXPECT_TRUE(c.holds(r.options)) << c.what;
  }
}

TEST(CommandLine, RejectsBadArgumentsWithAMessageNamingThem) {
  // Each text need only be part of the message, so most rows leave out the range at its end. The
  // numbers lie on the wrong side of a limit: zoom 0.05 and 10 against 0.1 to 4, threads 0 and 65
  // against 1 to 64, and a twenty-digit seed above 2^64 - 1. Not-a-number has its own row because
  // it compares false with both limits and would slip through a plain range test. An equals sign
  // with nothing after it counts as a missing value.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--device", "nokia"}, "unknown device 'nokia'"},
      {{"--device"}, "option '--device' needs a value"},
      {{"--script"}, "option '--script' needs a value"},
      {{"--script="}, "option '--script' needs a value"},
      {{"--zoom", "0"}, "bad zoom '0'"},
      {{"--zoom", "-1"}, "bad zoom '-1'"},
      {{"--zoom", "big"}, "bad zoom 'big'"},
      {{"--zoom", "nan"}, "bad zoom 'nan'"},
      {{"--zoom", "1e300"}, "bad zoom '1e300' (a number from 0.1 to 4)"},
      {{"--zoom", "10"}, "bad zoom '10'"},
      {{"--zoom", "0.05"}, "bad zoom '0.05'"},
      {{"--seed", "-3"}, "bad seed '-3'"},
      {{"--seed", "1.5"}, "bad seed '1.5'"},
      {{"--seed", "99999999999999999999"}, "bad seed"},
      {{"--headless=1"}, "option '--headless' takes no value"},
      {{"--parental-gate", "no"}, "bad parental gate 'no' (on or off)"},
      {{"--parental-gate"}, "option '--parental-gate' needs a value"},
      {{"--captions=1"}, "option '--captions' takes no value"},
      {{"--threads", "0"}, "bad thread count '0' (1 to 64)"},
      {{"--threads", "65"}, "bad thread count '65'"},
      {{"--threads", "two"}, "bad thread count 'two'"},
  };
  for (const auto& [args, message] : cases) {
    auto r = parseCommandLine(args);
    EXPECT_FALSE(r.ok()) << args[0];
    EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
  }
}

// --help lists every option the program takes, each with its default, on lines a terminal shows whole.
TEST(CommandLine, HelpGivesEveryOptionWithItsDefault) {
  // One valid use of each option, so the same table serves for parsing and for the help text. A
  // new option needs a row here as well as an entry in the help.
  const std::vector<std::vector<std::string>> every = {
      {"--device", "ipad"}, {"--landscape"},      {"--zoom", "2"},
      {"--headless"},       {"--script", "s"},    {"--log", "l"},
      {"--trace", "t"},     {"--resources", "r"}, {"--writable", "w"},
      {"--pictures", "p"},  {"--catalogue", "c"}, {"--scene", "spa:1"},
      {"--seed", "2"},      {"--captions"},       {"--parental-gate", "off"},
      {"--profile", "p"},   {"--threads", "2"},   {"--record", "r"},
      {"--help"},
  };
  const std::string help =
      usage("standin, home, characters, spa:N, makeup:N, dress:N, show:N, bench:spa|makeup|dress");
  // An option's entry runs from its line to the next option's.
  std::map<std::string, std::string> entries;
  // The text is split back into entries, keyed by option name, to check each one alone.
  std::istringstream lines(help);
  std::string current;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 100u) << line;
    // An option line starts with two spaces and the dashes, and the name runs to the next space.
    // In "  --seed N" that space is at index 8, so 6 characters from index 2 give "--seed". If no
    // space follows, the length becomes huge and substr stops at the line's end.
    if (line.rfind("  --", 0) == 0) current = line.substr(2, line.find(' ', 2) - 2);
    // Lines before the first option belong to no entry and are dropped; the lines that follow an
    // option are added to its entry.
    if (!current.empty()) entries[current] += line + "\n";
  }
  // Equal counts, together with the lookup of each name below, mean that both lists hold the same
  // options: one that is only in the help fails here.
  EXPECT_EQ(entries.size(), every.size()) << help;
  for (const auto& args : every) {
    EXPECT_TRUE(parseCommandLine(args).ok()) << args[0];
    // Must stop the test here, because the square brackets below would quietly insert an empty
    // entry for a missing name.
    ASSERT_TRUE(entries.count(args[0])) << args[0] << " is not in --help";
    if (args[0] != "--help")
      EXPECT_NE(entries[args[0]].find("(default"), std::string::npos) << entries[args[0]];
  }
  // The names were passed to usage as one long line, so the break after "show:N," is made by its
  // own wrapping and has to fall at a space.
  EXPECT_NE(entries["--scene"].find("spa:N, makeup:N, dress:N, show:N,\n"), std::string::npos)
      << "the scene names are broken between words, in the column\n"
      << entries["--scene"];
}

TEST(CommandLine, FramesOfEachDeviceClassInPixelsAndPointFactor) {
  struct Case {
    DeviceClass device;
    bool landscape;
    FrameGeometry expected;
  };
  // Landscape swaps width and height and leaves the factor alone. The iPad's 1536 by 2048 pixels
  // at factor 2 make 768 by 1024 points; both iPhone classes count one pixel to the point.
  const Case cases[] = {
      {DeviceClass::IPhone4, false, {640, 960, 1}}, {DeviceClass::IPhone5, false, {640, 1136, 1}},
      {DeviceClass::IPad, false, {1536, 2048, 2}},  {DeviceClass::IPhone4, true, {960, 640, 1}},
      {DeviceClass::IPhone5, true, {1136, 640, 1}}, {DeviceClass::IPad, true, {2048, 1536, 2}},
  };
  for (const auto& c : cases) {
    auto g = frameGeometry(c.device, c.landscape);
    EXPECT_EQ(g.pixelsWide, c.expected.pixelsWide);
    EXPECT_EQ(g.pixelsHigh, c.expected.pixelsHigh);
    EXPECT_EQ(g.pixelsPerPoint, c.expected.pixelsPerPoint);
  }
}

TEST(CommandLine, DefaultFoldersFollowTheXdgVariablesThenHome) {
  // The fields are the program's folder, the home folder and then the two XDG folders that are
  // filled in further down.
  Environment env{"/opt/salon", "/home/ann", "", ""};
  HostOptions o;
  resolveDefaults(o, env);
  EXPECT_EQ(o.resourcesDir, "/opt/salon");
  EXPECT_EQ(o.writableDir, "/home/ann/.local/share/salon");
  EXPECT_EQ(o.picturesDir, "/home/ann/Pictures/salon");

  env.xdgDataHome = "/data";
  env.xdgPicturesDir = "/pics";
  // Needs new options: resolveDefaults keeps folders that are already filled, so reusing the first
  // object would only show the old ones. The program's own "salon" folder is added beneath each
  // XDG folder.
  HostOptions x;
  resolveDefaults(x, env);
  EXPECT_EQ(x.writableDir, "/data/salon");
  EXPECT_EQ(x.picturesDir, "/pics/salon");

  // The XDG folders are still set in env here, which shows that folders given on the command line
  // win over them.
  HostOptions given;
  given.resourcesDir = "/r";
  given.writableDir = "/w";
  given.picturesDir = "/p";
  resolveDefaults(given, env);
  EXPECT_EQ(given.resourcesDir, "/r");
  EXPECT_EQ(given.writableDir, "/w");
  EXPECT_EQ(given.picturesDir, "/p");
}

TEST(CommandLine, ThePicturesFolderIsTheOneTheDesktopsUserDirsNames) {
  // The text is read as the desktop's user-dirs file. A value counts only if the line starts with
  // the variable, the value is in closed double quotes, and the path is absolute or begins with
  // $HOME; escaped quotes lose their backslash. Anything else yields an empty result, and so does
  // the home folder itself.
  const std::pair<const char*, const char*> cases[] = {
      {"# written by xdg-user-dirs-update\n"
       "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ann/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" Pictures\"", "/home/ann/My \"Best\" Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"", "/home/ann/b"},  // the last one counts
      {"XDG_PICTURES_DIR=\"$HOME/\"", ""},                                            // turned off
      {"XDG_PICTURES_DIR=\"$HOME\"", ""},
      {"XDG_PICTURES_DIR=\"relative/dir\"", ""},
      {"XDG_PICTURES_DIR=\"$HOME/unclosed", ""},
      {"XDG_PICTURES_DIR=$HOME/unquoted", ""},
      {"  XDG_PICTURES_DIR=\"$HOME/indented\"", ""},
      {"XDG_MUSIC_DIR=\"$HOME/Musik\"", ""},
      {"", ""},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(picturesDirOfUserDirs(text, "/home/ann"), expected) << text;

  // The environment's own variable wins; without it the file under $XDG_CONFIG_HOME is read.
  namespace fs = std::filesystem;
  const fs::path config = fs::temp_directory_path() / ("salon-config-" + std::to_string(::getpid()));
  fs::create_directories(config);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything reads it.
  std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // HOME is fixed too, because the file's $HOME is expanded from it. Both variables last until the
  // test ends, beyond the inner scopes.
  const ScopedVariable home("HOME", "/home/ann"), configHome("XDG_CONFIG_HOME", config.c_str());
  {
    // The session running the tests may have this variable set, which would hide the file.
    const ScopedVariable none("XDG_PICTURES_DIR", nullptr);
    EXPECT_EQ(Environment::current().xdgPicturesDir, "/home/ann/Bilder");
  }
  {
    // The file is still in place, so this shows which source wins and not merely that the variable
    // is read.
    const ScopedVariable given("XDG_PICTURES_DIR", "/env/pictures");
    EXPECT_EQ(Environment::current().xdgPicturesDir, "/env/pictures");
  }
  fs::remove_all(config);
}

TEST(CommandLine, ContentIsBesideTheProgramElseUnderShareBesideIt) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("salon-resources-" + std::to_string(::getpid()));
  // Three layouts are made: assets beside the program, assets under share in the folder above it,
  // and none at all.
  fs::create_directories(root / "build/assets");
  fs::create_directories(root / "usr/bin");
  fs::create_directories(root / "usr/share/salon/assets");
  fs::create_directories(root / "bare/bin");
  // Each pair holds the program's folder and the expected resources folder, which is the one that
  // contains assets, not assets itself. For usr/bin there is nothing beside the program, so the
  // search goes up one level and down to usr/share/salon.
  const std::pair<fs::path, fs::path> cases[] = {
      {root / "build", root / "build"},
      {root / "usr/bin", root / "usr/share/salon"},
      {root / "bare/bin", root / "bare/bin"},  // nowhere: the program's folder, which the host then refuses
  };
  for (const auto& [program, expected] : cases) {
    // New options for each row, since a folder resolved for the previous one would be kept.
    HostOptions o;
    resolveDefaults(o, Environment{program.string(), "/home/ann", "", ""});
    EXPECT_EQ(o.resourcesDir, expected.string()) << program;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace app
