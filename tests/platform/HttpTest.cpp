/*
 * Runs a local HTTP server on its own thread and checks what Utils::httpGet reports for good,
 * missing, oversized, late and stalled answers. A test starts a request, waits until none is in
 * flight, then calls nextFrame, which runs the callback on the test's own thread, standing in for
 * the game thread. Failures in transport or in storing a download arrive as status 0, while an
 * HTTP error keeps its code. Route handlers run off the test thread, so the counter and closing
 * flag they share with it are atomic.
 */
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "PlatformFixture.h"
#include "platform/Utils.h"

using platform::Utils;

namespace {

struct Answer {
  // Starts at -1 so that a callback that never ran can't be mistaken for a failure, which reports
  // 0.
  int code = -1;
  std::string header, response;
  std::thread::id thread;
  int calls = 0;
};

class HttpTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    _server.Get("/catalogue", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(R"({"apps":[]})", "application/json");
    });
    _server.Get("/icon.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      // The explicit length of 14 keeps the two zero bytes; built from the bare literal, the
      // string would end after 8 bytes.
      res.set_content(std::string("\x89PNG\r\n\x1a\n\0\0icon", 14), "image/png");
    });
    _server.Get("/sized", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits;
      res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
    });
    _server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      // Up to 500 sleeps of 10 ms, about 5 seconds, which outlasts the short timeouts used with
      // this route. The flag is polled so that teardown need not wait for the rest.
      for (int i = 0; i < 500 && !_closing; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    // A byte a second, for as long as the client listens.
    _server.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      // The provider is called again for each chunk. Returning false, on closing or a failed
      // write, ends the transfer.
      res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
        for (int i = 0; i < 100 && !_closing; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !_closing && sink.write("[", 1);
      });
    });
    _server.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
      // Sends nothing for about 30 seconds (3000 sleeps of 10 ms), not even headers.
      for (int i = 0; i < 3000 && !_closing; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    // The system picks a free port, so parallel runs don't collide. The port must be known before
    // the listener starts, because url() builds on it.
    _port = _server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(_port, 0);
    _listener = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void TearDown() override {
    // Set before stopping, so that handlers still sleeping return within about 10 ms and the join
    // isn't held up. The join must come before the members are destroyed, since handlers use them
    // through this.
    _closing = true;
    _server.stop();
    _listener.join();
    PlatformFixture::TearDown();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }

  // The callback keeps a reference, so the Answer must outlive the delivery of the request.
  Utils::HttpCallback recordInto(Answer& answer) {
    return [&answer](int code, const std::string& header, const std::string& response) {
      answer.code = code;
      answer.header = header;
      answer.response = response;
      answer.thread = std::this_thread::get_id();
      ++answer.calls;
    };
  }

  // What a headless frame does: hold the clock while requests are in flight, then deliver.
  void settle() {
    // Gives requests up to about 10 seconds (50 waits of 0.2), so a hang fails the assertion below
    // instead of blocking the run.
    for (int i = 0; i < 50 && platform::hasRequestsInFlight(); ++i) platform::waitForRequests(0.2);
    ASSERT_FALSE(platform::hasRequestsInFlight());
    nextFrame();
  }

  std::atomic<int> hits{0};

 private:
  httplib::Server _server;
  std::thread _listener;
  int _port = 0;
  std::atomic<bool> _closing{false};
};

TEST_F(HttpTest, AnswersArriveOnTheGameThreadAtTheNextFrame) {
  const struct {
    std::string path;
    int code;
    std::string response;
  } cases[] = {{"/catalogue?format=json", 200, R"({"apps":[]})"}, {"/missing", 404, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The trace grows through the whole test, and each case expects exactly one http line.
    traced.clear();
    Answer answer;
    Utils::create()->httpGet(url(c.path), recordInto(answer));
    // Waits by hand instead of calling settle(), because the check for zero calls has to fall
    // between the end of the request and the frame.
    for (int i = 0; i < 50 && platform::hasRequestsInFlight(); ++i) platform::waitForRequests(0.2);
    EXPECT_EQ(answer.calls, 0) << "nothing runs before the frame delivers it";
    nextFrame();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
    EXPECT_EQ(answer.code, c.code);
    if (c.code == 200) {
      EXPECT_EQ(answer.response, c.response);
      EXPECT_NE(answer.header.find("application/json"), std::string::npos);
      EXPECT_EQ(answer.header.rfind("HTTP/1.1 200", 0), 0u);
    }
    // The traced URL keeps its query string, and a 404 is traced with its status like a success.
    EXPECT_EQ(tracedOf("http"), std::vector<std::string>{url(c.path) + "\tstatus=" + std::to_string(c.code)});
  }
}

TEST_F(HttpTest, RawDownloadWritesTheBodyIntoTheWritableDirectory) {
  const std::string writable = engine::FileUtils::getInstance().getWritablePath();
  Answer saved, missing;
  Utils::create()->httpGet(url("/icon.png"), recordInto(saved), true, "icon-1.png");
  Utils::create()->httpGet(url("/none.png"), recordInto(missing), true, "icon-2.png");
  settle();
  EXPECT_EQ(saved.code, 200);
  // For a raw download the response is the full path of the saved file, not its bytes.
  EXPECT_EQ(saved.response, writable + "icon-1.png");
  EXPECT_EQ(readFile(writable + "icon-1.png"), std::string("\x89PNG\r\n\x1a\n\0\0icon", 14));
  EXPECT_EQ(missing.code, 404);
  EXPECT_FALSE(std::filesystem::exists(writable + "icon-2.png"))
      << "an error page must not become a cached icon";
  EXPECT_TRUE(Utils::isFileExist(saved.response));
  for (const auto& entry : std::filesystem::directory_iterator(writable))
    EXPECT_EQ(entry.path().extension(), ".png") << "no partial files left behind";
}

TEST_F(HttpTest, RawDownloadThatCannotBeKeptIsAFailure) {
  const std::string writable = engine::FileUtils::getInstance().getWritablePath();
  // writeFile creates parent folders, so icon-1.png becomes a non-empty directory that a finished
  // download can't replace. The transfer itself still succeeds, which leaves storing as the only
  // step that can fail.
  writeFile(writable + "icon-1.png/occupied", "a folder stands where the file should go");
  Answer answer;
  Utils::create()->httpGet(url("/icon.png"), recordInto(answer), true, "icon-1.png");
  settle();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.code, 0) << "a 200 promises the file";
  EXPECT_EQ(answer.response, "");
  EXPECT_FALSE(std::filesystem::exists(writable + "icon-1.png.part")) << "no partial file left behind";
}

TEST_F(HttpTest, RawDownloadRefusesNamesThatLeaveTheWritableDirectory) {
  for (const std::string name : {"../escaped.png", "sub/icon.png", "/tmp/icon.png", "..", ""}) {
    SCOPED_TRACE(name);
    Answer answer;
    Utils::create()->httpGet(url("/icon.png"), recordInto(answer), true, name);
    settle();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.code, 0);
  }
  EXPECT_EQ(hits, 0) << "no request is sent for a refused name";
  // "../escaped.png" would resolve from the writable directory to the test's own folder, so that
  // is where a leak would show.
  EXPECT_FALSE(std::filesystem::exists(path("escaped.png")));
}

TEST_F(HttpTest, TransportFailuresAnswerStatusZero) {
  // The cap is inclusive: with a cap of 1000 a body of 1000 bytes passes and 1001 fails. The zero
  // timeout row would get a 200 after about 5 seconds if zero meant no limit, well within what
  // settle() allows, so a 0 there shows that a limit applied.
  const struct {
    const char* why;
    std::string path;
    double timeout;
    size_t cap;
    int code;
  } cases[] = {
      {"timeout", "/slow", 0.3, Utils::DEFAULT_HTTP_MAX_BODY_BYTES, 0},
      {"a zero timeout still times out", "/slow", 0, Utils::DEFAULT_HTTP_MAX_BODY_BYTES, 0},
      {"body over the cap", "/sized?n=1001", 10, 1000, 0},
      {"body at the cap", "/sized?n=1000", 10, 1000, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Answer answer;
    auto requester = Utils::create();
    requester->setTimeout(c.timeout);
    requester->setMaxBodyBytes(c.cap);
    requester->httpGet(url(c.path), recordInto(answer));
    settle();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
  }
  Answer refused;
  // Relies on nothing listening on local port 1, so the connection itself fails.
  Utils::create()->httpGet("http://127.0.0.1:1/", recordInto(refused));
  settle();
  EXPECT_EQ(refused.code, 0);
  Answer otherScheme;
  Utils::create()->httpGet("file:///etc/hostname", recordInto(otherScheme));
  settle();
  EXPECT_EQ(otherScheme.code, 0);
  EXPECT_EQ(otherScheme.response, "");
}

TEST_F(HttpTest, ReleasedRequesterHearsNothing) {
  Answer answer;
  auto requester = Utils::create();
  requester->httpGet(url("/catalogue"), recordInto(answer));
  // Released before any frame has run, so the pending answer has no one to go to.
  requester->release();
  settle();
  EXPECT_EQ(answer.calls, 0);
  EXPECT_EQ(tracedOf("http").size(), 1u) << "the request itself still happened";
}

TEST_F(HttpTest, RequesterLivesUntilItsAnswerAndDiesOnTheGameThread) {
  std::thread::id destroyedOn;
  std::weak_ptr<Utils> watch;
  {
    auto requester = Utils::create();
    watch = requester;
    // The callback owns a token whose destruction tells which thread dropped the callback.
    auto token = std::shared_ptr<int>(new int(0), [&](int* p) {
      // Runs on whichever thread drops the last reference. The local token goes at the end of the
      // block, which leaves the callback's copy as the last one.
      destroyedOn = std::this_thread::get_id();
      delete p;
    });
    // The lambda takes a raw pointer because a shared one would make the requester's own callback
    // keep it alive, and the weak pointer might never expire.
    requester->httpGet(url("/catalogue"),
                       [token, raw = requester.get()](int code, const std::string&, const std::string&) {
                         raw->release();  // as the game does, inside its own callback
                       });
  }
  EXPECT_FALSE(watch.expired()) << "a request in flight keeps its requester";
  settle();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(destroyedOn, std::this_thread::get_id());
}

TEST_F(HttpTest, SlowRequestHoldsTheHeadlessClock) {
  Answer answer;
  auto requester = Utils::create();
  requester->setTimeout(0.5);
  requester->httpGet(url("/slow"), recordInto(answer));
  EXPECT_TRUE(platform::hasRequestsInFlight());
  platform::waitForRequests(5.0);  // returns at the timeout, not after 5 seconds
  EXPECT_FALSE(platform::hasRequestsInFlight());
  nextFrame();
  EXPECT_EQ(answer.code, 0);
}

TEST_F(HttpTest, StalledTransfersFailLongBeforeTheirTimeout) {
  for (const char* path : {"/drip", "/silent"}) {
    SCOPED_TRACE(path);
    Answer answer;
    auto requester = Utils::create();
    requester->setTimeout(60);
    requester->httpGet(url(path), recordInto(answer));
    // Neither the 60 second timeout nor a normal finish can explain an end within this wait: /drip
    // would trickle on, and /silent would answer 200 only after about 30 seconds.
    platform::waitForRequests(30);  // a stall ends it after a few seconds
    EXPECT_FALSE(platform::hasRequestsInFlight());
    nextFrame();
    EXPECT_EQ(answer.code, 0);
  }
}

}  // namespace
