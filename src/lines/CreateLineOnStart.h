#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"

// A ready-made line, laid when the level starts; it keeps its own look and
// resumes frozen time when touched.
class CreateLineOnStart : public engine::Component {
 public:
  engine::Vector2 pointA, pointB;
  std::shared_ptr<engine::Template> lineTemplate;

  static void Describe(engine::FieldList<CreateLineOnStart>& f);

 protected:
  void OnFirstFrame() override;
};
