#include "engine/resources/Template.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TemplateReader.h"

namespace engine {

std::shared_ptr<Template> Template::LoadFromFile(const std::filesystem::path& file,
                                                 std::string_view name, Resources& resources) {
  TemplateReader reader(resources);
  std::unique_ptr<GameObject> root = reader.Read(file, name);
  if (!root) return nullptr;
  return std::make_shared<Template>(std::string(name), std::move(root));
}

}  // namespace engine
