/*
 * Checks the two files a run can leave behind, the event trace and the game log, by sending lines
 * through the engine's global functions and comparing the file byte for byte. The director is
 * reset around the trace test because its frame count opens each trace line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/LogFile.h"
#include "app/TraceFile.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace app {
namespace {

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TraceFile, WritesOneTabSeparatedEventALineWithTheFrameNumber) {
  const auto path =
      std::filesystem::temp_directory_path() / ("salon-trace-" + std::to_string(::getpid()) + ".tsv");
  engine::Director::reset();
  {
    TraceFile trace;
    ASSERT_TRUE(trace.open(path.string()));
    // Traced before any step, so its frame number is 0; the two steps below make it 2 for the
    // later events.
    traceSceneStart("standin");
    engine::Director::getInstance().step();
    engine::Director::getInstance().step();
    // The space in the name stays, since only tabs separate fields.
    engine::trace("missing", {"photos/a b.png"});
    engine::trace("pause");
    trace.close();
    engine::trace("after", {"closed"});  // no longer written
  }
  EXPECT_EQ(readAll(path), "0\tscene\tstandin\n2\tmissing\tphotos/a b.png\n2\tpause\n");
  std::filesystem::remove(path);
  engine::Director::reset();
}

TEST(TraceFile, RefusesAFileThatCannotBeWritten) {
  TraceFile trace;
  EXPECT_FALSE(trace.open("/no/such/folder/trace.tsv"));
}

TEST(LogFile, CopiesTheGameLogToTheFile) {
  const auto path =
      std::filesystem::temp_directory_path() / ("salon-log-" + std::to_string(::getpid()) + ".txt");
  {
    // The log has no explicit close here: leaving the block ends it before the file is read.
    LogFile log;
    ASSERT_TRUE(log.install(path.string()));
    engine::logLine("profile: iphone5 640x1136");
    engine::logLine("second line");
  }
  EXPECT_EQ(readAll(path), "profile: iphone5 640x1136\nsecond line\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace app
