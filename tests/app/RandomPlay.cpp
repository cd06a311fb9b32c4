#include "RandomPlay.h"

#include <cstdio>
#include <random>

namespace salon::testing {

namespace {

class Player {
 public:
  Player(uint32_t seed, float width, float height) : _random(seed), _width(width), _height(height) {}

  void event() {
    switch (pick(0, 9)) {
      case 0:
      case 1:
      case 2:
        line("tap %s", point().c_str());
        pause(0.3);
        break;
      case 3:  // rapid taps, no frame between them but their own
        for (int i = pick(3, 6); i > 0; --i) line("tap %s", point().c_str());
        break;
      case 4: {  // a stroke by hand: down, moves, up
        line("down %s", point().c_str());
        for (int i = pick(1, 20); i > 0; --i) line("move %s", point().c_str());
        line("up %s", point().c_str());
        break;
      }
      case 5:
        line("drag %s %s %.3f", point().c_str(), point().c_str(), real(0, 1.5));
        break;
      case 6:  // a lost release or a second finger
        line("down %s", point().c_str());
        break;
      case 7:  // an up without a down
        line("up %s", point().c_str());
        break;
      default:
        pause(2);
        break;
    }
  }

  void end() { line("up %s", point().c_str()); }

  std::string script;

 private:
  // From the engine's raw words alone (the standard fixes those, not the distributions), so a seed
  // gives the same script with any standard library.
  int pick(int lo, int hi) { return lo + static_cast<int>(_random() % static_cast<uint32_t>(hi - lo + 1)); }
  double real(double lo, double hi) { return lo + (hi - lo) * (_random() / 4294967296.0); }
  void pause(double most) { line("wait %.3f", real(0, most)); }
  // Mostly inside the frame, now and then just outside it.
  std::string point() {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", real(-20, _width + 20), real(-20, _height + 20));
    return text;
  }
  template <typename... Args>
  void line(const char* format, Args... args) {
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    script += text;
    script += '\n';
  }

  std::mt19937 _random;
  float _width, _height;
};

}  // namespace

std::string randomPlayScript(uint32_t seed, float width, float height, int events) {
  Player player(seed, width, height);
  for (int i = 0; i < events; ++i) player.event();
  player.end();
  return player.script;
}

}  // namespace salon::testing
