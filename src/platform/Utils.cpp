#include "platform/Utils.h"

#include <cmath>
#include <cstdio>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ImageWriter.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "platform/AudioEngine.h"
#include "platform/CallbackQueue.h"
#include "platform/Dialogs.h"
#include "platform/HttpClient.h"
#include "platform/PhotoAlbum.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

namespace platform {

namespace {

// Raw downloads land in the writable directory and nowhere else.
bool _isPlainFileName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos && name != ".";
}

template <class F>
void _forTree(engine::Node* node, const F& fn) {
  fn(node);
  for (const auto& child : node->getChildren()) _forTree(child.get(), fn);
}

}  // namespace

Utils* Utils::sharedUtils() {
  static Utils shared;
  return &shared;
}

std::shared_ptr<Utils> Utils::create() {
  auto requester = std::make_shared<Utils>();
  requester->_self = requester;
  return requester;
}

Utils::Utils() = default;
Utils::~Utils() = default;

bool Utils::isFileExist(const std::string& path) {
  return engine::FileUtils::getInstance().isFileExist(path);
}

std::shared_ptr<FileData> Utils::getFileData(const std::string& path) {
  auto data = engine::FileUtils::getInstance().getStringFromFile(path);
  if (!data) engine::reportMissing(path);
  return std::make_shared<FileData>(data ? std::move(*data) : std::string(), data.has_value());
}

// A sprite's own pixel comes straight from its texture; any other node is drawn alone, with its
// children, into one pixel placed at the point.
bool Utils::transparentHitTest(engine::Node* node, engine::Vec2 localPoint) {
  if (!node || !node->isVisible()) return true;
  if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
    const auto& texture = sprite->getTexture();
    const engine::Size size = sprite->getContentSize();
    if (!texture || sprite->getOpacity() == 0) return true;
    const float f = texture->getPixelsPerPoint();
    if (localPoint.x < 0 || localPoint.y < 0 || localPoint.x >= size.width || localPoint.y >= size.height)
      return true;
    const engine::Rect rect = sprite->getTextureRect();
    float x = sprite->isFlippedX() ? size.width - localPoint.x : localPoint.x;
    float yFromTop = sprite->isFlippedY() ? localPoint.y : size.height - localPoint.y;
    int px = static_cast<int>(std::floor((rect.origin.x + x) * f));
    int py = static_cast<int>(std::floor((rect.origin.y + yFromTop) * f));
    px = std::min(px, static_cast<int>(std::ceil((rect.origin.x + size.width) * f)) - 1);
    py = std::min(py, static_cast<int>(std::ceil((rect.origin.y + size.height) * f)) - 1);
    return texture->pixelAt(px, py).a == 0;
  }
  const float f = engine::Director::getInstance().getContentScaleFactor();
  auto pixel = engine::Texture::create(1, 1);
  engine::Renderer renderer(*pixel, f);
  renderer.clear({0, 0, 0, 0});
  // The point lands on the centre of the one pixel; visit() applies the node's own placement after ours.
  const float centre = 0.5f / f;
  const engine::AffineTransform place =
      engine::AffineTransform::translation(centre - localPoint.x, centre - localPoint.y);
  node->visit(renderer, place * node->nodeToParentTransform().inverse(), 1.0f);
  return pixel->pixelAt(0, 0).a == 0;
}

void Utils::setColorDim(engine::Node* node, bool on) {
  if (!node) return;
  std::erase_if(_undimmed, [](const auto& entry) { return entry.second.node.expired(); });
  _forTree(node, [&](engine::Node* n) {
    if (on) {
      // Dimming twice keeps the first colour, so one undim always restores the real one.
      auto [it, fresh] = _undimmed.try_emplace(n, Undimmed{n->weak_from_this(), n->getColor()});
      engine::Color3B c = it->second.color;
      auto dim = [](uint8_t v) { return static_cast<uint8_t>(v * DIM_FACTOR + 0.5f); };
      n->setColor({dim(c.r), dim(c.g), dim(c.b)});
    } else if (auto it = _undimmed.find(n); it != _undimmed.end()) {
      n->setColor(it->second.color);
      _undimmed.erase(it);
    }
  });
}

void Utils::messageBox(const std::string& title, const std::string& message, const std::string& button,
                       ButtonCallback callback) {
  Dialogs::open(title, message, {button}, [callback = std::move(callback)](size_t) {
    if (callback) callback();
  });
}

void Utils::startAlertView(const std::string& title, const std::string& message,
                           const std::string& firstButton, const std::string& secondButton,
                           AlertCallback callback) {
  // A fresh requester may be gone by the next frame; the shared instance never is.
  std::weak_ptr<Utils> weak = _self;
  const bool owned = !weak.expired();
  Dialogs::open(title, message, {firstButton, secondButton},
                [this, weak, owned, callback = std::move(callback)](size_t i) {
                  std::shared_ptr<Utils> keep = owned ? weak.lock() : nullptr;
                  Utils* sender = owned ? keep.get() : this;
                  if (callback) callback(i == 0 ? "alertViewYes" : "alertViewNo", sender);
                });
}

void Utils::openURL(const std::string& url) { UrlOpener::open(url); }

// The desktop has no store app: the rating page's address is refused like any store address.
void Utils::rateUsGP() { UrlOpener::open("market://details?id=salon"); }

namespace {

const char* _albumEvent(bool ok) { return ok ? "saveToPhotosAlbumSuccess" : "saveToPhotosAlbumFailed"; }

// Told with the answer, at the next frame, so that the trace is the same whether the picture was
// written on the spot or behind the game (engine/ImageWriter), and in the browser.
void _answer(const std::string& fullPath, bool ok, const Utils::PhotoCallback& callback) {
  engine::trace("photo", {fullPath, ok ? "saved" : "failed"});
  if (!ok) std::fprintf(stderr, "salon: cannot save %s to the photo album\n", fullPath.c_str());
  if (callback) callback(_albumEvent(ok));
}

}  // namespace

void Utils::saveToPhotosAlbum(const std::string& fullPath, PhotoCallback callback) {
  auto& writer = engine::ImageWriter::getInstance();
  if (writer.busy()) {
    // The picture may still be being written: it is copied once whole, behind the game too (a few
    // milliseconds of file copying), and the answer is told on the game thread.
    writer.then([fullPath, callback = std::move(callback)] {
      const bool ok = PhotoAlbum::save(fullPath).has_value();
      CallbackQueue::getInstance().post([fullPath, ok, callback] { _answer(fullPath, ok, callback); });
    });
    return;
  }
  const bool ok = PhotoAlbum::save(fullPath).has_value();
  CallbackQueue::getInstance().post([fullPath, ok, callback = std::move(callback)] { _answer(fullPath, ok, callback); });
}

void Utils::pauseGame() {
  engine::trace("pause");
  engine::Director::getInstance().pause();
  AudioEngine::getInstance().pauseBackgroundMusic();
  AudioEngine::getInstance().pauseAllEffects();
}

void Utils::resumeGame() {
  engine::trace("resume");
  engine::Director::getInstance().resume();
  AudioEngine::getInstance().resumeBackgroundMusic();
  AudioEngine::getInstance().resumeAllEffects();
}

// The game appends "&format=json", so an address given without a query string gets an empty one.
std::string Utils::moreGamesURL() {
  const std::string& url = options().catalogueURL;
  return url.empty() || url.find('?') != std::string::npos ? url : url + "?";
}

void Utils::httpGet(const std::string& url, HttpCallback callback, bool raw, const std::string& fileName) {
  // The pending answer keeps a fresh requester alive until it is delivered.
  auto deliver = [keep = _self.lock(), callback = std::move(callback)](const HttpAnswer& answer) {
    if (callback) callback(answer.status, answer.header, answer.body);
  };
  auto& client = HttpClient::getInstance();
  if (raw && !_isPlainFileName(fileName)) {
    std::fprintf(stderr, "salon: refused to download %s into \"%s\": not a plain file name\n", url.c_str(),
                 fileName.c_str());
    client.answerNow(url, this, HttpAnswer{0, "", "", "bad file name"}, std::move(deliver));
    return;
  }
  HttpRequest request{url, _timeoutSeconds, _maxBodyBytes, ""};
  if (raw) request.filePath = engine::FileUtils::getInstance().getWritablePath() + fileName;
  client.start(std::move(request), this, std::move(deliver));
}

void Utils::release() { HttpClient::getInstance().cancel(this); }

}  // namespace platform
