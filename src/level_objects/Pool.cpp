/*
 * Routes each spawn or despawn to the entry that holds the template or the copy; the entries do
 * the actual reuse. OnCreate registers the pool and then fills its entries, so the
 * ObjectPoolManager has to exist by then for lookup by name to work. A template that is not found
 * logs an error and comes back as null, which callers of the spawn methods must expect.
 */
#include "level_objects/Pool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "level_objects/ObjectPoolManager.h"

static engine::ComponentRegistration<Pool> registration("Pool");

void Pool::Describe(engine::FieldList<Pool>& f) {
  f.Field("_PoolOptions", &Pool::_PoolOptions);
}

void Pool::OnCreate() {
  if (ObjectPoolManager::instance)
    ObjectPoolManager::instance->AddNewPool(*this);
  else
    engine::LogError("Pool " + Owner().Name() + " was created before the ObjectPoolManager");
  // Runs even when registration failed, so code that holds the pool directly can still spawn from
  // it.
  for (auto& options : _PoolOptions) options.Init(GetTransform());
}

PoolOptions* Pool::Find(std::string_view templateName) {
  // With two entries of the same name, the first one serves the calls by name.
  for (auto& options : _PoolOptions)
    if (options.template_ && options.TemplateName() == templateName) return &options;
  engine::LogError("Gameobject does not exist in list Pool!");
  return nullptr;
}

PoolOptions* Pool::Find(const engine::Template& template_) {
  for (auto& options : _PoolOptions)
    if (options.template_.get() == &template_) return &options;
  engine::LogError("Gameobject does not exist in list Pool!");
  return nullptr;
}

engine::GameObject* Pool::Spawn(std::string_view templateName, engine::Vector3 pos, float ros) {
  PoolOptions* options = Find(templateName);
  return options ? options->Active(pos, ros) : nullptr;
}

engine::GameObject* Pool::Spawn(const engine::Template& template_, engine::Vector3 pos, float ros) {
  PoolOptions* options = Find(template_);
  return options ? options->Active(pos, ros) : nullptr;
}

engine::GameObject* Pool::SpawnLocal(const engine::Template& template_, engine::Vector3 localPos,
                                     float localRos, engine::Transform& parent) {
  PoolOptions* options = Find(template_);
  return options ? options->ActiveLocal(localPos, localRos, parent) : nullptr;
}

void Pool::DeSpawn(engine::GameObject& obj) {
  for (auto& options : _PoolOptions) {
    // Only copies now handed out match, so a second DeSpawn of the same copy logs the error
    // instead of parking it twice.
    if (std::find(options.active.begin(), options.active.end(), &obj) != options.active.end()) {
      options.Deactive(obj);
      return;
    }
  }
  engine::LogError("Gameobject " + obj.Name() + " does not exist in active list!");
}

void Pool::DeActiveAll() {
  for (auto options = _PoolOptions.rbegin(); options != _PoolOptions.rend(); ++options)
    options->DeactiveAll();
}
