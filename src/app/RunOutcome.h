#pragma once
// How a run ended: the program's exit status and, for a failure, the line for standard error.

#include <string>

namespace app {

constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_NOT_STARTED = 1;
constexpr int EXIT_BAD_INPUT = 2;

struct RunOutcome {
  int status = EXIT_CLEAN;
  std::string message;  // without the "salon: " prefix
};

}  // namespace app
