#pragma once
// The three queens, drawn from one geometry (Placement.h): the close-up head of the spa and makeup scenes
// in their scene points, and the whole body of the dress scene in the model layer's points, whose head is
// the close-up mapped by the makeup layer's corner and scale.

#include <cairo.h>

#include "Draw.h"

namespace content::queen {

struct Look {
  const char* name;
  Colour skin;
  Colour iris;
  int hairStyle;   // 0..6, see HAIR_STYLES
  int hairColour;  // 0..4, see hairColour()
  Colour lips;
  bool freckles;
  bool beautyMark;
};

const Look& look(int character);  // 1..3

inline constexpr int HAIR_STYLES = 7;
Colour hairColour(int index);  // black, auburn, blonde, brown, lilac
Colour browColour(const Look& l);

// Close-up, in the spa and makeup scene's points (y up).
void facePath(cairo_t* cr);
void eyePath(cairo_t* cr, int side, double grow = 0);  // side -1 left eye, +1 right eye
void lipsPath(cairo_t* cr);
void browPath(cairo_t* cr, int side, int shape);  // shape 0 natural, 1 arched, 2 straight, 3 soft
enum class Skin { Tired, Clean };
void drawHead(cairo_t* cr, const Look& l, Skin skin);  // neck, shoulders, ears, face, open eyes, brows
Colour creamColour(const Look& l);                     // the BB cream on her skin
void drawSkinCream(cairo_t* cr, const Look& l);        // BB cream over face and neck, eyes and lips left out
void drawClosedEyes(cairo_t* cr, const Look& l, bool cream);
void drawIrises(cairo_t* cr, const Colour& c);  // clipped to the eyes
void drawBrows(cairo_t* cr, const Colour& c, int shape, double alpha = 1);
void drawBaseLashes(cairo_t* cr, const Colour& c);          // the face's own, fine lashes
void drawLashes(cairo_t* cr, const Colour& c, int shape);  // painted: 0 natural .. 3 dramatic
void drawEyeliner(cairo_t* cr, const Colour& c, int style);
void drawEyeshadow(cairo_t* cr, const Colour& c, bool shimmer);
void drawBlusher(cairo_t* cr, const Colour& c, bool starry);
void drawLipColour(cairo_t* cr, const Colour& c, bool starry);
void drawHair(cairo_t* cr, int style, const Colour& c);  // frames the face; never covers it
void drawSpaHair(cairo_t* cr, const Colour& c);          // what shows under the towel

// Transform from the close-up's points into the model layer's points (the head on the body).
void closeUpToModel(cairo_t* cr);
// Whole body in the model layer's points, in a slip, with the close-up head mapped onto it.
void drawBody(cairo_t* cr, const Look& l);

}  // namespace content::queen
