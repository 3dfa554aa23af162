#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"

// While the level waits for a stroke with time frozen, a still screen looks
// like a hang: this pulses a glow round the hero and, on the first levels,
// shows a short prompt. Both go at the next press. It sits on the in-game
// panel and finds the glow on the current level's character.
class FrozenCue : public engine::Component {
 public:
  engine::Ref<engine::GameObject> prompt;  // editor-set: the "Draw a line!" text
  int promptLevels = 3;                    // the prompt shows up to this level
  float period = 1.2f;                     // seconds of one pulse, in real time
  float maxAlpha = 0.8f;                   // the glow at the top of a pulse

  // Where the glow sits in the character.
  static constexpr const char* kGlowPath = "Body/Glow";

  static void Describe(engine::FieldList<FrozenCue>& f);

  // The level is frozen, open and no stroke has begun.
  static bool Waiting();

 protected:
  void OnUpdate() override;
  void OnHide() override;

 private:
  void Show(bool waiting);
  engine::SpriteRenderer* Glow() const;
};
