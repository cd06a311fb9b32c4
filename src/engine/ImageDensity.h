#pragma once
// How many image pixels make one point, file by file: the one place that decides it.
//
// An image is drawn for one frame density or for all. Content drawn for a dense frame alone (a
// background made for a frame of two pixels a point) lists its density in the content's density table,
// DENSITY_TABLE, found through the search paths: one "PATH<TAB>PIXELS_PER_POINT" a line, '#' for
// comments. Every image not listed holds one pixel a point on every frame, so a frame of two pixels a
// point shows it at two frame pixels per image pixel. For example, with the line
// "backgrounds/hall-big.jpg	2", a 1536 x 2048 file spans 768 x 1024 points and "icons/star.png",
// unlisted at 100 x 100 pixels, spans 100 x 100 points.

#include <string>

namespace engine::ImageDensity {

inline constexpr const char* DENSITY_TABLE = "densities.tsv";

// The image pixels per point of the image named `name` as the code names it; 1 when unlisted. The
// table is read again whenever the resource root or the search paths have changed since it was last read.
float pixelsPerPoint(const std::string& name);

// Forgets the table read (tests that rewrite it).
void reset();

}  // namespace engine::ImageDensity
