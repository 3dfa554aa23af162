/*
 * Builds one line from a template on the first frame, as a child of this object, and adds it to
 * the enclosing level's list.
 */
#include "lines/CreateLineOnStart.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "game/Level.h"
#include "lines/Line.h"

namespace {
engine::ComponentRegistration<CreateLineOnStart> registration("CreateLineOnStart");
}  // namespace

void CreateLineOnStart::Describe(engine::FieldList<CreateLineOnStart>& f) {
  f.Field("pointA", &CreateLineOnStart::pointA)
      .Field("pointB", &CreateLineOnStart::pointB)
      .Field("lineTemplate", &CreateLineOnStart::lineTemplate);
}

void CreateLineOnStart::OnFirstFrame() {
  if (!lineTemplate) {
    engine::LogError("CreateLineOnStart on " + Owner().Name() + " has no line template");
    return;
  }
  Line* line = engine::Instantiate<Line>(*lineTemplate, &Owner());
  if (!line) return;
  line->InitLine(pointA, pointB);
  // Makes ChangeMaterial return early, so the template's material stays.
  line->cantChangeMat = true;
  line->stopSlowMotion = true;
  // With no Level above this object the line still exists, but no level lists it.
  if (Level* level = Owner().GetComponentInParent<Level>()) level->lines.push_back(line);
}
