/*
 * Collects closures under one mutex and runs them in batches with the lock released, so a running
 * closure can call post() itself.
 */
#include "platform/CallbackQueue.h"

#include "engine/Errors.h"

namespace platform {

CallbackQueue& CallbackQueue::getInstance() {
  static CallbackQueue queue;
  return queue;
}

void CallbackQueue::post(std::function<void()> fn) {
  std::lock_guard lock(_mutex);
  _items.push_back(std::move(fn));
}

size_t CallbackQueue::deliver() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(_mutex);
    batch.swap(_items);
  }
  for (auto& fn : batch) engine::guard(fn);
  return batch.size();
}

size_t CallbackQueue::size() const {
  std::lock_guard lock(_mutex);
  return _items.size();
}

void CallbackQueue::clear() {
  // Declared before the lock and so destroyed after it is released: a closure's destructor may use
  // the queue without deadlocking.
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(_mutex);
  dropped.swap(_items);
}

}  // namespace platform
