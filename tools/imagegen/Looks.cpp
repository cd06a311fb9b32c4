/*
 * Composes sheets of labelled cells from the generated pictures, so that layers can be judged as
 * they look together. Sheet lays out the grid and points one shared Composer at a cell, after
 * which the scene functions blit their layers from back to front in scene coordinates. The spa
 * sheet carries its state from cell to cell, while the makeup and dress sheets build each cell
 * afresh. Every sheet function saves its page and returns its missing count, and writeLooks adds
 * these up.
 */
#include "Looks.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Composer.h"
#include "Placement.h"

namespace content {

namespace p = placement;

namespace {

constexpr int QUEENS = 3;
constexpr int LABEL = 24;  // caption strip under each cell
constexpr int MARGIN = 60;  // title strip above the cells

// Expects a format that takes exactly one int. Text beyond 127 characters is cut off, so callers
// format just the short part of a path and join it to the folder themselves.
std::string n(const char* fmt, int v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// A scene rectangle (bottom-left, y up) and the scale it is shown at in a cell.
struct Crop {
  double x, y, w, h, scale;
  // Cuts off fractions, so the grid works in whole pixels: 340 by 240 at 0.5 gives 170 by 120.
  int cellW() const { return static_cast<int>(w * scale); }
  int cellH() const { return static_cast<int>(h * scale); }
};

// A page of cells in rows of at most `columns`.
class Sheet {
 public:
  // Leaves 8 pixels between cells and at the sides. Eleven columns of 170 make 11 * 178 + 8 =
  // 1966, and 32 rows of 120 make 60 + 32 * 152 = 4924.
  Sheet(const std::string& assets, const Crop& crop, int columns, int rows)
      : _crop(crop), _columns(columns),
        _c(assets, columns * (crop.cellW() + 8) + 8, MARGIN + rows * (crop.cellH() + LABEL + 8)) {}

  // Returns the Composer set up for scene coordinates within this cell. It is the same object each
  // time, so a cell has to be finished before cell() or page() is called again. Columns and rows
  // count from 0.
  Composer& cell(int column, int row, const std::string& caption) {
    double x = 8 + column * (_crop.cellW() + 8), y = MARGIN + row * (_crop.cellH() + LABEL + 8);
    // The view of the previous cell is still in force, and the caption is placed in page pixels.
    _c.wholePage();
    _c.label(caption, x + _crop.cellW() / 2.0, y + _crop.cellH() + 17);
    _c.view(x, y, _crop.cellW(), _crop.cellH(), _crop.x, _crop.y, _crop.scale);
    return _c;
  }
  // Leaves the current cell's view, so that titles and saving concern the whole sheet.
  Composer& page() {
    _c.wholePage();
    return _c;
  }
  int columns() const { return _columns; }

 private:
  Crop _crop;
  int _columns;
  Composer _c;
};

// ---- Spa: each treatment's effect, in the order the bench offers them.

struct SpaState {
  // The defaults are the face on arrival, with all three blemishes present. A null mask means that
  // none is worn.
  bool dirt = true, pimples = true, strayBrows = true;
  const char* mask = nullptr;
  bool slices = false, cream = false, eyesClosed = false;
};

void spaFace(Composer& c, int queen, const SpaState& s) {
  c.blit("backgrounds/background-1-2.jpg", 0, 0);
  c.blit(n("spa/model-%d.png", queen), p::MODEL.x, p::MODEL.y);
  if (s.cream) c.blit(n("spa/spa-skin-color-%d.png", queen), p::MODEL.x, p::MODEL.y);
  if (s.eyesClosed) {
    c.blit(n("spa/spa-closedeyes-%d.png", queen), p::CLOSED_EYES.x, p::CLOSED_EYES.y);
    // The closed lids are a separate picture over the face and would hide the cream there, so they
    // need a creamed version of their own.
    if (s.cream) c.blit(n("spa/spa-closedeyes-suncream-%d.png", queen), p::CLOSED_EYES.x, p::CLOSED_EYES.y);
  }
  c.blit("spa/bra.png", p::BRA.x, p::BRA.y);
  c.blit(n("spa/spa-hair%d.png", queen), p::SPA_HAIR.x, p::SPA_HAIR.y);
  c.blit("spa/spa-towel.png", p::TOWEL.x, p::TOWEL.y);
  if (s.dirt) c.blit("spa/spa-dirty.png", p::DIRT.x, p::DIRT.y);
  if (s.pimples) c.blit("spa/spa-acne.png", p::ACNE.x, p::ACNE.y);
  if (s.strayBrows) c.blit(n("spa/spa-brown-%d.png", queen), p::SPA_BROWS.x, p::SPA_BROWS.y);
  if (s.mask) c.blit(s.mask, p::FACE_MASK.x, p::FACE_MASK.y);
  if (s.slices) {
    c.blit("spa/spa-eyemask-left.png", p::EYE_MASK_LEFT.x, p::EYE_MASK_LEFT.y);
    // The left slice's picture serves for both eyes.
    c.blit("spa/spa-eyemask-left.png", p::EYE_MASK_RIGHT.x, p::EYE_MASK_RIGHT.y);
  }
}

int spaSheet(const std::string& assets, const std::string& out) {
  struct Step {
    const char* caption;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*apply)(SpaState&);
  };
  // Each step changes just what differs from the one before, so the order counts. The slices laid
  // on in the ninth step, for example, survive the shower after it and go when the eyes close.
  const Step steps[] = {
      {"arrival", [](SpaState&) {}},
      {"sponge: cleanser", [](SpaState& s) { s.mask = "spa/spa-cleanser.png"; }},
      {"shower", [](SpaState& s) { s.mask = nullptr, s.dirt = false; }},
      {"scrub: frosting", [](SpaState& s) { s.mask = "spa/spa-frosting.png"; }},
      {"shower", [](SpaState& s) { s.mask = nullptr; }},
      {"pimple tool", [](SpaState& s) { s.pimples = false; }},
      {"forceps", [](SpaState& s) { s.strayBrows = false; }},
      {"facial mask", [](SpaState& s) { s.mask = "spa/spa-ice-mask.png"; }},
      {"cucumber slices", [](SpaState& s) { s.slices = true; }},
      {"shower", [](SpaState& s) { s.mask = nullptr; }},
      {"page 5: eyes closed", [](SpaState& s) { s.slices = false, s.eyesClosed = true; }},
      {"BB cream stroke", [](SpaState& s) { s.cream = true; }},
      {"BB cream", [](SpaState& s) { s.eyesClosed = false; }},
  };
  constexpr int STEPS = sizeof steps / sizeof steps[0];
  Sheet sheet(assets, {90, 330, 460, 500, 0.5}, STEPS, QUEENS);
  sheet.page().title("Spa: each treatment after the one before, queens 1 to 3", 12, 40);
  for (int queen = 1; queen <= QUEENS; ++queen) {
    // Declared inside the loop so that each queen starts again from the arrival state.
    SpaState state;
    for (int i = 0; i < STEPS; ++i) {
      steps[i].apply(state);
      spaFace(sheet.cell(i, queen - 1, steps[i].caption), queen, state);
    }
  }
  sheet.page().save(out + "/looks-spa.png");
  return sheet.page().missing();
}

// ---- Makeup: the bare made-up face with one choice laid on it.

const char* DEFAULT_HAIR[] = {"", "makeup/hair/makeup-hair-28.png", "makeup/hair/makeup-hair-6.png",
                              "makeup/hair/makeup-hair-2.png"};

// One layer of the makeup layer: its picture, where it lies, and the opacity a full stroke leaves.
struct Part {
  // A part without a picture is skipped by madeUpFace, so a default Part means nothing in that
  // slot.
  std::string image;
  p::Spot at;
  double opacity = 1;
  double aboutCentre = 1;
};

// The makeup layer's z order: paint layers, pupils and necklace, the lashes, the hair, then jewels.
enum Slot { BLUSHER, LIPS, EYESHADOW, EYELINE, EYELASH, BROWS, PUPILS, NECKLACE, HAIR, EARRINGS, HEADWEAR, SLOTS };

void madeUpFace(Composer& c, int queen, const Part (&parts)[SLOTS]) {
  c.blit("backgrounds/background-1-2.jpg", 0, 0);
  c.blit(n("makeup/model-%d.png", queen), p::MODEL.x, p::MODEL.y);
  c.blit("spa/bra.png", p::BRA.x, p::BRA.y);
  // The enum's order is the drawing order, so moving a slot there changes what covers what.
  for (int slot = 0; slot < SLOTS; ++slot) {
    // The plain lashes belong to the face and not to a choice. They go on just before the hair,
    // even when the hair slot is empty, and so lie over the painted layers.
    if (slot == HAIR) c.blit("spa/spa-lash.png", p::EYELASH.x, p::EYELASH.y);
    const Part& part = parts[slot];
    if (part.image.empty()) continue;
    c.opacity(part.opacity);
    c.blit(part.image, part.at.x, part.at.y, 0, 0, 1, part.aboutCentre);
    // Put back so that the next layer, or the plain lashes above, is not drawn faint.
    c.opacity(1);
  }
}

struct Choice {
  const char* caption;
  Slot slot;
  const char* format;
  int count;
  p::Spot at;
  double opacity;
  int first = 1;  // the number of the first picture
};

// Rows of choices, each choice laid alone on the queen's face with her default hair.
int choiceSheet(const std::string& assets, const std::string& out, int queen, const char* title,
                const Crop& crop, int columns, const std::vector<Choice>& rows) {
  int rowCount = 0;
  // Rounds up, because each kind of choice starts on a new row: 35 hairstyles in 12 columns take
  // (35 + 11) / 12 = 3 rows. The step at the end of the loop below must use the same sum.
  for (const Choice& r : rows) rowCount += (r.count + columns - 1) / columns;
  Sheet sheet(assets, crop, columns, rowCount);
  sheet.page().title(std::string(title) + n(", queen %d", queen), 12, 40);
  int row = 0;
  for (const Choice& r : rows) {
    for (int i = 0; i < r.count; ++i) {
      // Fresh for each cell, so choices don't pile up on one face.
      Part parts[SLOTS];
      parts[HAIR] = {DEFAULT_HAIR[queen], p::HAIR, 1, p::HAIR_SCALE};
      // Comes after the default hair so that a hairstyle replaces it. Pictures count from `first`:
      // the starry blushers have 5 from 6, which gives 6 to 10. The 0 in names such as
      // earrings-0%d is fixed text and not padding, so the tenth is earrings-010.
      parts[r.slot] = {n(r.format, r.first + i), r.at, r.opacity, r.slot == HAIR ? p::HAIR_SCALE : 1};
      madeUpFace(sheet.cell(i % columns, row + i / columns, r.caption + n(" %d", r.first + i)), queen, parts);
    }
    row += (r.count + columns - 1) / columns;
  }
  sheet.page().save(out);
  return sheet.page().missing();
}

// A full stroke of a paint tool: paints 0.6, blusher 0.9, lashes whole.
const std::vector<Choice> FACE_TOOLS = {
    {"pupils", PUPILS, "makeup/pupil/makeup-pupil-%d.png", 9, p::PUPILS, 1},
    {"brows", BROWS, "makeup/eyebrow/makeup-brow-%d.png", 6, p::BROWS, 0.6},
    {"eyeliner", EYELINE, "makeup/eyeline/makeup-eyeline-%d.png", 6, p::EYELINE, 0.6},
    {"eyeshadow", EYESHADOW, "makeup/eyeshadow/makeup-eyeshadow-%d.png", 10, p::EYESHADOW, 0.6},
    {"lashes", EYELASH, "makeup/eyelash/makeup-eyelash-%d.png", 20, p::EYELASH, 1},
    {"blusher", BLUSHER, "makeup/blusher/normal/makeup-blusher-%d.png", 5, p::BLUSHER, 0.9},
    {"starry blusher", BLUSHER, "makeup/blusher/starry/makeup-blusher-%d.png", 5, p::BLUSHER, 0.9, 6},
    {"lipstick", LIPS, "makeup/lipstick/normal/makeup-lipstick-%d.png", 8, p::LIPS, 0.6},
    {"starry lipstick", LIPS, "makeup/lipstick/starry/makeup-lipstick-%d.png", 8, p::LIPS, 0.6, 9},
};

const std::vector<Choice> DRESSING_UP = {
    {"hair", HAIR, "makeup/hair/makeup-hair-%d.png", 35, p::HAIR, 1},
    {"earrings", EARRINGS, "makeup/earrings/earrings-0%d.png", 18, p::EARRINGS, 1},
    {"headwear", HEADWEAR, "makeup/headwear/headdress-0%d.png", 15, p::HEADWEAR, 1},
    {"necklace", NECKLACE, "makeup/necklace/necklace-0%d.png", 17, p::NECKLACE, 1},
};

// ---- Dress: every pair of shoes under every dress, the feet and hems only.

int shoesSheet(const std::string& assets, const std::string& out, int queen) {
  constexpr int DRESSES = 32, SHOES = 10;
  // One column more than there are shoes, because column 0 shows bare feet.
  Sheet sheet(assets, {150, 60, 340, 240, 0.5}, SHOES + 1, DRESSES);
  sheet.page().title(n("Every pair of shoes under every dress, queen %d", queen), 12, 40);
  for (int dress = 1; dress <= DRESSES; ++dress)
    for (int shoes = 0; shoes <= SHOES; ++shoes) {
      std::string caption = n("dress %d", dress) + (shoes ? n(", shoes %d", shoes) : ", bare feet");
      Composer& c = sheet.cell(shoes, dress - 1, caption);
      c.blit("backgrounds/background-2-2.jpg", 0, 0);
      c.blit(n("dress/model-body-%d.png", queen), p::BODY.x, p::BODY.y);
      if (shoes) c.blit(n("dress/shoes/shoes-0%d.png", shoes), p::SHOES.x, p::SHOES.y);
      // Drawn after the shoes so that the hem falls over them.
      c.blit(n("dress/dress/dress-0%d.png", dress), p::DRESS.x, p::DRESS.y);
    }
  sheet.page().save(out);
  return sheet.page().missing();
}

}  // namespace

// Writes ten sheets: one for the spa, then three for each of the three queens. A sheet with
// missing pictures does not stop the ones after it.
int writeLooks(const std::string& assets, const std::string& out) {
  int missing = spaSheet(assets, out);
  for (int queen = 1; queen <= QUEENS; ++queen) {
    missing += choiceSheet(assets, out + n("/looks-makeup-%d.png", queen), queen, "Make-up, one full stroke each",
                           {150, 390, 340, 310, 0.7}, 10, FACE_TOOLS);
    missing += choiceSheet(assets, out + n("/looks-dressing-up-%d.png", queen), queen,
                           "Hairstyles and jewels", {40, 120, 560, 900, 0.3}, 12, DRESSING_UP);
    missing += shoesSheet(assets, out + n("/looks-shoes-%d.png", queen), queen);
  }
  return missing;
}

}  // namespace content
