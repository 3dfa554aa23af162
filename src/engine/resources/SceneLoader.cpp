/*
 * Loads the template before clearing the scene, because after ClearScene there would be nothing to
 * fall back on if the load failed.
 */
#include "engine/resources/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace engine {

bool LoadScene(Engine& engine, std::string_view templateName) {
  std::shared_ptr<Template> scene = engine.GetResources().Load<Template>(templateName);
  if (!scene) return false;
  engine.ClearScene();
  return engine.Adopt(scene->Copy()) != nullptr;
}

}  // namespace engine
