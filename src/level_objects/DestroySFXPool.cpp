/*
 * Starts the particle systems and, after one second of real time, gives the object back to its
 * pool and deactivates it.
 */
#include "level_objects/DestroySFXPool.h"

#include "game/TaskUtil.h"
#include "level_objects/ObjectPoolManager.h"
#include "level_objects/Pool.h"

static engine::ComponentRegistration<DestroySFXPool> registration("DestroySFXPool");

void DestroySFXPool::Describe(engine::FieldList<DestroySFXPool>& f) {
  f.Field("particles", &DestroySFXPool::particles);
}

void DestroySFXPool::Active() {
  for (const auto& particle : particles)
    if (particle) particle->Play();
  // The delay runs on this component, so deactivating the object earlier cancels the return to the
  // pool.
  TaskUtil::Delay(
      this,
      [this] {
        Pool* pool =
            ObjectPoolManager::instance ? ObjectPoolManager::instance->GetPool(kPoolName) : nullptr;
        if (pool) pool->DeSpawn(Owner());
        Owner().SetActive(false);
      },
      1);
}
