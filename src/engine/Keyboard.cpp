/*
 * Keeps handlers in the order they were added and offers a key press to them from the last one
 * back until one answers. Entries whose node is gone are dropped when the next press arrives. The
 * loop runs over a copy, so each handler is looked up in the live list before it is called.
 */
#include "engine/Keyboard.h"

#include <algorithm>

#include "engine/Errors.h"
#include "engine/Node.h"

namespace engine {

Keyboard& Keyboard::getInstance() {
  static Keyboard instance;
  return instance;
}

void Keyboard::reset() { getInstance()._entries.clear(); }

uint64_t Keyboard::addKeyHandler(const std::string& key, KeyHandler handler,
                                 const std::shared_ptr<Node>& owner) {
  const uint64_t id = _nextId++;
  // The flag tells a node that has died from none given, since the weak pointer locks to null in
  // both cases.
  _entries.push_back({id, key, std::move(handler), owner != nullptr, owner});
  return id;
}

void Keyboard::removeKeyHandler(uint64_t id) {
  std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
}

std::optional<std::string> Keyboard::dispatchKey(const std::string& key) {
  std::erase_if(_entries, [](const Entry& e) { return e.bound && e.owner.expired(); });
  // A snapshot: a handler may add or remove handlers, or destroy its own node.
  const auto snapshot = _entries;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if (it->key != key || !it->handler) continue;
    const bool registered =
        std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.id == it->id; });
    if (!registered) continue;
    // Keeps the node alive until its handler returns, even if the handler drops the last other
    // reference.
    std::shared_ptr<Node> keep = it->owner.lock();
    if (it->bound && (!keep || !keep->isRunning())) continue;
    std::optional<std::string> done;
    guard([&] { done = it->handler(); });
    if (done) return done;
  }
  return std::nullopt;
}

}  // namespace engine
