#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/ComponentRegistry.h"

class Hand;

// One hint step: the line to draw and, optionally, a hand that presses at its
// start, drags along it and releases, over and over, on real time.
class Hint : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<Hand> handTutorial;
  bool useHand = false;  // set by the level
  // Game seconds after the previous step's line at which this step is drawn, while the
  // hero flies; 0: at the next freeze (the start, or a slow zone).
  float drawAfter = 0;

  static void Describe(engine::FieldList<Hint>& f);

  void ShowHint();
  void HideHint();
  bool IsShowingHint() const { return isShowingHint; }

 protected:
  void OnFirstFrame() override;

 private:
  engine::Routine AnimateHand();
  void SetHandVisible(bool visible);

  float animationDuration = 0.04f;  // seconds of hand travel per line point
  std::vector<engine::Vector3> linePoints;
  int pointsCount = 0;
  bool isShowingHint = false;
  float delayBetweenLoops = 0.5f;
};
