#pragma once
// A rough price of drawing a list, row by row, in units of one cleared pixel: what a copy, a blend, a
// filtered or a turned drawing costs a pixel, over the pixels it can reach within its clips and the
// frame's damage. Enough to cut a frame into bands of equal work, and to tell a frame too small to
// share between threads. (A kept layer is filled where its drawing is shown, so it costs as the
// filtered drawing would.)

#include <cstdint>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Texture.h"

namespace engine {

// The cost of each of the target's `rowsHigh` rows. `reaches` holds each command's reach
// (Renderer::reach); only the pixels inside `damage` are drawn when it is given.
std::vector<int64_t> drawCostByRow(const DrawList& list, const std::vector<PixelBox>& reaches, float pixelsPerPoint,
                                   int columns, int rowsHigh, const std::vector<PixelBox>* damage);

}  // namespace engine
