#pragma once
// The salon program's command line. Parsing is pure (no file system, no environment) so that every
// option can be tested; defaults that depend on the machine are filled in by resolveDefaults().

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class DeviceClass { IPhone4, IPhone5, IPad };

struct HostOptions {
  DeviceClass device = DeviceClass::IPhone5;
  bool landscape = false;
  std::optional<double> zoom;  // none: fit the screen
  bool headless = false;
  std::string scriptPath;
  std::string logPath;
  std::string tracePath;
  std::string resourcesDir;
  std::string writableDir;
  std::string picturesDir;
  std::string catalogueURL;
  std::string sceneName;
  std::string profilePath;
  std::optional<int> threads;  // none: 1 headless, what suits the machine in a window
  std::string recordPath;
  uint64_t seed = 1;
  std::optional<bool> parentalGate;  // none: as the configuration table says (on by default)
  bool captions = false;
  bool help = false;
};

// The frame of a device class in pixels and its points-to-pixels factor.
struct FrameGeometry {
  int pixelsWide = 0;
  int pixelsHigh = 0;
  float pixelsPerPoint = 1;
};
FrameGeometry frameGeometry(DeviceClass device, bool landscape);

// Drawing threads the program accepts: the browser build has no threads to draw on.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr int MAX_THREADS = 1;
#else
constexpr int MAX_THREADS = 64;
#endif

struct CommandLineResult {
  HostOptions options;
  std::string error;  // empty when the arguments were good
  bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Both "--opt VALUE" and "--opt=VALUE" are accepted.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);

// Where the program lives, the XDG folders: the defaults for --resources, --writable and --pictures.
struct Environment {
  std::string programDir;
  std::string home;
  std::string xdgDataHome;
  std::string xdgPicturesDir;
  static Environment current();
};
void resolveDefaults(HostOptions& options, const Environment& env);

// The pictures folder that the desktop's user-dirs.dirs text names (XDG_PICTURES_DIR="$HOME/Bilder"),
// with HOME put in; "" when it names none, or only the home folder itself (the folder turned off).
std::string picturesDirOfUserDirs(const std::string& text, const std::string& home);

// The --help text; sceneNames lists what --scene accepts.
std::string usage(const std::string& sceneNames);

}  // namespace app
