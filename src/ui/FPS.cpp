/*
 * Counts updates over periods of real time and shows the rate of the last finished period.
 * OnFirstFrame sets the first deadline, and OnUpdate counts, closes periods and refreshes the
 * texts.
 */
#include "ui/FPS.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Engine.h"

namespace {
engine::ComponentRegistration<FPS> registration("FPS");

// The shortest text that reads back as the same float.
std::string FloatText(float value) {
  // Ample for the shortest form of any float. to_chars writes no terminating zero, so the string
  // is built from the range.
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}
}  // namespace

void FPS::Describe(engine::FieldList<FPS>& f) {
  f.Field("fpsText", &FPS::fpsText).Field("deltaTimeText", &FPS::deltaTimeText);
}

engine::Color FPS::GetColorByFPS(int fps) {
  // 30 frames give an even mix of red and green; 90 is clamped to full green.
  float t = std::clamp(static_cast<float>(fps) / 60, 0.0f, 1.0f);
  return {1 - t, t, 0, 1};
}

void FPS::OnFirstFrame() {
  m_FpsNextPeriod = static_cast<float>(GetEngine().GetTime().RealTime()) + fpsMeasurePeriod;
}

void FPS::OnUpdate() {
  const engine::Time& time = GetEngine().GetTime();
  ++m_FpsAccumulator;
  if (static_cast<float>(time.RealTime()) > m_FpsNextPeriod) {
    // Frames divided by the period length: 30 frames in 0.5 s show as 60.
    m_CurrentFps = static_cast<int32_t>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
    m_FpsAccumulator = 0;
    m_FpsNextPeriod += fpsMeasurePeriod;  // whole periods, not from now
    if (fpsText) fpsText->color = GetColorByFPS(m_CurrentFps);
    if (deltaTimeText)
      deltaTimeText->text = "DeltaTime = " + FloatText(time.DeltaTime()) +
                            "\nFixedDeltaTime = " + FloatText(time.FixedDeltaTime());
  }
  if (fpsText) fpsText->text = std::to_string(m_CurrentFps);
}
