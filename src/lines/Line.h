#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/ComponentRegistry.h"

class LineNode;

// A springy line: a chain of nodes fixed at both ends, drawn through their
// current positions. The character asks it how far it sags and which way to
// bounce. It switches itself off once fadeOutTime of game time has passed.
class Line : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> lineRenderer;
  std::vector<engine::Ref<LineNode>> lineNodes;
  engine::Ref<engine::AudioSource> ropeSpeaker;
  float speakerVolume = 0;
  bool isLineCreated = false;
  float lineWidth = 0.15f;
  float ropeSegLen = 0.35f;
  int segmentLength = 0;
  float fadeOutTime = 5;
  engine::Vector2 startPos, endPos;
  bool stopSlowMotion = false;
  bool cantChangeMat = false;

  static constexpr const char* kHeadNode = "LineNode/headNode";
  static constexpr const char* kLineNode = "LineNode/lineNode";

  // Builds the chain; the right-hand end becomes startPos.
  // False when the chain cannot be built (no node template, no positive
  // spacing): the line then has no nodes.
  bool InitLine(engine::Vector2 pointA, engine::Vector2 pointB);
  void ChangeMaterial();
  float GetMaxDeformDist() const;
  engine::Vector2 GetNormalVector() const;
  engine::Vector2 GetMaxDeformTransform() const;
  void PlayBingBongSound();

  static void Describe(engine::FieldList<Line>& f);

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;
};
