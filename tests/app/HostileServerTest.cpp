// The game against a hostile catalogue server on 127.0.0.1: absurd documents and icons leave it
// running, within 200 MB, and writing nothing outside its writable folder.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedRun.h"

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

std::string catalogue(const std::string& base, int games) {
  std::string apps;
  for (int i = 0; i < games; ++i)
    apps += std::string(i ? "," : "") + R"({"name":"G","icon":")" + base + R"(/icon.png","url":"https://x.test/"})";
  return R"({"apps":[)" + apps + "]}";
}

TEST(HostileServer, AbsurdCataloguesAndIconsLeaveTheGameRunningSmallAndInItsFolder) {
  if (!haveProgramAndContent("moregames/mg.png")) GTEST_SKIP() << missingProgramOrContent();
  httplib::Server server;
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  struct Case {
    const char* name;
    std::string document, icon;
    bool iconRefused;
  };
  const Case cases[] = {
      {"nested 100000 deep", R"({"apps":[],"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "", false},
      {"20000 games", catalogue(base, 20000), realIcon(), false},
      {"a 20000 x 20000 icon", catalogue(base, 1), hugePng(20000, 20000), true},
      {"a damaged icon", catalogue(base, 1), damagedPng(), true},
  };
  const Case* serving = nullptr;
  server.Get("/c.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(serving->document, "application/json");
  });
  server.Get("/icon.png",
             [&](const httplib::Request&, httplib::Response& res) { res.set_content(serving->icon, "image/png"); });
  std::thread listener([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serving = &c;
    const auto run = runScript("hostile-catalogue.txt", "--catalogue '" + base + "/c.json?g=1'");
    EXPECT_EQ(run.status, 0) << (run.errors.empty() ? "" : run.errors.back());
    EXPECT_TRUE(run.traced("error").empty());
    // A refused icon is one line each time something shows it, never a hang or a flood.
    EXPECT_EQ(run.traced("missing").empty(), !c.iconRefused);
    EXPECT_LT(run.errors.size(), 10u);
    // Everything the run wrote is the harness's own files or lies in the writable folder.
    for (const auto& entry : fs::recursive_directory_iterator(run.dir)) {
      const auto relative = fs::relative(entry.path(), run.dir).string();
      const bool harness = relative == "log.txt" || relative == "trace.tsv" || relative == "stdout.txt" ||
                           relative == "stderr.txt";
      EXPECT_TRUE(harness || relative == "w" || relative.rfind("w/", 0) == 0) << relative;
    }
  }
  server.stop();
  listener.join();
#if !defined(__SANITIZE_ADDRESS__)
  // The largest peak of the runs (the sanitizers' shadow memory would not say anything of the game's).
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "kilobytes at the peak";
#endif
}

}  // namespace
