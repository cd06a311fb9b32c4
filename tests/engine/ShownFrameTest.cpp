/*
 * Checks that a capture of the scene can be made from the pixels of a frame already shown.
 * Drawings are recorded as a DrawList, the frame's list is replayed into a texture, and both are
 * handed to ShownFrame::set(); drawFrom() then fills a capture from a second list. An accepted
 * capture must equal that second list replayed alone, and a refused one must leave its target
 * empty. The registered frame is state shared between tests, so each one ends with clear().
 */
#include "engine/ShownFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Pixels.h"
#include "engine/Renderer.h"

using namespace engine;
using testpx::argb;

namespace {

// The target's size in pixels; at PPP = 2 it spans 100 x 80 points, the unit of the drawing calls
// below.
constexpr int W = 200, H = 160;
constexpr float PPP = 2;
const BlendFunc OVER = BlendFunc::alphaPremultiplied();

TexturePtr pattern(int w, int h, bool opaque) {
  auto t = Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Without opaque, every pixel whose x + y divides by 4 gets alpha 90, so a quarter of them
      // let the ground through.
      const uint32_t a = opaque || (x + y) % 4 ? 255 : 90;
      // The remainder by a + 1 keeps each colour at or below its alpha, as premultiplied pixels
      // require.
      t->data()[y * w + x] = argb(a, (x * 29) % (a + 1), (y * 41) % (a + 1), ((x ^ y) * 13) % (a + 1));
    }
  t->findOpaque();
  t->fixPixels();
  return t;
}

struct Pictures {
  TexturePtr back = pattern(W, H, true), clearBack = pattern(W, H, false), figure = pattern(30, 40, false),
             icon = pattern(12, 12, false);
};

// The scene under the menu: a background of the whole target, a scaled figure over it.
void scene(Renderer& r, const Pictures& p, const Texture& back, float figureX = 20.3f) {
  r.drawTexture(back, Rect(0, 0, W, H), Size(W / PPP, H / PPP), AffineTransform::identity(), 1, Color3B::white(), OVER);
  // 20.3 points is 40.6 pixels, so the scaled figure lies off the pixel grid and its resampled
  // pixels must match too.
  r.drawTexture(*p.figure, Rect(0, 0, 30, 40), Size(41, 55), AffineTransform::translation(figureX, 10.6f), 1,
                Color3B::white(), OVER);
}

DrawList record(const std::function<void(Renderer&)>& draw) {
  DrawList list;
  auto scratch = Texture::create(W, H);
  Renderer r(*scratch, PPP);
  // Must come before draw(), so that the calls go into the list. The scratch texture only gives
  // the renderer a target and is dropped on return.
  r.recordInto(&list);
  draw(r);
  return list;
}

bool transparent(const Texture& t) {
  return std::all_of(t.data(), t.data() + size_t(t.getPixelsWide()) * t.getPixelsHigh(), [](uint32_t w) { return !w; });
}

}  // namespace

// The camera's capture of the scene under the menu starts from the shown frame's pixels and draws the
// scene again only where the menu was: the capture drawn alone, pixel for pixel.
TEST(ShownFrame, ACaptureOfWhatTheFrameBeganWithIsThatDrawnAloneUnderAMenuOrSparkles) {
  const Pictures p;
  const std::function<void(Renderer&)> menus[] = {
      [&](Renderer& r) {  // a menu: an icon over the figure and a bar
        r.drawTexture(*p.icon, Rect(0, 0, 12, 12), Size(12, 12), AffineTransform::translation(25.5f, 20), 1,
                      Color3B::white(), OVER);
        // The bar is translucent and spans the full width, so the scene beneath it is mixed into
        // the frame's pixels.
        r.fillRect(Rect(0, 0, 100, 6), AffineTransform::identity(), {0, 0, 0, 200}, 1);
      },
      [&](Renderer& r) {  // sparkles past the boxes a capture draws again one by one
        // Neighbours overlap, being 5 points wide and 4.1 apart, and the last one ends at 75.9 + 5
        // = 80.9, past the 80-point height.
        for (int i = 0; i < 24; ++i)
          r.drawTexture(*p.icon, Rect(0, 0, 12, 12), Size(5, 5), AffineTransform::translation(4.1f * i, 3.3f * i), 1,
                        Color3B::white(), BlendFunc::additive());
      },
  };
  for (size_t m = 0; m < std::size(menus); ++m) {
    const DrawList frame = record([&](Renderer& r) {
      // The capture's list has no clear. The two still agree because the opaque background covers
      // the whole target.
      r.clear({30, 30, 30, 255});
      scene(r, p, *p.back);
      menus[m](r);
    });
    auto shown = Texture::create(W, H);
    Renderer sr(*shown, PPP);
    frame.replay(sr);
    // Set only after the replay, when the texture holds the frame's pixels.
    ShownFrame::set(&frame, *shown);

    const DrawList mine = record([&](Renderer& r) { scene(r, p, *p.back); });
    auto capture = Texture::create(W, H);
    ASSERT_TRUE(ShownFrame::drawFrom(mine, *capture, PPP, nullptr)) << "menu " << m;
    auto alone = Texture::create(W, H);
    Renderer ar(*alone, PPP);
    mine.replay(ar);
    EXPECT_TRUE(std::equal(capture->data(), capture->data() + W * H, alone->data())) << "menu " << m;
    // Guards the check above: if the menu left no trace, a plain copy of the frame would pass it.
    EXPECT_FALSE(std::equal(shown->data(), shown->data() + W * H, alone->data())) << "the menu shows in the frame";
  }
  ShownFrame::clear();
}

// The capture's opacity comes with its pixels: a hole the scene erased shows under the menu's opaque bar
// in no pixel of the frame, only in the capture's pixels drawn again there.
TEST(ShownFrame, ACaptureIsOpaqueExactlyWhenItsPixelsAre) {
  const Pictures p;
  // Keeps the target times (1 - source alpha): alpha 255 erases fully, alpha 90 leaves 165/255.
  const BlendFunc ERASE{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA};
  for (const bool hole : {false, true}) {
    auto sceneWithHole = [&](Renderer& r) {
      scene(r, p, *p.back);
      if (hole)
        r.drawTexture(*p.icon, Rect(0, 0, 12, 12), Size(6, 6), AffineTransform::translation(3, 2), 1, Color3B::white(),
                      ERASE);
    };
    const DrawList frame = record([&](Renderer& r) {
      r.clear({30, 30, 30, 255});
      sceneWithHole(r);
      // Covers y 0 to 12 points, and the hole lies within y 2 to 8, so the frame turns out opaque
      // either way.
      r.fillRect(Rect(0, 0, 100, 12), AffineTransform::identity(), {0, 0, 0, 255}, 1);
    });
    auto shown = Texture::create(W, H);
    Renderer sr(*shown, PPP);
    frame.replay(sr);
    shown->findOpaque();
    ASSERT_TRUE(shown->isOpaque()) << "the bar hides the hole";
    ShownFrame::set(&frame, *shown);

    const DrawList mine = record(sceneWithHole);
    auto capture = Texture::create(W, H);
    ASSERT_TRUE(ShownFrame::drawFrom(mine, *capture, PPP, nullptr)) << "hole " << hole;
    auto alone = Texture::create(W, H);
    Renderer ar(*alone, PPP);
    mine.replay(ar);
    alone->findOpaque();
    // The capture's flag is read as drawFrom() left it, whereas the texture drawn alone needed
    // findOpaque() first.
    EXPECT_EQ(capture->isOpaque(), !hole);
    EXPECT_EQ(alone->isOpaque(), !hole);
    EXPECT_TRUE(std::equal(capture->data(), capture->data() + W * H, alone->data())) << "hole " << hole;
  }
  ShownFrame::clear();
}

TEST(ShownFrame, ACaptureIsDrawnAsUsualWhenTheFrameIsNotWhatItBeganWith) {
  const Pictures p;
  auto frameOf = [&](const Texture& back) {
    return record([&](Renderer& r) {
      r.clear({30, 30, 30, 255});
      scene(r, p, back);
      r.fillRect(Rect(0, 0, 10, 10), AffineTransform::identity(), {0, 0, 0, 255}, 1);
    });
  };
  const DrawList opaqueFrame = frameOf(*p.back), clearFrame = frameOf(*p.clearBack);
  const DrawList mine = record([&](Renderer& r) { scene(r, p, *p.back); });
  // Each case breaks one condition for reusing the frame. The figure moves by just 0.1 point, and
  // clearBack lets the frame's grey clear mix into pixels that the scene alone would leave
  // translucent.
  const struct {
    const char* what;
    const DrawList* frame;
    DrawList drawings;
    int w, h;
    bool written;  // the shown texture drawn into after the frame
  } cases[] = {
      {"the figure moved a hair since", &opaqueFrame, record([&](Renderer& r) { scene(r, p, *p.back, 20.4f); }), W, H},
      {"the background lets the clear through", &clearFrame,
       record([&](Renderer& r) { scene(r, p, *p.clearBack); }), W, H},
      {"the whole frame, not what it began with", &opaqueFrame, opaqueFrame, W, H},
      {"a target of another size", &opaqueFrame, mine, W, H - 2},
      {"pixels written since the frame", &opaqueFrame, mine, W, H, true},
      {"no frame", nullptr, mine, W, H},
  };
  for (const auto& c : cases) {
    auto shown = Texture::create(W, H);
    if (c.frame) {
      Renderer sr(*shown, PPP);
      c.frame->replay(sr);
      ShownFrame::set(c.frame, *shown);
    } else {
      // Drops the frame registered by the case before, which would otherwise still be there.
      ShownFrame::clear();
    }
    // Written after set(), so the texture no longer holds what the frame drew.
    if (c.written) shown->data()[0] = 0;
    auto capture = Texture::create(c.w, c.h);
    EXPECT_FALSE(ShownFrame::drawFrom(c.drawings, *capture, PPP, nullptr)) << c.what;
    // A refusal must not leave a half-drawn target, since the caller still has to draw the capture
    // as usual.
    EXPECT_TRUE(transparent(*capture)) << c.what;
  }
  ShownFrame::clear();
}
