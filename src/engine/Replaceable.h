#pragma once
// Replacing an operation on one object.
//
// A Replaceable<R(A...)> is a member slot that holds one object's version of an operation. It starts
// with the class behaviour (usually a lambda that calls a virtual function); `replace` installs a new
// version that receives the one it replaced and may call it. Replacements stack, `restore` puts the
// class behaviour back, and a replacement made while the operation runs takes effect at the next call.
//
//   struct Door : Node {
//     virtual void open(int n);                        // class behaviour, overridden by subclasses
//     Replaceable<void(int)> onOpen{[this](int n) { open(n); }};
//   };
//   door->onOpen.replace([](const auto& previous, int n) { log("opening"); previous(n); });
//   door->onOpen(3);   // logs, then runs Door::open (or the subclass's override)
//   door->onOpen.replace([](const auto&, int) {});     // silence it ...
//   door->onOpen.restore();                            // ... and put the class behaviour back
//
// Callers always go through the slot, never the virtual function, so that a replacement is seen by
// everyone. The slot holds its function through a shared pointer and a call keeps a copy alive, so a
// replacement may replace or restore the slot from inside the call.

#include <functional>
#include <memory>
#include <utility>

namespace engine {

template <class Signature>
class Replaceable;

template <class R, class... A>
class Replaceable<R(A...)> {
 public:
  using Function = std::function<R(A...)>;
  using Replacement = std::function<R(const Function& previous, A...)>;

  Replaceable() = default;
  explicit Replaceable(Function classBehaviour)
      : _class(std::make_shared<Function>(std::move(classBehaviour))), _current(_class) {}
  Replaceable(const Replaceable&) = delete;
  Replaceable& operator=(const Replaceable&) = delete;

  // The replacement receives the operation in place before it.
  void replace(Replacement replacement) {
    auto previous = _current ? _current : std::make_shared<Function>();
    _current = std::make_shared<Function>([previous, replacement = std::move(replacement)](A... args) -> R {
      return replacement(*previous, std::forward<A>(args)...);
    });
  }
  // A plain replacement that ignores the previous operation.
  void set(Function replacement) { _current = std::make_shared<Function>(std::move(replacement)); }
  // Back to the class behaviour.
  void restore() { _current = _class; }
  bool isReplaced() const { return _current != _class; }
  // The operation currently in place, e.g. to save it and put it back later.
  Function current() const { return _current ? *_current : Function(); }

  R operator()(A... args) const {
    auto keep = _current;  // survives a replace() from inside the call
    if (!keep || !*keep) {
      if constexpr (std::is_void_v<R>) return;
      else return R{};
    }
    return (*keep)(std::forward<A>(args)...);
  }

 private:
  std::shared_ptr<Function> _class;
  std::shared_ptr<Function> _current;
};

}  // namespace engine
