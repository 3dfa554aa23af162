#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/resources/ComponentRegistry.h"

class Charactor;

// Ends the level as lost once the released character has left the visible
// area through a side or the bottom, so that a missed throw never leaves a
// level with nothing to do. Leaving through the top does not count: gravity
// brings the character back. Levels that need the character kept in put
// screen walls around it.
class OffScreenLose : public engine::Component {
 public:
  engine::Ref<Charactor> charactor;  // editor-set; the character on this object when unset
  float margin = 0.5f;               // world units past the edge before a body counts as gone

  static void Describe(engine::FieldList<OffScreenLose>& f);

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  bool AllBodiesGone() const;
  void LoseLevel();
};
