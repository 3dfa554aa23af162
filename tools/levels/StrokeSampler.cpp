/*
 * Makes random strokes and slightly shifted copies of given ones, each from an explicit seed, so
 * that a job can be repeated. SampleStroke aims most of its strokes at a point on the hero's
 * coming fall, then fits the ends to the area and tries again if too little length is left. Nudge
 * neither clamps nor rounds its result.
 */
#include "tools/levels/StrokeSampler.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace levels {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kMinLength = 1.2f;  // the level refuses strokes of 1 unit or less
constexpr float kPi = 3.14159265f;

float Round2(float v) {
  return std::round(v * 100.0f) / 100.0f;
}

engine::Vector2 Clamp(engine::Vector2 p, const DrawArea& area) {
  return {std::clamp(p.x, area.left, area.right), std::clamp(p.y, area.bottom, area.top)};
}

}  // namespace

uint64_t MixSeed(uint64_t a, uint64_t b) {
  uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  return x;
}

app::Stroke SampleStroke(const HeroState& hero, uint64_t seed, const DrawArea& area) {
  std::mt19937_64 rng(seed);
  auto uniform = [&rng](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  for (int attempt = 0; attempt < 32; ++attempt) {
    app::Stroke stroke;
    if (uniform(0, 1) < 0.15f) {
      stroke.from = {uniform(area.left, area.right), uniform(area.bottom, area.top)};
      stroke.to = {uniform(area.left, area.right), uniform(area.bottom, area.top)};
    } else {
      // Across the hero's path a moment from now; the feet hang about 1 unit under the body.
      float t = uniform(0.05f, 1.1f);
      // Free fall from the current state: from (0, 0) at velocity (2, 0), t = 1 gives x = 2 and y
      // = -4.905 - 1 = -5.905.
      engine::Vector2 on{hero.position.x + hero.velocity.x * t,
                         hero.position.y + hero.velocity.y * t - 0.5f * kGravity * t * t - 1.0f};
      on.x += uniform(-0.5f, 0.5f);
      on.y += uniform(-0.4f, 0.4f);
      float angle = uniform(-70, 70) * kPi / 180;
      float length = uniform(kMinLength + 0.1f, 5.0f);
      // The share of the length before the aimed point: with length 4 and 0.25, the stroke starts
      // 1 unit before it and ends 3 after.
      float along = uniform(0.15f, 0.85f);
      engine::Vector2 dir{std::cos(angle), std::sin(angle)};
      stroke.from = {on.x - dir.x * length * along, on.y - dir.y * length * along};
      stroke.to = {on.x + dir.x * length * (1 - along), on.y + dir.y * length * (1 - along)};
      // The angles alone would have each stroke run from left to right.
      if (uniform(0, 1) < 0.5f) std::swap(stroke.from, stroke.to);
    }
    stroke.from = Clamp(stroke.from, area);
    stroke.to = Clamp(stroke.to, area);
    stroke.from = {Round2(stroke.from.x), Round2(stroke.from.y)};
    stroke.to = {Round2(stroke.to.x), Round2(stroke.to.y)};
    float dx = stroke.to.x - stroke.from.x, dy = stroke.to.y - stroke.from.y;
    // Measured after clamping and rounding, which can shorten a stroke or even collapse it onto an
    // edge.
    if (std::sqrt(dx * dx + dy * dy) >= kMinLength) return stroke;
  }
  return {{area.left, 0}, {area.right, 0}};
}

app::Stroke Nudge(const app::Stroke& stroke, float radius, uint64_t seed) {
  std::mt19937_64 rng(seed);
  // Without the square root, half the points would fall within half the radius; with it a quarter
  // do, which is that inner disc's share of the area.
  auto move = [&](engine::Vector2 p) {
    float angle = std::uniform_real_distribution<float>(0, 2 * kPi)(rng);
    // Uniform over the disc of that radius.
    float r = radius * std::sqrt(std::uniform_real_distribution<float>(0, 1)(rng));
    return engine::Vector2{p.x + r * std::cos(angle), p.y + r * std::sin(angle)};
  };
  app::Stroke moved;
  moved.from = move(stroke.from);
  moved.to = move(stroke.to);
  moved.after = stroke.after;
  return moved;
}

}  // namespace levels
