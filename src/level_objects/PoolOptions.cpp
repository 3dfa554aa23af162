/*
 * Moves copies of one template between two lists: active for those in play, inactive for those
 * parked under the container. Init stores the container and fills the parked list, and has to come
 * first because NewCopy yields null without a container. A hand-out takes the front parked copy or
 * makes a new one, so the pool grows past count when demand does. Deactive puts a copy at the back
 * of the parked list.
 */
#include "level_objects/PoolOptions.h"

#include <algorithm>
#include <string>

#include "engine/resources/Instantiate.h"

namespace {
const std::string kNoName;

void Park(engine::GameObject& copy, engine::Transform& container) {
  // ActiveLocal may have hung the copy under another parent, so it is brought back to the
  // container.
  copy.SetParent(&container.Owner());
  copy.SetActive(false);
}
}  // namespace

const std::string& PoolOptions::TemplateName() const {
  return template_ ? template_->Root().Name() : kNoName;
}

void PoolOptions::Init(engine::Transform& parent) {
  _Container = &parent;
  if (!template_) return;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* copy = NewCopy({0, 0, 0}, 0);
    if (!copy) return;
    inactive.push_back(copy);
    copy->SetActive(false);
  }
}

engine::GameObject* PoolOptions::NewCopy(engine::Vector3 pos, float ros) {
  if (!template_ || !_Container) return nullptr;
  engine::GameObject* copy = engine::Instantiate(*template_, &_Container->Owner());
  if (!copy) return nullptr;
  copy->SetName(template_->Root().Name());
  copy->GetTransform().SetPosition(pos);
  copy->GetTransform().SetRotation(ros);
  return copy;
}

// Parked copies that were destroyed behind the pool's back are dropped, not reused.
static engine::GameObject* TakeParked(std::vector<engine::Ref<engine::GameObject>>& inactive) {
  while (!inactive.empty()) {
    engine::GameObject* copy = inactive.front().get();
    inactive.erase(inactive.begin());
    // With a destroyed copy, B and C parked, the first is dropped, B is returned and C stays
    // parked.
    if (copy && !copy->IsDestroying()) return copy;
  }
  return nullptr;
}

engine::GameObject* PoolOptions::Active(engine::Vector3 pos, float ros) {
  engine::GameObject* copy = TakeParked(inactive);
  if (copy) {
    copy->GetTransform().SetPosition(pos);
    copy->GetTransform().SetRotation(ros);
    copy->SetActive(true);
  } else {
    copy = NewCopy(pos, ros);
    if (!copy) return nullptr;
    copy->SetActive(true);
  }
  active.push_back(copy);
  return copy;
}

engine::GameObject* PoolOptions::ActiveLocal(engine::Vector3 localPos, float localRos,
                                             engine::Transform& parent) {
  engine::GameObject* copy = TakeParked(inactive);
  if (copy) {
    copy->SetParent(&parent.Owner());
  } else {
    if (!template_) return nullptr;
    copy = engine::Instantiate(*template_, &parent.Owner());
    if (!copy) return nullptr;
    copy->SetName(template_->Root().Name());
  }
  engine::Transform& transform = copy->GetTransform();
  transform.SetLocalPosition(localPos);
  transform.SetLocalRotation(localRos);
  // Set even on a fresh copy, so a scale on the template's root has no effect here; Active leaves
  // the scale as it is.
  transform.SetLocalScale({1, 1, 1});
  copy->SetActive(true);
  active.push_back(copy);
  return copy;
}

void PoolOptions::Deactive(engine::GameObject& obj) {
  if (_Container)
    Park(obj, *_Container);
  else
    obj.SetActive(false);
  // The object should come from active, as DeSpawn and DeactiveAll ensure, because it is added to
  // the parked list either way.
  auto entry = std::find(active.begin(), active.end(), &obj);
  if (entry != active.end()) active.erase(entry);
  inactive.push_back(&obj);
}

void PoolOptions::DeactiveAll() {
  // Deactive takes the copy out of active, which lets the loop end. Working from the back reverses
  // the order: A, B, C are parked as C, B, A, so C is reused first if nothing was parked before.
  while (!active.empty()) {
    if (engine::GameObject* copy = active.back().get())
      Deactive(*copy);
    else
      active.pop_back();
  }
}

namespace engine {
void FieldTraits<PoolOptions>::Read(const nlohmann::json& v, PoolOptions& out,
                                    LoadContext& context) {
  if (!v.is_object()) detail::WrongType("an object with \"template\" and \"count\"", v);
  // Starting from defaults means a key left out gives count 1 or no template, not a value from
  // before.
  out = PoolOptions{};
  for (const auto& [key, value] : v.items()) {
    if (key == "template") {
      FieldTraits<std::shared_ptr<Template>>::Read(value, out.template_, context);
    } else if (key == "count") {
      FieldTraits<int>::Read(value, out.count, context);
    } else {
      throw FieldError("unknown pool option \"" + key + "\"");
    }
  }
}
}  // namespace engine
