#pragma once
// Blend functions in the usual source/destination factor terms, with the GL enum numbers that particle
// description files use. Blend.cpp holds the one table that maps each pair onto a compositor operator.

#include <cstdint>

namespace engine {

enum class BlendFactor : uint32_t {
  ZERO = 0,
  ONE = 1,
  SRC_COLOR = 0x0300,
  ONE_MINUS_SRC_COLOR = 0x0301,
  SRC_ALPHA = 0x0302,
  ONE_MINUS_SRC_ALPHA = 0x0303,
  DST_ALPHA = 0x0304,
  ONE_MINUS_DST_ALPHA = 0x0305,
  DST_COLOR = 0x0306,
  ONE_MINUS_DST_COLOR = 0x0307,
};

struct BlendFunc {
  BlendFactor src = BlendFactor::ONE;
  BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;
  constexpr bool operator==(const BlendFunc&) const = default;

  static constexpr BlendFunc alphaPremultiplied() { return {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA}; }
  static constexpr BlendFunc alphaNonPremultiplied() {
    return {BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
  }
  static constexpr BlendFunc additive() { return {BlendFactor::SRC_ALPHA, BlendFactor::ONE}; }
  static constexpr BlendFunc disable() { return {BlendFactor::ONE, BlendFactor::ZERO}; }
};

// The compositing operators the renderer knows; each blend pair maps onto one of them.
enum class CompositeOp { Over, OutReverse, In, Add, Src };

// The operator for a pair; `mapped` tells whether the pair is in the table (else a fallback is used).
CompositeOp compositeOpFor(BlendFunc f, bool* mapped = nullptr);

}  // namespace engine
