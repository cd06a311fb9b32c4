#pragma once
// Reads decimal numbers out of text files, scripts and the command line alike on every build and
// in every locale: an optional minus, digits with an optional point, an optional exponent
// ("-12", "0.5", ".5", "3.", "1e-3"). Spaces, plus signs, hex, inf and nan are not numbers here.
// The value is the correctly rounded double; one too large for a double, or so small that it
// rounds to zero, is no number.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct NumberPrefix {
  double value;
  size_t length;  // characters of the text that the number took
};

// The longest number at the start of text ("1.5px" gives 1.5, taking 3).
std::optional<NumberPrefix> parseNumberPrefix(std::string_view text);

// A number that is the whole text.
std::optional<double> parseNumber(std::string_view text);

// The shortest text that parseNumber reads back as the same value ("0.5", "73.61", "1e-05"),
// in the float's own precision for a float; "0" for what is not finite.
std::string formatNumber(double value);
std::string formatNumber(float value);

}  // namespace engine
