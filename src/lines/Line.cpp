/*
 * Builds a chain of nodes between two points, draws it through their positions and reports how it
 * is deformed. Updates do nothing until InitLine has built the chain; from then on they copy node
 * positions to the renderer and run down fadeOutTime until the object is switched off. The deform
 * queries compare the nodes' distances from rest, and GetNormalVector uses the farthest one to
 * pick its side. Sound needs the speaker that the first frame creates.
 */
#include "lines/Line.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/resources/Instantiate.h"
#include "game/ResourcesCache.h"
#include "lines/LineNode.h"
#include "shop/ItemShopManager.h"

namespace {
engine::ComponentRegistration<Line> registration("Line");

engine::Vector2 PositionOf(const LineNode& node) {
  return node.GetTransform().Position().XY();
}
}  // namespace

void Line::Describe(engine::FieldList<Line>& f) {
  f.Field("lineRenderer", &Line::lineRenderer)
      .Field("lineWidth", &Line::lineWidth)
      .Field("ropeSegLen", &Line::ropeSegLen)
      .Field("fadeOutTime", &Line::fadeOutTime)
      .Field("stopSlowMotion", &Line::stopSlowMotion)
      .Field("cantChangeMat", &Line::cantChangeMat);
}

void Line::OnFirstFrame() {
  auto* speaker = Owner().AddComponent<engine::AudioSource>();
  speaker->playOnCreate = false;
  ropeSpeaker = speaker;
  // The volume is copied once, so a later change of volSound does not reach this line.
  if (SoundManager* sound = SoundManager::instance.get()) speakerVolume = sound->volSound;
}

bool Line::InitLine(engine::Vector2 pointA, engine::Vector2 pointB) {
  lineNodes.clear();
  // With points (1, 0) and (4, 0), startPos is (4, 0), the chain runs leftwards and the angle
  // below is 180. On equal x, pointB becomes startPos.
  if (pointA.x > pointB.x) {
    startPos = pointA;
    endPos = pointB;
  } else {
    startPos = pointB;
    endPos = pointA;
  }
  float angle = std::atan2(endPos.y - startPos.y, endPos.x - startPos.x) * engine::kRad2Deg;
  // The line's own transform is placed before the nodes exist: they are its children, and moving
  // it afterwards would carry them along.
  GetTransform().SetPosition((startPos + endPos) / 2);
  GetTransform().SetRotation(angle);

  auto headNode = ResourcesCache::Load<engine::Template>(kHeadNode);
  auto lineNode = ResourcesCache::Load<engine::Template>(kLineNode);
  // Written as a negated comparison so that a NaN spacing is refused too.
  if (!headNode || !lineNode || !(ropeSegLen > 0)) {
    engine::LogError(std::string("A line cannot be built without ") + kHeadNode + " and " +
                     kLineNode + " and a spacing above 0");
    return false;
  }
  if (lineRenderer) lineRenderer->startWidth = lineRenderer->endWidth = lineWidth;

  float length = engine::Vector2::Distance(startPos, endPos);
  // The chain reaches both ends, where the preview was drawn: the whole
  // spacings that fit, stretched evenly over the stroke. The ends come through
  // screen coordinates, so a stroke a hair short of a whole number of spacings
  // counts as that number.
  constexpr float kRoundingSlack = 1e-4f;
  // A length of 1.0 at 0.35 gives 2.857, so 2 spacings of 0.5 and 3 nodes. A length of 1.04999
  // gives 2.99997, which the slack lifts to 3 spacings. The minimum of 1 keeps the division below
  // valid and gives even a very short stroke its two ends.
  int spacings = std::max(1, static_cast<int>(std::floor(length / ropeSegLen + kRoundingSlack)));
  segmentLength = spacings + 1;
  float spacing = length / static_cast<float>(spacings);
  engine::Vector2 dir = (endPos - startPos).Normalized();
  if (lineRenderer) lineRenderer->SetPositionCount(segmentLength);

  LineNode* previous = nullptr;
  for (int i = 0; i < segmentLength; ++i) {
    engine::Vector2 point = startPos + dir * (spacing * static_cast<float>(i));
    bool end = i == 0 || i == segmentLength - 1;
    LineNode* node = engine::Instantiate<LineNode>(end ? *headNode : *lineNode, &Owner());
    if (!node) {
      engine::LogError(std::string("A line cannot be built: ") + (end ? kHeadNode : kLineNode) +
                       " has no LineNode");
      // The nodes are destroyed before the list is cleared, because the list is what still refers
      // to them.
      for (const auto& built : lineNodes)
        if (built) GetEngine().Destroy(&built->Owner());
      lineNodes.clear();
      // Earlier passes of the loop have already set this to true, so it must be taken back or
      // OnUpdate would treat the line as built.
      isLineCreated = false;
      return false;
    }
    node->GetTransform().SetPosition(point);
    node->GetTransform().SetRotation(angle);
    node->Owner().SetActive(true);
    engine::Rigidbody2D* previousBody = previous ? previous->rigidbody2d.get() : nullptr;
    // With three nodes, node 0 is fixed, node 1 is free and sprung to node 0, and node 2 is fixed
    // and sprung to node 1. The first has no predecessor, so it gets no anchor.
    if (i == 0) {
      node->SetFixedPoint();
    } else if (i == segmentLength - 1) {
      node->SetFixedPoint();
      node->SetAnchorBody(previousBody);
    } else {
      node->SetAnchorBody(previousBody);
      if (node->rigidbody2d) node->rigidbody2d->SetIsKinematic(false);
    }
    node->SetZeroVelocity();
    lineNodes.push_back(node);
    if (lineRenderer) lineRenderer->SetPosition(i, point);
    isLineCreated = true;
    previous = node;
  }
  return true;
}

void Line::ChangeMaterial() {
  // A missing shop, or one with no material to give, also leaves the current material in place.
  if (cantChangeMat || !lineRenderer) return;
  if (ItemShopManager* shop = ItemShopManager::instance.get())
    if (auto material = shop->LineMaterial()) lineRenderer->SetMaterial(std::move(material));
}

void Line::OnUpdate() {
  if (!isLineCreated) return;
  if (lineRenderer) {
    lineRenderer->SetPositionCount(segmentLength);
    // Bounded by both the point count and the node list; a node that no longer exists is skipped
    // and gets no new position.
    for (int i = 0; i < segmentLength && i < static_cast<int>(lineNodes.size()); ++i)
      if (const LineNode* node = lineNodes[i].get())
        lineRenderer->SetPosition(i, PositionOf(*node));
  }
  // The field itself is the countdown, so after the line is built it holds the time left, not the
  // configured duration.
  fadeOutTime -= GetEngine().GetTime().DeltaTime();
  if (fadeOutTime <= 0 && Owner().ActiveSelf()) Owner().SetActive(false);
}

float Line::GetMaxDeformDist() const {
  // Stays 0 when there are no live nodes or none has moved.
  float most = 0;
  for (const auto& node : lineNodes)
    if (node) most = std::max(most, node->GetCurrentDistance());
  return most;
}

engine::Vector2 Line::GetMaxDeformTransform() const {
  const LineNode* most = nullptr;
  float mostDistance = 0;
  for (const auto& node : lineNodes) {
    if (!node) continue;
    float distance = node->GetCurrentDistance();
    // The first live node is taken even at distance 0, so an undeformed line answers with that
    // node's position, not the origin. On a tie the earlier node stays.
    if (!most || distance > mostDistance) {
      most = node.get();
      mostDistance = distance;
    }
  }
  return most ? PositionOf(*most) : engine::Vector2{};
}

engine::Vector2 Line::GetNormalVector() const {
  if (lineNodes.empty() || !lineNodes.back()) return {};
  engine::Vector2 s = startPos;
  engine::Vector2 e = PositionOf(*lineNodes.back());
  engine::Vector2 d = e - s;
  float length = d.Magnitude();
  // Turns the end-to-end vector by 90 degrees; ends that almost coincide give a zero vector
  // instead of a division by nearly nothing.
  engine::Vector2 n = length <= 1e-5f ? engine::Vector2{} : engine::Vector2{-d.y, d.x} / length;
  engine::Vector2 mid = (s + e) / 2;
  // The normal points away from the sag. From (4, 0) to (0, 0), n is (0, -1); with the farthest
  // node at (2, -1) the dot product is 1, so the result flips to (0, 1).
  return engine::Vector2::Dot(n, GetMaxDeformTransform() - mid) > 0 ? -n : n;
}

void Line::PlayBingBongSound() {
  SoundManager* sound = SoundManager::instance.get();
  if (!sound || !sound->SoundEnable()) return;
  // A sound still playing is left to finish, so quick repeated hits do not restart it.
  if (!ropeSpeaker || ropeSpeaker->IsPlaying() || !ropeSpeaker->IsActiveAndEnabled()) return;
  const auto& clips = sound->bingbongRopes;
  SoundManager::Clip clip;
  if (!clips.empty())
    clip = clips[GetEngine().GetRandom().Range(0, static_cast<int>(clips.size()))];
  // Covers both an empty clip list and an empty entry picked from it.
  if (!clip) {
    engine::LogError("Quillon Debug: \nMissing rope fx");
    return;
  }
  ropeSpeaker->clip = clip;
  ropeSpeaker->loop = false;
  ropeSpeaker->volume = speakerVolume;
  ropeSpeaker->Play();
}
