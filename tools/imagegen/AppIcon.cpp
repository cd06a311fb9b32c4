/*
 * One vector drawing in a 100-unit square is rendered afresh for each icon size and saved as a
 * PNG. writeAppIcons prepares the transform and drawIcon paints back to front, so later shapes
 * cover earlier ones.
 */
#include "AppIcon.h"

#include <cairo.h>

#include "Draw.h"
#include "Image.h"

namespace content {

namespace {

constexpr int SIZES[] = {16, 32, 48, 64, 128, 256};

// In a 100-unit square, y up.
void drawIcon(cairo_t* cr) {
  draw::roundRect(cr, 4, 4, 92, 92, 20);
  draw::fillShaded(cr, Colour::hex(0xf06ba8), 2.5);
  draw::gloss(cr, 50, 76, 34, 12, 0.35);

  // The crown: a band with three points, a jewel on each point and one in the band.
  const Colour gold = Colour::hex(0xffc933);
  cairo_move_to(cr, 20, 26);
  cairo_line_to(cr, 80, 26);
  cairo_line_to(cr, 86, 68);
  cairo_line_to(cr, 67, 48);
  cairo_line_to(cr, 50, 76);
  cairo_line_to(cr, 33, 48);
  cairo_line_to(cr, 14, 68);
  cairo_close_path(cr);
  draw::fillShaded(cr, gold, 3);
  // The band spans y 20 to 32 and so hides the crown's lower edge at 26.
  draw::roundRect(cr, 18, 20, 64, 12, 4);
  draw::fillShaded(cr, gold.darker(0.1), 2.5);
  for (auto [x, y] : {std::pair{14.0, 70.0}, {50.0, 79.0}, {86.0, 70.0}}) draw::pearl(cr, x, y, 5, Colour::hex(0xfff6fb));
  draw::gem(cr, 50, 40, 8, Colour::hex(0x8e5bd9));
  draw::sparkle(cr, 76, 84, 7, Colour::hex(0xffffff));
}

}  // namespace

int writeAppIcons(const std::string& outDir) {
  for (int size : SIZES) {
    Image img(size, size);
    cairo_t* cr = cairo_create(img.surface());
    // The flip is in pixels, so it must precede the scaling. At size 32 the point (50, 76) lands
    // 16 pixels from the left and 7.68 from the top.
    draw::yUp(cr, size);
    cairo_scale(cr, size / 100.0, size / 100.0);
    drawIcon(cr);
    // Cairo errors stick to the context, so one check covers the whole drawing, but it must come
    // before the destroy.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!ok) return 1;
    const std::string side = std::to_string(size);
    img.save(outDir + "/" + side + "x" + side + "/apps/salon.png");
  }
  return 0;
}

}  // namespace content
