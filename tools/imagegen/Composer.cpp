/*
 * Pictures are placed on one cairo page by chaining transforms: image to parent, parent to scene,
 * scene to page. view sets the last step and a clip for a cell, and wholePage undoes both. blit
 * reads that state together with the opacity, while captions ignore the mapping and use page
 * pixels. Loaded pictures stay in a cache that the destructor frees.
 */
#include "Composer.h"

#include <cstdio>

namespace content {

Composer::Composer(const std::string& assets, int w, int h) : _assets(assets), _image(w, h), _h(h) {
  _cr = cairo_create(_image.surface());
  cairo_set_source_rgb(_cr, 1, 1, 1);
  cairo_paint(_cr);
}

Composer::~Composer() {
  cairo_destroy(_cr);
  for (auto& [path, s] : _cache)
    if (s) cairo_surface_destroy(s);
}

// A failed load is cached as null too, so a missing picture is reported and counted once per path,
// however often it is laid. The cache keeps ownership; callers must not destroy the result.
cairo_surface_t* Composer::_surface(const std::string& path) {
  auto it = _cache.find(path);
  if (it != _cache.end()) return it->second;
  cairo_surface_t* s = Image::load(_assets + "/" + path);
  if (!s) {
    std::fprintf(stderr, "imagegen: review page misses %s\n", path.c_str());
    ++_missing;
  }
  return _cache[path] = s;
}

void Composer::view(double cellX, double cellY, double cellW, double cellH, double sceneX, double sceneY,
                    double scale) {
  // Ending the previous view first keeps saves and restores paired and stops the old cell's clip
  // from cutting into the new one.
  wholePage();
  cairo_save(_cr);
  cairo_rectangle(_cr, cellX, cellY, cellW, cellH);
  cairo_clip(_cr);
  cairo_set_source_rgb(_cr, 1, 1, 1);
  cairo_paint(_cr);
  _viewing = true;
  // The scene's y-up point (sceneX, sceneY) lands on the cell's bottom-left pixel.
  _viewX = cellX - sceneX * scale;
  // On a page 600 high, a cell at y 100 with height 200 has its bottom at 300 in y-up terms. With
  // sceneY 50 and scale 2 the offset is 200, and 50 * 2 + 200 gives 300.
  _viewY = (_h - cellY - cellH) - sceneY * scale;
  _viewScale = scale;
}

void Composer::wholePage() {
  if (_viewing) cairo_restore(_cr);
  _viewing = false;
  _viewX = _viewY = 0;
  _viewScale = 1;
}

void Composer::blit(const std::string& path, double x, double y, double ox, double oy, double scale,
                    double aboutCentre) {
  cairo_surface_t* s = _surface(path);
  if (!s) return;
  double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  cairo_save(_cr);
  // y-up page to y-down surface.
  cairo_translate(_cr, 0, _h);
  cairo_scale(_cr, 1, -1);
  cairo_translate(_cr, _viewX, _viewY);
  cairo_scale(_cr, _viewScale, _viewScale);
  cairo_translate(_cr, ox, oy);
  cairo_scale(_cr, scale, scale);
  // Moving the origin to the picture's centre lets aboutCentre grow or shrink it without shifting
  // that centre. The negative y scale cancels the page flip, without which the picture would
  // appear upside down.
  cairo_translate(_cr, x + w / 2, y + h / 2);
  cairo_scale(_cr, aboutCentre, -aboutCentre);
  cairo_translate(_cr, -w / 2, -h / 2);
  cairo_set_source_surface(_cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(_cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(_cr, _alpha);
  cairo_restore(_cr);
}

// The clip of an active view applies here as well, so a caption outside the cell needs wholePage
// first.
void Composer::label(const std::string& text, double cx, double y, double size) {
  cairo_save(_cr);
  cairo_select_font_face(_cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(_cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(_cr, text.c_str(), &ext);
  cairo_move_to(_cr, cx - ext.width / 2 - ext.x_bearing, y);
  cairo_set_source_rgb(_cr, 0.2, 0.2, 0.25);
  cairo_show_text(_cr, text.c_str());
  cairo_restore(_cr);
}

void Composer::title(const std::string& text, double x, double y, double size) {
  cairo_save(_cr);
  cairo_select_font_face(_cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(_cr, size);
  cairo_move_to(_cr, x, y);
  cairo_set_source_rgb(_cr, 0.3, 0.1, 0.25);
  cairo_show_text(_cr, text.c_str());
  cairo_restore(_cr);
}

}  // namespace content
