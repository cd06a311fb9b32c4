#include "engine/Blend.h"

#include <array>

namespace engine {

namespace {

using F = BlendFactor;

struct _Entry {
  BlendFunc func;
  CompositeOp op;
};

// Pixels are premultiplied, so (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) is plain OVER and (SRC_ALPHA, ONE)
// is plain ADD: the source alpha has already been applied to the colour.
constexpr std::array<_Entry, 7> _TABLE{{
    {{F::ONE, F::ONE_MINUS_SRC_ALPHA}, CompositeOp::Over},
    {{F::SRC_ALPHA, F::ONE_MINUS_SRC_ALPHA}, CompositeOp::Over},
    {{F::ZERO, F::ONE_MINUS_SRC_ALPHA}, CompositeOp::OutReverse},
    {{F::DST_ALPHA, F::ZERO}, CompositeOp::In},
    {{F::SRC_ALPHA, F::ONE}, CompositeOp::Add},
    {{F::ONE, F::ONE}, CompositeOp::Add},
    {{F::ONE, F::ZERO}, CompositeOp::Src},
}};

// Pairs outside the table get the operator whose effect on the destination is closest.
CompositeOp _fallback(BlendFunc f) {
  if (f.dst == F::ONE) return CompositeOp::Add;
  if (f.dst == F::ZERO)
    return f.src == F::DST_ALPHA || f.src == F::DST_COLOR ? CompositeOp::In : CompositeOp::Src;
  if (f.src == F::ZERO) return CompositeOp::OutReverse;
  return CompositeOp::Over;
}

}  // namespace

CompositeOp compositeOpFor(BlendFunc f, bool* mapped) {
  for (const auto& e : _TABLE) {
    if (e.func == f) {
      if (mapped) *mapped = true;
      return e.op;
    }
  }
  if (mapped) *mapped = false;
  return _fallback(f);
}

}  // namespace engine
