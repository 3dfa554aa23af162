/*
 * Gives component types their execution order from a JSON file, on top of a reset to 0, and logs
 * bad entries while the rest still apply.
 */
#include "engine/resources/ExecutionOrder.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFile.h"

namespace engine {

void LoadExecutionOrder(const std::filesystem::path& file, Log& log) {
  ComponentRegistry& registry = ComponentRegistry::Get();
  // Comes before every early return, so orders from a previous load do not survive a missing or
  // broken file.
  registry.ResetExecutionOrders();
  std::error_code missing;
  // With the error code, a path that cannot be examined counts as missing instead of throwing.
  if (!std::filesystem::exists(file, missing)) return;
  nlohmann::json data;
  try {
    data = ReadJsonFile(file);
  } catch (const JsonFileError& error) {
    log.Error(file.string() + ": " + error.what() + "; every component type keeps order 0");
    return;
  }
  if (!data.is_object()) {
    log.Error(file.string() + ": expected an object of component type names and orders");
    return;
  }
  for (const auto& [name, order] : data.items()) {
    if (!order.is_number_integer()) {
      log.Error(file.string() + ": the order of \"" + name + "\" is not an integer");
    } else if (!registry.SetExecutionOrder(name, order.get<int>())) {
      log.Error(file.string() + ": unknown component type \"" + name + "\"");
    }
  }
}

}  // namespace engine
