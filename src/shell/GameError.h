#pragma once
// The game's own error type. It records the call stack where it is thrown, since a caught exception's
// stack cannot be recovered later; __G__TRACKBACK__ prints it.

#include <boost/stacktrace.hpp>
#include <stdexcept>
#include <string>

namespace shell {

class GameError : public std::runtime_error {
 public:
  explicit GameError(const std::string& message);
  const boost::stacktrace::stacktrace& stack() const { return _stack; }

 private:
  boost::stacktrace::stacktrace _stack;
};

}  // namespace shell
