/*
 * Turns one touch command into input events, one for each frame. The constructor fixes the number
 * of frames, and each take() works out the next event from its index alone.
 */
#include "app/TouchFrames.h"

#include <algorithm>

#include "app/Clock.h"

namespace app {

using engine::TouchKind;

TouchFrames::TouchFrames(CommandKind kind, engine::Vec2 from, engine::Vec2 to, double seconds)
    : _kind(kind), _from(from), _to(to) {
  switch (kind) {
    case CommandKind::Down:
    case CommandKind::Move:
    case CommandKind::Up:
      _count = 1;
      break;
    case CommandKind::Tap:
      _count = 2;
      break;
    case CommandKind::Drag:
      // At least one move, so that take() never divides by zero and even an instant drag reaches
      // its end point. Three moves make five frames: down, moves at 1/3, 2/3 and the end, then up.
      _moves = std::max<int64_t>(1, framesForSeconds(seconds));
      _count = _moves + 2;
      break;
    // Other commands keep a count of 0 and so are empty from the start.
    default:
      break;
  }
}

FrameInput TouchFrames::take() {
  if (empty()) return {};
  const int64_t k = _next++;
  switch (_kind) {
    case CommandKind::Down:
      return {{TouchKind::Began, _from}};
    case CommandKind::Move:
      return {{TouchKind::Moved, _from}};
    case CommandKind::Up:
      return {{TouchKind::Ended, _from}};
    case CommandKind::Tap:
      return {{k == 0 ? TouchKind::Began : TouchKind::Ended, _from}};
    case CommandKind::Drag: {
      if (k == 0) return {{TouchKind::Began, _from}};
      if (k > _moves) return {{TouchKind::Ended, _to}};
      // The last move lands exactly on the end point, free of rounding.
      const float t = static_cast<float>(static_cast<double>(k) / static_cast<double>(_moves));
      return {{TouchKind::Moved, k == _moves ? _to : _from + (_to - _from) * t}};
    }
    default:
      return {};
  }
}

}  // namespace app
