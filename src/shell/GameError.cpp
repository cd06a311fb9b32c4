/*
 * Hands the message to the base class and takes the call stack during construction.
 */
#include "shell/GameError.h"

namespace shell {

GameError::GameError(const std::string& message)
    : std::runtime_error(message), _stack(boost::stacktrace::stacktrace()) {}

}  // namespace shell
