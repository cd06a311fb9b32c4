#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pixman.h>

#include <algorithm>
#include <fstream>

#include "engine/Director.h"
#include "engine/FreedPixels.h"
#include "engine/JpegDecoder.h"
#include "engine/OpaqueBoxes.h"
#include "engine/PngDecoder.h"

namespace engine {

namespace {

// Far above any content file (a full-screen PNG is a few MB); reading stops before allocating more.
constexpr int64_t MAX_IMAGE_FILE_BYTES = 64 << 20;

uint32_t _premultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul((p >> 16) & 0xff) << 16) | (mul((p >> 8) & 0xff) << 8) | mul(p & 0xff);
}

uint32_t _unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255 || a == 0) return p;
  auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (div((p >> 16) & 0xff) << 16) | (div((p >> 8) & 0xff) << 8) | div(p & 0xff);
}

// Rows converted between two pauses of a decoder that gives way: some 0.1 ms of a full-screen picture.
constexpr int _PAUSE_ROWS = 64;

// Premultiplied words from a surface's rows, read straight from the formats the decoders give (RGBA
// and RGB bytes): the conversion's own copy of a full-screen picture costs a few milliseconds. False
// for others, which are converted first.
bool _premultiplyInto(Texture& tex, SDL_Surface* s, const DecodePause& pause) {
  const uint32_t format = s->format->format;
  if (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_RGB24 && format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  if (SDL_HasColorKey(s)) return false;  // a transparent colour (tRNS) becomes alpha in the conversion
  uint32_t* out = tex.data();
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y, out += s->w) {
    if (pause && y % _PAUSE_ROWS == 0) pause();  // the rows are converted whatever it says
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    if (format == SDL_PIXELFORMAT_ARGB8888) {
      const auto* words = reinterpret_cast<const uint32_t*>(row);
      for (int x = 0; x < s->w; ++x) out[x] = _premultiply(words[x]);
    } else if (format == SDL_PIXELFORMAT_RGB24) {
      for (int x = 0; x < s->w; ++x, row += 3) out[x] = 0xff000000u | row[0] << 16 | row[1] << 8 | row[2];
    } else {
      for (int x = 0; x < s->w; ++x, row += 4)
        out[x] = _premultiply(static_cast<uint32_t>(row[3]) << 24 | row[0] << 16 | row[1] << 8 | row[2]);
    }
  }
  SDL_UnlockSurface(s);
  return true;
}

// What every decoded picture gets: whether it is opaque, its rows' spans and its opaque boxes.
std::shared_ptr<Texture> _finish(std::shared_ptr<Texture> tex, const DecodePause& pause) {
  tex->findOpaque();
  if (pause) pause();
  tex->fixPixels();
  tex->findOpaqueBoxes();
  return tex;
}

std::shared_ptr<Texture> _fromSurface(SDL_Surface* loaded, const DecodePause& pause) {
  if (!loaded) return nullptr;
  auto tex = Texture::createUnset(loaded->w, loaded->h);
  tex->setPixelsPerPoint(1);
  if (!_premultiplyInto(*tex, loaded, pause)) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) {
      SDL_FreeSurface(loaded);
      return nullptr;
    }
    _premultiplyInto(*tex, s, pause);
    SDL_FreeSurface(s);
  }
  SDL_FreeSurface(loaded);
  return _finish(std::move(tex), pause);
}

// Reads that pause first: the decoders pull their bytes a few kilobytes at a time, so a decoder that gives
// way does so every few hundredths of a millisecond. A pause that says stop reads as the end of the bytes.
SDL_RWops* _pausingReads(SDL_RWops* inner, const DecodePause& pause) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_RWclose(inner);
    return nullptr;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = inner;
  rw->hidden.unknown.data2 = const_cast<DecodePause*>(&pause);
  rw->size = [](SDL_RWops* self) { return SDL_RWsize(static_cast<SDL_RWops*>(self->hidden.unknown.data1)); };
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) {
    return SDL_RWseek(static_cast<SDL_RWops*>(self->hidden.unknown.data1), offset, whence);
  };
  rw->read = [](SDL_RWops* self, void* out, size_t size, size_t count) -> size_t {
    if (!(*static_cast<const DecodePause*>(self->hidden.unknown.data2))()) return 0;
    return SDL_RWread(static_cast<SDL_RWops*>(self->hidden.unknown.data1), out, size, count);
  };
  rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
  rw->close = [](SDL_RWops* self) {
    const int closed = SDL_RWclose(static_cast<SDL_RWops*>(self->hidden.unknown.data1));
    SDL_FreeRW(self);
    return closed;
  };
  return rw;
}

// An SDL surface over a copy of the pixels, straight alpha.
SDL_Surface* _toSurface(const Texture& t) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, t.getPixelsWide(), t.getPixelsHigh(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < t.getPixelsHigh(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    const uint32_t* in = t.data() + static_cast<size_t>(y) * t.getPixelsWide();
    for (int x = 0; x < t.getPixelsWide(); ++x)
      row[x] = _unpremultiply(in[x]);
  }
  SDL_UnlockSurface(s);
  return s;
}

// The RGB rows the JPEG encoder takes (premultiplied, that is over black), so that it has no 32-bit copy
// to convert again: a photo costs one picture's worth of memory less at its peak.
SDL_Surface* _toRgbSurface(const Texture& t) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, t.getPixelsWide(), t.getPixelsHigh(), 24, SDL_PIXELFORMAT_RGB24);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < t.getPixelsHigh(); ++y) {
    uint8_t* out = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    const uint32_t* in = t.data() + static_cast<size_t>(y) * t.getPixelsWide();
    for (int x = 0; x < t.getPixelsWide(); ++x, out += 3) {
      out[0] = static_cast<uint8_t>(in[x] >> 16);
      out[1] = static_cast<uint8_t>(in[x] >> 8);
      out[2] = static_cast<uint8_t>(in[x]);
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

}  // namespace

Texture::Texture(int w, int h, bool zeroed, size_t spareBytes) : _width(std::max(0, w)), _height(std::max(0, h)) {
  const size_t n = static_cast<size_t>(_width) * _height + (spareBytes + 3) / 4;
  _pixels.reset(zeroed ? new uint32_t[n]() : new uint32_t[n]);
}

Texture::~Texture() {
  if (_image) pixman_image_unref(static_cast<pixman_image_t*>(_image));
  FreedPixels::hold(std::move(_pixels), static_cast<size_t>(_width) * _height * 4);
}

std::shared_ptr<Texture> Texture::create(int pixelsWide, int pixelsHigh) {
  auto texture = std::shared_ptr<Texture>(new Texture(pixelsWide, pixelsHigh, true));
  texture->setPixelsPerPoint(Director::getInstance().getContentScaleFactor());
  return texture;
}

std::shared_ptr<Texture> Texture::createUnset(int pixelsWide, int pixelsHigh, size_t spareBytes) {
  auto texture = std::shared_ptr<Texture>(new Texture(pixelsWide, pixelsHigh, false, spareBytes));
  texture->setPixelsPerPoint(Director::getInstance().getContentScaleFactor());
  return texture;
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& fullPath, const ImageRules& rules,
                                           std::string* why, const DecodePause& pause) {
  if (pause && !pause()) return nullptr;
  std::string reason;
  std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
  const auto size = in ? static_cast<int64_t>(in.tellg()) : -1;
  std::vector<char> bytes;
  if (size < 0) {
    reason = "cannot be read";
  } else if (size > MAX_IMAGE_FILE_BYTES) {
    reason = "file of " + std::to_string(size) + " bytes, over the limit";
  } else {
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(bytes.data(), size)) reason = "cannot be read";
  }
  if (reason.empty()) return decode(bytes.data(), bytes.size(), rules, why, pause);
  if (why) *why = reason;
  return nullptr;
}

std::shared_ptr<Texture> Texture::decode(const void* data, size_t size, const ImageRules& rules,
                                         std::string* why, const DecodePause& pause) {
  std::string reason;
  const auto header = checkImage(static_cast<const uint8_t*>(data), size, rules, reason);
  std::shared_ptr<Texture> texture;
  if (header && header->kind != ImageKind::Tiff) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    texture = header->kind == ImageKind::Png ? decodeCommonPng(bytes, size, *header, pause)
                                             : decodeCommonJpeg(bytes, size, *header, pause);
    if (texture) texture = _finish(std::move(texture), pause);
  }
  // A decoder told to stop is not followed by another.
  if (header && !texture && !(pause && !pause())) {
    // The format's own loader: SDL_image's guess would also run decoders the game never uses.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw && pause) rw = _pausingReads(rw, pause);
    SDL_Surface* loaded = nullptr;
    if (rw) {
      switch (header->kind) {
        case ImageKind::Png:
          loaded = IMG_LoadPNG_RW(rw);
          break;
        case ImageKind::Jpeg:
          loaded = IMG_LoadJPG_RW(rw);
          break;
        case ImageKind::Tiff:
          loaded = IMG_LoadTIF_RW(rw);
          break;
      }
      SDL_RWclose(rw);
    }
    texture = _fromSurface(loaded, pause);
  }
  if (header) {
    // A decoder that disagrees with the header it was checked by is not trusted either.
    if (texture && (texture->getPixelsWide() != header->width || texture->getPixelsHigh() != header->height))
      texture.reset();
    if (!texture) reason = "not decoded";
  }
  if (!texture && why) *why = reason;
  return texture;
}

void findRowSpans(const uint32_t* pixels, int wide, int high, size_t stride, int32_t* spans) {
  for (int y = 0; y < high; ++y) {
    const uint32_t* p = pixels + static_cast<size_t>(y) * stride;
    // Four words at a time over the margins; the figure itself is not read.
    int f = 0, l = wide;
    while (f + 4 <= wide && (p[f] | p[f + 1] | p[f + 2] | p[f + 3]) == 0) f += 4;
    while (f < wide && p[f] == 0) ++f;
    while (l - 4 >= f && (p[l - 1] | p[l - 2] | p[l - 3] | p[l - 4]) == 0) l -= 4;
    while (l > f && p[l - 1] == 0) --l;
    spans[2 * y] = f;
    spans[2 * y + 1] = l - 1;
  }
}

void Texture::fixPixels() {
  _fixed = true;
  _opaqueBoxes.clear();
  _rowSpans.resize(static_cast<size_t>(_height) * 2);
  findRowSpans(_pixels.get(), _width, _height, static_cast<size_t>(_width), _rowSpans.data());
}

void Texture::findOpaqueBoxes() {
  _opaqueBoxes.clear();
  if (_fixed && !_opaque)
    _opaqueBoxes = engine::findOpaqueBoxes(_pixels.get(), _width, _height, static_cast<size_t>(_width), rowSpans());
}

void Texture::findOpaque() {
  // One AND over the words of a run at a time: it vectorises, and a picture with clear parts (a canvas
  // captured stroke by stroke) stops at its first run that holds one.
  constexpr size_t RUN = 4096;
  const size_t n = static_cast<size_t>(_width) * _height;
  _opaque = n > 0;
  for (size_t at = 0; at < n && _opaque; at += RUN) {
    uint32_t alphas = 0xff000000u;
    for (size_t i = at, end = std::min(n, at + RUN); i < end; ++i) alphas &= _pixels[i];
    _opaque = alphas == 0xff000000u;
  }
}

void Texture::painted(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, _width), y1 = std::min(y1, _height);
  if (x1 <= x0 || y1 <= y0) return;
  ++_changes;
  if (_painted.empty()) {
    _painted = {x0, y0, x1, y1};
  } else {
    _painted = {std::min(_painted.x0, x0), std::min(_painted.y0, y0), std::max(_painted.x1, x1),
                std::max(_painted.y1, y1)};
  }
  if (_rowChangedAt.empty()) _rowChangedAt.assign(static_cast<size_t>(_height), 0);
  std::fill(_rowChangedAt.begin() + y0, _rowChangedAt.begin() + y1, _changes);
}

void Texture::paintedAll() {
  _painted = {0, 0, _width, _height};
  _allChangedAt = ++_changes;
}

void Texture::filled(bool transparent) {
  paintedAll();
  if (transparent) _painted = {};
}

Size Texture::getContentSize() const { return {_width / _pixelsPerPoint, _height / _pixelsPerPoint}; }

Color4B Texture::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
  uint32_t p = _unpremultiply(_pixels[static_cast<size_t>(y) * _width + x]);
  return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
          static_cast<uint8_t>(p >> 24)};
}

void* Texture::compositorImage() const {
  if (!_image && _width > 0 && _height > 0) {
    _image = pixman_image_create_bits(PIXMAN_a8r8g8b8, _width, _height, const_cast<uint32_t*>(_pixels.get()),
                                      strideBytes());
  }
  return _image;
}

namespace {

// Writes a surface through `encode` and owns the file: SDL_image's own closing ignores a failed close,
// where buffered writes to a full disk show, and would report a file it never finished.
template <class Encode>
bool _saveSurface(SDL_Surface* s, const std::string& fullPath, Encode encode) {
  if (!s) return false;
  SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "wb");
  bool ok = file && encode(s, file) == 0;
  if (file && SDL_RWclose(file) != 0) ok = false;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace

bool Texture::savePNG(const std::string& fullPath) const {
  return _saveSurface(_toSurface(*this), fullPath,
                      [](SDL_Surface* s, SDL_RWops* file) { return IMG_SavePNG_RW(s, file, 0); });
}

bool Texture::saveJPEG(const std::string& fullPath, int quality) const {
  return _saveSurface(_toRgbSurface(*this), fullPath, [quality](SDL_Surface* s, SDL_RWops* file) {
    return IMG_SaveJPG_RW(s, file, 0, std::clamp(quality, 0, 100));
  });
}

size_t countPixelsBelowAlpha(const Texture& texture, uint8_t threshold) {
  return countPixelsBelowAlpha(texture.data(),
                               static_cast<size_t>(texture.getPixelsWide()) * texture.getPixelsHigh(), threshold);
}

size_t countPixelsBelowAlpha(const uint32_t* p, size_t n, uint8_t threshold) {
  // Alpha below the threshold is a whole word below threshold << 24. Words and limit biased by the
  // sign bit compare as signed 32-bit lanes, one instruction in SSE2 (which has no unsigned compare);
  // 32-bit partial sums in blocks keep the loop in vector lanes, and one block cannot overflow them.
  const auto limit = static_cast<int32_t>((static_cast<uint32_t>(threshold) << 24) ^ 0x80000000u);
  size_t total = 0;
  constexpr size_t BLOCK = 1u << 20;
  for (size_t start = 0; start < n; start += BLOCK) {
    const size_t end = std::min(n, start + BLOCK);
    int32_t count = 0;
    for (size_t i = start; i < end; ++i) count += static_cast<int32_t>(p[i] ^ 0x80000000u) < limit;
    total += static_cast<size_t>(count);
  }
  return total;
}

}  // namespace engine
