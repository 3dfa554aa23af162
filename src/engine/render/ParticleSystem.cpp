/*
 * Moves particles through their lives and draws them as quads. Each update runs Simulate, which
 * ages, moves and removes the live particles and then, while playing, walks through the time that
 * has passed and has Emit add what bursts and the steady stream owe. Play resets the cycle and
 * sorts the bursts by time, an order Simulate depends on because it steps through them with a
 * single index. Submit only reads the particles and their settings, so drawing twice changes
 * nothing.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/LinePatterns.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

template <>
struct EnumNames<BlendMode> {
  static constexpr std::array<std::pair<std::string_view, BlendMode>, 2> values{
      {{"alpha", BlendMode::Alpha}, {"additive", BlendMode::Additive}}};
};

constexpr float kMostParticles = 10000;

// {"time": 0.1, "count": 20}
template <>
struct FieldTraits<ParticleSystem::Burst> : ValueTraits<ParticleSystem::Burst> {
  // A key left out keeps the value already in the burst, and the count is checked even then.
  static void Read(const nlohmann::json& v, ParticleSystem::Burst& out, LoadContext& context) {
    if (!v.is_object()) detail::WrongType("a burst {\"time\": seconds, \"count\": n}", v);
    if (v.contains("time")) FieldTraits<float>::Read(v["time"], out.time, context);
    if (v.contains("count")) FieldTraits<int>::Read(v["count"], out.count, context);
    FieldRange{0, kMostParticles}.Check(static_cast<float>(out.count));
  }
};

static ComponentRegistration<ParticleSystem> registration("ParticleSystem");

void ParticleSystem::Describe(FieldList<ParticleSystem>& f) {
  // Bounded so that no file can ask for endless cycles in a frame or millions of particles.
  constexpr FieldRange kDistance{-1e4f, 1e4f}, kSize{0, 1e4f}, kAngle{-1e6f, 1e6f};
  // The lower bound matters to Simulate, which loops once per cycle: at 0.01 s, a frame of 0.1 s
  // takes about ten rounds.
  f.Field("duration", &ParticleSystem::duration, {0.01f, 3600})
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime, {0, 3600})
      .Field("startSpeed", &ParticleSystem::startSpeed, kDistance)
      .Field("startSize", &ParticleSystem::startSize, kSize)
      .Field("startRotation", &ParticleSystem::startRotation, kAngle)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("endSize", &ParticleSystem::endSize, kSize)
      .Field("gravity", &ParticleSystem::gravity, kDistance)
      .Field("rateOverTime", &ParticleSystem::rateOverTime, {0, kMostParticles})
      .Field("bursts", &ParticleSystem::bursts)
      .Field("direction", &ParticleSystem::direction, kAngle)
      .Field("spread", &ParticleSystem::spread, kAngle)
      .Field("radius", &ParticleSystem::radius, kSize)
      .Field("maxParticles", &ParticleSystem::maxParticles, {0, kMostParticles})
      .Field("sprite", &ParticleSystem::sprite)
      .Field("blend", &ParticleSystem::blend)
      .Field("seed", &ParticleSystem::seed);
  DescribeSorting<ParticleSystem>(f);
}

void ParticleSystem::OnCreate() {
  random_.Seed(static_cast<uint64_t>(seed));
}

void ParticleSystem::OnShow() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnUpdate() {
  Simulate(GetEngine().GetTime().DeltaTime());
}

void ParticleSystem::Play() {
  // Playing again while playing doesn't restart the cycle; call Stop first for that.
  if (playing_) return;
  playing_ = true;
  elapsed_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
  // Stable, so bursts with equal times go off in the order they were listed.
  std::stable_sort(bursts.begin(), bursts.end(),
                   [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Vector2 origin = GetTransform().Position().XY();
  // Particles beyond maxParticles are dropped, not saved for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Half the spread to each side: direction 90 and spread 60 give angles from 60 to 120 degrees.
    float angle = (direction + random_.Range(-spread / 2, spread / 2)) * kDeg2Rad;
    Vector2 heading{std::cos(angle), std::sin(angle)};
    // The square root spreads particles evenly over the disc's area; without it they would crowd
    // the centre. With radius 2, a random 0.25 gives distance 1, and the disc within that distance
    // is a quarter of the whole.
    float distance = radius * std::sqrt(random_.Value());
    float around = random_.Range(0.0f, 2 * kPi);
    Particle p;
    p.position = origin + Vector2{std::cos(around), std::sin(around)} * distance;
    p.velocity = heading * random_.Range(startSpeed.x, startSpeed.y);
    p.age = 0;
    // The floor keeps Submit from dividing by zero when it works out age / lifetime.
    p.lifetime = std::max(1e-3f, random_.Range(startLifetime.x, startLifetime.y));
    p.size = random_.Range(startSize.x, startSize.y);
    p.rotation = random_.Range(startRotation.x, startRotation.y);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  // Done before emitting, so that the dead make room under maxParticles for the new.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;

  // One step may span several cycles. With duration 1, elapsed_ 0.9 and dt 0.3, end is 1.2: the
  // first round covers 0.9 to 1, then end becomes 0.2 and the second covers 0 to 0.2.
  float end = elapsed_ + dt;
  while (true) {
    float cycleEnd = std::min(end, duration);
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleEnd)
      Emit(bursts[nextBurst_++].count);
    // Fractions of a particle carry over between steps: at 30 per second and 60 frames per second
    // each frame adds 0.5, so one particle appears every second frame.
    emitDebt_ += rateOverTime * (cycleEnd - elapsed_);
    int whole = static_cast<int>(emitDebt_);
    if (whole > 0) Emit(whole);
    emitDebt_ -= static_cast<float>(whole);
    if (end < duration) {
      elapsed_ = end;
      return;
    }
    // A duration of zero or less would never bring end down, so looping on it would not finish.
    if (!looping || duration <= 0) {
      playing_ = false;
      return;
    }
    end -= duration;  // the next cycle starts
    elapsed_ = 0;
    nextBurst_ = 0;
  }
}

void ParticleSystem::Submit(DrawList& list) {
  if (particles_.empty()) return;
  const Texture* texture = SoftDotTexture().get();
  if (sprite) {
    float largest = 0;
    // The size runs in a straight line from 1 to endSize times p.size, so its largest value lies
    // at one of the two ends.
    for (const Particle& p : particles_)
      largest = std::max(largest, p.size * std::max(1.0f, endSize));
    // Screen pixels per sprite pixel for the largest particle: at 100 pixels per unit, a size of
    // 0.5 and a 25 pixel sprite give 2. All particles share the texture picked for it.
    float pixels = list.Transform().Scale() * largest /
                   static_cast<float>(std::max(sprite->PixelWidth(), sprite->PixelHeight()));
    texture = sprite->GetTexture(pixels).get();
  }
  for (const Particle& p : particles_) {
    float life = p.age / p.lifetime;
    float half = p.size * Lerp(1, endSize, life) * 0.5f;
    float r = p.rotation * kDeg2Rad;
    Vector2 x = Vector2{std::cos(r), std::sin(r)} * half;
    // x turned by a quarter, which keeps the quad square at any rotation.
    Vector2 y{-x.y, x.x};
    const Vector2 corners[4] = {p.position - x - y, p.position + x - y, p.position + x + y,
                                p.position - x + y};
    list.AddQuad(texture, corners, Color::Lerp(startColor, endColor, life), {0, 1}, {1, 0}, blend);
  }
}

}  // namespace engine
