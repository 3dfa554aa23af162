#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

class Pool;

// Every pool of the scene by its object's name.
class ObjectPoolManager : public engine::Component {
 public:
  static engine::Ref<ObjectPoolManager> instance;

  std::map<std::string, engine::Ref<Pool>> _Pool;

  void AddNewPool(Pool& pool);
  // Nothing when no pool has that name.
  Pool* GetPool(const std::string& name) const;

 protected:
  void OnCreate() override;
};
