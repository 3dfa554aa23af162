#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

// The level-select screen: opening, closing and going back exist; the list of
// levels itself is not built yet.
class ListLevel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> container;

  void OnOpen(bool scrollToFirst, bool firstOpen);
  void OnClose();
  void OnClickBackToMainMenu();

  static void Describe(engine::FieldList<ListLevel>& f);
};
