/*
 * Assembles preview pictures by painting layers onto a Composer canvas and saving each one as a
 * PNG. Positions come from the placement constants, and later layers cover earlier ones, so the
 * order of the blits is part of each picture. The bench strips, home screen, carousel and
 * per-character scenes use separate canvases, while the makeup and dress scenes share one helper
 * that takes an offset and scale. Each canvas's missing() result is added to one total, which
 * becomes the exit status once all the pictures have been attempted.
 */
#include "Previews.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Composer.h"
#include "Placement.h"

namespace content {

namespace p = placement;

namespace {

// The format must consume exactly one int. snprintf cuts a result longer than 127 characters, so
// keep path patterns short.
std::string n(const char* fmt, int v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// Indexed by character number, which starts at 1, so slot 0 only holds the place.
const char* DEFAULT_HAIR[] = {"", "makeup/hair/makeup-hair-28.png", "makeup/hair/makeup-hair-6.png",
                              "makeup/hair/makeup-hair-2.png"};

// The makeup layer's children, shown at the given mapping; paint layers shown whole so they can be judged.
void makeupLayer(Composer& c, int character, int variant, double ox, double oy, double s) {
  // The remainder is taken before 1 is added, which keeps the file number in 1 to 5 for a
  // non-negative variant: 0 gives 1, 3 gives 4, 5 wraps to 1. The parts below follow the same
  // pattern with their own counts.
  c.blit(n("makeup/blusher/normal/makeup-blusher-%d.png", 1 + variant % 5), p::BLUSHER.x, p::BLUSHER.y, ox,
         oy, s);
  c.blit(n("makeup/lipstick/normal/makeup-lipstick-%d.png", 1 + variant % 8), p::LIPS.x, p::LIPS.y, ox, oy,
         s);
  c.blit(n("makeup/eyeshadow/makeup-eyeshadow-%d.png", 1 + variant % 10), p::EYESHADOW.x, p::EYESHADOW.y, ox,
         oy, s);
  c.blit(n("makeup/eyeline/makeup-eyeline-%d.png", 1 + variant % 6), p::EYELINE.x, p::EYELINE.y, ox, oy, s);
  // The multiplier spreads neighbouring variants across the set: 0, 1, 2 and 3 pick 1, 7, 13 and
  // 19.
  c.blit(n("makeup/eyelash/makeup-eyelash-%d.png", 1 + variant * 6 % 20), p::EYELASH.x, p::EYELASH.y, ox, oy,
         s);
  c.blit(n("makeup/eyebrow/makeup-brow-%d.png", 1 + variant % 6), p::BROWS.x, p::BROWS.y, ox, oy, s);
  c.blit(n("makeup/pupil/makeup-pupil-%d.png", 1 + variant * 2 % 9), p::PUPILS.x, p::PUPILS.y, ox, oy, s);
  // The 0 before %d is a literal character, not padding: variant 1 gives necklace-04 and variant 3
  // gives necklace-010.
  c.blit(n("makeup/necklace/necklace-0%d.png", 1 + variant * 3 % 17), p::NECKLACE.x, p::NECKLACE.y, ox, oy,
         s);
  c.blit("spa/spa-lash.png", p::EYELASH.x, p::EYELASH.y, ox, oy, s);
  // Variant 0 keeps the character's own hair; variants 1, 2 and 3 pick styles 8, 15 and 22
  // whatever the character.
  c.blit(variant ? n("makeup/hair/makeup-hair-%d.png", 1 + variant * 7 % 35) : DEFAULT_HAIR[character],
         p::HAIR.x, p::HAIR.y, ox, oy, s, p::HAIR_SCALE);
  c.blit(n("makeup/earrings/earrings-0%d.png", 1 + variant * 5 % 18), p::EARRINGS.x, p::EARRINGS.y, ox, oy,
         s);
  c.blit(n("makeup/headwear/headdress-0%d.png", 1 + variant * 4 % 15), p::HEADWEAR.x, p::HEADWEAR.y, ox, oy,
         s);
}

}  // namespace

// Every page of a bench over the scene's face, one strip of six screens.
template <size_t N>
int benchStrip(const std::string& assets, const std::string& out, const std::string& model,
               const p::BenchSpot (&bench)[N]) {
  Composer c(assets, 640 * 6, 1136);
  for (int page = 1; page <= 6; ++page) {
    // Each page is shifted by whole screens, so page 1 starts at 0 and page 6 at 3200.
    double ox = (page - 1) * 640;
    c.blit("backgrounds/background-1-2.jpg", 0, 0, ox);
    c.blit(model, p::MODEL.x, p::MODEL.y, ox);
    c.blit("spa/bra.png", p::BRA.x, p::BRA.y, ox);
    // Searching backwards from position 0 can match only at the start, so this tests for the spa/
    // prefix.
    if (model.rfind("spa/", 0) == 0) {
      c.blit("spa/spa-hair1.png", p::SPA_HAIR.x, p::SPA_HAIR.y, ox);
      c.blit("spa/spa-towel.png", p::TOWEL.x, p::TOWEL.y, ox);
    } else {
      c.blit(DEFAULT_HAIR[1], p::HAIR.x, p::HAIR.y, ox, 0, 1, p::HAIR_SCALE);
      c.blit("makeup/16.png", 4, 245, ox);
    }
    c.blit("menu/2.png", 0, 0, ox);
    for (const auto& t : bench) {
      if (t.page != page) continue;
      std::string shadow = t.image;
      // A tool's shadow is found by name: a path ending in 2a.png has its shadow in 2b.png. It is
      // painted before the tool so that the tool lies on top.
      auto dot = shadow.rfind("a.png");
      if (dot != std::string::npos && shadow.rfind("spa/tools/1", 0) != 0) {
        shadow.replace(dot, 5, "b.png");
        if (std::string(t.image) != "spa/tools/14a.png") c.blit(shadow, t.x, t.y, ox);
      }
      c.blit(t.image, t.x, t.y, ox);
    }
    c.blit("menu/11.png", 9, 1136 - 11 - 80, ox);
    c.blit("menu/5.png", 640 - 4 - 80, 1136 - 14 - 80, ox);
    // Works out to x = 467: an 80-wide button there ends at 547, 9 short of its neighbour at 556.
    c.blit("menu/4.png", 640 - 4 - 160 - 9, 1136 - 14 - 80, ox);
  }
  c.save(out);
  return c.missing();
}

int writePreviews(const std::vector<Entry>&, const std::string& assets, const std::string& out) {
  int missing = 0;
  missing += benchStrip(assets, out + "/preview-spa-bench.png", "spa/model-1.png", p::SPA_BENCH);
  missing += benchStrip(assets, out + "/preview-makeup-bench.png", "makeup/model-2.png", p::MAKEUP_BENCH);
  {
    Composer c(assets, 640, 1136);
    c.blit("backgrounds/background-3-2.jpg", 0, 0);
    c.blit("home/8i5.png", 0, 0);
    c.blit("home/1.png", p::HOME_TITLE_I5.x, p::HOME_TITLE_I5.y);
    c.blit("home/2.png", p::HOME_PLAY_I5.x, p::HOME_PLAY_I5.y);
    c.blit("home/7.png", 0, 0);
    c.blit("moregames/mg.png", 530, 8);
    missing += c.missing();
    c.save(out + "/preview-home.png");
  }
  {
    // The carousel as it stands after its opening turn: queen 1 in front, 2 and 3 behind.
    Composer c(assets, 640, 1136);
    c.blit("backgrounds/background-4-2.jpg", 0, 0);
    // Chosen so that the queens 120 degrees to either side stand exactly 200 from the middle, at x
    // = 120 and 520; R is about 230.9.
    const double R = 200 / std::sin(120 * M_PI / 180);
    // Painted back to front, so queen 1 must come last.
    for (int ch : {3, 2, 1}) {
      // f is 0 straight ahead or behind and 1 at the sides, where the front and back formulas meet
      // at scale 0.87 and y 546. Queen 2, at 120 degrees, has f of about 0.866, giving scale 0.853
      // and y 552.7.
      double a = (ch - 1) * 120 * M_PI / 180, f = std::abs(std::sin(a));
      bool back = std::cos(a) < 0;
      double scale = back ? 0.74 + 0.13 * f : 1 - 0.13 * f;
      double y = back ? 596 - f * 50 : 496 + f * 50;
      double x = 320 + R * std::sin(a);
      // Centre at (x, y), scaled about the centre.
      c.blit(n("characters/%da.png", ch), x - 260, y - 440, 0, 0, 1, scale);
      // These offsets are unscaled, which fits because queen 1 stands at angle 0 with scale 1; the
      // piece lands at (170, 408).
      if (ch == 1) c.blit("characters/1b.png", x - 260 + 260 - 150, y - 440 + 400 - 48);
    }
    missing += c.missing();
    c.save(out + "/preview-characters.png");
  }
  for (int ch = 1; ch <= 3; ++ch) {
    {
      Composer c(assets, 640, 1136);
      c.blit("backgrounds/background-1-2.jpg", 0, 0);
      c.blit(n("spa/model-%d.png", ch), p::MODEL.x, p::MODEL.y);
      c.blit("spa/bra.png", p::BRA.x, p::BRA.y);
      c.blit(n("spa/spa-hair%d.png", ch), p::SPA_HAIR.x, p::SPA_HAIR.y);
      c.blit("spa/spa-towel.png", p::TOWEL.x, p::TOWEL.y);
      c.blit("spa/spa-dirty.png", p::DIRT.x, p::DIRT.y);
      c.blit("spa/spa-acne.png", p::ACNE.x, p::ACNE.y);
      c.blit(n("spa/spa-brown-%d.png", ch), p::SPA_BROWS.x, p::SPA_BROWS.y);
      if (ch == 2) c.blit("spa/spa-frosting.png", p::FACE_MASK.x, p::FACE_MASK.y);
      // The closed lids go on before the eye mask, which would otherwise be painted over.
      if (ch == 3) {
        c.blit(n("spa/spa-closedeyes-%d.png", ch), p::CLOSED_EYES.x, p::CLOSED_EYES.y);
        c.blit("spa/spa-eyemask-left.png", p::EYE_MASK_LEFT.x, p::EYE_MASK_LEFT.y);
      }
      c.blit("menu/2.png", 0, 0);
      missing += c.missing();
      c.save(out + n("/preview-spa-%d.png", ch));
    }
    // Variant 0 shows the default look; ch, never 0 here, gives each character a different made-up
    // set.
    for (int variant : {0, ch}) {
      Composer c(assets, 640, 1136);
      c.blit("backgrounds/background-1-2.jpg", 0, 0);
      c.blit(n("makeup/model-%d.png", ch), p::MODEL.x, p::MODEL.y);
      c.blit("spa/bra.png", p::BRA.x, p::BRA.y);
      makeupLayer(c, ch, variant, 0, 0, 1);
      c.blit("menu/2.png", 0, 0);
      c.blit("menu/1.png", 499, 322);
      missing += c.missing();
      c.save(out + n("/preview-makeup-%d", ch) + (variant ? "-made-up.png" : ".png"));
    }
    {
      Composer c(assets, 640, 1136);
      c.blit("backgrounds/background-2-2.jpg", 0, 0);
      // The cape goes down before the body so that it hangs behind her. Multiples of ch give each
      // character other pieces, such as dresses 7, 14 and 21.
      c.blit(n("dress/capes/capes-0%d.png", ch * 3), p::CAPE.x, p::CAPE.y);
      c.blit(n("dress/model-body-%d.png", ch), p::BODY.x, p::BODY.y);
      c.blit(n("dress/shoes/shoes-0%d.png", ch * 2), p::SHOES.x, p::SHOES.y);
      c.blit(n("dress/dress/dress-0%d.png", ch * 7), p::DRESS.x, p::DRESS.y);
      c.blit(n("dress/gloves/gloves-0%d.png", ch * 3), p::GLOVES.x, p::GLOVES.y);
      c.blit(n("dress/scepter/hand-0%d.png", ch * 4), p::SCEPTRE.x, p::SCEPTRE.y);
      c.blit(n("dress/necklace/necklace-0%d.png", ch * 5), p::DRESS_NECKLACE.x, p::DRESS_NECKLACE.y);
      // The same offset and scale that closeUpToModel applies when drawBody draws the head, so the
      // close-up makeup lands on the smaller face.
      makeupLayer(c, ch, 0, p::MAKEUP_ON_MODEL.x, p::MAKEUP_ON_MODEL.y, p::MAKEUP_SCALE);
      missing += c.missing();
      c.save(out + n("/preview-dress-%d.png", ch));
    }
  }
  return missing ? 1 : 0;
}

}  // namespace content
