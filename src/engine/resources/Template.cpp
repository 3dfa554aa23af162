/*
 * Holds a prototype tree and makes copies of it. A tree read from files gives up its assets to the
 * slots in assets_ on construction, and Copy binds them again on each clone; a tree built in code
 * has no resources_, so its clone is returned as it is.
 */
#include "engine/resources/Template.h"

#include <algorithm>

#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateReader.h"

namespace engine {

namespace {

// A lone object has height 1, a root with one child 2.
int HeightOf(const Transform& transform) {
  int height = 0;
  for (int i = 0; i < transform.ChildCount(); ++i)
    height = std::max(height, HeightOf(*transform.GetChild(i)));
  return height + 1;
}

}  // namespace

std::shared_ptr<Template> Template::LoadFromFile(const std::filesystem::path& file,
                                                 std::string_view name, Resources& resources) {
  return TemplateReader(resources).Read(file, name);
}

Template::Template(std::string name, std::unique_ptr<GameObject> root)
    : name_(std::move(name)), root_(std::move(root)), height_(HeightOf(root_->GetTransform())) {}

Template::Template(std::string name, std::unique_ptr<GameObject> root, Resources& resources,
                   std::vector<FileStamp> sources)
    : Template(std::move(name), std::move(root)) {
  resources_ = &resources;
  sources_ = std::move(sources);
  AssetWalk::Release(*root_, resources, assets_);
}

std::unique_ptr<GameObject> Template::Copy() const {
  std::unique_ptr<GameObject> copy = Clone(*root_);
  if (resources_) AssetWalk::Bind(*copy, *resources_, assets_, "template " + name_);
  return copy;
}

bool Template::IsCurrent() const {
  // With no sources, as for a tree built in code, this is true.
  return std::all_of(sources_.begin(), sources_.end(),
                     [](const FileStamp& source) { return source.Unchanged(); });
}

}  // namespace engine
