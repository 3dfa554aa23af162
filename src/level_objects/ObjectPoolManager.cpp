/*
 * Pools add themselves here as they are created, so the manager has to be created before them. The
 * first pool with a name keeps it for as long as it lives.
 */
#include "level_objects/ObjectPoolManager.h"

#include "engine/core/Log.h"
#include "level_objects/Pool.h"

engine::Ref<ObjectPoolManager> ObjectPoolManager::instance;

static engine::ComponentRegistration<ObjectPoolManager> registration("ObjectPoolManager");

void ObjectPoolManager::OnCreate() {
  instance = this;
}

void ObjectPoolManager::AddNewPool(Pool& pool) {
  // Searched by pool, not by name, so a pool whose object was renamed is not entered twice.
  for (const auto& [name, registered] : _Pool)
    if (registered == &pool) return;
  const std::string& name = pool.Owner().Name();
  auto [entry, added] = _Pool.try_emplace(name, &pool);
  // A pool whose registered namesake is gone takes its place.
  if (!added && entry->second) {
    engine::LogError("A pool named " + name + " is already registered");
    return;
  }
  entry->second = &pool;
}

Pool* ObjectPoolManager::GetPool(const std::string& name) const {
  auto entry = _Pool.find(name);
  return entry == _Pool.end() ? nullptr : entry->second.get();
}
