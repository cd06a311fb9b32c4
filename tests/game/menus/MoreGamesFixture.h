#pragma once
// A game run with a real HTTP server on 127.0.0.1 that serves catalogues and icons, and frames that run
// as the host runs them: wait for the requests in flight, deliver the platform's callbacks, step.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "game/scenes/ScenesFixture.h"
#include "menus/MoreGamesData.h"
#include "platform/Platform.h"

namespace menus::testing {

using shell::testing::DESKTOP_IPHONE5;

struct Served {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
};

class MoreGamesTest : public scenes::testing::ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    _server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(_mutex);
      ++_hits[req.path];
      auto found = _served.find(req.path);
      if (found == _served.end()) {
        res.status = 404;
        return;
      }
      res.status = found->second.status;
      res.set_content(found->second.body, found->second.contentType);
    });
    _port = _server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(_port, 0);
    _listener = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    startOn(DESKTOP_IPHONE5);
    writable = engine::FileUtils::getInstance().getWritablePath();
  }

  void TearDown() override {
    __G__moreGamesData.reset();
    platform::shutdown();
    _server.stop();
    _listener.join();
    ScenesTest::TearDown();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }

  void serve(const std::string& path, Served answer) {
    std::lock_guard lock(_mutex);
    _served[path] = std::move(answer);
  }
  // An icon: a real PNG of that size, so that the button can show it.
  void serveIcon(const std::string& path, int width, int height) {
    auto texture = engine::Texture::create(width, height);
    const auto file = root() / "icon-source.png";
    ASSERT_TRUE(texture->savePNG(file.string()));
    serve(path, {200, "image/png", readFile(file.string())});
  }
  int hits(const std::string& path) {
    std::lock_guard lock(_mutex);
    return _hits[path];
  }

  // Frames as the host runs them; the clock does not move while a request is in flight.
  void gameFrames(int n) {
    for (int i = 0; i < n; ++i) {
      for (int wait = 0; wait < 100 && platform::hasRequestsInFlight(); ++wait)
        platform::waitForRequests(0.1);
      platform::deliverPendingCallbacks();
      engine::Director::getInstance().step();
    }
  }
  void gameSeconds(float s) { gameFrames(static_cast<int>(s * 60 + 0.5f)); }

  // A catalogue refreshed until its refresh is over.
  std::shared_ptr<MoreGamesData> refreshed(const std::string& path) {
    auto catalogue = MoreGamesData::create(url(path));
    catalogue->refresh();
    for (int i = 0; i < 100 && catalogue->isRefreshing(); ++i) gameFrames(1);
    return catalogue;
  }

  static std::string readFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  bool logged(const std::string& line) const { return logCount(line) > 0; }

  std::string writable;

 private:
  httplib::Server _server;
  std::thread _listener;
  int _port = 0;
  std::mutex _mutex;
  std::map<std::string, Served> _served;
  std::map<std::string, int> _hits;
};

}  // namespace menus::testing
