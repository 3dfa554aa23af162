#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"

// An on-screen frame counter, red at 0 and green from 60 frames a second, with
// a line of the frame and physics step times.
class FPS : public engine::Component {
 public:
  static constexpr float fpsMeasurePeriod = 0.5f;

  engine::Ref<engine::Text> fpsText;
  engine::Ref<engine::Text> deltaTimeText;

  static engine::Color GetColorByFPS(int fps);

  static void Describe(engine::FieldList<FPS>& f);

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  int32_t m_FpsAccumulator = 0;
  float m_FpsNextPeriod = 0;
  int32_t m_CurrentFps = 0;
};
