// Runs the committed undo scripts: Ctrl+Z takes pimple strokes in the spa, a lipstick stroke in makeup
// and a necklace in the dress scene back, exactly, newest first.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScriptedRun.h"

namespace {

using namespace salon::testing;
namespace fs = std::filesystem;

std::vector<std::string> linesEndingWith(const std::vector<std::string>& lines, const std::string& tail) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0)
      out.push_back(l);
  return out;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The pimple tool wears the pimples away a little at each pass, so a stroke made again over what an
// undo left reports what it reported the first time only if the undo restored every pixel.
TEST(UndoScript, PimpleStrokesComeOffNewestFirstBackToTheStart) {
  if (!haveProgramAndContent("spa/tools/9a.png")) GTEST_SKIP() << missingProgramOrContent();
  const auto run = runScript("undo-spa.txt");
  ASSERT_EQ(run.status, 0) << (run.errors.empty() ? "" : run.errors.front());
  EXPECT_EQ(run.traced("undo"), std::vector<std::string>(5, "stroke 11"));
  EXPECT_EQ(run.traced("key"), std::vector<std::string>(5, "ctrl+z\tstroke 11"))
      << "the last press finds nothing to undo";

  // Strokes A, A again after its undo, B, C, and A once more after three undos.
  const auto reports = linesEndingWith(run.log, " transparent of mask layer");
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports[1], reports[0]) << "one undo: back to the start";
  EXPECT_NE(reports[2], reports[0]);
  EXPECT_NE(reports[3], reports[2]);
  EXPECT_EQ(reports[4], reports[0]) << "three undos: back to the start";
}

TEST(UndoScript, ALipstickStrokeAndANecklaceComeOffAndAnotherScenesStrokeStays) {
  if (!haveProgramAndContent("makeup/lipstick/normal/12a.png")) GTEST_SKIP() << missingProgramOrContent();
  const auto run = runScript("undo-makeup-dress.txt");
  ASSERT_EQ(run.status, 0) << (run.errors.empty() ? "" : run.errors.front());
  EXPECT_EQ(run.traced("undo"),
            (std::vector<std::string>{"stroke 18", "garment dress/necklace/necklace-03.png"}));
  EXPECT_EQ(bytesOf(run.dir / "undo-makeup-1-before.png"), bytesOf(run.dir / "undo-makeup-2-undone.png"))
      << "the frame after the undo is the frame before the stroke";
  const auto lips = linesEndingWith(run.log, " transparent of scratch layer");
  ASSERT_GE(lips.size(), 2u);
  EXPECT_EQ(lips[lips.size() - 2], lips.back());

  const auto chosen = linesOf(run.dir / "undo-dress-1-necklace.txt");
  const auto undone = linesOf(run.dir / "undo-dress-2-undone.txt");
  auto shows = [](const std::vector<std::string>& tree, const std::string& image) {
    return std::any_of(tree.begin(), tree.end(), [&](const std::string& l) {
      return l.find("visible=1 opacity=255 image=" + image) != std::string::npos;
    });
  };
  EXPECT_TRUE(shows(chosen, "dress/necklace/necklace-03.png"));
  EXPECT_FALSE(shows(undone, "dress/necklace/necklace-03.png"));
}

}  // namespace
