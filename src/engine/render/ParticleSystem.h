#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Renderable.h"

namespace engine {

class Sprite;
template <class T>
class FieldList;

// Bursts and a steady stream of sprites that fly, fall and fade, on game time.
// Ranges are [min, max].
class ParticleSystem : public Renderable {
 public:
  struct Burst {
    float time = 0;  // seconds after Play
    int count = 10;
  };

  float duration = 1;
  bool looping = false;
  bool playOnAwake = false;
  Vector2 startLifetime{0.6f, 1.0f};
  Vector2 startSpeed{2, 4};
  Vector2 startSize{0.15f, 0.3f};
  Vector2 startRotation{0, 360};
  Color startColor;
  Color endColor{1, 1, 1, 0};  // colour over life: start to end
  float endSize = 1;           // size factor at the end of life
  float gravity = 0;           // world units per second squared, downwards
  float rateOverTime = 0;      // particles per second while playing
  std::vector<Burst> bursts;
  float direction = 90;  // degrees; 90 is up
  float spread = 360;    // degrees around the direction
  float radius = 0;      // emit from a disc of this radius
  int maxParticles = 300;
  std::shared_ptr<Sprite> sprite;  // nothing: a soft round dot
  BlendMode blend = BlendMode::Alpha;
  int seed = 1;

  static void Describe(FieldList<ParticleSystem>& f);

  void Play();
  void Stop();   // no new particles; the live ones finish their lives
  void Clear();  // removes the live particles
  bool IsPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  // Advances by dt seconds (the per-frame step passes the game's delta).
  void Simulate(float dt);
  void Submit(DrawList& list) override;

 protected:
  void OnCreate() override;
  void OnShow() override;
  void OnUpdate() override;

 private:
  struct Particle {
    Vector2 position, velocity;
    float age, lifetime, size, rotation;
  };
  void Emit(int count);

  std::vector<Particle> particles_;
  Random random_;
  bool playing_ = false;
  float elapsed_ = 0;
  float emitDebt_ = 0;
  size_t nextBurst_ = 0;
};

}  // namespace engine
