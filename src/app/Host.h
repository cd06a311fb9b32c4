#pragma once
// The salon program: command line, set-up of the engine and the platform, the first scene, the run
// (windowed or headless) and the exit status.

#include <string>
#include <vector>

namespace app {

// Runs the program with the arguments after its name; returns the exit status.
int runHost(const std::vector<std::string>& args);

}  // namespace app
