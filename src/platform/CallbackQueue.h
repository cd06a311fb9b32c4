#pragma once
// Work for the game thread's next frame. post() may be called from any thread; deliver() runs on the
// game thread, each item inside engine::guard. Items posted while delivering wait for the next frame.

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class CallbackQueue {
 public:
  static CallbackQueue& getInstance();

  void post(std::function<void()> fn);
  // Returns how many items ran.
  size_t deliver();
  size_t size() const;
  void clear();

 private:
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _items;
};

}  // namespace platform
