#include "engine/NumberParser.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <string>

namespace engine {

namespace {

bool _isDigit(char c) { return c >= '0' && c <= '9'; }

size_t _digits(std::string_view text, size_t at, bool& nonZero) {
  size_t i = at;
  for (; i < text.size() && _isDigit(text[i]); ++i) nonZero = nonZero || text[i] != '0';
  return i - at;
}

// strtod in the C locale, whatever the process's locale: its point is always '.'.
locale_t _cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return locale;
}

}  // namespace

std::optional<NumberPrefix> parseNumberPrefix(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  bool nonZero = false;
  const size_t whole = _digits(text, i, nonZero);
  i += whole;
  size_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    fraction = _digits(text, i + 1, nonZero);
    if (whole + fraction > 0) i += 1 + fraction;
  }
  if (whole + fraction == 0) return std::nullopt;
  // An exponent counts only when digits follow it; "1e" is the number 1 and a letter.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    bool ignored = false;
    if (const size_t n = _digits(text, j, ignored); n > 0) i = j + n;
  }
  const std::string number(text.substr(0, i));
  const double value = strtod_l(number.c_str(), nullptr, _cLocale());
  if (std::isinf(value) || (value == 0 && nonZero)) return std::nullopt;
  return NumberPrefix{value, i};
}

std::optional<double> parseNumber(std::string_view text) {
  auto prefix = parseNumberPrefix(text);
  if (!prefix || prefix->length != text.size()) return std::nullopt;
  return prefix->value;
}

}  // namespace engine
