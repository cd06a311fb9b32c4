/*
 * Checks that leaving out drawings hidden under opaque ones does not change a single pixel of the
 * frame. Helpers build textures and draw commands by hand, and Play combines them into random but
 * repeatable frames. The main test draws each frame twice, as given and as cut by OpaqueCover, and
 * compares the memory of the two targets. Two further tests fix the rules by example: which
 * commands cover which pixels, and which commands are left after a cut. Rectangles in commands are
 * in points with y up, while boxes are in pixels with y down, at PPP pixels a point.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Pixels.h"
#include "engine/BandPainter.h"
#include "engine/OpaqueCover.h"
#include "engine/Renderer.h"
#include "engine/ScaleCache.h"

using namespace engine;
using testpx::argb;

namespace {

// The target is measured in pixels; at two pixels a point it spans 160 by 120 points, which is the
// range the random positions are chosen for.
constexpr int W = 320, H = 240;
constexpr float PPP = 2;

// Opaque pictures (a photo, a background) and figures with soft, clear and half-clear parts.
TexturePtr picture(int w, int h, bool opaque, int seed) {
  auto t = Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // In a figure every fifth diagonal is clear, and the remaining pixels are opaque or have
      // alpha 130 depending on whether a sum of their coordinates is odd.
      const uint32_t a = opaque ? 255 : (x + y + seed) % 5 == 0 ? 0 : (x * 7 + y * 3 + seed) % 2 ? 255 : 130;
      // Colours are stored premultiplied, so no channel may exceed alpha. The remainder by a + 1
      // ensures that: alpha 130 allows 0 to 130, and alpha 0 allows only 0.
      t->data()[y * w + x] = argb(a, (x * 37 + seed) % (a + 1), (y * 53) % (a + 1), ((x ^ y) * 11) % (a + 1));
    }
  t->findOpaque();
  t->fixPixels();
  return t;
}

// A figure with an opaque body in it: boxes of whole alpha whose edges and surroundings are not.
TexturePtr bodied(int w, int h, PixelBox body, int seed) {
  TexturePtr t = picture(w, h, false, seed);
  uint32_t* p = t->data();
  // Setting the alpha bits keeps the colours as they are, which stays valid because a channel is
  // at most 255. The pattern around the body is untouched, so filtering at its edges mixes in
  // softer pixels.
  for (int y = body.y0; y < body.y1; ++y)
    for (int x = body.x0; x < body.x1; ++x) p[y * w + x] |= 0xff000000u;
  t->fixPixels();
  // The search must follow the last write, as taking the pixels for writing drops any boxes found
  // before.
  t->findOpaqueBoxes();
  return t;
}

DrawCommand texture(const TexturePtr& t, Rect source, Size size, AffineTransform m, float opacity = 1,
                    BlendFunc blend = BlendFunc::alphaPremultiplied(), Color3B tint = Color3B::white()) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Texture;
  c.texture = t;
  c.textureChanges = t->changes();
  // The source rectangle is in texture pixels while the size is in points, so a size of source /
  // PPP under a scale of 1 draws one target pixel for each source pixel.
  c.rect = source, c.size = size, c.nodeToWorld = m, c.opacity = opacity, c.blend = blend, c.tint = tint;
  return c;
}

DrawCommand fill(Rect local, AffineTransform m, Color4B color, float opacity = 1) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Fill;
  c.rect = local, c.nodeToWorld = m, c.color = color, c.opacity = opacity;
  return c;
}

DrawCommand clear(Color4B color) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Clear;
  c.color = color;
  return c;
}

// Random frames of opaque and other drawings over one another, most of them upright, all five operators,
// tints, fades, clips, scales near and far from 1, flips, turns and source rectangles of part pixels.
struct Play {
  // Every choice draws from this one generator, so adding, removing or reordering a draw changes
  // all that follows it for a given seed.
  std::mt19937 rng;
  std::vector<TexturePtr> opaque{picture(80, 60, true, 1), picture(26, 18, true, 2), picture(120, 100, true, 3)};
  std::vector<TexturePtr> figures{picture(40, 32, false, 4), picture(18, 14, false, 5),
                                  bodied(150, 130, {21, 14, 133, 117}, 6), bodied(96, 110, {17, 20, 85, 96}, 7)};

  explicit Play(uint32_t seed) : rng(seed) {}
  float u(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  // True about once in the given number of calls.
  bool one(int in) { return rng() % in == 0; }

  DrawCommand drawing() {
    // About one drawing in six is a plain colour, sometimes turned, see-through or faded; the rest
    // are textures, half of them from the opaque set.
    if (one(6)) {
      const Color4B color{static_cast<uint8_t>(rng()), 90, 40, one(2) ? uint8_t(255) : uint8_t(140)};
      AffineTransform m = AffineTransform::translation(u(-10, 140), u(-10, 110));
      if (one(4)) m = m * AffineTransform::rotationDegrees(u(0, 360));
      return fill(Rect(0, 0, u(4, 120), u(4, 100)), m, color, one(3) ? u(0.3f, 1) : 1);
    }
    const TexturePtr& t = one(2) ? opaque[rng() % opaque.size()] : figures[rng() % figures.size()];
    const float tw = t->getPixelsWide(), th = t->getPixelsHigh();
    Rect source(0, 0, tw, th);
    // The part stays inside the texture: it starts at most a third of the way in and is at most
    // two thirds long.
    if (one(4)) source = Rect(u(0, tw / 3), u(0, th / 3), tw / 2 + u(0, tw / 6), th / 2 + u(0, th / 6));
    if (one(10)) source = Rect(-2, -1, tw + 3, th + 2);  // past the texture
    // Whole points on the pixel grid now and then, so that some are copied unfiltered.
    const bool grid = one(3);
    // Off the grid, about a third of the drawings shrink across and the others range from nearly
    // their own size to 2.5 times. The height often gets a scale of its own, so the two axes are
    // filtered differently.
    const float sx = grid ? 1 : one(3) ? u(0.4f, 0.95f) : u(0.95f, 2.5f);
    const float sy = grid ? 1 : one(4) ? sx : u(0.4f, 2.5f);
    AffineTransform m = AffineTransform::translation(grid ? float(rng() % 140) : u(-20, 140),
                                                     grid ? float(rng() % 110) : u(-20, 110));
    if (one(8)) m = m * AffineTransform::rotationDegrees(u(0, 360));
    // The shift by the full width brings the mirrored picture back over its own place. The scale
    // is applied before the mirroring, so at scales other than 1 it is the right edge of the
    // unscaled picture that stays put.
    if (one(8)) m = m * AffineTransform::scaling(-1, 1) * AffineTransform::translation(-source.size.width / PPP, 0);
    m = m * AffineTransform::scaling(sx, sy);
    const BlendFunc blends[] = {BlendFunc::alphaPremultiplied(), BlendFunc::alphaNonPremultiplied(),
                                BlendFunc::additive(), BlendFunc::disable(),
                                BlendFunc{BlendFactor::DST_ALPHA, BlendFactor::ZERO},
                                BlendFunc{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA}};
    // At least half the drawings use the ordinary operator, so enough of them can hide what lies
    // below.
    const BlendFunc blend = one(2) ? blends[0] : blends[rng() % 6];
    const Color3B tint = one(5) ? Color3B{255, 100, 40} : Color3B::white();
    return texture(t, source, Size(source.size.width / PPP, source.size.height / PPP), m, one(5) ? u(0, 1) : 1,
                   blend, tint);
  }

  DrawList frame() {
    DrawList list;
    // Half the frames start from a clear ground, half from an opaque one.
    list.add(clear({10, 20, 30, static_cast<uint8_t>(one(2) ? 255 : 0)}));
    int depth = 0;
    for (int n = 4 + static_cast<int>(rng() % 14); n > 0; --n) {
      // Clips nest at most two deep. The depth counts open ones, so a pop is added only when there
      // is a clip to close.
      if (one(7) && depth < 2) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::PushClip;
        c.rect = Rect(u(-10, 100), u(-10, 80), u(10, 120), u(10, 100));
        list.add(c);
        ++depth;
      } else if (depth > 0 && one(5)) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::PopClip;
        list.add(c);
        --depth;
      }
      list.add(drawing());
    }
    // Clips still open are closed here, which leaves the list balanced and the drawing that
    // follows unclipped.
    for (; depth > 0; --depth) {
      DrawCommand c;
      c.kind = DrawCommand::Kind::PopClip;
      list.add(c);
    }
    // Now and then a photo or a figure's body over the middle of it all, with a figure or two over it.
    if (one(3)) {
      // Indexes 2 and 3 are the two figures with an opaque body, which can hide things even though
      // the texture as a whole is not opaque.
      const TexturePtr& t = one(2) ? opaque[0] : figures[2 + rng() % 2];
      const float s = u(0.8f, 2.5f), tw = t->getPixelsWide(), th = t->getPixelsHigh();
      list.add(texture(t, Rect(0, 0, tw, th), Size(tw / PPP * s, th / PPP * s),
                       AffineTransform::translation(u(-20, 60), u(-20, 50)), 1,
                       one(3) ? BlendFunc::disable() : BlendFunc::alphaPremultiplied()));
      for (int n = static_cast<int>(rng() % 3); n > 0; --n) list.add(drawing());
    }
    return list;
  }

  std::vector<PixelBox> damage() {
    std::vector<PixelBox> boxes;
    for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
      const int x = static_cast<int>(rng() % W), y = static_cast<int>(rng() % H);
      // A box may reach past the right or bottom edge of the target, so limiting to damage has to
      // cope with that too.
      boxes.push_back({x, y, x + 1 + static_cast<int>(rng() % 120), y + 1 + static_cast<int>(rng() % 100)});
    }
    return boxes;
  }
};

struct Way {
  // With one thread the list is replayed straight into a renderer; with more it goes through the
  // band painter.
  int threads;
  bool limited;
};

// Draws the list as the host does: through the cache, on one thread or in bands, within damage or not.
void draw(const DrawList& list, Texture& target, ScaleCache& cache, BandPainter* bands,
          const std::vector<PixelBox>* damage) {
  if (bands) {
    bands->paint(list, target, PPP, &cache, damage);
  } else {
    Renderer r(target, PPP);
    r.useCache(&cache);
    // The limit must be set before the replay, since it applies to what is drawn afterwards.
    // Without damage the whole target is open.
    if (damage) r.limitTo(*damage);
    list.replay(r);
  }
  // Both ways end the frame on the cache, so what it keeps from frame to frame follows the same
  // count.
  cache.endFrame();
}

}  // namespace

TEST(OpaqueCover, FramesDrawnWithoutWhatIsHiddenAreBitForBitTheWholeFrames) {
  int cutLists = 0, left = 0, pieces = 0;
  for (Way way : {Way{1, false}, Way{1, true}, Way{3, false}, Way{3, true}}) {
    BandPainter bands(way.threads);
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      // The thread count and the damage flag add 1, 2, 3 or 4 to the seed, so no two of the
      // sixteen runs play the same frames.
      Play play(seed * 31 + way.threads + way.limited);
      // Each variant has its own cache, so layers kept from the whole frames cannot slip into the
      // cut ones and hide a difference.
      ScaleCache plainCache, cutCache;
      for (int frame = 0; frame < 50; ++frame) {
        // Each list is drawn in four frames running, so that its still drawings are kept as layers.
        const DrawList list = play.frame();
        const std::vector<PixelBox> boxes = play.damage();
        for (int again = 0; again < 4; ++again) {
          // Both targets start from the same colour, so pixels outside the damage must match as
          // well.
          auto plain = testpx::filled(W, H, argb(255, 1, 2, 3)), cut = testpx::filled(W, H, argb(255, 1, 2, 3));
          DrawList uncovered;
          const std::vector<PixelBox>* damage = way.limited ? &boxes : nullptr;
          // The result tells whether anything was cut. If not, the original list is drawn again,
          // and the comparison then only shows that the two caches agree.
          const bool any = OpaqueCover::cut(list, PPP, W, H, uncovered, damage);
          draw(list, *plain, plainCache, way.threads > 1 ? &bands : nullptr, damage);
          draw(any ? uncovered : list, *cut, cutCache, way.threads > 1 ? &bands : nullptr, damage);
          const bool same = std::memcmp(plain->data(), cut->data(), size_t(W) * H * 4) == 0;
          ASSERT_TRUE(same) << "seed " << seed << ", frame " << frame << ", " << way.threads << " threads"
                            << (way.limited ? ", within damage" : "");
          // The same list is cut four times, so it is counted on the first pass alone.
          if (again || !any) continue;
          ++cutLists;
          // Counts either the clip commands or all the others, depending on the flag.
          auto count = [](const DrawList& l, bool clips) {
            return std::count_if(l.commands().begin(), l.commands().end(), [&](const DrawCommand& c) {
              return (c.kind == DrawCommand::Kind::PushClip || c.kind == DrawCommand::Kind::PopClip) == clips;
            });
          };
          // Fewer drawings than before means some were hidden whole; more clips means some were
          // hidden in part and are drawn in pieces.
          left += count(uncovered, false) < count(list, false);
          pieces += count(uncovered, true) > count(list, true);
        }
      }
    }
  }
  // The play must have hidden drawings whole and in part.
  EXPECT_GT(cutLists, 200);
  EXPECT_GT(left, 50);
  EXPECT_GT(pieces, 20);
}

TEST(OpaqueCover, OnlyWhatSetsItsPixelsWhateverLayUnderThemCovers) {
  const TexturePtr photo = picture(40, 30, true, 1), figure = picture(40, 30, false, 2);
  const TexturePtr body = bodied(100, 100, {20, 20, 90, 90}, 3);
  // The cases below assume a single body box, so the test stops here if the pattern around it has
  // produced another.
  ASSERT_EQ(body->opaqueBoxes().size(), 1u);
  const AffineTransform low = AffineTransform::translation(10, 5);  // pixels (20, 10) at 1:1, (20, 0) at 1.1
  const Rect whole(0, 0, 40, 30);
  const Size size(20, 15);  // one pixel a source pixel at PPP 2
  const AffineTransform at = AffineTransform::translation(10, 20);  // pixels (20, 50) .. (60, 80)
  const BlendFunc copy = BlendFunc::disable(), add = BlendFunc::additive();
  struct Case {
    const char* what;
    DrawCommand command;
    std::vector<PixelBox> covered;
  };
  // The boxes follow from the target of 160 by 120 pixels. The body starts at texture pixel (20,
  // 20), so drawn from (20, 10) at 1:1 it covers from (40, 30) to (110, 100). Scaled by 1.5 and
  // 1.1 its edges fall at 50 and 155 across and at 22 and 99 down; the covered box stays one pixel
  // inside each, giving 51 to 154 and 23 to 98. The opaque colour ends at 40.4 across, so the part
  // pixel is not covered.
  const Case cases[] = {
      {"an opaque picture on the grid", texture(photo, whole, size, at), {{20, 50, 60, 80}}},
      {"copied", texture(photo, whole, size, at, 1, copy), {{20, 50, 60, 80}}},
      {"tinted", texture(photo, whole, size, at, 1, copy, {100, 200, 50}), {{20, 50, 60, 80}}},
      {"scaled: only pixels filtered from whole source pixels, a texel inside its edges",
       texture(photo, whole, Size(40, 30), at), {{22, 22, 98, 78}}},
      {"cut off by the target", texture(photo, whole, size, AffineTransform::translation(-5, 20)), {{0, 50, 30, 80}}},
      {"a figure with clear parts", texture(figure, whole, size, at), {}},
      {"a figure's body on the grid", texture(body, Rect(0, 0, 100, 100), Size(50, 50), low), {{40, 30, 110, 100}}},
      {"part of it", texture(body, Rect(50, 0, 50, 100), Size(25, 50), low), {{20, 30, 60, 100}}},
      {"scaled", texture(body, Rect(0, 0, 100, 100), Size(75, 55), low), {{51, 23, 154, 98}}},
      {"a faded body", texture(body, Rect(0, 0, 100, 100), Size(50, 50), low, 0.5f), {}},
      {"faded", texture(photo, whole, size, at, 0.99f), {}},
      {"added", texture(photo, whole, size, at, 1, add), {}},
      {"turned", texture(photo, whole, size, at * AffineTransform::rotationDegrees(10)), {}},
      {"its source past the texture", texture(photo, Rect(-1, 0, 41, 30), size, at), {}},
      {"an opaque colour", fill(Rect(0, 0, 10.2f, 5), at, {1, 2, 3, 255}), {{20, 70, 40, 80}}},
      {"a see-through colour", fill(Rect(0, 0, 10, 5), at, {1, 2, 3, 254}), {}},
      {"a faded colour", fill(Rect(0, 0, 10, 5), at, {1, 2, 3, 255}, 0.5f), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(OpaqueCover::covers(c.command, PPP, 160, 120), c.covered) << c.what;
}

TEST(OpaqueCover, AHiddenDrawingIsLeftOutAndAHalfHiddenOneDrawnAroundWhatHidesIt) {
  const int w = 320, h = 240;
  const TexturePtr photo = picture(200, 160, true, 1), figure = picture(160, 120, false, 2);
  DrawList list;
  list.add(clear({0, 0, 0, 0}));
  // This figure spans the whole target of 320 by 240 pixels. The small one added next lands on
  // pixels (80, 130) to (120, 160), well inside the photo's (60, 40) to (260, 200).
  list.add(texture(figure, Rect(0, 0, 160, 120), Size(160, 120), AffineTransform::identity()));
  list.add(texture(figure, Rect(0, 0, 40, 30), Size(20, 15), AffineTransform::translation(40, 40)));
  list.add(texture(photo, Rect(0, 0, 200, 160), Size(100, 80), AffineTransform::translation(30, 20)));
  DrawList cut;
  ASSERT_TRUE(OpaqueCover::cut(list, PPP, w, h, cut));
  // The clear goes on: the photo covers only part of the target. The small figure under the photo goes;
  // the large one is drawn under one clip of four pieces round the photo.
  std::vector<DrawCommand::Kind> kinds;
  for (const DrawCommand& c : cut.commands()) kinds.push_back(c.kind);
  using K = DrawCommand::Kind;
  EXPECT_EQ(kinds, (std::vector<K>{K::Clear, K::PushClip, K::Texture, K::PopClip, K::Texture}));
  // The covering drawing itself must come through unchanged.
  EXPECT_EQ(cut.commands().back(), list.commands().back());
  const PixelBox underPhoto{60, 40, 260, 200};
  const std::vector<PixelBox>& pieces = cut.commands()[1].pieces;
  EXPECT_EQ(pieces.size(), 4u);
  int64_t area = 0;
  for (const PixelBox& p : pieces) {
    // A piece that overlapped the photo would draw hidden pixels again. Together with the sum
    // below, 76800 - 32000 = 44800, this shows that the pieces leave no gap and do not overlap.
    EXPECT_TRUE(p.x1 <= underPhoto.x0 || p.x0 >= underPhoto.x1 || p.y1 <= underPhoto.y0 || p.y0 >= underPhoto.y1);
    area += int64_t(p.x1 - p.x0) * (p.y1 - p.y0);
  }
  EXPECT_EQ(area, 320 * 240 - 200 * 160) << "the figure's reach but the photo, once";

  DrawList under;
  under.add(clear({0, 0, 0, 0}));
  under.add(texture(photo, Rect(0, 0, 200, 160), Size(100, 80), AffineTransform::translation(30, 20)));
  // A clear that is hidden only in part is not cut into pieces, so there is nothing to gain here
  // and the result is false.
  EXPECT_FALSE(OpaqueCover::cut(under, PPP, w, h, cut)) << "nothing under the photo but part of the clear";
  const TexturePtr whole = picture(w, h, true, 3);
  under.add(texture(whole, Rect(0, 0, w, h), Size(w / PPP, h / PPP), AffineTransform::identity()));
  // The output list is used again from the earlier cuts; one command at the end shows that old
  // contents do not stay in it.
  ASSERT_TRUE(OpaqueCover::cut(under, PPP, w, h, cut));
  EXPECT_EQ(cut.commands().size(), 1u) << "a photo over the whole target hides the clear too";

  // Within damage, a drawing whose hidden part the damage misses is drawn whole, as it saves nothing
  // there; one whose hidden part it meets is drawn in the pieces the damage meets, one at least (which may
  // draw nothing), so that what the renderer keeps of the figure stays.
  auto within = [&](const std::vector<PixelBox>& damage) {
    // The small figure goes wherever the damage lies, so the cut succeeds each time and only the
    // treatment of the large figure varies.
    EXPECT_TRUE(OpaqueCover::cut(list, PPP, w, h, cut, &damage)) << "the small figure is hidden whole";
    std::vector<DrawCommand::Kind> k;
    for (const DrawCommand& c : cut.commands()) {
      k.push_back(c.kind);
      if (c.kind == K::PushClip) EXPECT_EQ(c.pieces.size(), 1u);
    }
    return k;
  };
  const std::vector<K> drawnWhole{K::Clear, K::Texture, K::Texture};
  const std::vector<K> onePiece{K::Clear, K::PushClip, K::Texture, K::PopClip, K::Texture};
  // The damage ends at row 40, exclusive, and the photo starts at row 40, so they touch without
  // meeting.
  EXPECT_EQ(within({{250, 0, 320, 40}}), drawnWhole) << "away from the photo";
  EXPECT_EQ(within({{0, 0, 10, 10}, {300, 230, 320, 240}}), drawnWhole) << "in two corners";
  // Both boxes lie inside the photo, so no visible part of the large figure is damaged, yet one
  // piece is kept.
  EXPECT_EQ(within({{100, 100, 120, 120}, {140, 90, 150, 100}}), onePiece) << "within the photo";
  // The box within the photo brings about the cut, and the corner box meets just one of the four
  // pieces.
  EXPECT_EQ(within({{0, 0, 10, 10}, {100, 100, 120, 120}}), onePiece) << "in a corner and within the photo";
}
