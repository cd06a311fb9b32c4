/*
 * Each sheet is a grid of thumbnails for one folder, with a title above and a caption under each
 * picture. sheetFolders supplies the folder names, and writeContactSheet filters the same entries
 * by one of them, loads each picture, scales it into its cell and saves the page. A picture that
 * fails to load doesn't stop the sheet; it is marked and counted in the result.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "Draw.h"
#include "Image.h"

namespace content {

namespace {
// A 180-pixel thumbnail in a 200 by 220 cell leaves 10 pixels on either side and room below for
// the caption.
constexpr int CELL_W = 200, CELL_H = 220, THUMB = 180, COLUMNS = 6, HEADER = 60;

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // The clip trims the last squares when the area is not a multiple of 10.
  cairo_clip(cr);
  for (int j = 0; j * 10 < h; ++j)
    for (int i = 0; i * 10 < w; ++i) {
      double v = (i + j) % 2 ? 0.86 : 0.95;
      cairo_set_source_rgb(cr, v, v, v);
      cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

void label(cairo_t* cr, const std::string& s, double cx, double y, double size) {
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  // Captions wider than 192 pixels are shrunk to that width, so neighbours don't run into each
  // other; one measuring 384 is drawn at half size.
  double scale = ext.width > CELL_W - 8 ? (CELL_W - 8) / ext.width : 1;
  cairo_save(cr);
  cairo_translate(cr, cx - ext.width * scale / 2, y);
  cairo_scale(cr, scale, scale);
  cairo_move_to(cr, 0, 0);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
  cairo_show_text(cr, s.c_str());
  cairo_restore(cr);
}
}  // namespace

std::vector<std::string> sheetFolders(const std::vector<Entry>& entries) {
  std::vector<std::string> folders;
  // The linear search keeps folders in order of first appearance, which a sorted set would lose.
  for (const Entry& e : entries)
    if (e.isImage() && std::find(folders.begin(), folders.end(), e.folder()) == folders.end())
      folders.push_back(e.folder());
  return folders;
}

int writeContactSheet(const std::vector<Entry>& entries, const std::string& folder,
                      const std::string& assetsDir, const std::string& outDir) {
  std::vector<const Entry*> items;
  for (const Entry& e : entries)
    if (e.isImage() && e.folder() == folder) items.push_back(&e);
  // Rounds up: 13 images give 18 / 6 = 3 rows and 12 give 2. With no images the sheet is just the
  // header.
  int rows = (static_cast<int>(items.size()) + COLUMNS - 1) / COLUMNS;
  Image sheet(CELL_W * COLUMNS, HEADER + rows * CELL_H);
  cairo_t* cr = cairo_create(sheet.surface());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 28);
  cairo_move_to(cr, 16, 40);
  cairo_set_source_rgb(cr, 0.3, 0.1, 0.25);
  std::string title =
      (folder.empty() ? std::string("(root)") : folder) + "  -  " + std::to_string(items.size()) + " images";
  cairo_show_text(cr, title.c_str());
  int failures = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Entry& e = *items[i];
    // Cells fill row by row. Image 7 falls in column 1 of row 1, which puts its thumbnail at x
    // 210, y 284.
    double x = (i % COLUMNS) * CELL_W + (CELL_W - THUMB) / 2.0, y = HEADER + (i / COLUMNS) * CELL_H + 4;
    checkerboard(cr, x, y, THUMB, THUMB);
    cairo_surface_t* img = Image::load(assetsDir + "/" + e.path);
    if (img) {
      int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
      // The tighter side decides, so a 900 by 450 picture is scaled by 0.2 to 180 by 90. The cap
      // of 2 keeps tiny pictures from being blown up: 32 by 32 becomes 64 by 64.
      double s = std::min({static_cast<double>(THUMB) / w, static_cast<double>(THUMB) / h, 2.0});
      cairo_save(cr);
      cairo_translate(cr, x + (THUMB - w * s) / 2, y + (THUMB - h * s) / 2);
      cairo_scale(cr, s, s);
      cairo_set_source_surface(cr, img, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(img);
    } else {
      // A solid red square takes the thumbnail's place, and the caption is still drawn, since its
      // size comes from the entry and not from the loaded picture.
      ++failures;
      cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
      cairo_rectangle(cr, x, y, THUMB, THUMB);
      cairo_fill(cr);
    }
    // The extra character skipped is the slash after the folder; root entries have none and keep
    // their full path.
    std::string name = e.path.substr(folder.empty() ? 0 : folder.size() + 1);
    label(cr, name + "  " + std::to_string(e.width) + "x" + std::to_string(e.height), x + THUMB / 2.0,
          y + THUMB + 20, 13);
  }
  cairo_destroy(cr);
  std::string name = folder.empty() ? "root" : folder;
  std::replace(name.begin(), name.end(), '/', '_');
  sheet.save(outDir + "/" + name + ".png");
  return failures;
}

}  // namespace content
