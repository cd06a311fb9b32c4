#include "engine/NumberParser.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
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

// printf's point follows the locale: it is put back to '.'.
std::string _printed(const char* format, int precision, double value) {
  char text[400];
  std::snprintf(text, sizeof text, format, precision, value);
  std::string out(text);
  const char point = *std::localeconv()->decimal_point;
  for (char& c : out)
    if (c == point) c = '.';
  return out;
}

// As to_chars writes it: the fewest digits that read back, in plain or scientific form, whichever
// is shorter (plain on a tie).
template <class T>
std::string _shortest(T value) {
  if (!std::isfinite(value)) return "0";
  const auto readsBack = [value](const std::string& text) {
    auto back = parseNumber(text);
    return back && static_cast<T>(*back) == value;
  };
  for (int digits = 1; digits <= 17; ++digits) {
    std::string scientific = _printed("%.*e", digits - 1, static_cast<double>(value));
    if (!readsBack(scientific)) continue;
    const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
    std::string plain = _printed("%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
    // "%e" keeps trailing zeros ("1.0e+01"): the shortest scientific form drops them.
    std::string mantissa = scientific.substr(0, scientific.find('e'));
    if (mantissa.find('.') != std::string::npos) {
      mantissa.erase(mantissa.find_last_not_of('0') + 1);
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    std::string power = scientific.substr(scientific.find('e'));
    scientific = mantissa + power;
    return readsBack(plain) && plain.size() <= scientific.size() ? plain : scientific;
  }
  return "0";
}

}  // namespace

std::string formatNumber(double value) { return _shortest(value); }
std::string formatNumber(float value) { return _shortest(value); }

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
