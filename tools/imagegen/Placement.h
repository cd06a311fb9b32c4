#pragma once
// Where the game places each part: the one table of positions that the images are drawn against, so that
// a part drawn here lands on its face or body there. Positions are bottom-left corners in iPhone points,
// y up, as the scenes lay them out; a change in a scene's layout is made here too.

namespace content::placement {

struct Spot {
  double x, y;
};

// Spa and makeup scenes: children of the background layer (scene_spa, scene_makeup layout tables).
inline constexpr Spot MODEL{-13, -109};          // "spa/model-N", "makeup/model-N", "spa/spa-skin-color-N"
inline constexpr Spot BRA{92, -79};              // "spa/bra.png"
inline constexpr Spot CLOSED_EYES{174, 545};     // "spa/spa-closedeyes-N", "spa/spa-closedeyes-suncream-N"
inline constexpr Spot SPA_HAIR{91, 530};         // "spa/spa-hairN"
inline constexpr Spot TOWEL{97, 679};            // "spa/spa-towel.png"
inline constexpr Spot DIRT{208, 357};            // "spa/spa-dirty.png"
inline constexpr Spot ACNE{253, 357};            // "spa/spa-acne.png"
inline constexpr Spot SPA_BROWS{196, 616};       // "spa/spa-brown-N", plucked in the band (198, 620, 248, 50)
inline constexpr Spot FACE_MASK{161, 359};       // "spa/spa-cleanser.png", frosting, ice mask
inline constexpr Spot EYE_MASK_LEFT{161, 503};   // "spa/spa-eyemask-left.png" on the left eye
inline constexpr Spot EYE_MASK_RIGHT{322, 503};  // the same image on the right eye
inline constexpr Spot CREAM_BOTTLE{447, 377};    // "spa/tools/14b.png"
inline constexpr Spot CREAM_SPOT{416, 449};      // "spa/tools/14d.png"
inline constexpr Spot FINGER{298, 193};          // "spa/tools/14e.png"

// Makeup layer (at the background layer's origin, scene_makeup).
inline constexpr Spot BLUSHER{155, 414};
inline constexpr Spot LIPS{253, 419};
inline constexpr Spot EYESHADOW{175, 547};
inline constexpr Spot EYELINE{175, 545};
inline constexpr Spot EYELASH{172, 547};  // also "spa/spa-lash.png"
inline constexpr Spot BROWS{177, 611};
inline constexpr Spot PUPILS{215, 550};
inline constexpr Spot NECKLACE{120, 0};
inline constexpr Spot EARRINGS{78, 283};
inline constexpr Spot HEADWEAR{93, 607};
// The hair is drawn at scale 2 about its centre, the centre placed as for the unscaled image at HAIR.
inline constexpr Spot HAIR{209.5, 210};
inline constexpr double HAIR_SCALE = 2;

// Dress scene: parts of the model layer (scene_dress), which has the canvas's size.
inline constexpr Spot CAPE{0, 100};
inline constexpr Spot BODY{34, 108};
inline constexpr Spot SHOES{222, 87};
inline constexpr Spot DRESS{25, 83};
inline constexpr Spot GLOVES{20, 571};
inline constexpr Spot SCEPTRE{351, 400};
inline constexpr Spot DRESS_NECKLACE{256, 702};
// The makeup layer rides on the model at this corner and scale: face parts map by it onto the body.
inline constexpr Spot MAKEUP_ON_MODEL{250.5, 709.4};
inline constexpr double MAKEUP_SCALE = 0.240;

// Character selection: the name image's centre inside the carousel image (config_charactersrevolver).
inline constexpr Spot NAME_IN_CHARACTER{260, 400};

// Home scene (iPhone 5 / iPhone 4 rows of scene_home).
inline constexpr Spot HOME_TITLE_I5{25, 963};
inline constexpr Spot HOME_TITLE_I4{20, 788};
inline constexpr Spot HOME_PLAY_I5{409, 426};
inline constexpr Spot HOME_PLAY_I4{414, 360};

// Face anatomy that the parts above are drawn to, in the spa and makeup scene's points.
inline constexpr double FACE_CX = 320.5;
inline constexpr Spot EYE_LEFT{240, 582};
inline constexpr Spot EYE_RIGHT{401, 582};
inline constexpr double EYE_HALF_WIDTH = 44;
inline constexpr double IRIS_RADIUS = 21;
inline constexpr double BROW_Y = 648;
inline constexpr Spot MOUTH{320.5, 449};
inline constexpr Spot CHEEK_LEFT{226, 482};
inline constexpr Spot CHEEK_RIGHT{415, 482};
inline constexpr Spot NOSE{320.5, 515};
inline constexpr double CHIN_Y = 358;
inline constexpr double HEAD_TOP_Y = 782;
inline constexpr double FACE_HALF_WIDTH = 160;  // at the cheekbones, y 560
inline constexpr double EAR_X = 164;  // ear centres at FACE_CX -/+ EAR_X
// The ears reach from the eye line down to the nose, so that their lobes lie inside the earrings'
// picture, whose top edge is at y 523 (EARRINGS plus its 240 high image).
inline constexpr double EAR_Y = 545;
inline constexpr double EAR_HALF_HEIGHT = 40;
// Where an earring is hung: the middle of the lobe's part that shows beside the jaw line, not the ear's
// lowest tip, which the face's outline and most hair styles hide.
inline constexpr double EAR_LOBE_X = 165;  // at FACE_CX -/+ EAR_LOBE_X
inline constexpr double EAR_LOBE_Y = 514;

}  // namespace content::placement

namespace content::placement {

// Bench pages (640 x 320 points on the iPhone classes): where the tools stand, bottom-left corners on
// their page. The catalogues fix the sponge, the showers, the cucumber plate and slices, the eyebrow tool
// and the next buttons; the other places are the ones these pictures are drawn for.
struct BenchSpot {
  const char* image;
  int page;
  double x, y;
};
inline constexpr BenchSpot SPA_BENCH[] = {
    {"spa/tools/2.png", 1, 60, 100},    {"spa/tools/3a.png", 1, 282, 105},
    {"spa/tools/1.png", 1, 485, -547},  {"spa/tools/4.png", 2, 30, 105},
    {"spa/tools/5.png", 2, 230, 100},   {"spa/tools/1.png", 2, 485, -547},
    {"spa/tools/7a.png", 3, 50, 95},    {"spa/tools/9a.png", 3, 270, 100},
    {"spa/tools/8a.png", 3, 400, 100},  {"spa/tools/10.png", 4, 15, 110},
    {"spa/tools/11.png", 4, 70, 115},   {"spa/tools/12.png", 4, 258, 119},
    {"spa/tools/12b.png", 4, 266, 128}, {"spa/tools/12b.png", 4, 336, 128},
    {"spa/tools/1.png", 4, 485, -547},  {"spa/tools/14a.png", 5, 275, 110},
    {"spa/tools/15.png", 6, 10, 110},   {"spa/tools/16a.png", 6, 155, 112},
    {"spa/tools/17.png", 6, 290, 105},  {"spa/tools/18a.png", 6, 440, 100},
    {"menu/28.png", 6, 571, 101},
};
inline constexpr BenchSpot MAKEUP_BENCH[] = {
    {"makeup/hair/0.png", 1, 100, 110},
    {"makeup/pupil/0.png", 1, 360, 115},
    {"makeup/eyebrow/3a.png", 2, 72, 127},
    {"makeup/eyeline/4a.png", 2, 270, 110},
    {"makeup/eyeshadow/5a.png", 2, 450, 105},
    {"makeup/eyelash/color/6a.png", 3, 100, 115},
    {"makeup/eyelash/shape/7a.png", 3, 380, 105},
    {"makeup/blusher/normal/8.png", 4, 10, 110},
    {"makeup/blusher/normal/9.png", 4, 160, 100},
    {"makeup/blusher/starry/11.png", 4, 320, 110},
    {"makeup/blusher/starry/12.png", 4, 490, 100},
    {"makeup/lipstick/normal/12a.png", 5, 170, 110},
    {"makeup/lipstick/starry/13a.png", 5, 380, 105},
    {"makeup/earrings/0.png", 6, 50, 110},
    {"makeup/headwear/0.png", 6, 300, 110},
    {"menu/28.png", 6, 571, 116},
};

}  // namespace content::placement
