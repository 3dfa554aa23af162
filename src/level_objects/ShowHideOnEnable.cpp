#include "level_objects/ShowHideOnEnable.h"

#include "game/TaskUtil.h"

static engine::ComponentRegistration<ShowHideOnEnable> registration("ShowHideOnEnable");

void ShowHideOnEnable::Describe(engine::FieldList<ShowHideOnEnable>& f) {
  f.Field("delayTime", &ShowHideOnEnable::delayTime)
      .Field("objShows", &ShowHideOnEnable::objShows)
      .Field("objHides", &ShowHideOnEnable::objHides);
}

void ShowHideOnEnable::OnShow() {
  // The delayed call is a routine of this component, so hiding the object cancels it.
  TaskUtil::Delay(
      this,
      [this] {
        for (const auto& obj : objShows)
          if (obj) obj->SetActive(true);
        for (const auto& obj : objHides)
          if (obj) obj->SetActive(false);
      },
      delayTime);
}
