#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/Callback.h"

// Shows one list of objects and hides another, with an optional sound; the
// losing look of hazards, the win pose of goals, the switch of collectables.
class ShowHide : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> objShows;
  std::vector<engine::Ref<engine::GameObject>> objHides;
  std::shared_ptr<engine::AudioClip> poseSound;

  static void Describe(engine::FieldList<ShowHide>& f);

  // Sound and switch, then onCompleted on a later frame while the current
  // level lives.
  void ShowHideObjs(Callback<> onCompleted);
  // Sound and switch only.
  void ShowHideObjs();

 private:
  float delayCallback = 0;
};
