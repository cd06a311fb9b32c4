#pragma once
// Image files of the generator: a cairo surface per image, written as PNG or JPEG, read back for the sheets.

#include <cairo.h>

#include <string>

namespace content {

class Image {
 public:
  Image(int width, int height);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  cairo_surface_t* surface() const { return _surface; }
  int width() const { return _width; }
  int height() const { return _height; }

  // Creates the parent folders. JPEG is written over white at quality 90.
  void save(const std::string& path) const;
  // Reads a PNG or JPEG written by save(); returns nullptr on failure (the caller owns the surface).
  static cairo_surface_t* load(const std::string& path);

 private:
  cairo_surface_t* _surface;
  int _width, _height;
};

void makeParentDirs(const std::string& path);

}  // namespace content
