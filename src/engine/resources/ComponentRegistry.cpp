/*
 * Keeps component types in two tables: the one by name owns them, the one by C++ type points at
 * the same objects, so an order set through a name also shows in lookups by type.
 */
#include "engine/resources/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
  // Built on the first call, so registrations running during static initialisation find it ready.
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  byType_[type->type] = type.get();
  std::string name = type->name;
  byName_[name] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

bool ComponentRegistry::SetExecutionOrder(std::string_view name, int order) {
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return false;
  it->second->executionOrder = order;
  return true;
}

void ComponentRegistry::ResetExecutionOrders() {
  for (auto& [name, type] : byName_) type->executionOrder = 0;
}

}  // namespace engine
