/*
 * Shows a long list with only the cells near the viewport. ReloadData asks the delegate for the
 * count and sizes and lays out sizes_, tops_ and contentHeight_; RefreshActiveCells then finds the
 * visible range by binary search, hides the cells that left it and requests the missing ones.
 * Hidden cells wait in recycled_, grouped by template, until GetCellView hands them out again. The
 * delegate must be asked to reload when its count or sizes change, as scrolling uses the stored
 * layout.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RecyclingListView::Describe(FieldList<RecyclingListView>& f) {
  DescribeScroll(f);
  f.Field("spacing", &RecyclingListView::spacing)
      .Field("paddingTop", &RecyclingListView::paddingTop)
      .Field("paddingBottom", &RecyclingListView::paddingBottom)
      .Field("lookAhead", &RecyclingListView::lookAhead);
}

float RecyclingListView::ViewportHeight() {
  return Viewport().GetRect().height;
}

float RecyclingListView::ScrollSize() {
  return std::max(0.0f, contentHeight_ - ViewportHeight());
}

float RecyclingListView::ScrollPosition() {
  return content ? content->AnchoredPosition().y : 0;
}

float RecyclingListView::CellTop(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= NumberOfCells()) return 0;
  return tops_[static_cast<size_t>(dataIndex)];
}

void RecyclingListView::SetScrollPosition(float position) {
  if (!content) return;
  // Other movement types may place the content beyond its ends.
  if (movementType == MovementType::Clamped) position = std::clamp(position, 0.0f, ScrollSize());
  content->SetAnchoredPosition({content->AnchoredPosition().x, position});
  StopMovement();
  RefreshActiveCells();
}

void RecyclingListView::PlaceContent() {
  // With anchors and pivot at the top edge, the anchored y equals the distance scrolled down,
  // which ScrollPosition relies on.
  content->SetAnchorMin({content->AnchorMin().x, 1});
  content->SetAnchorMax({content->AnchorMax().x, 1});
  content->SetPivot({content->Pivot().x, 1});
  content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, contentHeight_);
}

void RecyclingListView::ReloadData(float scrollPositionFactor) {
  // Cells are hidden and pooled rather than destroyed, so the refresh below can reuse them.
  for (auto& [index, cell] : active_)
    if (cell) Recycle(cell.get());
  active_.clear();
  sizes_.clear();
  tops_.clear();
  int count = delegate_ ? std::max(0, delegate_->GetNumberOfCells(*this)) : 0;
  float top = paddingTop;
  for (int i = 0; i < count; ++i) {
    float size = std::max(0.0f, delegate_->GetCellViewSize(*this, i));
    sizes_.push_back(size);
    tops_.push_back(top);
    top += size + spacing;
  }
  // The last cell has no spacing after it. Paddings of 10, spacing 5 and three cells of 50 give
  // tops 10, 65 and 120 and a height of 180.
  contentHeight_ = (count > 0 ? top - spacing : paddingTop) + paddingBottom;
  if (!content) return;
  PlaceContent();
  // Resets the remembered window so that the refresh does not skip new data at an unchanged
  // position.
  shownFrom_ = shownTo_ = -1;
  SetScrollPosition(std::clamp(scrollPositionFactor, 0.0f, 1.0f) * ScrollSize());
}

void RecyclingListView::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset,
                                        bool useSpacing) {
  if (NumberOfCells() == 0) return;
  size_t i = static_cast<size_t>(std::clamp(dataIndex, 0, NumberOfCells() - 1));
  float top = tops_[i], size = sizes_[i];
  if (useSpacing) {
    top -= spacing / 2;
    size += spacing;
  }
  // cellOffset picks a point in the cell and scrollerOffset the point of the viewport it lands on.
  // Top 120, size 50, both offsets 0.5 and a viewport of 100 give 120 + 25 - 50 = 95, which
  // centres the cell.
  SetScrollPosition(top + cellOffset * size - scrollerOffset * ViewportHeight());
}

ListCellView* RecyclingListView::GetCellView(const Template& source) {
  // Pools are keyed by the template's address, so callers must pass the same Template object each
  // time to get cells reused.
  auto& free = recycled_[&source];
  while (!free.empty()) {
    Ref<ListCellView> cell = free.back();
    free.pop_back();
    if (!cell) continue;  // destroyed while hidden
    cell->Owner().SetActive(true);
    return cell.get();
  }
  if (!content) return nullptr;
  auto* cell = Instantiate<ListCellView>(source, &content->Owner());
  if (!cell) return nullptr;
  cell->source_ = &source;
  ++created_;
  return cell;
}

void RecyclingListView::Recycle(ListCellView* cell) {
  cell->Owner().SetActive(false);
  cell->dataIndex = cell->cellIndex = -1;
  // A cell that did not come from GetCellView has no source_, so it is hidden but not pooled.
  if (cell->source_) recycled_[cell->source_].push_back(cell);
}

std::vector<ListCellView*> RecyclingListView::ActiveCells() const {
  std::vector<ListCellView*> cells;
  for (const auto& [index, cell] : active_)
    if (cell) cells.push_back(cell.get());
  return cells;
}

// Index of the first cell whose bottom lies below the position, or the cell count if there is
// none. With tops 10 and 65 and sizes of 50, position 60 gives 1, as a bottom exactly on the line
// is out.
int RecyclingListView::FirstBelow(float position) const {
  auto bottomAbove = [&](size_t i) { return tops_[i] + sizes_[i] <= position; };
  size_t lo = 0, hi = sizes_.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (bottomAbove(mid))
      lo = mid + 1;
    else
      hi = mid;
  }
  return static_cast<int>(lo);
}

// Index of the last cell that starts before the position, or -1 if there is none; a top exactly on
// the line is out.
int RecyclingListView::LastAbove(float position) const {
  auto it = std::partition_point(tops_.begin(), tops_.end(), [&](float t) { return t < position; });
  return static_cast<int>(it - tops_.begin()) - 1;
}

void RecyclingListView::RefreshActiveCells(bool force) {
  if (!content || !delegate_) return;
  float position = ScrollPosition();
  float from = position - lookAhead, to = position + ViewportHeight() + lookAhead;
  if (!force && from == shownFrom_ && to == shownTo_) return;
  shownFrom_ = from;
  shownTo_ = to;
  int first = FirstBelow(from), last = LastAbove(to);
  // Leaving cells are recycled before new ones are requested, so one pass can reuse them. Entries
  // whose cell was destroyed are erased too and requested again below.
  for (auto it = active_.begin(); it != active_.end();) {
    if (it->first >= first && it->first <= last && it->second) {
      ++it;
      continue;
    }
    if (it->second) Recycle(it->second.get());
    it = active_.erase(it);
  }
  for (int i = first; i <= last; ++i) {
    if (active_.contains(i)) continue;
    ListCellView* cell = delegate_->GetCellView(*this, i, i);
    // An index the delegate gives no cell for stays out of active_ and is asked for again at the
    // next refresh that is not skipped.
    if (!cell) continue;
    cell->dataIndex = cell->cellIndex = i;
    if (auto* rect = cell->GetComponent<RectTransform>()) {
      size_t at = static_cast<size_t>(i);
      rect->SetAnchorMin({rect->AnchorMin().x, 1});
      rect->SetAnchorMax({rect->AnchorMax().x, 1});
      rect->SetPivot({rect->Pivot().x, 1});
      rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sizes_[at]);
      // Y points up and the cell hangs from the content's top edge, so its distance down is
      // negative.
      rect->SetAnchoredPosition({rect->AnchoredPosition().x, -tops_[at]});
    }
    active_[i] = cell;
  }
}

void RecyclingListView::OnDrag(Vector2 screen) {
  ScrollRect::OnDrag(screen);
  RefreshActiveCells();
}

void RecyclingListView::OnLateUpdate() {
  // The base step comes first, so the cells are chosen for wherever it leaves the content.
  ScrollRect::OnLateUpdate();
  RefreshActiveCells();
}

}  // namespace engine
