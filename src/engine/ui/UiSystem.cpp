#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <deque>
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
  // The masks above, intersected; held by the walk, as every object below a mask passes it on.
  const Clip* clip = nullptr;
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

UiSystem::Clip::Clip(ConvexPolygon polygon) : area(std::move(polygon)) {
  for (size_t i = 0; i < area.size(); ++i) {
    low = i == 0 ? area[i] : Vector2{std::min(low.x, area[i].x), std::min(low.y, area[i].y)};
    high = i == 0 ? area[i] : Vector2{std::max(high.x, area[i].x), std::max(high.y, area[i].y)};
  }
}

// What a walk needs of each object, found once per change of the scene.
struct UiSystem::Node {
  GameObject* object = nullptr;
  int parent = -1;  // index of the node above; -1 for the canvas's own object
  std::vector<CanvasGroup*> groups;
  RectTransform* rect = nullptr;
  Mask* mask = nullptr;
  std::vector<Graphic*> graphics;
};

namespace {
void AddNodes(GameObject& object, int parent, std::vector<UiSystem::Node>& nodes) {
  if (!object.ActiveInHierarchy()) return;
  UiSystem::Node node;
  node.object = &object;
  node.parent = parent;
  object.ForEachComponent<CanvasGroup>([&](CanvasGroup& group) { node.groups.push_back(&group); });
  node.rect = object.GetComponent<RectTransform>();
  node.mask = object.GetComponent<Mask>();
  object.ForEachComponent<Graphic>([&](Graphic& graphic) { node.graphics.push_back(&graphic); });
  int index = static_cast<int>(nodes.size());
  nodes.push_back(std::move(node));
  for (const auto& child : object.Children()) AddNodes(*child, index, nodes);
}
}  // namespace

std::shared_ptr<const std::vector<UiSystem::Node>> UiSystem::TreeOf(Canvas& canvas) {
  if (treesVersion_ != engine_.SceneVersion()) {
    trees_.clear();
    treesVersion_ = engine_.SceneVersion();
  }
  auto& tree = trees_[&canvas];
  if (!tree) {
    auto nodes = std::make_shared<std::vector<Node>>();
    AddNodes(canvas.Owner(), -1, *nodes);
    tree = std::move(nodes);
  }
  return tree;
}

// Every active object under the canvas, each after its parent. Only the state that
// may change from frame to frame without a change of the scene is read each time.
template <class OnGraphic>
void UiSystem::Walk(Canvas& canvas, OnGraphic& onGraphic) {
  const std::shared_ptr<const std::vector<Node>> tree = TreeOf(canvas);
  const uint64_t version = engine_.SceneVersion();
  std::vector<Visit> visits(tree->size());
  std::deque<Clip> clips;  // stays where it is as it grows
  for (size_t i = 0; i < tree->size(); ++i) {
    // A graphic that changed the scene may have ended what the rest of the list points at.
    if (engine_.SceneVersion() != version) return;
    const Node& node = (*tree)[i];
    Visit visit = node.parent < 0 ? Visit{} : visits[static_cast<size_t>(node.parent)];
    visit.toScreen = Compose(visit.toScreen, LocalAffine(node.object->GetTransform()));
    for (const CanvasGroup* group : node.groups) {
      if (!group->IsActiveAndEnabled()) continue;
      visit.alpha *= group->alpha;
      visit.blocksRaycasts = visit.blocksRaycasts && group->blocksRaycasts;
    }
    Rect local = node.rect ? node.rect->GetRect() : Rect{};
    bool masking = node.mask && node.mask->IsActiveAndEnabled();
    for (Graphic* graphic : node.graphics)
      if (graphic->IsActiveAndEnabled() && (!masking || node.mask->showMaskGraphic))
        onGraphic(*graphic, local, visit);
    if (masking) {
      ConvexPolygon area = Corners(local, visit.toScreen);
      visit.clip = &clips.emplace_back(visit.clip ? Intersect(area, visit.clip->area) : area);
    }
    visits[i] = visit;
  }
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
bool MayShowInside(const Rect& rect, const Affine2& map, const UiSystem::Clip& clip) {
  if (clip.area.empty()) return false;
  const Vector2 corners[4] = {rect.Min(), {rect.Max().x, rect.y}, rect.Max(), {rect.x, rect.Max().y}};
  Vector2 low = map.Apply(corners[0]), high = low;
  for (int i = 1; i < 4; ++i) {
    Vector2 p = map.Apply(corners[i]);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  return low.x <= clip.high.x && high.x >= clip.low.x && low.y <= clip.high.y &&
         high.y >= clip.low.y;
}

// Most of what a mask holds lies wholly inside it and needs no cutting.
bool WhollyInside(const MeshBounds& box, const ConvexPolygon& clip) {
  // The clip is convex: a box whose corners it holds lies inside it.
  const Vector2 corners[4] = {box.low, {box.high.x, box.low.y}, box.high, {box.low.x, box.high.y}};
  for (const Vector2& corner : corners)
    if (!Contains(clip, corner)) return false;
  return true;
}

}  // namespace

std::vector<Graphic*> UiSystem::RaycastAll(Vector2 screen) {
  std::vector<Graphic*> hits;
  auto test = [&](Graphic& graphic, const Rect& rect, const Visit& visit) {
    if (!graphic.raycastTarget || !visit.blocksRaycasts || Collapsed(visit.toScreen)) return;
    if (!rect.Contains(Inverse(visit.toScreen).Apply(screen))) return;
    ClipKind clip = ClipFor(graphic, visit.clip != nullptr);
    if (clip == ClipKind::Inside && !Contains(visit.clip->area, screen)) return;
    if (clip == ClipKind::Outside && Contains(visit.clip->area, screen)) return;
    hits.push_back(&graphic);
  };
  for (Canvas* canvas : SortedRootCanvases()) Walk(*canvas, test);
  std::reverse(hits.begin(), hits.end());  // drawn last is on top
  return hits;
}

void UiSystem::DrawOverlay(DrawList& list) {
  auto draw = [&](Graphic& graphic, const Rect& rect, const Visit& visit) {
    ClipKind clip = ClipFor(graphic, visit.clip != nullptr);
    if (clip == ClipKind::Inside && !MayShowInside(rect, visit.toScreen, *visit.clip)) return;
    graphic.Draw(rect, visit.toScreen, {1, 1, 1, visit.alpha}, mesh_,
                 [&](const UiMesh& mesh, const Texture* texture) {
                   if (mesh.vertices.empty()) return;
                   MeshBounds bounds = BoundsOf(mesh);
                   if (clip == ClipKind::None ||
                       (clip == ClipKind::Inside && WhollyInside(bounds, visit.clip->area)))
                     return batcher_.Add(texture, mesh, bounds);
                   clipped_.Clear();
                   if (clip == ClipKind::Inside)
                     ClipInside(mesh, visit.clip->area, clipped_);
                   else
                     ClipOutside(mesh, visit.clip->area, clipped_);
                   batcher_.Add(texture, clipped_);
                 });
  };
  for (Canvas* canvas : SortedRootCanvases()) Walk(*canvas, draw);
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
