/*
 * Lowers the name, strips the modifiers from a view of it and accepts it when one known key is
 * left.
 */
#include "app/KeyName.h"

#include <array>
#include <cctype>

namespace app {

namespace {

constexpr std::array<std::string_view, 3> MODIFIERS = {"ctrl+", "alt+", "shift+"};
constexpr std::array<std::string_view, 10> NAMED_KEYS = {"escape", "space", "return", "tab", "backspace",
                                                         "delete", "left",  "right",  "up",  "down"};

bool isKey(std::string_view key) {
  if (key.size() == 1) return std::isalnum(static_cast<unsigned char>(key[0])) != 0;
  for (auto named : NAMED_KEYS)
    if (key == named) return true;
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
    int n = 0;
    for (char c : key.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      n = n * 10 + (c - '0');
    }
    // "f12" gives n = 12 and passes; "f05" fails on its leading zero and "f13" on the range.
    return key[1] != '0' && n >= 1 && n <= 12;
  }
  return false;
}

}  // namespace

std::optional<std::string> normalKeyName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = lower;
  // A single pass in table order: "ctrl+shift+z" leaves "z", but "shift+ctrl+z" leaves "ctrl+z",
  // which is no key.
  for (auto modifier : MODIFIERS)
    if (rest.substr(0, modifier.size()) == modifier) rest.remove_prefix(modifier.size());
  if (!isKey(rest)) return std::nullopt;
  return lower;
}

}  // namespace app
