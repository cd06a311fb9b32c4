#pragma once
// The salon program: command line, set-up of the engine and the platform, the first scene, the run
// (windowed or headless) and the exit status.

#include <string>
#include <vector>

namespace app {

class HostScriptActions;

// Runs the program with the arguments after its name; returns the exit status. A script's commands act
// through `actions` when given (a benchmark keeps its shots as draw lists), else through the host's own.
int runHost(const std::vector<std::string>& args, HostScriptActions* actions = nullptr);

}  // namespace app
