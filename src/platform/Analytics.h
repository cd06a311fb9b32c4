#pragma once
// The analytics session. Desktop builds send nothing: the start is traced as `analytics startSession`
// with whether a key was given, never the key itself.

#include <optional>
#include <string>

namespace platform {

class Analytics {
 public:
  // An absent key (the configuration lacks it) starts nothing.
  static void startSession(const std::optional<std::string>& key);
  static bool isSessionStarted();
  static void reset();  // for tests
};

}  // namespace platform
