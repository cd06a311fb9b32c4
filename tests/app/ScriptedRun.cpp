/*
 * Turns a committed script into a shell command, runs it in a temporary folder and gathers what it
 * left there. runScript takes the options from the script's first line through commandLineOf and
 * scriptOptions, and runScriptFile builds the command, waits for it and loads the files with
 * linesOf. The lines stay in memory for traced to filter. The folder lasts only as long as the
 * ScriptedRun, so a test must read shots and dumps while that object is alive.
 */
#include "ScriptedRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace salon::testing {

namespace fs = std::filesystem;

namespace {
const fs::path BUILD = SALON_BINARY_DIR;
const fs::path SCRIPTS = fs::path(SALON_SOURCE_DIR) / "tests/app/scripts";
}  // namespace

// A file that cannot be opened gives an empty vector, the same as an empty file. Blank lines are
// kept.
std::vector<std::string> linesOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<std::string> ScriptedRun::traced(const std::string& kind) const {
  std::vector<std::string> out;
  for (const auto& line : trace) {
    const auto tab = line.find('\t');
    // The tab after the kind is part of the match, so a longer kind with the same start does not
    // count, nor does an event without fields. For kind "scene", "0\tscene\tspa" has its first tab
    // at 1 and gives the text from 8 on, "spa".
    if (tab != std::string::npos && line.compare(tab + 1, kind.size() + 1, kind + "\t") == 0)
      out.push_back(line.substr(tab + 2 + kind.size()));
  }
  return out;
}

ScriptedRun::~ScriptedRun() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor. dir is
  // empty when no folder was made.
  if (!dir.empty()) fs::remove_all(dir, ignored);
}

bool haveProgramAndContent(const std::string& image) {
  return fs::exists(BUILD / "salon") && fs::exists(BUILD / "assets/iPhone" / image);
}

std::string missingProgramOrContent() { return "needs the program and its content in " + BUILD.string(); }

std::vector<std::string> commandLineOf(const std::string& script) {
  std::ifstream in(SCRIPTS / script);
  std::string first;
  std::getline(in, first);
  std::istringstream words(first);
  std::vector<std::string> out;
  std::string hash, program;
  if (!(words >> hash >> program) || hash != "#" || program != "build/salon") return {};
  for (std::string word; words >> word;) out.push_back(word);
  return out;
}

std::string scriptOptions(const std::string& script) {
  const auto words = commandLineOf(script);
  std::string args;
  for (size_t i = 0; i < words.size(); ++i) {
    const bool placeholder = words[i] == "--catalogue" && i + 1 < words.size() && words[i + 1] == "URL";
    // The script goes by its absolute path; the placeholder server is the caller's to give.
    if (words[i] == "--script" || placeholder)
      ++i;
    else if (words[i] != "--headless")
      args += "'" + words[i] + "' ";
  }
  return args;
}

ScriptedRun runScript(const std::string& script, const std::string& extra, const std::string& environment) {
  if (commandLineOf(script).empty()) {
    ScriptedRun run;
    run.errors = {script + ": its first line does not say how it is run"};
    return run;
  }
  return runScriptFile(SCRIPTS / script, scriptOptions(script) + extra, environment);
}

ScriptedRun runScriptFile(const fs::path& script, const std::string& args, const std::string& environment) {
  ScriptedRun run;
  std::string pattern = (fs::temp_directory_path() / "salon-script-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself. On failure the run goes back with status -1 and
  // an empty dir.
  if (!mkdtemp(pattern.data())) return run;
  run.dir = pattern;
  const std::string command = "cd '" + run.dir.string() + "' && " + environment + " '" +
                              (BUILD / "salon").string() + "' --headless " + args + " --script '" +
                              script.string() + "' --log log.txt --trace trace.tsv --resources '" +
                              BUILD.string() + "' --writable w --pictures p >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.log = linesOf(run.dir / "log.txt");
  run.trace = linesOf(run.dir / "trace.tsv");
  run.errors = linesOf(run.dir / "stderr.txt");
  return run;
}

}  // namespace salon::testing
