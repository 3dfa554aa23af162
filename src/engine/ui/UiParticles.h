#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Confetti on the canvas: bursts of small spinning strips that fly out of the
// object's pivot, fall and fade, in canvas units and on real time, so that a
// popup celebrates over a frozen level. Ranges are [min, max].
class UiParticles : public Graphic {
 public:
  int count = 60;                 // strips per Play
  Vector2 startSpeed{600, 1400};  // canvas units per second
  Vector2 lifetime{1.4f, 2.2f};   // seconds
  Vector2 size{18, 30};           // strip length; its width is half of it
  Vector2 spin{-540, 540};        // degrees per second
  float gravity = 1600;           // canvas units per second squared, downwards
  float drag = 1.2f;              // fraction of the speed lost per second
  float direction = 90;           // degrees; 90 is up
  float spread = 70;              // degrees around the direction
  float radius = 20;              // emit from a disc of this radius
  std::vector<Color> colors{
      {1, 0.83f, 0.3f, 1}, {0.35f, 0.8f, 1, 1}, {1, 0.4f, 0.55f, 1}, {0.55f, 0.9f, 0.4f, 1}};
  bool playOnShow = false;
  int seed = 7;

  UiParticles() { raycastTarget = false; }

  void Play();
  void Clear() { particles_.clear(); }
  bool IsAlive() const { return !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Advances by dt seconds (each frame passes the real frame time).
  void Simulate(float dt);

  const Texture* BuildMesh(const engine::Rect& rect, UiMesh& mesh) override;

  static void Describe(FieldList<UiParticles>& f);

 protected:
  void OnCreate() override;
  void OnShow() override;
  void OnUpdate() override;

 private:
  struct Particle {
    Vector2 position, velocity;
    float age, lifetime, size, rotation, spin;
    Color color;
  };
  std::vector<Particle> particles_;
  Random random_;
};

}  // namespace engine
