#pragma once
// The frame-time report of --profile: one line a frame, "FRAME<TAB>UPDATE_US<TAB>RENDER_US", and at
// the end a summary per scene for standard error. A scene's first frame is the one that built it (the
// loading screen hands over there), so the summary shows it apart from the scene's percentiles.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace app {

class FrameProfile {
 public:
  FrameProfile();
  ~FrameProfile();
  FrameProfile(const FrameProfile&) = delete;
  FrameProfile& operator=(const FrameProfile&) = delete;

  bool open(const std::string& path);
  // A frame's update ended; `scene` is the scene running after it (the one that will be drawn).
  void updated(uint64_t frame, const std::shared_ptr<engine::Scene>& scene, int64_t updateUs);
  // The frame updated last was drawn. Frames that are not drawn (window catch-up) report 0.
  void rendered(int64_t renderUs);
  // More of the frame updated last, after its drawing (the time it lent to images decoded ahead).
  void alsoUpdated(int64_t updateUs);
  // Writes the last frame and closes the file; false when some of it was not written.
  bool close();
  // The closing summary, one line for the run and one a scene, in order of first appearance.
  std::string summary() const;

 private:
  struct SceneTimes {
    std::string name;
    std::vector<int64_t> update, render, total;
    int64_t firstFrameMaxUs = 0;
    int starts = 0;
  };
  void flushPending();

  std::FILE* _file = nullptr;
  std::vector<SceneTimes> _scenes;
  std::weak_ptr<engine::Scene> _lastScene;
  bool _pending = false;
  bool _pendingFirst = false;
  uint64_t _pendingFrame = 0;
  size_t _pendingScene = 0;
  int64_t _pendingUpdate = 0, _pendingRender = 0;
  uint64_t _frames = 0;
  double _firstDrawnMs = -1;
};

// Microseconds on the steady clock, for timing a stretch of work.
class Stopwatch {
 public:
  Stopwatch() : _start(std::chrono::steady_clock::now()) {}
  int64_t elapsedUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - _start)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point _start;
};

}  // namespace app
