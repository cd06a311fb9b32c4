// Runs the committed parental-gate script against a catalogue served on 127.0.0.1: a wrong digit lets
// nothing out, the right digits let the rate button and the get button do all they do, in order.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedRun.h"

namespace {

using namespace salon::testing;

// The events of these kinds, in order, without their frame numbers.
std::vector<std::string> story(const ScriptedRun& run, const std::vector<std::string>& kinds) {
  std::vector<std::string> out;
  for (const auto& line : run.trace) {
    const std::string event = line.substr(line.find('\t') + 1);
    for (const auto& kind : kinds)
      if (event.rfind(kind + "\t", 0) == 0) out.push_back(event);
  }
  return out;
}

TEST(ParentalGateScript, AWrongDigitLetsNothingOutAndTheRightOnesLetTheWholeActionRun) {
  if (!haveProgramAndContent("gate/0.png")) GTEST_SKIP() << missingProgramOrContent();
  httplib::Server server;
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  std::ifstream iconFile(std::string(SALON_BINARY_DIR) + "/assets/iPhone/gate/7.png", std::ios::binary);
  const std::string icon((std::istreambuf_iterator<char>(iconFile)), std::istreambuf_iterator<char>());
  server.Get("/c.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"apps":[{"name":"Puppy Spa","icon":")" + base +
                        R"(/icon1.png","url":"https://one.test/app","click_callback":")" + base +
                        R"(/click1"}]})",
                    "application/json");
  });
  server.Get("/icon1.png",
             [&](const httplib::Request&, httplib::Response& res) { res.set_content(icon, "image/png"); });
  server.Get("/click1",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
  std::thread listener([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  const auto run = runScript("parental-gate.txt", "--catalogue '" + base + "/c.json?game=salon'");
  server.stop();
  listener.join();
  ASSERT_EQ(run.status, 0) << (run.errors.empty() ? "" : run.errors.front());

  const std::string store =
      "url\titms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews"
      "?type=Purple+Software&id=000000000\trefused";
  EXPECT_EQ(story(run, {"gate", "url", "http"}),
            (std::vector<std::string>{
                "http\t" + base + "/c.json?game=salon&format=json\tstatus=200",
                "http\t" + base + "/icon1.png\tstatus=200",
                "gate\tshown\t142",
                "gate\tfailed",
                "gate\tshown\t352",
                "gate\tpassed",
                store,
                "gate\tshown\t668",
                "gate\tfailed",
                "gate\tshown\t776",
                "gate\tpassed",
                "http\t" + base + "/click1\tstatus=200",
                "url\thttps://one.test/app\topened",
            }));
  // The get button's log line waits behind the gate too: one line, for the passed gate only.
  EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "button 1 clicked"), 1);
  EXPECT_TRUE(std::filesystem::exists(run.dir / "gate-1-rate.png"));
  EXPECT_TRUE(std::filesystem::exists(run.dir / "gate-2-more-games.png"));
}

// Off, the same taps meet no gate: the rate button reaches the store at once.
TEST(ParentalGateScript, OffOnTheCommandLineTheRoadsOutAreTheirOwn) {
  if (!haveProgramAndContent("gate/0.png")) GTEST_SKIP() << missingProgramOrContent();
  const auto run = runScript("parental-gate.txt", "--parental-gate off");
  EXPECT_EQ(run.status, 2) << "the script's first key finds no gate";
  EXPECT_TRUE(run.traced("gate").empty());
  ASSERT_EQ(run.traced("url").size(), 1u);
  EXPECT_NE(run.errors.front().find("@gate/9.png"), std::string::npos) << run.errors.front();
}

}  // namespace
