/*
 * Creates a pixel target with its own renderer and a sprite that displays it, and brackets drawing
 * into it. Starting makes that renderer the current one, so drawing issued through the current
 * renderer lands in these pixels; ending pops it and settles the texture. A capture records
 * commands first and turns them into pixels only at the end, so the texture doesn't hold the scene
 * until end() has run.
 */
#include "engine/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/PixelReserve.h"
#include "engine/ShownFrame.h"

namespace engine {

namespace {

// Channels are clamped before scaling, so out-of-range input cannot wrap in the byte: 1.2 gives
// 255, and 0.5 gives 127.5, rounded to 128.
Color4B _toColor4B(float r, float g, float b, float a) {
  auto c = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {c(r), c(g), c(b), c(a)};
}

// Not owned, and shared by every render texture: the cache must outlive its use here or be reset
// to nullptr.
const ScaleCache* _sharedLayers = nullptr;

// Pixel count for a length in points; a hair below a whole number still counts as that number.
int _pixels(float points, float f) { return std::max(1, static_cast<int>(std::ceil(points * f - 1e-3f))); }

}  // namespace

RenderTexture::RenderTexture() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<RenderTexture> RenderTexture::create(float widthPoints, float heightPoints) {
  auto rt = make<RenderTexture>();
  rt->initWithSize(widthPoints, heightPoints);
  return rt;
}

bool RenderTexture::initWithSize(float widthPoints, float heightPoints) {
  const float f = Director::getInstance().getContentScaleFactor();
  // Lengths round up to whole pixels, at least one: 10.3 points at factor 2 is 20.6, so 21.
  const int wide = _pixels(widthPoints, f), high = _pixels(heightPoints, f);
  _texture = PixelReserve::getInstance().take(wide, high);
  if (!_texture) _texture = Texture::create(wide, high);
  // The renderer keeps a reference to this texture, so _texture must not be replaced while the
  // renderer lives.
  _renderer = std::make_unique<Renderer>(*_texture, f);
  setContentSize({widthPoints, heightPoints});
  _sprite = Sprite::createWithTexture(_texture);
  _sprite->setPosition(widthPoints / 2, heightPoints / 2);
  addChild(_sprite);
  return true;
}

void RenderTexture::keepOneReady(float widthPoints, float heightPoints) {
  const float f = Director::getInstance().getContentScaleFactor();
  // Uses the same rounding as initWithSize(), so the sizes match.
  PixelReserve::getInstance().keep(_pixels(widthPoints, f), _pixels(heightPoints, f));
}

void RenderTexture::drawFromLayersOf(const ScaleCache* cache) { _sharedLayers = cache; }

void RenderTexture::begin() {
  if (_sharedLayers && !_drawing) {
    _layers = _sharedLayers->settledCopy();
    _renderer->useCache(_layers.get());
  }
  Renderer::pushCurrent(_renderer.get());
  _drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  clear(r, g, b, a);
  begin();
}

void RenderTexture::beginCapture() {
  if (_drawing) return;
  begin();
  _captured.clear();
  _renderer->recordInto(&_captured);
  _capturing = true;
}

void RenderTexture::end() {
  if (!_drawing) return;
  _drawing = false;
  bool opacityFound = false;
  if (_capturing) {
    _capturing = false;
    // Recording stops before the replay, which would otherwise add commands to the list being
    // replayed instead of drawing them.
    _renderer->recordInto(nullptr);
    opacityFound = ShownFrame::drawFrom(_captured, *_texture, _renderer->pixelsPerPoint(), _layers.get());
    if (!opacityFound) _captured.replay(*_renderer);
    _captured.clear();
  }
  Renderer::popCurrent();
  // The renderer holds a plain pointer to the copy, so it lets go before the copy is freed.
  _renderer->useCache(nullptr);
  _layers.reset();
  // The capture is final until the next draw into it, so a filtered drawing of it (a scaled preview)
  // may be kept from frame to frame like a decoded image's.
  _texture->fixPixels();
  // A capture of an opaque scene hides whatever it is drawn over.
  if (!opacityFound) _texture->findOpaque();
}

void RenderTexture::clear(float r, float g, float b, float a) { _renderer->clear(_toColor4B(r, g, b, a)); }

bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat format) {
  const std::string path = FileUtils::getInstance().getWritablePath() + fileName;
  // Any format other than PNG is written as JPEG.
  return format == ImageFormat::PNG ? _texture->savePNG(path) : _texture->saveJPEG(path);
}

std::vector<Color4B> RenderTexture::readPixels() const {
  std::vector<Color4B> out;
  out.reserve(static_cast<size_t>(_texture->getPixelsWide()) * _texture->getPixelsHigh());
  for (int y = 0; y < _texture->getPixelsHigh(); ++y) {
    for (int x = 0; x < _texture->getPixelsWide(); ++x) out.push_back(_texture->pixelAt(x, y));
  }
  return out;
}

}  // namespace engine
