/*
 * Feeds mouse events by hand to a MouseTouch and checks the touches it appends to a FrameInput.
 * One test follows a normal press, drag and release; the other loses the release in two ways and
 * expects a cancel instead.
 */
#include "app/MouseTouch.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

// Every name is followed by a space, so expected strings end in one too.
std::string kinds(const FrameInput& touches) {
  std::string out;
  for (const auto& t : touches) out += std::string(engine::touchKindName(t.kind)) + " ";
  return out;
}

TEST(MouseTouch, APressDragAndReleaseIsOneTouch) {
  MouseTouch mouse;
  FrameInput out;
  mouse.press({1, 1}, out);
  mouse.press({9, 9}, out);  // another button's press while held
  mouse.motion({2, 2}, true, out);
  mouse.release({3, 3}, out);
  mouse.motion({4, 4}, false, out);  // hovering is no touch
  EXPECT_EQ(kinds(out), "began moved ended ");
  EXPECT_FALSE(mouse.isDown());
}

TEST(MouseTouch, ALostReleaseCancelsTheOpenTouchWhereItWasLastSeen) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer.
    void (*lose)(MouseTouch&, FrameInput&);
  };
  const Case cases[] = {
      {"focus lost", [](MouseTouch& m, FrameInput& out) { m.focusLost(out); }},
      {"motion with the button up",
       [](MouseTouch& m, FrameInput& out) {
         // The cancel must carry 5,6 from the last held motion, not this 7,7.
         m.motion({7, 7}, false, out);
       }},
  };
  for (const auto& c : cases) {
    MouseTouch mouse;
    FrameInput out;
    mouse.press({1, 1}, out);
    mouse.motion({5, 6}, true, out);
    c.lose(mouse, out);
    mouse.release({8, 8}, out);  // a late release ends nothing
    // With no touch open this adds nothing, even as a second focus loss.
    mouse.focusLost(out);
    EXPECT_EQ(kinds(out), "began moved cancelled ") << c.name;
    EXPECT_EQ(out.back().point, engine::Vec2(5, 6)) << c.name;
    mouse.press({2, 2}, out);
    EXPECT_EQ(out.back().kind, engine::TouchKind::Began) << c.name << ": the next press is a new touch";
  }
}

}  // namespace
}  // namespace app
