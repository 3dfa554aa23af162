#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <memory>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// What the tree above an object passes down to it.
struct UiSystem::Visit {
  Affine2 toScreen;
  float alpha = 1;
  bool blocksRaycasts = true;
  // The masks above, intersected; shared, as every object below a mask passes it on.
  std::shared_ptr<const ConvexPolygon> clip;
};

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  // Made first, so the frame's events are in before the UI reads them.
  engine.Service<Input>();
  AttachToRenderer();
}

UiSystem::~UiSystem() = default;  // the renderer ends with the engine too, before any other frame

void UiSystem::AttachToRenderer() {
  if (attached_) return;
  if (Renderer* renderer = engine_.FindService<Renderer>()) {
    renderer->AddOverlay(this);
    attached_ = true;
  }
}

void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
    canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  std::erase(canvases_, canvas);
}

std::vector<Canvas*> UiSystem::SortedRootCanvases() {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : canvases_)
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (Canvas* canvas : roots) canvas->Layout();
  return roots;
}

template <class OnGraphic>
void UiSystem::Walk(GameObject& object, Visit visit, OnGraphic& onGraphic) {
  if (!object.ActiveInHierarchy()) return;
  visit.toScreen = Compose(visit.toScreen, LocalAffine(object.GetTransform()));
  // Straight over the components: every object of every canvas comes by here each frame.
  for (const auto& component : object.Components()) {
    auto* group = dynamic_cast<CanvasGroup*>(component.get());
    if (!group || !group->IsActiveAndEnabled()) continue;
    visit.alpha *= group->alpha;
    visit.blocksRaycasts = visit.blocksRaycasts && group->blocksRaycasts;
  }
  auto* rect = object.GetComponent<RectTransform>();
  Rect local = rect ? rect->GetRect() : Rect{};
  auto* mask = object.GetComponent<Mask>();
  bool masking = mask && mask->IsActiveAndEnabled();
  for (size_t i = 0; i < object.Components().size(); ++i) {
    auto* graphic = dynamic_cast<Graphic*>(object.Components()[i].get());
    if (graphic && graphic->IsActiveAndEnabled() && (!masking || mask->showMaskGraphic))
      onGraphic(*graphic, local, visit);
  }
  if (masking) {
    ConvexPolygon area = Corners(local, visit.toScreen);
    visit.clip = std::make_shared<const ConvexPolygon>(visit.clip ? Intersect(area, *visit.clip) : area);
  }
  // A handler may change the tree; walk what was there when this object began.
  std::vector<GameObject*> children;
  for (const auto& child : object.Children()) children.push_back(child.get());
  for (GameObject* child : children) Walk(*child, visit, onGraphic);
}

namespace {

// Where the masks above let a graphic show, by its material's stencil test.
enum class ClipKind { None, Inside, Outside };

ClipKind ClipFor(const Graphic& graphic, bool masked) {
  if (!masked) return ClipKind::None;
  switch (graphic.MaterialForRendering()->StencilComparison()) {
    case CompareFunction::NotEqual:
      return ClipKind::Outside;
    case CompareFunction::Always:
    case CompareFunction::Disabled:
      return ClipKind::None;
    default:
      return ClipKind::Inside;
  }
}

// Whether any of the rectangle through map can fall inside the clip polygon: a
// graphic wholly outside its mask is not drawn at all (the rows of a long list).
bool MayShowInside(const Rect& rect, const Affine2& map, const ConvexPolygon& clip) {
  if (clip.empty()) return false;
  Vector2 low{}, high{}, clipLow{}, clipHigh{};
  auto grow = [](Vector2 p, bool first, Vector2& lo, Vector2& hi) {
    lo = first ? p : Vector2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = first ? p : Vector2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  const Vector2 corners[4] = {rect.Min(), {rect.Max().x, rect.y}, rect.Max(), {rect.x, rect.Max().y}};
  for (int i = 0; i < 4; ++i) grow(map.Apply(corners[i]), i == 0, low, high);
  for (size_t i = 0; i < clip.size(); ++i) grow(clip[i], i == 0, clipLow, clipHigh);
  return low.x <= clipHigh.x && high.x >= clipLow.x && low.y <= clipHigh.y && high.y >= clipLow.y;
}

}  // namespace

std::vector<Graphic*> UiSystem::RaycastAll(Vector2 screen) {
  std::vector<Graphic*> hits;
  auto test = [&](Graphic& graphic, const Rect& rect, const Visit& visit) {
    if (!graphic.raycastTarget || !visit.blocksRaycasts || Collapsed(visit.toScreen)) return;
    if (!rect.Contains(Inverse(visit.toScreen).Apply(screen))) return;
    ClipKind clip = ClipFor(graphic, visit.clip != nullptr);
    if (clip == ClipKind::Inside && !Contains(*visit.clip, screen)) return;
    if (clip == ClipKind::Outside && Contains(*visit.clip, screen)) return;
    hits.push_back(&graphic);
  };
  for (Canvas* canvas : SortedRootCanvases()) {
    Walk(canvas->Owner(), Visit{}, test);  // what holds a canvas does not move it
  }
  std::reverse(hits.begin(), hits.end());  // drawn last is on top
  return hits;
}

void UiSystem::DrawOverlay(DrawList& list) {
  auto draw = [&](Graphic& graphic, const Rect& rect, const Visit& visit) {
    ClipKind clip = ClipFor(graphic, visit.clip != nullptr);
    if (clip == ClipKind::Inside && !MayShowInside(rect, visit.toScreen, *visit.clip)) return;
    graphic.Draw(rect, visit.toScreen, {1, 1, 1, visit.alpha}, mesh_,
                 [&](const UiMesh& mesh, const Texture* texture) {
                   const UiMesh* out = &mesh;
                   if (clip != ClipKind::None) {
                     clipped_.Clear();
                     if (clip == ClipKind::Inside)
                       ClipInside(mesh, *visit.clip, clipped_);
                     else
                       ClipOutside(mesh, *visit.clip, clipped_);
                     out = &clipped_;
                   }
                   batcher_.Add(texture, *out);
                 });
  };
  for (Canvas* canvas : SortedRootCanvases()) {
    Walk(canvas->Owner(), Visit{}, draw);
  }
  batcher_.Flush(list);
}

template <class Handler>
Ref<Component> UiSystem::HandlerAbove(Graphic* hit) const {
  for (GameObject* o = hit ? &hit->Owner() : nullptr; o; o = o->Parent())
    for (const auto& component : o->Components())
      if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled())
        return component.get();
  return nullptr;
}

void UiSystem::BeginFrame() {
  AttachToRenderer();
  HandlePointer();
}

void UiSystem::HandlePointer() {
  Input& input = engine_.Service<Input>();
  Vector2 at = input.MousePosition().XY();
  if (!tracking_) pressTaken_ = false;
  if (input.GetMouseButtonDown(0)) {
    std::vector<Graphic*> hits = RaycastAll(at);
    Graphic* hit = hits.empty() ? nullptr : hits.front();
    pressTaken_ = hit != nullptr;
    tracking_ = true;
    dragging_ = false;
    pressPosition_ = at;
    pressHandler_ = HandlerAbove<PointerHandler>(hit);
    dragHandler_ = HandlerAbove<DragHandler>(hit);
    if (auto* handler = dynamic_cast<PointerHandler*>(pressHandler_.get()))
      handler->OnPointerDown(at);
  }
  if (!tracking_) return;
  if (!dragging_ && dragHandler_ && Vector2::Distance(at, pressPosition_) >= kDragThreshold) {
    dragging_ = true;
    if (auto* handler = dynamic_cast<DragHandler*>(dragHandler_.get()))
      handler->OnBeginDrag(pressPosition_);
    // Dragging a list does not click the cell it started on.
    if (pressHandler_ != dragHandler_) {
      if (auto* handler = dynamic_cast<PointerHandler*>(pressHandler_.get()))
        handler->OnPointerUp(at);
      pressHandler_ = nullptr;
    }
  }
  if (dragging_)
    if (auto* handler = dynamic_cast<DragHandler*>(dragHandler_.get())) handler->OnDrag(at);
  if (input.GetMouseButtonUp(0) || !input.GetMouseButton(0)) {
    tracking_ = false;
    if (dragging_)
      if (auto* handler = dynamic_cast<DragHandler*>(dragHandler_.get())) handler->OnEndDrag(at);
    if (auto* handler = dynamic_cast<PointerHandler*>(pressHandler_.get())) {
      handler->OnPointerUp(at);
      std::vector<Graphic*> hits = RaycastAll(at);
      Ref<Component> releasedOn =
          HandlerAbove<PointerHandler>(hits.empty() ? nullptr : hits.front());
      if (releasedOn == pressHandler_ && pressHandler_) handler->OnPointerClick(at);
    }
    pressHandler_ = nullptr;
    dragHandler_ = nullptr;
    dragging_ = false;
  }
}

Graphic* UiRaycast(Engine& engine, Vector2 screen) {
  auto* system = engine.FindService<UiSystem>();
  if (!system) return nullptr;
  std::vector<Graphic*> hits = system->RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
