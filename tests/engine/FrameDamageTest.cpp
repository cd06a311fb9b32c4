/*
 * Plays a randomly changing scene and checks that repainting only the boxes a damage plan names
 * leaves the same bytes as painting the whole draw list into a new texture. Scene::record turns
 * the scene into a DrawList, FrameDamage::plan weighs that list against the frame last given to
 * keep, and the list is then replayed in full, within boxes or not at all. The order in each frame
 * is plan, draw, compare, keep: keep takes the list by move and must see the target as the drawing
 * left it. The later tests use hand-placed figures to pin down which pixels are damaged and when a
 * whole frame is due.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Pixels.h"
#include "engine/BandPainter.h"
#include "engine/FrameDamage.h"
#include "engine/Renderer.h"
#include "engine/ScaleCache.h"

using namespace engine;
using testpx::argb;

namespace {

// Sizes in pixels; at PPP pixels a point the frame spans 80 x 60 points, the unit in which figures
// and the clip are placed.
constexpr int W = 160, H = 120;
constexpr float PPP = 2;

// Colours are premultiplied: each channel is taken modulo a + 1, so it cannot exceed its alpha.
// With alpha 200 and seed 1, the pixel at (2, 0) has a sum of 3, so its alpha is 100 and its red
// is 75 % 101 = 75. One pixel in three having half the alpha keeps what lies below visible.
TexturePtr pattern(int w, int h, uint32_t alpha, int seed) {
  auto t = Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = (x + y + seed) % 3 ? alpha : alpha / 2;
      t->data()[y * w + x] = argb(a, (x * 37 + seed) % (a + 1), (y * 53) % (a + 1), ((x ^ y) * 11) % (a + 1));
    }
  return t;
}

// The order of the fields matters, as the tests fill them by position: Figure{1, 10, 45} is
// texture 1 at (10, 45) points.
struct Figure {
  int texture = 0;
  float x = 0, y = 0, turn = 0, scale = 1, opacity = 1;
  Color3B tint = Color3B::white();
  BlendFunc blend = BlendFunc::alphaPremultiplied();
  bool clipped = false;
  bool fill = false;
};

// A small scene that the test changes between frames as a game would: figures move, turn, fade, come
// and go, change order and clip, and a canvas is painted into.
struct Scene {
  std::vector<TexturePtr> textures;
  TexturePtr canvas = Texture::create(40, 30);
  std::vector<Figure> figures;
  Rect clip{10, 8, 30, 25};

  Scene() {
    textures = {pattern(W / 4, H / 4, 255, 0), pattern(9, 7, 200, 1), pattern(12, 12, 120, 2),
                pattern(16, 10, 255, 3)};
    // The canvas gets no such calls, because change() goes on writing into it.
    textures[0]->findOpaque();
    textures[0]->fixPixels();
  }

  void draw(Renderer& r) const {
    r.clear({10, 20, 30, 255});
    // The background scaled up to the whole frame: kept by the cache once it stays put.
    r.drawTexture(*textures[0], Rect(0, 0, W / 4, H / 4), Size(W / PPP, H / PPP), AffineTransform::identity(),
                  1, Color3B::white(), BlendFunc::alphaPremultiplied());
    // Its 40 x 30 pixels on 20 x 15 points map one to one onto the frame, to columns 90 to 129 and
    // rows 30 to 59 from the top.
    r.drawTexture(*canvas, Rect(0, 0, 40, 30), Size(20, 15), AffineTransform::translation(45, 30), 1,
                  Color3B::white(), BlendFunc::alphaPremultiplied());
    // Part of it again, from a fractional row, five times as large and turned a little: a change of its rows
    // reaches further.
    r.drawTexture(*canvas, Rect(4, 2.5f, 8, 6), Size(20, 15),
                  AffineTransform::translation(50, 3) * AffineTransform::rotationDegrees(2), 1, Color3B::white(),
                  BlendFunc::alphaPremultiplied());
    bool inClip = false;
    // The clip is pushed or popped only where the flag differs from the figure before, so
    // neighbouring clipped figures share one push and a change of order also changes the clip
    // commands in the list.
    for (const Figure& f : figures) {
      if (f.clipped != inClip) {
        if (f.clipped) r.pushClip(clip);
        else r.popClip();
        inClip = f.clipped;
      }
      const AffineTransform m = AffineTransform::translation(f.x, f.y) * AffineTransform::rotationDegrees(f.turn) *
                                AffineTransform::scaling(f.scale, f.scale);
      if (f.fill) {
        // A fill takes only its place, turn, scale and opacity from the figure; texture, tint and
        // blend are passed over.
        r.fillRect(Rect(0, 0, 6, 4), m, {200, 100, 50, 180}, f.opacity);
        continue;
      }
      const Texture& t = *textures[f.texture];
      // Half the pixel size in points is one image pixel to one frame pixel at scale 1: the 9 x 7
      // texture spans 4.5 x 3.5 points.
      r.drawTexture(t, Rect(0, 0, t.getPixelsWide(), t.getPixelsHigh()),
                    Size(t.getPixelsWide() / 2.0f, t.getPixelsHigh() / 2.0f), m, f.opacity, f.tint, f.blend);
    }
    // Balances the push when the last figure drawn was clipped.
    if (inClip) r.popClip();
  }

  DrawList record() const {
    // The renderer needs a target to be built on, but the calls go to the list, so one pixel will
    // do. PPP is the same as in the later replay.
    auto scratch = Texture::create(1, 1);
    DrawList list;
    Renderer recorder(*scratch, PPP);
    recorder.recordInto(&list);
    draw(recorder);
    return list;
  }

  Figure randomFigure(std::mt19937& rng) const {
    std::uniform_real_distribution<float> u(0, 1);
    Figure f;
    // Gives 1 to 3, leaving out texture 0, the background.
    f.texture = 1 + static_cast<int>(rng() % 3);
    f.x = u(rng) * W / PPP, f.y = u(rng) * H / PPP;
    // About half the figures stay unturned, and about half unscaled, so upright one-to-one drawing
    // is played as well as the general case.
    f.turn = rng() % 2 ? 0 : u(rng) * 360;
    f.scale = rng() % 2 ? 1 : 0.5f + u(rng) * 1.5f;
    f.opacity = 0.2f + u(rng) * 0.8f;
    if (rng() % 4 == 0) f.tint = {255, 120, 60};
    // Several of these results depend on the pixels already there. Adding a figure a second time
    // over its own last frame would brighten it, so a damaged box has to be rebuilt from the clear
    // upwards.
    const BlendFunc blends[] = {BlendFunc::alphaPremultiplied(), BlendFunc::additive(), BlendFunc::disable(),
                                BlendFunc{BlendFactor::DST_ALPHA, BlendFactor::ZERO},
                                BlendFunc{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA}};
    f.blend = blends[rng() % 5];
    f.clipped = rng() % 4 == 0;
    f.fill = rng() % 6 == 0;
    return f;
  }

  // One to three changes, or none.
  void change(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-3, 3);
    // No change at all comes up about one time in four, which gives the unchanged frames that the
    // first test counts.
    for (int n = static_cast<int>(rng() % 4); n > 0; --n) {
      // With no figures the index is 0 and must not be used; the cases below check for that
      // themselves.
      const size_t i = figures.empty() ? 0 : rng() % figures.size();
      switch (rng() % 9) {
        case 0:
          // The new figure goes in before figure i, so it is drawn beneath at least one other
          // unless the list was empty.
          figures.insert(figures.begin() + static_cast<long>(figures.empty() ? 0 : i), randomFigure(rng));
          break;
        case 1:
          if (!figures.empty()) figures.erase(figures.begin() + static_cast<long>(i));
          break;
        case 2:
        case 3:
          if (!figures.empty()) figures[i].x += u(rng), figures[i].y += u(rng);
          break;
        case 4:
          if (!figures.empty()) figures[i].opacity = std::clamp(figures[i].opacity + u(rng) / 10, 0.0f, 1.0f);
          break;
        case 5:
          if (!figures.empty()) figures[i].turn += u(rng) * 5;
          break;
        case 6: {
          // Dabs on the canvas, one or scattered over its rows, reported as the brush reports them, or
          // through writable pixels.
          const bool reported = rng() % 2;
          for (int dabs = rng() % 2 ? 1 : 1 + static_cast<int>(rng() % 6); dabs > 0; --dabs) {
            // A dab is 4 x 3 pixels, so the largest start, (35, 26), ends at column 38 and row 28,
            // inside the 40 x 30 canvas.
            const int x = static_cast<int>(rng() % 36), y = static_cast<int>(rng() % 27);
            uint32_t* p = reported ? canvas->pixelsToPaint() : canvas->data();
            // The blue varies with the dab's number, so dabs of one change that overlap still
            // differ.
            for (int dy = 0; dy < 3; ++dy)
              for (int dx = 0; dx < 4; ++dx) p[(y + dy) * 40 + x + dx] = argb(200, 150, 20, 90 + dabs);
            canvas->painted(x, y, x + 4, y + 3);
          }
          break;
        }
        case 7:
          clip.origin.x += u(rng), clip.size.height += u(rng);
          break;
        case 8:
          // The last figure swaps with the first, which moves them across the whole drawing order.
          if (figures.size() > 1) std::swap(figures[i], figures[(i + 1) % figures.size()]);
          break;
      }
    }
  }
};

// Both textures must be W x H at four bytes a pixel; alpha is compared too, with no tolerance.
bool samePixels(const Texture& a, const Texture& b) {
  return std::memcmp(a.data(), b.data(), size_t(W) * H * 4) == 0;
}

// The reference uses no cache, boxes or bands, so a difference can come from any of these as well
// as from the plan.
TexturePtr drawnWhole(const DrawList& list) {
  auto t = Texture::create(W, H);
  Renderer r(*t, PPP);
  list.replay(r);
  return t;
}

struct Counts {
  int whole = 0, partial = 0, unchanged = 0;
};

// Frames drawn into one target by their damage, as the host draws them, through the cache, on one
// thread or in bands.
Counts playAndCompare(uint32_t seed, int frames, int threads) {
  std::mt19937 rng(seed);
  Scene scene;
  for (int i = 0; i < 12; ++i) scene.figures.push_back(scene.randomFigure(rng));
  // One target serves all the frames: pixels outside the boxes have to be right from earlier
  // frames, which is what makes a missed change show.
  auto target = Texture::create(W, H);
  FrameDamage damage;
  ScaleCache cache;
  BandPainter bands(threads);
  Counts counts;
  for (int frame = 0; frame < frames; ++frame) {
    scene.change(rng);
    DrawList list = scene.record();
    const FrameDamage::Plan plan = damage.plan(list, *target, PPP);
    (plan.whole ? counts.whole : plan.boxes.empty() ? counts.unchanged : counts.partial)++;
    // A plan that is not whole and has no boxes means the target already holds this frame, so
    // neither the renderer nor the cache is touched.
    if (plan.whole || !plan.boxes.empty()) {
      if (threads > 1) {
        // A null pointer stands for the whole frame, while a pointer limits the bands to those
        // boxes.
        bands.paint(list, *target, PPP, &cache, plan.whole ? nullptr : &plan.boxes);
      } else {
        Renderer r(*target, PPP);
        r.useCache(&cache);
        if (!plan.whole) r.limitTo(plan.boxes);
        list.replay(r);
      }
      cache.endFrame();
    }
    const bool same = samePixels(*target, *drawnWhole(list));
    EXPECT_TRUE(same) << "seed " << seed << ", frame " << frame << ", " << threads << " threads";
    // Later frames build on this target, so they would only repeat the same failure.
    if (!same) break;
    // The list is moved away here, so the comparison above has to come first. Unchanged frames are
    // kept too.
    damage.keep(std::move(list), *target, PPP);
  }
  return counts;
}

}  // namespace

TEST(FrameDamage, FramesDrawnByTheirDamageAreBitForBitTheWholeFrames) {
  for (int threads : {1, 3}) {
    Counts all;
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
      const Counts c = playAndCompare(seed, 120, threads);
      all.whole += c.whole, all.partial += c.partial, all.unchanged += c.unchanged;
    }
    // The play must have gone through every kind of frame, most of them drawn in part.
    EXPECT_GT(all.partial, 200) << threads << " threads";
    EXPECT_GT(all.unchanged, 40) << threads << " threads";
    // Each of the four plays starts with an empty FrameDamage, so its first frame is whole.
    EXPECT_GE(all.whole, 4) << threads << " threads";
  }
}

TEST(FrameDamage, TheDamageHoldsWhatChangedAndNothingFarFromIt) {
  Scene scene;
  scene.figures = {Figure{1, 10, 10}, Figure{2, 10, 45}};
  const DrawList before = scene.record();
  EXPECT_TRUE(FrameDamage::between(before, scene.record(), PPP, W, H).empty()) << "the same frame again";

  auto covers = [](const std::vector<PixelBox>& boxes, int x, int y) {
    // Boxes are half open: x1 and y1 lie just outside.
    for (const PixelBox& b : boxes)
      if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
    return false;
  };
  // (x, y) in points, y up: the first figure's old and new places, the second's place.
  auto pixel = [](float x, float y) { return std::pair{static_cast<int>(x * PPP), static_cast<int>(H - y * PPP)}; };
  scene.figures[0].x += 20;
  const auto moved = FrameDamage::between(before, scene.record(), PPP, W, H);
  // The points become pixels (22, 98) and (62, 98). The old place must be repainted to remove the
  // figure, the new one to show it.
  for (auto [x, y] : {pixel(11, 11), pixel(31, 11)}) EXPECT_TRUE(covers(moved, x, y)) << x << "," << y;
  auto [fx, fy] = pixel(12, 47);
  EXPECT_FALSE(covers(moved, fx, fy)) << "the figure that stayed";

  // Puts the figure back, so that the canvas is the only difference from the first list.
  scene.figures[0].x -= 20;
  scene.canvas->pixelsToPaint()[0] = argb(255, 1, 2, 3);
  scene.canvas->painted(0, 0, 1, 1);
  const auto painted = FrameDamage::between(before, scene.record(), PPP, W, H);
  ASSERT_FALSE(painted.empty()) << "a painted canvas is another drawing";
  // Canvas pixel 0 is its top left corner, at frame pixel (90, 30); this looks one pixel further
  // in, at (91, 31).
  EXPECT_TRUE(covers(painted, 45 * 2 + 1, H - 45 * 2 + 1));
  EXPECT_FALSE(covers(painted, fx, fy));
  // Row 58 shows canvas row 28, far below the painted row 0.
  EXPECT_FALSE(covers(painted, 45 * 2 + 1, H - 30 * 2 - 2)) << "the canvas's rows that stayed";
}

TEST(FrameDamage, AWholeFrameIsDrawnWhenTheTargetOrItsPastIsAnother) {
  Scene scene;
  scene.figures = {Figure{1, 10, 10}};
  const DrawList list = scene.record();
  auto target = Texture::create(W, H);
  FrameDamage damage;
  EXPECT_TRUE(damage.plan(list, *target, PPP).whole) << "the first frame";
  damage.keep(list, *target, PPP);
  EXPECT_FALSE(damage.plan(list, *target, PPP).whole);
  EXPECT_TRUE(damage.plan(list, *target, PPP).boxes.empty());

  EXPECT_TRUE(damage.plan(list, *Texture::create(W, H), PPP).whole) << "another target";
  EXPECT_TRUE(damage.plan(list, *target, 1).whole) << "another scale";
  // Leaves out command 0, the clear. Without it the result depends on what the target held, so
  // repainting boxes cannot give the same frame.
  DrawList noClear;
  for (size_t i = 1; i < list.commands().size(); ++i) noClear.add(list.commands()[i]);
  EXPECT_TRUE(damage.plan(noClear, *target, PPP).whole) << "a list that draws over the last frame";
  // The 40 x 30 texture spans 20 x 15 points, and at scale 4 all 80 x 60 points of the frame.
  scene.figures.push_back({0, 0, 0, 0, 4});  // the background again, four times as large
  EXPECT_TRUE(damage.plan(scene.record(), *target, PPP).whole) << "damage over most of the target";
  // No pixel is altered; the report of a write alone is enough to make the kept frame unusable.
  target->painted(0, 0, 1, 1);
  EXPECT_TRUE(damage.plan(list, *target, PPP).whole) << "a target written since";
  // Takes the target as it now stands, so the whole frame expected below is due to forget() alone.
  damage.keep(list, *target, PPP);
  damage.forget();
  EXPECT_TRUE(damage.plan(list, *target, PPP).whole) << "forgotten";
}
