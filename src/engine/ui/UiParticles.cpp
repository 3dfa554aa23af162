/*
 * Keeps a list of particles that Play adds to, Simulate moves and thins out, and BuildMesh turns
 * into one quad each. OnUpdate runs Simulate only while particles remain. Positions are relative
 * to the object's own origin, so BuildMesh ignores the rectangle, and it returns no texture
 * because strips are plain colour.
 */
#include "engine/ui/UiParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
constexpr int kMostParticles = 2000;
}  // namespace

void UiParticles::Describe(FieldList<UiParticles>& f) {
  DescribeGraphic<UiParticles>(f);
  // Bounded so that no file can ask for millions of strips or endless lives.
  constexpr FieldRange kDistance{-1e5f, 1e5f}, kSize{0, 1e4f}, kAngle{-1e6f, 1e6f};
  f.Field("count", &UiParticles::count, {0, kMostParticles})
      .Field("startSpeed", &UiParticles::startSpeed, kDistance)
      .Field("lifetime", &UiParticles::lifetime, {0, 60})
      .Field("size", &UiParticles::size, kSize)
      .Field("spin", &UiParticles::spin, kAngle)
      .Field("gravity", &UiParticles::gravity, kDistance)
      .Field("drag", &UiParticles::drag, {0, 100})
      .Field("direction", &UiParticles::direction, kAngle)
      .Field("spread", &UiParticles::spread, kAngle)
      .Field("radius", &UiParticles::radius, kSize)
      .Field("colors", &UiParticles::colors)
      .Field("playOnShow", &UiParticles::playOnShow)
      .Field("seed", &UiParticles::seed);
}

void UiParticles::OnCreate() {
  Graphic::OnCreate();
  // Bursts continue one random sequence from here, so they differ from each other, and a later
  // change of seed does not affect them.
  random_.Seed(static_cast<uint64_t>(seed));
}

void UiParticles::OnShow() {
  if (playOnShow) Play();
}

void UiParticles::Play() {
  // The limit covers overlapping bursts together: with 1970 alive, a count of 60 adds 30.
  int room = kMostParticles - static_cast<int>(particles_.size());
  for (int i = 0; i < std::min(count, room); ++i) {
    float angle = (direction + random_.Range(-spread / 2, spread / 2)) * kDeg2Rad;
    // The square root spreads starts evenly over the disc; without it they would crowd the centre.
    float at = random_.Range(0.0f, 2 * kPi), away = radius * std::sqrt(random_.Value());
    Particle p;
    p.position = Vector2{std::cos(at), std::sin(at)} * away;
    p.velocity =
        Vector2{std::cos(angle), std::sin(angle)} * random_.Range(startSpeed.x, startSpeed.y);
    p.age = 0;
    // The floor keeps BuildMesh from dividing by a zero lifetime, which the field's range allows.
    p.lifetime = std::max(0.01f, random_.Range(lifetime.x, lifetime.y));
    p.size = random_.Range(size.x, size.y);
    p.rotation = random_.Range(0.0f, 360.0f);
    p.spin = random_.Range(spin.x, spin.y);
    p.color = colors.empty()
                  ? color
                  : colors[static_cast<size_t>(random_.Range(0, static_cast<int>(colors.size())))];
    particles_.push_back(p);
  }
}

void UiParticles::Simulate(float dt) {
  // Drag 100 over 0.02 s would give -1 and reverse the motion; the clamp stops the strip instead.
  float keep = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity * keep + Vector2{0, -gravity * dt};
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Runs after ageing, so BuildMesh meets only ages below the lifetime and the fade stays above
  // zero.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void UiParticles::OnUpdate() {
  if (!particles_.empty()) Simulate(GetEngine().GetTime().UnscaledDeltaTime());
}

const Texture* UiParticles::BuildMesh(const engine::Rect&, UiMesh& mesh) {
  for (const Particle& p : particles_) {
    float life = p.age / p.lifetime;
    // Strips flutter: their width swings as they turn over.
    float r = p.rotation * kDeg2Rad;
    Vector2 along = Vector2{std::cos(r), std::sin(r)} * (p.size / 2);
    // The factor swings between 0.15 and 0.65, so a strip 20 long is 3 to 13 wide and never
    // vanishes edge-on.
    Vector2 across = Vector2{-along.y, along.x} * (0.5f * std::fabs(std::cos(r * 1.7f)) + 0.15f);
    const Vector2 corners[4] = {p.position - along - across, p.position + along - across,
                                p.position + along + across, p.position - along + across};
    Color c = Multiply(p.color, color);
    // At 0.9 of its life a strip has (1 - 0.9) * 4 = 0.4 of its alpha.
    c.a *= std::min(1.0f, (1 - life) * 4);  // fades over the last quarter of its life
    mesh.AddQuad(corners, c, {0, 1}, {1, 0});
  }
  return nullptr;
}

}  // namespace engine
