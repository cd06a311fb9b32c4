#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FontFinder.h"
#include "engine/Log.h"

namespace engine {

namespace {

bool _isFontFile(const std::string& name) {
  auto ends = [&](const char* ext) {
    const size_t n = std::char_traits<char>::length(ext);
    return name.size() > n && name.compare(name.size() - n, n, ext) == 0;
  };
  return ends(".ttf") || ends(".otf") || ends(".ttc");
}

// A font file for a family name (or a font file name found through the search paths); "" when none.
std::string _fontFile(const std::string& family) {
  static std::map<std::string, std::string> found;
  if (auto it = found.find(family); it != found.end()) return it->second;
  std::string file;
  if (_isFontFile(family)) {
    file = FileUtils::getInstance().fullPathForFilename(family);
  } else {
    file = systemFontFile(family);
  }
  found[family] = file;
  return file;
}

// Open fonts by file and size, closed at exit together with the font library.
class _FontCache {
 public:
  ~_FontCache() {
    for (auto& [key, font] : _fonts)
      if (font) TTF_CloseFont(font);
    if (_started) TTF_Quit();
  }
  TTF_Font* open(const std::string& file, int pixelSize) {
    if (!_started && TTF_Init() != 0) return nullptr;
    _started = true;
    auto key = std::make_pair(file, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    _fonts[key] = font;  // a failure is remembered too, so it is reported once
    return font;
  }

 private:
  std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
  bool _started = false;
};

TTF_Font* _openFont(const std::string& file, int pixelSize) {
  static _FontCache cache;
  return cache.open(file, pixelSize);
}

int _textWidth(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Byte length of the UTF-8 sequence that starts with this byte.
size_t _utf8Length(unsigned char c) { return c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4; }

// No texture of the game is larger, and a text from outside may be a megabyte on one line: what lies
// beyond this many pixels never shows, and a glyph takes at least one.
constexpr int MAX_SIDE = 4096;

std::string _firstCharacters(const std::string& text, size_t count) {
  size_t end = 0;
  for (size_t n = 0; n < count && end < text.size(); ++n)
    end += _utf8Length(static_cast<unsigned char>(text[end]));
  return text.substr(0, std::min(end, text.size()));
}

// Greedy word wrap within maxWidth pixels (0: no wrapping); a word wider than the line is split. At
// most maxLines lines are laid out: a text from outside may be far longer than its box shows.
std::vector<std::string> _wrap(TTF_Font* font, const std::string& text, int maxWidth, size_t maxLines) {
  std::vector<std::string> lines;
  auto full = [&] { return lines.size() >= maxLines; };
  size_t start = 0;
  while (!full()) {
    const size_t nl = text.find('\n', start);
    const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (maxWidth <= 0) {
      lines.push_back(_firstCharacters(para, MAX_SIDE));
    } else {
      std::string line;
      size_t pos = 0;
      while (pos < para.size() && !full()) {
        size_t sp = para.find(' ', pos);
        const size_t end = sp == std::string::npos ? para.size() : sp;
        std::string_view word(para.data() + pos, end - pos);
        pos = sp == std::string::npos ? para.size() : sp + 1;
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // A word longer in bytes than the line in pixels cannot fit; measuring it whole would cost
        // in proportion to its length on every line it is split into.
        if (word.size() <= static_cast<size_t>(maxWidth) && _textWidth(font, candidate) <= maxWidth) {
          line = candidate;
          continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        // Split an over-long word by characters, measuring only the growing head of each line.
        while (!word.empty() && !full()) {
          size_t cut = 0;
          while (cut < word.size()) {
            const size_t next =
                std::min(word.size(), cut + _utf8Length(static_cast<unsigned char>(word[cut])));
            if (cut > 0 && _textWidth(font, std::string(word.substr(0, next))) > maxWidth) break;
            cut = next;
          }
          if (cut >= word.size()) break;
          lines.emplace_back(word.substr(0, cut));
          word.remove_prefix(cut);
        }
        line = word;
      }
      if (!full()) lines.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Composites a straight-alpha ARGB surface onto premultiplied pixels.
void _blit(SDL_Surface* s, Texture& out, int ox, int oy, uint8_t alpha) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const int ty = oy + y;
    if (ty < 0 || ty >= out.getPixelsHigh()) continue;
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    uint32_t* dst = out.data() + static_cast<size_t>(ty) * out.getPixelsWide();
    for (int x = 0; x < s->w; ++x) {
      const int tx = ox + x;
      if (tx < 0 || tx >= out.getPixelsWide()) continue;
      const uint32_t p = row[x];
      const uint32_t a = ((p >> 24) * alpha + 127) / 255;
      if (a == 0) continue;
      auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
      const uint32_t src[4] = {a, pm((p >> 16) & 0xff), pm((p >> 8) & 0xff), pm(p & 0xff)};
      const uint32_t d = dst[tx];
      uint32_t result = 0;
      for (int k = 0; k < 4; ++k) {
        const int shift = 24 - 8 * k;
        const uint32_t dc = (d >> shift) & 0xff;
        result |= std::min<uint32_t>(255, src[k] + (dc * (255 - a) + 127) / 255) << shift;
      }
      dst[tx] = result;
    }
  }
  SDL_UnlockSurface(s);
}

}  // namespace

std::string Label::fontFileFor(const std::string& family) { return _fontFile(family); }

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize,
                                     Size box, TextHAlignment h, TextVAlignment v) {
  auto label = make<Label>();
  label->_text = text;
  label->_font = fontName;
  label->_fontSize = fontSize;
  label->_box = box;
  label->_h = h;
  label->_v = v;
  label->render();
  return label;
}

void Label::setString(const std::string& text) {
  if (text == _text) return;
  _text = text;
  render();
}

void Label::setTextColor(Color4B c) {
  _textColor = c;
  render();
}

void Label::render() {
  const float f = Director::getInstance().getContentScaleFactor();
  const int boxW = static_cast<int>(std::ceil(_box.width * f - 1e-3f));
  const int boxH = static_cast<int>(std::ceil(_box.height * f - 1e-3f));
  auto showNothing = [&] {
    setTexture(TexturePtr());
    setTextureRect(Rect({}, _box));
  };
  const std::string file = _fontFile(_font);
  TTF_Font* font =
      file.empty() ? nullptr : _openFont(file, std::max(1, static_cast<int>(std::lround(_fontSize * f))));
  if (!font) {
    static std::map<std::string, bool> reported;
    if (!reported[_font]) reportMissing(_font, "font not found");
    reported[_font] = true;
    showNothing();
    return;
  }
  if (_text.empty()) {
    showNothing();
    return;
  }
  const int lineSkip = TTF_FontLineSkip(font);
  // Top-aligned in a box, lines that start below it never show.
  const size_t maxLines = boxH > 0 && _v == TextVAlignment::Top && lineSkip > 0
                              ? static_cast<size_t>(boxH / lineSkip + 1)
                              : std::numeric_limits<size_t>::max();
  const std::vector<std::string> lines = _wrap(font, _text, boxW, maxLines);
  const int textH = lineSkip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
  int textW = 0;
  for (const auto& line : lines) textW = std::max(textW, _textWidth(font, line));
  const int width = std::min(MAX_SIDE, boxW > 0 ? boxW : std::max(1, textW));
  const int height = std::min(MAX_SIDE, boxH > 0 ? boxH : std::max(1, textH));
  auto tex = Texture::create(width, height);

  const int top = _v == TextVAlignment::Top      ? 0
                  : _v == TextVAlignment::Center ? (height - textH) / 2
                                                 : height - textH;
  const SDL_Color colour{_textColor.r, _textColor.g, _textColor.b, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    const int y = top + static_cast<int>(i) * lineSkip;
    if (lines[i].empty() || y >= height || y + TTF_FontHeight(font) <= 0) continue;  // outside the box
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, lines[i].c_str(), colour);
    if (!rendered) continue;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) continue;
    const int x = _h == TextHAlignment::Left     ? 0
                  : _h == TextHAlignment::Center ? (width - s->w) / 2
                                                 : width - s->w;
    _blit(s, *tex, x, y, _textColor.a);
    SDL_FreeSurface(s);
  }
  setTexture(tex);
}

}  // namespace engine
