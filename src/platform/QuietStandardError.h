#pragma once
// Holds standard error on /dev/null for its lifetime (Linux desktop only; elsewhere it does nothing).
// Libraries that SDL probes (ALSA without a sound card, Wayland without a session) print their own
// errors; the one line the program prints after says all a player needs.

namespace platform {

class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int _saved = -1;
};

}  // namespace platform
