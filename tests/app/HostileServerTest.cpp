// The game against a hostile catalogue server on 127.0.0.1: absurd, stalled, cut or redirected
// documents and icons leave it answering touches, within 200 MB, and writing nothing outside its
// writable folder.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedRun.h"
#include "engine/ImageCheck.h"
#include "engine/Texture.h"

namespace {

namespace fs = std::filesystem;
using namespace salon::testing;

void put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

uint32_t crc(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

// A PNG that declares w x h pixels in a few dozen bytes.
std::string hugePng(uint32_t w, uint32_t h) {
  std::string out = "\x89PNG\r\n\x1A\n";
  auto chunk = [&](const std::string& type, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    out += type + data;
    put32(out, crc(type + data));
  };
  std::string header;
  put32(header, w);
  put32(header, h);
  header += std::string("\x08\x06\x00\x00\x00", 5);
  chunk("IHDR", header);
  chunk("IDAT", std::string("\x78\x9C\x63\x00\x00\x00\x01\x00\x01", 9));
  chunk("IEND", "");
  return out;
}

// Cut right after a chunk's type: the decoder used to reread its stale buffer for ever.
std::string damagedPng() { return hugePng(1, 1).substr(0, 41); }

std::string realIcon() {
  std::ifstream in(std::string(SALON_BINARY_DIR) + "/assets/iPhone/gate/7.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// GAMES games named NAME whose icons are BASE/icon.png, or each its own BASE/N.png.
std::string catalogue(const std::string& base, int games, bool ownIcons = false,
                      const std::string& name = "G") {
  std::string apps;
  for (int i = 0; i < games; ++i) {
    const std::string icon = base + "/" + (ownIcons ? std::to_string(i) : "icon") + ".png";
    apps += std::string(i ? "," : "") + R"({"name":")" + name + R"(","icon":")" + icon +
            R"(","url":"https://x.test/"})";
  }
  return R"({"apps":[)" + apps + "]}";
}

// A whole PNG of the largest size a downloaded icon may have.
std::string largestIcon() {
  const auto path = fs::temp_directory_path() / ("salon-largest-icon-" + std::to_string(getpid()) + ".png");
  const auto& rules = engine::DOWNLOADED_IMAGES;
  engine::Texture::create(rules.maxSide, static_cast<int>(rules.maxPixels / rules.maxSide))
      ->savePNG(path.string());
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  fs::remove(path);
  return bytes;
}

// What a hostile server sends for a path: a body, a body cut short, a byte a second, or a redirect.
struct Reply {
  enum Kind { Body, CutShort, CutClosed, Drip, Redirect } kind = Body;
  std::string text;  // the body, or the redirect's target ("" for the path itself: a loop)
  std::string type = "application/json";
};

void serve(httplib::Server& server, const std::string& path, Reply reply, const std::atomic<bool>& closing) {
  server.Get(path, [path, reply, &closing](const httplib::Request&, httplib::Response& res) {
    const std::string half = reply.text.substr(0, reply.text.size() / 2);
    switch (reply.kind) {
      case Reply::Body:
        res.set_content(reply.text, reply.type);
        break;
      case Reply::CutShort:  // declares the whole length, sends half and hangs up
        res.set_content_provider(reply.text.size(), reply.type,
                                 [half](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset == 0) sink.write(half.data(), half.size());
                                   return offset == 0;
                                 });
        break;
      case Reply::CutClosed:  // no length: half, then the end of the connection, which looks complete
        res.set_content_provider(reply.type, [half](size_t, httplib::DataSink& sink) {
          sink.write(half.data(), half.size());
          sink.done();
          return true;
        });
        break;
      case Reply::Drip:
        res.set_chunked_content_provider(
            reply.type, [&closing, text = reply.text](size_t offset, httplib::DataSink& sink) {
              for (int i = 0; i < 100 && !closing; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
              return !closing && sink.write(&text[offset % text.size()], 1);
            });
        break;
      case Reply::Redirect:
        res.set_redirect(reply.text.empty() ? path : reply.text);
        break;
    }
  });
}

fs::path freshFolder(const std::string& name) {
  std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
  return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

TEST(HostileServer, AbsurdCataloguesAndIconsLeaveTheGameAnsweringSmallAndInItsFolder) {
  if (!haveProgramAndContent("moregames/mg.png")) GTEST_SKIP() << missingProgramOrContent();
  httplib::Server server;
  std::atomic<bool> closing{false};
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  // Where the game's files would go if it wrote outside its writable folder (home, caches, temp).
  const fs::path outside = freshFolder("salon-outside");
  ASSERT_FALSE(outside.empty());
  for (const char* sub : {"home", "tmp", "data", "cache", "config"}) fs::create_directory(outside / sub);
  const std::string environment =
      "HOME='" + (outside / "home").string() + "' TMPDIR='" + (outside / "tmp").string() +
      "' XDG_DATA_HOME='" + (outside / "data").string() + "' XDG_CACHE_HOME='" +
      (outside / "cache").string() + "' XDG_CONFIG_HOME='" + (outside / "config").string() + "'";
  // A catalogue that a redirect to file: would read: if it were followed, the game would get ready.
  const fs::path local = outside / "local";
  fs::create_directory(local);
  std::ofstream(local / "c.json") << catalogue(base + "/good", 1);
  std::ofstream(local / "icon.png", std::ios::binary) << realIcon();
  const std::string localCatalogue = "file://" + (local / "c.json").string();
  const std::string localIcon = "file://" + (local / "icon.png").string();

  struct Case {
    const char* name;
    Reply document, icon;
    bool ready, iconRefused;
    // Each refresh of a stalled catalogue holds the headless clock for real seconds, so the stalled
    // cases skip the more-games taps (each of which would refresh it again).
    const char* script = "hostile-catalogue.txt";
  };
  const auto body = [](std::string text, const char* type = "application/json") {
    return Reply{Reply::Body, std::move(text), type};
  };
  const auto one = [&](const char* name) { return catalogue(base + "/" + name, 1); };
  const Case cases[] = {
      {"nested",
       body(R"({"apps":[],"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}"),
       {},
       false,
       false},
      {"many", body(catalogue(base + "/many", 20000)), body(realIcon(), "image/png"), true, false},
      {"long-name", body(catalogue(base + "/long-name", 1, false, std::string(1 << 20, 'N'))),
       body(realIcon(), "image/png"), true, false},
      // A hundred icons of the largest size, all shown at once in the popup.
      {"largest-icons", body(catalogue(base + "/largest-icons", 100, true)), body(largestIcon(), "image/png"),
       true, false},
      {"huge-icon", body(one("huge-icon")), body(hugePng(20000, 20000), "image/png"), true, true},
      {"damaged-icon", body(one("damaged-icon")), body(damagedPng(), "image/png"), true, true},
      {"drip", {Reply::Drip, one("drip")}, {}, false, false, "hostile-stall.txt"},
      {"drip-icon",
       body(one("drip-icon")),
       {Reply::Drip, realIcon(), "image/png"},
       false,
       false,
       "hostile-stall.txt"},
      {"cut", {Reply::CutShort, one("cut")}, {}, false, false},
      {"cut-icon", body(one("cut-icon")), {Reply::CutShort, realIcon(), "image/png"}, false, false},
      {"cut-closed-icon",
       body(one("cut-closed-icon")),
       {Reply::CutClosed, realIcon(), "image/png"},
       true,
       true},
      {"to-file", {Reply::Redirect, localCatalogue}, {}, false, false},
      {"icon-to-file", body(one("icon-to-file")), {Reply::Redirect, localIcon}, false, false},
      {"loop", {Reply::Redirect, ""}, {}, false, false},
      {"icon-loop", body(one("icon-loop")), {Reply::Redirect, ""}, false, false},
  };
  for (const auto& c : cases) {
    serve(server, "/" + std::string(c.name) + "/c.json", c.document, closing);
    serve(server, "/" + std::string(c.name) + R"(/(icon|\d+)\.png)", c.icon, closing);
  }
  std::thread listener([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // The runs go side by side: the stalled ones wait for real seconds.
  std::vector<std::future<ScriptedRun>> runs;
  for (const auto& c : cases)
    runs.push_back(std::async(std::launch::async, [&, name = std::string(c.name), script = c.script] {
      return runScript(script, "--catalogue '" + base + "/" + name + "/c.json?g=1'", environment);
    }));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const auto run = runs[i].get();
    EXPECT_EQ(run.status, 0) << (run.errors.empty() ? "" : run.errors.back());
    EXPECT_TRUE(run.traced("error").empty());
    const bool ready = std::any_of(run.log.begin(), run.log.end(), [](const std::string& line) {
      return line.rfind("More Games is ready", 0) == 0;
    });
    EXPECT_EQ(ready, c.ready);
    // A refused icon is one line each time something shows it, never a hang or a flood.
    EXPECT_EQ(run.traced("missing").empty(), !c.iconRefused);
    EXPECT_LT(run.errors.size(), 10u);
    // The game still answers a touch at the end.
    const auto effects = run.traced("effect");
    EXPECT_TRUE(!effects.empty() && effects.back().rfind("sfx/common/menu toggle.mp3", 0) == 0);
    // Everything the run wrote is the harness's own files or lies in the writable folder.
    for (const auto& entry : fs::recursive_directory_iterator(run.dir)) {
      const auto relative = fs::relative(entry.path(), run.dir).string();
      const bool harness = relative == "log.txt" || relative == "trace.tsv" || relative == "stdout.txt" ||
                           relative == "stderr.txt";
      EXPECT_TRUE(harness || relative == "w" || relative.rfind("w/", 0) == 0) << relative;
    }
    // An icon is kept only when the whole of it came over the web.
    EXPECT_EQ(fs::exists(run.dir / "w/icon.png") || fs::exists(run.dir / "w/0.png"), c.ready) << "the icon";
  }
  for (const auto& entry : fs::recursive_directory_iterator(outside))
    EXPECT_TRUE(entry.is_directory() || entry.path().parent_path() == local) << entry.path();
  closing = true;
  server.stop();
  listener.join();
  fs::remove_all(outside);
#if !defined(__SANITIZE_ADDRESS__)
  // The largest peak of the runs (the sanitizers' shadow memory would not say anything of the game's).
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "kilobytes at the peak";
#endif
}

}  // namespace
