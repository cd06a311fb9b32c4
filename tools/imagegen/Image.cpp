/*
 * Holds an ARGB cairo surface for the generator and moves pictures between surfaces and files. The
 * file name's ending picks the format both ways: ".jpg" goes through libjpeg a row at a time, and
 * other names go through cairo's PNG functions. JPEG has no alpha, so transparency is flattened on
 * writing and what is read back is opaque, while PNG keeps it.
 */
#include "Image.h"

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace content {

Image::Image(int width, int height)
    : _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      _width(width),
      _height(height) {}

// Drops the reference taken in the constructor, so a pointer from surface() must not be used after
// the Image is gone unless the user took a reference too.
Image::~Image() { cairo_surface_destroy(_surface); }

void makeParentDirs(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent and needs no folder. Folders that already exist are not
  // an error.
  if (!parent.empty()) std::filesystem::create_directories(parent);
}

static void writeJpeg(cairo_surface_t* s, const std::string& path) {
  // Cairo may hold drawing back, so it has to be flushed before the pixels are read directly.
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set before this call, and the
  // quality after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(w * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    auto* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
    for (int x = 0; x < w; ++x) {
      // Premultiplied ARGB over white.
      uint32_t p = px[x];
      unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      // A premultiplied channel is never above its alpha, so the sum stays within 255.
      // Half-transparent red (a 128, r 128) becomes 255, 127, 127.
      row[x * 3] = static_cast<unsigned char>(r + (255 - a));
      row[x * 3 + 1] = static_cast<unsigned char>(g + (255 - a));
      row[x * 3 + 2] = static_cast<unsigned char>(b + (255 - a));
    }
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&cinfo, &rp, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

void Image::save(const std::string& path) const {
  makeParentDirs(path);
  // The test is case-sensitive and exact: "a.jpg" is a JPEG, while "a.JPG" or "a.jpeg" is written
  // as PNG. load() uses the same test, so the two must change together.
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0) {
    writeJpeg(_surface, path);
    return;
  }
  if (cairo_surface_write_to_png(_surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path);
}

static cairo_surface_t* readJpeg(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  int w = cinfo.output_width, h = cinfo.output_height;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  std::vector<unsigned char> row(w * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Taken before the read, which moves output_scanline on to the next row.
    int y = cinfo.output_scanline;
    JSAMPROW rp = row.data();
    jpeg_read_scanlines(&cinfo, &rp, 1);
    auto* px = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      px[x] = 0xff000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
  }
  // Tells cairo that the pixels were changed behind its back, so that it doesn't use stale copies.
  cairo_surface_mark_dirty(s);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return s;
}

cairo_surface_t* Image::load(const std::string& path) {
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0) return readJpeg(path);
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    // Cairo reports a failed read with an error surface rather than null, and that still has to be
    // released.
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

}  // namespace content
