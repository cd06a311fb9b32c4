#pragma once
// The parental gate before every way out of the game (rating, the maker's other games, the about and
// privacy pages): an adult taps the digits the gate spells out, and only then does the action run. A
// wrong digit or the close button ends the gate and nothing leaves.
//
// On by default. The configuration table's "parental gate" with the value "off" turns it off; the
// host's --parental-gate wins over the table. The digits come from a random stream of the gate's own,
// seeded from the run's seed, so that showing a gate shifts no other draw.

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Node;
}

namespace parental_gate {

// The tap needed: the digits asked.
inline constexpr int DIGIT_COUNT = 3;
// Above popups, in drawing and in touch.
inline constexpr int Z_GATE = 2000000;
inline constexpr int TOUCH_PRIORITY = 2000000;

bool isOn();
// The host's choice (command line) or a test's; it wins over the table.
void setOn(bool on);
// Start-up: the table's value of "parental gate".
void configure(const std::optional<std::string>& tableValue);

// Runs the action at once when the gate is off. Otherwise shows the gate over the top-most layer that
// holds `asker` and runs the action when the gate is passed. While a gate is open, another request is
// ignored: gates never stack.
void guard(engine::Node& asker, std::function<void()> action);
bool isOpen();

// Back to the state of a fresh run: on, no choice made, no gate open, the stream unseeded.
void resetRunState();

}  // namespace parental_gate
