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

// `salon --headless ARGS --script tests/app/scripts/SCRIPT --log log.txt --trace trace.tsv` with the
// build's content, writable folder w/ and photo album p/.
ScriptedRun runScript(const std::string& script, const std::string& args);

std::vector<std::string> linesOf(const std::filesystem::path& file);

}  // namespace salon::testing
