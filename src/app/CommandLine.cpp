/*
 * Turns the program's arguments into HostOptions, then fills what was left open from the machine's
 * surroundings. parseCommandLine runs first and touches neither disk nor environment;
 * Environment::current reads both; resolveDefaults combines the two results and fills just the
 * folders that are still empty, so a folder given on the command line wins over the environment.
 * An empty string therefore means "not given" throughout, which is why the parser refuses empty
 * paths. The help text is kept here as well, with the scene names wrapped into its description
 * column.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>

#include "engine/NumberParser.h"

namespace app {

namespace {

// A window between a tenth and four times the frame: smaller shows nothing, larger no screen holds.
constexpr double MIN_ZOOM = 0.1;
constexpr double MAX_ZOOM = 4;

// On failure out keeps its former value.
bool parseDouble(const std::string& text, double& out) {
  auto v = engine::parseNumber(text);
  if (v) out = *v;
  return v.has_value();
}

// The whole text must be digits that fit 64 bits: a sign, a space or an overflow makes it fail.
// For "12x" out already holds 12 when false is returned, so callers must go by the result and not
// by out.
bool parseWhole(const std::string& text, uint64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// An absolute name replaces dir altogether, as the path operator defines it; an empty dir gives
// the name alone.
std::string joinPath(const std::string& dir, const std::string& name) {
  return (std::filesystem::path(dir) / name).string();
}

// Words after an option's column, broken before WIDTH columns, each further line indented to the column.
std::string wrappedInColumn(const std::string& text) {
  constexpr size_t COLUMN = 34, WIDTH = 100;
  std::string out, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the space before the word. A line has room for 66 characters beside the 34 of the
    // column: after 60 characters a word of 5 still fits (34 + 60 + 1 + 5 = 100), one of 6 starts
    // a new line. A word too long for any line is not split, since an empty line takes whatever
    // comes.
    if (!line.empty() && COLUMN + line.size() + 1 + word.size() > WIDTH) {
      out += line + "\n" + std::string(COLUMN, ' ');
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out + line;
}

}  // namespace

// The table holds portrait sizes and landscape swaps the two sides; the factor stays. The iPad's
// 1536 by 2048 pixels at factor 2 are 768 by 1024 points.
FrameGeometry frameGeometry(DeviceClass device, bool landscape) {
  FrameGeometry g;
  switch (device) {
    case DeviceClass::IPhone4:
      g = {640, 960, 1};
      break;
    case DeviceClass::IPhone5:
      g = {640, 1136, 1};
      break;
    case DeviceClass::IPad:
      g = {1536, 2048, 2};
      break;
  }
  if (landscape) std::swap(g.pixelsWide, g.pixelsHigh);
  return g;
}

// Reads from left to right and stops at the first error. The options read up to then stay in the
// result, so callers must ask ok() before using them. An option given twice keeps its last value.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult result;
  HostOptions& o = result.options;
  // Captures result by reference and returns a copy of it, so that an error can be recorded and
  // returned in one statement.
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  // Options that take a value, and where the value goes.
  const std::map<std::string, std::string HostOptions::*> paths = {
      {"--script", &HostOptions::scriptPath},      {"--log", &HostOptions::logPath},
      {"--trace", &HostOptions::tracePath},        {"--resources", &HostOptions::resourcesDir},
      {"--writable", &HostOptions::writableDir},   {"--pictures", &HostOptions::picturesDir},
      {"--catalogue", &HostOptions::catalogueURL}, {"--scene", &HostOptions::sceneName},
      {"--profile", &HostOptions::profilePath},    {"--record", &HostOptions::recordPath},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only names with two dashes are split, and at the first "=", so a value may itself contain
    // one: "--log=a=b" gives the name "--log" and the value "a=b".
    if (name.rfind("--", 0) == 0) {
      if (auto eq = name.find('='); eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
    }
    // An option with a value must be known here as well as in the chain below; if it is missing
    // here, it ends as an unknown option before its value is looked at.
    const bool takesValue = paths.count(name) || name == "--device" || name == "--zoom" || name == "--seed" ||
                            name == "--parental-gate" || name == "--threads";
    if (!takesValue) {
      if (inlineValue) return fail("option '" + name + "' takes no value");
      if (name == "--landscape")
        o.landscape = true;
      else if (name == "--headless")
        o.headless = true;
      else if (name == "--captions")
        o.captions = true;
      else if (name == "--help" || name == "-h")
        o.help = true;
      else if (name.rfind("-", 0) == 0)
        return fail("unknown option '" + name + "'");
      else
        return fail("unexpected argument '" + name + "'");
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else {
      // The next argument is taken as the value whatever it looks like: "--log --headless" logs to
      // a file named "--headless". Advancing i keeps the loop from reading the value as an option.
      if (i + 1 >= args.size()) return fail("option '" + name + "' needs a value");
      value = args[++i];
    }
    if (auto it = paths.find(name); it != paths.end()) {
      // Reached by "--log=" or an empty argument. An empty path would later pass for an option
      // that was not given.
      if (value.empty()) return fail("option '" + name + "' needs a value");
      o.*(it->second) = value;
    } else if (name == "--device") {
      if (value == "iphone4")
        o.device = DeviceClass::IPhone4;
      else if (value == "iphone5")
        o.device = DeviceClass::IPhone5;
      else if (value == "ipad")
        o.device = DeviceClass::IPad;
      else
        return fail("unknown device '" + value + "' (iphone4, iphone5 or ipad)");
    } else if (name == "--zoom") {
      double zoom = 0;
      if (!parseDouble(value, zoom) || zoom < MIN_ZOOM || zoom > MAX_ZOOM)
        return fail("bad zoom '" + value + "' (a number from 0.1 to 4)");
      o.zoom = zoom;
    } else if (name == "--seed") {
      if (!parseWhole(value, o.seed)) return fail("bad seed '" + value + "' (a whole number from 0)");
    } else if (name == "--parental-gate") {
      if (value != "on" && value != "off") return fail("bad parental gate '" + value + "' (on or off)");
      o.parentalGate = value == "on";
    } else if (name == "--threads") {
      // Read as 64 bits and checked against the range before it is narrowed to int, so that
      // 4294967297 is refused and cannot wrap round to 1.
      uint64_t n = 0;
      if (!parseWhole(value, n) || n < 1 || n > MAX_THREADS)
        return fail("bad thread count '" + value + "' (1 to " + std::to_string(MAX_THREADS) + ")");
      o.threads = static_cast<int>(n);
    }
  }
  return result;
}

// Goes through the text line by line and lets the last complete entry decide, as a shell reading
// the file would. The key must start the line, so commented or indented entries are passed over.
// An entry that names no usable folder clears an earlier find.
std::string picturesDirOfUserDirs(const std::string& text, const std::string& home) {
  std::string found;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::string key = "XDG_PICTURES_DIR=\"";
    if (line.rfind(key, 0) != 0) continue;
    std::string value;
    bool closed = false;
    for (size_t i = key.size(); i < line.size() && !closed; ++i) {
      // A backslash makes the next character literal, so an escaped quote does not end the value:
      // a\"b is read as a"b.
      if (line[i] == '\\' && i + 1 < line.size())
        value += line[++i];
      else if (line[i] == '"')
        closed = true;
      else
        value += line[i];
    }
    // Without its closing quote the line is ignored and an earlier find stays; text after the
    // closing quote is not looked at.
    if (!closed) continue;
    // Only "$HOME/..." or an absolute path; "$HOME" alone means the folder is turned off.
    if (value.rfind("$HOME/", 0) == 0 && value.size() > 6 && !home.empty())
      found = joinPath(home, value.substr(6));
    else if (value.rfind("/", 0) == 0)
      found = value;
    else
      found.clear();
  }
  return found;
}

Environment Environment::current() {
  Environment env;
  std::error_code ec;
  // The link names the running program on Linux. With an error code passed in, a failed read does
  // not throw, and the current directory stands in for the program's folder.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  env.programDir = ec ? std::string(".") : exe.parent_path().string();
  auto get = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  env.home = get("HOME");
  env.xdgDataHome = get("XDG_DATA_HOME");
  env.xdgPicturesDir = get("XDG_PICTURES_DIR");
  // XDG_CONFIG_HOME wins, then .config under HOME. With neither set, config stays empty and no
  // file is looked for.
  const std::string config = get("XDG_CONFIG_HOME").empty() && !env.home.empty()
                                 ? joinPath(env.home, ".config")
                                 : get("XDG_CONFIG_HOME");
  if (env.xdgPicturesDir.empty() && !config.empty()) {
    // Desktops name the pictures folder (often in the user's language) in user-dirs.dirs, seldom in
    // the environment.
    std::ifstream in(joinPath(config, "user-dirs.dirs"));
    // If the file could not be opened, nothing is copied, the text stays empty and so does the
    // pictures folder, which leaves the choice to resolveDefaults.
    std::ostringstream text;
    text << in.rdbuf();
    env.xdgPicturesDir = picturesDirOfUserDirs(text.str(), env.home);
  }
  return env;
}

void resolveDefaults(HostOptions& options, const Environment& env) {
  // Without HOME the defaults below are relative to the current directory.
  const std::string home = env.home.empty() ? "." : env.home;
  if (options.resourcesDir.empty()) {
    // A build keeps its content beside the program; an installed program finds it under share.
    const std::string programDir = env.programDir.empty() ? "." : env.programDir;
    // For a program in /usr/bin this is /usr/bin/../share/salon, which the normalisation below
    // shortens to /usr/share/salon by text alone.
    const std::string installed = joinPath(programDir, "../share/salon");
    std::error_code ec;
    const bool besideProgram = std::filesystem::is_directory(joinPath(programDir, "assets"), ec);
    // The installed folder is chosen only if it has "assets" and the program's folder has not. If
    // neither has, the program's folder is used. A folder that cannot be examined counts as
    // absent, because the error code keeps the checks from throwing.
    options.resourcesDir = !besideProgram && std::filesystem::is_directory(joinPath(installed, "assets"), ec)
                               ? std::filesystem::path(installed).lexically_normal().string()
                               : programDir;
  }
  if (options.writableDir.empty()) {
    options.writableDir =
        env.xdgDataHome.empty() ? joinPath(home, ".local/share/salon") : joinPath(env.xdgDataHome, "salon");
  }
  if (options.picturesDir.empty()) {
    options.picturesDir =
        env.xdgPicturesDir.empty() ? joinPath(home, "Pictures/salon") : joinPath(env.xdgPicturesDir, "salon");
  }
}

// The descriptions start after 34 characters, the COLUMN that wrappedInColumn indents to; move one
// and the other must follow, or the scene names no longer line up.
std::string usage(const std::string& sceneNames) {
  return R"(usage: salon [options]
  --device iphone4|iphone5|ipad   device class of the frame (default iphone5)
  --landscape                     landscape frame (default portrait); the scenes are laid out for
                                  portrait and show as they are, the loading screens and popups take
                                  their landscape forms
  --zoom F                        window scale, 0.1 to 4 (default 1, less if the screen is smaller)
  --headless                      no window, no sound device, no system dialogs; the clock runs as
                                  fast as it can (default: a window)
  --script FILE                   input script, headless or in a window (default none: headless, the
                                  first scene plays for ten seconds; in a window, the player plays)
  --log FILE                      also write the game log to FILE (default: standard output only)
  --trace FILE                    write the trace to FILE (default none)
  --resources DIR                 folder in which the search paths "assets" and "assets/iPhone" are
                                  looked up (default: the program's folder, else ../share/salon
                                  beside it)
  --writable DIR                  the writable directory (default $XDG_DATA_HOME/salon, else
                                  ~/.local/share/salon)
  --pictures DIR                  the photo album (default: salon in the desktop's pictures folder,
                                  $XDG_PICTURES_DIR or the one user-dirs.dirs names, else
                                  ~/Pictures/salon)
  --catalogue URL                 address of the more-games catalogue (default none)
  --scene NAME                    start in another scene, for development and tests (default home):
                                  )" + wrappedInColumn(sceneNames) + R"(
  --seed N                        seed of every random source: particles, the earrings draw, the
                                  parental gate (default 1)
  --captions                      show the voice lines' words while they play (default off; the C
                                  key turns them on and off)
  --parental-gate on|off          the gate before every way out of the game (default on, unless
                                  app.csv's "parental gate" says off)
  --profile FILE                  draw every frame and write FRAME<TAB>UPDATE_US<TAB>RENDER_US a
                                  line; a summary on standard error at the end (default none)
  --threads N                     drawing threads, 1 to 64 (default 1 headless, which is exact and
                                  what tests use; in a window half the cores, 1 to 4)
  --record FILE                   write the session's input as an input script that replays it,
                                  headless or in a window (default none)
  --help                          this text
)";
}

}  // namespace app
