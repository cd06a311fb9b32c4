#include "app/TouchFrames.h"

#include <algorithm>

#include "app/Clock.h"

namespace app {

using engine::TouchKind;

std::vector<FrameTouches> touchFrames(CommandKind kind, engine::Vec2 from, engine::Vec2 to, double seconds) {
  switch (kind) {
    case CommandKind::Down:
      return {{{TouchKind::Began, from}}};
    case CommandKind::Move:
      return {{{TouchKind::Moved, from}}};
    case CommandKind::Up:
      return {{{TouchKind::Ended, from}}};
    case CommandKind::Tap:
      return {{{TouchKind::Began, from}}, {{TouchKind::Ended, from}}};
    case CommandKind::Drag: {
      const int64_t n = std::max<int64_t>(1, framesForSeconds(seconds));
      std::vector<FrameTouches> frames;
      frames.reserve(n + 2);
      frames.push_back({{TouchKind::Began, from}});
      for (int64_t k = 1; k <= n; ++k) {
        // The last move lands exactly on the end point, free of rounding.
        const float t = static_cast<float>(static_cast<double>(k) / static_cast<double>(n));
        const engine::Vec2 p = k == n ? to : from + (to - from) * t;
        frames.push_back({{TouchKind::Moved, p}});
      }
      frames.push_back({{TouchKind::Ended, to}});
      return frames;
    }
    default:
      return {};
  }
}

}  // namespace app
