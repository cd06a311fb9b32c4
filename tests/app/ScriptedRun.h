#pragma once
// Runs the built program headless on a committed input script in a fresh folder and reads back what it
// wrote, for the tests that drive whole scenes through the game.

#include <filesystem>
#include <string>
#include <vector>

namespace salon::testing {

struct ScriptedRun {
  std::filesystem::path dir;  // the run's current folder: shots, dumps, log.txt, trace.tsv, w/, p/
  int status = -1;
  std::vector<std::string> log, trace, errors;

  // The fields after the kind, of the trace lines of that kind.
  std::vector<std::string> traced(const std::string& kind) const;
  ScriptedRun() = default;
  ScriptedRun(ScriptedRun&&) = default;
  ~ScriptedRun();
};

// The program and the content a script needs (an image it shows); tests skip without them.
bool haveProgramAndContent(const std::string& image);
std::string missingProgramOrContent();

// A committed script's first line says how it is run from the repository root:
//   # build/salon --headless OPTIONS --script tests/app/scripts/SCRIPT
// These are its words after the program, "--script PATH" among them; empty when the line is not of
// that form. "--catalogue URL" stands for a server the caller serves.
std::vector<std::string> commandLineOf(const std::string& script);
// Those options as runScript passes them, quoted: less --headless, the script and the placeholder.
std::string scriptOptions(const std::string& script);

// A committed script run as its first line says, then EXTRA (later options win; a test serving a
// catalogue gives "--catalogue ITS_URL"), with --log log.txt, --trace trace.tsv, the build's
// content, writable folder w/ and photo album p/. ENVIRONMENT (`NAME=VALUE ...`) is set for the program.
ScriptedRun runScript(const std::string& script, const std::string& extra = "",
                      const std::string& environment = "");

// Any script file, headless, with ARGS and the same files as runScript.
ScriptedRun runScriptFile(const std::filesystem::path& script, const std::string& args,
                          const std::string& environment = "");

std::vector<std::string> linesOf(const std::filesystem::path& file);

}  // namespace salon::testing
