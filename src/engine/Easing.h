#pragma once
// Easing curves: pure functions of progress 0..1, kept in one table.

namespace engine {

using EaseFunction = float (*)(float t);

namespace easing {
float linear(float t);
float backIn(float t);
float backOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float elasticOut(float t);
float bounceOut(float t);
}  // namespace easing

}  // namespace engine
