#pragma once
// The device's native services as the game calls them. File, hit-test, store and pause operations are
// static; dialogs, dimming, URLs and the photo album go through the shared instance; every HTTP request
// uses a fresh requester from create(), released by the caller inside its callback. Every callback runs
// on the game thread, at the frame after its answer arrived (platform::deliverPendingCallbacks).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace platform {

// A whole file read into memory. release() frees the content at once (the caller's "delete"); the
// object itself goes with its last reference.
class FileData {
 public:
  explicit FileData(std::string data, bool found) : _data(std::move(data)), _found(found) {}
  const std::string& getData() const { return _data; }
  bool isFound() const { return _found; }
  void release() { std::string().swap(_data); }

 private:
  std::string _data;
  bool _found;
};

class Utils {
 public:
  using ButtonCallback = std::function<void()>;
  // event: "alertViewYes" for the first button, "alertViewNo" for the second.
  using AlertCallback = std::function<void(const std::string& event, Utils* sender)>;
  using PhotoCallback = std::function<void(const std::string& event)>;
  // code 0 for a transport failure (no answer, timeout, body over the cap).
  using HttpCallback = std::function<void(int code, const std::string& header, const std::string& response)>;

  static constexpr double DEFAULT_HTTP_TIMEOUT_SECONDS = 10.0;
  static constexpr size_t DEFAULT_HTTP_MAX_BODY_BYTES = 8u << 20;

  static Utils* sharedUtils();
  // A fresh HTTP requester (the game's `new`). Pending requests keep it alive until they answer.
  static std::shared_ptr<Utils> create();

  Utils();
  ~Utils();
  Utils(const Utils&) = delete;
  Utils& operator=(const Utils&) = delete;

  // --- files --------------------------------------------------------------------------------------------
  // Through the resource search paths, or a full path under the writable directory.
  static bool isFileExist(const std::string& path);
  // Never null; a missing file gives empty data (and is reported).
  static std::shared_ptr<FileData> getFileData(const std::string& path);

  // --- pixels and colour --------------------------------------------------------------------------------
  // True when the node's own drawn pixel at the point (node space, points) is transparent.
  static bool transparentHitTest(engine::Node* node, engine::Vec2 localPoint);
  // Darkens the node and its children; off restores exactly the colours they had.
  void setColorDim(engine::Node* node, bool on);
  static constexpr float DIM_FACTOR = 0.6f;

  // --- dialogs, URLs, store, photo album ----------------------------------------------------------------
  void messageBox(const std::string& title, const std::string& message, const std::string& button,
                  ButtonCallback callback);
  void startAlertView(const std::string& title, const std::string& message, const std::string& firstButton,
                      const std::string& secondButton, AlertCallback callback);
  // http and https only; other schemes are refused (traced).
  void openURL(const std::string& url);
  static void rateUsGP();
  // Copies the image into the photo album under a new name; "saveToPhotosAlbumSuccess" or
  // "saveToPhotosAlbumFailed".
  void saveToPhotosAlbum(const std::string& fullPath, PhotoCallback callback);

  // --- game state ---------------------------------------------------------------------------------------
  static void pauseGame();
  static void resumeGame();
  static std::string moreGamesURL();

  // --- HTTP ---------------------------------------------------------------------------------------------
  // An asynchronous GET. raw: the body is written to fileName in the writable directory and the
  // callback's response is that file's full path (status 0 when it could not be kept).
  void httpGet(const std::string& url, HttpCallback callback, bool raw = false,
               const std::string& fileName = "");
  // Drops the callbacks of this requester's requests still in flight.
  void release();
  // Per requester, for tests and special requests.
  void setTimeout(double seconds) { _timeoutSeconds = seconds; }
  void setMaxBodyBytes(size_t bytes) { _maxBodyBytes = bytes; }

 private:
  double _timeoutSeconds = DEFAULT_HTTP_TIMEOUT_SECONDS;
  size_t _maxBodyBytes = DEFAULT_HTTP_MAX_BODY_BYTES;
  std::weak_ptr<Utils> _self;
  // Original colours of the nodes dimmed through this instance; the weak reference tells a live node
  // from a new one at the same address.
  struct Undimmed {
    std::weak_ptr<engine::Node> node;
    engine::Color3B color;
  };
  std::unordered_map<engine::Node*, Undimmed> _undimmed;
};

}  // namespace platform
