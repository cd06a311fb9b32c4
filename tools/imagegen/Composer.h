#pragma once
// Lays generated images at the places the game puts them, onto a review page: whole scenes for the
// previews, or cropped views of a scene in the cells of a sheet.

#include <cairo.h>

#include <map>
#include <string>

#include "Image.h"

namespace content {

class Composer {
 public:
  // A white page of w x h pixels; until a view is set, scene points map one to one onto it, y up.
  Composer(const std::string& assets, int w, int h);
  ~Composer();
  Composer(const Composer&) = delete;
  Composer& operator=(const Composer&) = delete;

  // Shows the scene's rectangle from (sceneX, sceneY) (bottom-left, y up) at the given scale in the
  // page's cell whose top-left pixel is (cellX, cellY); drawing is clipped to the cell.
  void view(double cellX, double cellY, double cellW, double cellH, double sceneX, double sceneY, double scale);
  void wholePage();

  // Draws the image with its bottom-left corner at (x, y) of a y-up parent space, the parent mapped by
  // (ox, oy, scale) into the scene; aboutCentre scales the image about its centre, as the makeup scene
  // does with the hair.
  void blit(const std::string& path, double x, double y, double ox = 0, double oy = 0, double scale = 1,
            double aboutCentre = 1);
  // Later blits are laid at this opacity, as a stroke lays a paint layer's picture.
  void opacity(double a) { _alpha = a; }
  // A caption centred under a cell, in page pixels (y down).
  void label(const std::string& text, double cx, double y, double size = 14);
  void title(const std::string& text, double x, double y, double size = 26);

  void save(const std::string& path) { _image.save(path); }
  int missing() const { return _missing; }

 private:
  cairo_surface_t* _surface(const std::string& path);

  std::string _assets;
  Image _image;
  double _h;
  cairo_t* _cr;
  int _missing = 0;
  double _alpha = 1;
  bool _viewing = false;
  double _viewX = 0, _viewY = 0, _viewScale = 1;
  // Sheets lay the same pictures hundreds of times: each is decoded once.
  std::map<std::string, cairo_surface_t*> _cache;
};

}  // namespace content
