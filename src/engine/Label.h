#pragma once
// A text label: a named font family (found through fontconfig), a size in points, and an optional box
// with alignment and word wrapping. The text is rendered once per change into a texture.

#include <string>

#include "engine/Sprite.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Sprite {
 public:
  // A box of (0, 0) sizes the label to its text on one line.
  static std::shared_ptr<Label> create(const std::string& text, const std::string& fontName, float fontSize,
                                       Size box = {}, TextHAlignment h = TextHAlignment::Center,
                                       TextVAlignment v = TextVAlignment::Top);
  std::string className() const override { return "Label"; }
  std::string imagePath() const override { return ""; }
  void setString(const std::string& text);
  const std::string& getString() const { return _text; }
  // The font file a family name resolves to (fontconfig, with the project's own aliases); a name
  // ending in .ttf/.otf/.ttc is looked up through the search paths instead. "" when none is found.
  static std::string fontFileFor(const std::string& family);
  void setTextColor(Color4B c);

 private:
  void render();
  std::string _text, _font;
  float _fontSize = 12;
  Size _box;
  TextHAlignment _h = TextHAlignment::Center;
  TextVAlignment _v = TextVAlignment::Top;
  Color4B _textColor{255, 255, 255, 255};
};

}  // namespace engine
