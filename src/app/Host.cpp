#include "app/Host.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include "app/CommandLine.h"
#include "app/FrameProfile.h"
#include "app/FrameStep.h"
#include "app/GameStart.h"
#include "app/HeadlessRunner.h"
#include "app/HostKeys.h"
#include "app/HostScriptActions.h"
#include "app/LogFile.h"
#include "app/SceneCatalogue.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/SessionRecorder.h"
#include "app/TraceFile.h"
#include "app/Window.h"
#include "engine/Director.h"
#include "engine/Errors.h"
#include "engine/FileUtils.h"
#include "engine/ImageWriter.h"
#include "engine/Random.h"
#include "menus/parental_gate.h"
#include "platform/Platform.h"
#include "shell/captions.h"

namespace app {

namespace {

int complain(int status, const std::string& message) {
  std::cerr << "salon: " << message << std::endl;
  return status;
}

// Runs its clean-up when the scope ends, on every way out of it.
template <class F>
struct AtScopeEnd {
  explicit AtScopeEnd(F f) : _f(std::move(f)) {}
  ~AtScopeEnd() { _f(); }
  AtScopeEnd(const AtScopeEnd&) = delete;
  AtScopeEnd& operator=(const AtScopeEnd&) = delete;

 private:
  F _f;
};

// A window draws on half the cores the program may run on (a pinned program has fewer than the
// machine), leaving the others to the rest of the desktop; beyond four, bands gain little.
int suitableDrawingThreads() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
  return std::clamp(cores / 2, 1, std::min(4, MAX_THREADS));
}

bool readFile(const std::string& path, std::string& out) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;  // a folder opens, but reads as nothing
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  out = text.str();
  return true;
}

// Starts the first scene: the named one, or the game's own start-up.
bool startFirstScene(const HostOptions& options) {
  if (options.sceneName.empty()) return startGame();
  std::string argument;
  const SceneEntry* entry = SceneCatalogue::find(options.sceneName, &argument);
  if (entry->withStartUp) return startGame([entry, argument] { return entry->create(argument); });
  engine::ScenePtr scene;
  const bool made = engine::guard([&] { scene = entry->create(argument); });
  if (!made || !scene) return false;
  engine::Director::getInstance().runWithScene(scene);
  return true;
}

}  // namespace

int runHost(const std::vector<std::string>& args, HostScriptActions* givenActions) {
  CommandLineResult parsed = parseCommandLine(args);
  if (!parsed.ok()) return complain(EXIT_BAD_INPUT, parsed.error + " (see --help)");
  HostOptions options = parsed.options;
  if (options.help) {
    std::cout << usage(SceneCatalogue::names());
    return EXIT_CLEAN;
  }
  const bool resourcesGiven = !options.resourcesDir.empty();
  resolveDefaults(options, Environment::current());
  // Folders given relative to where the program was started, as the user meant them; search paths
  // would otherwise be looked up under the resource root.
  for (std::string* dir : {&options.resourcesDir, &options.writableDir, &options.picturesDir})
    *dir = std::filesystem::absolute(*dir).lexically_normal().string();
  if (std::error_code ec;
      !std::filesystem::is_directory(std::filesystem::path(options.resourcesDir) / "assets", ec)) {
    // Named by the user, a bad argument; the program's own default missing, a game that cannot start.
    return complain(
        resourcesGiven ? EXIT_BAD_INPUT : EXIT_NOT_STARTED,
        "no game content in '" + options.resourcesDir + "' (it holds no folder 'assets'; see --resources)");
  }
  if (!options.sceneName.empty() && !SceneCatalogue::find(options.sceneName))
    return complain(EXIT_BAD_INPUT,
                    "unknown scene '" + options.sceneName + "' (" + SceneCatalogue::names() + ")");

  // The whole script is read and checked before anything starts.
  std::unique_ptr<HostScriptActions> actions;
  std::unique_ptr<ScriptRunner> script;
  if (!options.scriptPath.empty()) {
    std::string text;
    if (!readFile(options.scriptPath, text))
      return complain(EXIT_BAD_INPUT, "cannot read script '" + options.scriptPath + "'");
    ParsedScript ps = parseScript(text);
    if (ps.error)
      return complain(EXIT_BAD_INPUT,
                      options.scriptPath + ":" + std::to_string(ps.error->line) + ": " + ps.error->message);
    if (!givenActions) actions = std::make_unique<HostScriptActions>();
    script = std::make_unique<ScriptRunner>(std::move(ps.commands), options.scriptPath,
                                            givenActions ? *givenActions : *actions);
  }

  engine::setRandomSeed(options.seed);
  auto& files = engine::FileUtils::getInstance();
  files.setResourceRoot(options.resourcesDir);
  files.addSearchPath("assets");
  files.setWritablePath(options.writableDir);

  LogFile log;
  if (!log.install(options.logPath))
    return complain(EXIT_BAD_INPUT, "cannot write log '" + options.logPath + "'");
  TraceFile trace;
  if (!options.tracePath.empty() && !trace.open(options.tracePath))
    return complain(EXIT_BAD_INPUT, "cannot write trace '" + options.tracePath + "'");

  FrameProfile profile;
  if (!options.profilePath.empty() && !profile.open(options.profilePath))
    return complain(EXIT_BAD_INPUT, "cannot write profile '" + options.profilePath + "'");
  // Set for this run only: the profile dies with it, on every way out.
  const bool profiling = !options.profilePath.empty();
  const AtScopeEnd unprofile([] { setFrameProfile(nullptr); });
  if (profiling) setFrameProfile(&profile);

  SessionRecorder recorder;
  if (!options.recordPath.empty() && !recorder.open(options.recordPath, replayCommand(options)))
    return complain(EXIT_BAD_INPUT, "cannot write recording '" + options.recordPath + "'");
  const std::unique_ptr<SessionRecorder, void (*)(SessionRecorder*)> recording(
      options.recordPath.empty() ? nullptr : &recorder, [](SessionRecorder*) { setFrameRecorder(nullptr); });
  setFrameRecorder(recording.get());

  auto& director = engine::Director::getInstance();
  const FrameGeometry frame = frameGeometry(options.device, options.landscape);
  director.setFrameSize(
      engine::Size(static_cast<float>(frame.pixelsWide), static_cast<float>(frame.pixelsHigh)),
      frame.pixelsPerPoint);

  std::unique_ptr<Window> window;
  if (!options.headless) {
    window = std::make_unique<Window>();
    std::string message;
    if (!window->open(frame, options.zoom, message)) return complain(EXIT_NOT_STARTED, message);
  }

  // Set for this run only; the workers end with it.
  const AtScopeEnd drawing([] { setDrawingThreads(1); });
  setDrawingThreads(options.threads.value_or(window ? suitableDrawingThreads() : 1));

  platform::Options platformOptions;
  platformOptions.headless = options.headless;
  platformOptions.scriptedDialogs = options.headless || script != nullptr;
  platformOptions.picturesDir = options.picturesDir;
  platformOptions.catalogueURL = options.catalogueURL;
  platformOptions.window = window ? window->nativeHandle() : nullptr;
  platform::install(platformOptions);
  // Photos are encoded off the game thread; the last one is whole before the run ends.
  engine::ImageWriter::getInstance().setBackground(true);
  const AtScopeEnd writing([] { engine::ImageWriter::getInstance().setBackground(false); });
  if (recording)
    platform::setDialogAnswerListener([&recorder](const std::string& button) { recorder.answered(button); });

  director.setSceneStartListener([](engine::Scene& scene) { traceSceneStart(scene.getName()); });

  // The command line wins over the configuration table, which start-up reads.
  if (options.parentalGate) parental_gate::setOn(*options.parentalGate);
  captions::setOn(options.captions);

  HostKeys keys(window ? window->fullscreenSwitch() : HostKeys::FullscreenSwitch{});
  RunOutcome outcome;
  const auto flush = [&] {
    trace.flush();
    log.flush();
  };
  if (!startFirstScene(options)) {
    outcome = {EXIT_NOT_STARTED, "the game could not start"};
  } else if (window) {
    outcome = window->run(script.get(), keys, flush);
  } else {
    outcome = runHeadless(script.get(), keys, flush);
  }

  // Scenes go first: their clean-up may still call the platform.
  engine::Director::reset();
  platform::shutdown();
  window.reset();
  // A sink that lost lines (a full disk) fails the run as one that could not be opened does.
  std::vector<std::string> lost;
  if (!trace.close()) lost.push_back("trace '" + options.tracePath + "'");
  if (!log.close()) lost.push_back("log '" + options.logPath + "'");
  if (!log.shownWhole()) lost.push_back("the game log to standard output");
  setFrameRecorder(nullptr);
  if (!recorder.close()) lost.push_back("recording '" + options.recordPath + "'");
  if (profiling) {
    setFrameProfile(nullptr);
    if (!profile.close()) lost.push_back("profile '" + options.profilePath + "'");
    std::cerr << profile.summary();
  }
  for (const std::string& sink : lost) complain(EXIT_BAD_INPUT, "cannot write " + sink);
  if (outcome.status != EXIT_CLEAN) return complain(outcome.status, outcome.message);
  return lost.empty() ? EXIT_CLEAN : EXIT_BAD_INPUT;
}

}  // namespace app
