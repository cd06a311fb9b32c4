#pragma once
// The names of key presses, shared by scripts, the window and recordings: optional modifiers in the
// order "ctrl+", "alt+", "shift+", then a key: a to z, 0 to 9, f1 to f12, escape, space, return, tab,
// backspace, delete, left, right, up, down.

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The name in its one written form (lower case), or nothing when it names no key.
std::optional<std::string> normalKeyName(std::string_view name);

}  // namespace app
