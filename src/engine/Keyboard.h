#pragma once
// Key presses of a desktop keyboard, named as the host names them: "escape", "f11", "c", "ctrl+z"
// (modifiers in the order ctrl, alt, shift). The host keeps its own keys (quitting, fullscreen) and hands
// every other press here; the game registers what it does with a key:
//
//   engine::Keyboard::getInstance().addKeyHandler("ctrl+z", [] { return undoLast(); }, scene);
//
// A handler answers what it did ("popup closed"), which the host traces as "key NAME WHAT", or nothing
// when the key is not its at the moment; the press then goes to the next handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Node;

using KeyHandler = std::function<std::optional<std::string>()>;

class Keyboard {
 public:
  static Keyboard& getInstance();
  // Forgets every handler (Director::reset() calls it).
  static void reset();

  // Handlers of a key are asked newest first, through guard() (a throw counts as a refusal). One bound to
  // a node is asked only while the node runs, and goes when the node does; one without a node stays until
  // removed. Returns an id for removeKeyHandler().
  uint64_t addKeyHandler(const std::string& key, KeyHandler handler,
                         const std::shared_ptr<Node>& owner = nullptr);
  void removeKeyHandler(uint64_t id);
  // What the handler that took the key did, or nothing when none took it.
  std::optional<std::string> dispatchKey(const std::string& key);

 private:
  struct Entry {
    uint64_t id;
    std::string key;
    KeyHandler handler;
    bool bound;
    std::weak_ptr<Node> owner;
  };
  std::vector<Entry> _entries;
  uint64_t _nextId = 1;
};

}  // namespace engine
