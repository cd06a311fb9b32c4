/*
 * Collects a frame's cost in pieces and files it only when the next frame begins or the profile
 * closes. updated() opens the pending frame, rendered() and alsoUpdated() add to it, and
 * flushPending() writes its line and adds its times to its scene's. summary() reads only what has
 * been flushed, so it has to follow close() to include the last frame. Times are kept in
 * microseconds and shown in milliseconds.
 */
#include "app/FrameProfile.h"

#include <sys/resource.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>

#include "app/WrittenFile.h"
#include "engine/Scene.h"

namespace app {

namespace {

// Taken while the program's statics are set up, as near to the process start as the program sees.
const auto _programStart = std::chrono::steady_clock::now();

// Nearest-rank percentile of sorted values.
int64_t _percentile(const std::vector<int64_t>& sorted, double p) {
  if (sorted.empty()) return 0;
  // Ranks count from 1: of 10 values, p 50 gives rank 5 (index 4) and p 99 gives ceil(9.9) = 10,
  // the largest. The clamp keeps p 0 from reaching before the first value.
  const auto rank = static_cast<size_t>(std::ceil(p / 100 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Sorts its own copy, so the times kept by the profile stay in frame order and summary() can be
// const.
std::string _spread(const char* what, std::vector<int64_t> values) {
  std::sort(values.begin(), values.end());
  char text[128];
  std::snprintf(text, sizeof text, "%s p50 %.2f p99 %.2f max %.2f ms", what, _percentile(values, 50) / 1e3,
                _percentile(values, 99) / 1e3, values.empty() ? 0.0 : values.back() / 1e3);
  return text;
}

double _peakMemoryMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

}  // namespace

FrameProfile::FrameProfile() = default;
FrameProfile::~FrameProfile() { close(); }

bool FrameProfile::open(const std::string& path) {
  close();
  _file = std::fopen(path.c_str(), "wb");
  return _file != nullptr;
}

void FrameProfile::updated(uint64_t frame, const std::shared_ptr<engine::Scene>& scene, int64_t updateUs) {
  // The previous frame has to be filed before its pending fields are overwritten below.
  flushPending();
  const std::string name = scene ? scene->getName() : "";
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const SceneTimes& s) { return s.name == name; });
  if (it == _scenes.end()) it = _scenes.insert(_scenes.end(), SceneTimes{name, {}, {}, {}, 0, 0});
  // By identity, not name: a new home scene after the old one is built all the same.
  _pendingFirst = _lastScene.expired() || _lastScene.lock() != scene;
  _lastScene = scene;
  _pending = true;
  _pendingFrame = frame;
  _pendingScene = static_cast<size_t>(it - _scenes.begin());
  _pendingUpdate = updateUs;
  _pendingRender = 0;
}

void FrameProfile::rendered(int64_t renderUs) {
  if (!_pending) return;
  _pendingRender += renderUs;
  // Starts at -1 and is set once, by the first frame drawn while one is pending.
  if (_firstDrawnMs < 0)
    _firstDrawnMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _programStart).count();
}

void FrameProfile::alsoUpdated(int64_t updateUs) {
  if (_pending) _pendingUpdate += updateUs;
}

void FrameProfile::flushPending() {
  // A second flush does nothing, so the destructor's close() after an explicit one counts no frame
  // twice.
  if (!_pending) return;
  _pending = false;
  ++_frames;
  // Without a file the frame still counts in the summary.
  if (_file)
    std::fprintf(_file, "%" PRIu64 "\t%" PRId64 "\t%" PRId64 "\n", _pendingFrame, _pendingUpdate,
                 _pendingRender);
  SceneTimes& s = _scenes[_pendingScene];
  const int64_t total = _pendingUpdate + _pendingRender;
  // A first frame enters the maximum but not the percentiles: a scene started once and run for 10
  // frames lists 9, while _frames grows by 10.
  if (_pendingFirst) {
    s.firstFrameMaxUs = std::max(s.firstFrameMaxUs, total);
    ++s.starts;
    return;
  }
  s.update.push_back(_pendingUpdate);
  s.render.push_back(_pendingRender);
  s.total.push_back(total);
}

bool FrameProfile::close() {
  flushPending();
  const bool written = closeWritten(_file);
  _file = nullptr;
  return written;
}

std::string FrameProfile::summary() const {
  char line[256];
  char drawn[64] = "no frame drawn";
  if (_firstDrawnMs >= 0)
    std::snprintf(drawn, sizeof drawn, "first frame drawn %.1f ms after start", _firstDrawnMs);
  std::snprintf(line, sizeof line, "profile: %" PRIu64 " frames, %s, peak memory %.1f MB\n", _frames, drawn,
                _peakMemoryMB());
  std::string out = line;
  for (const SceneTimes& s : _scenes) {
    std::snprintf(line, sizeof line, "profile: %s: %zu frames, ", s.name.c_str(), s.total.size());
    out += line;
    out +=
        _spread("update", s.update) + ", " + _spread("render", s.render) + ", " + _spread("frame", s.total);
    std::snprintf(line, sizeof line, ", first frame max %.2f ms (%d start%s)\n", s.firstFrameMaxUs / 1e3,
                  s.starts, s.starts == 1 ? "" : "s");
    out += line;
  }
  return out;
}

}  // namespace app
