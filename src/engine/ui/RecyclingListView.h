#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

class RecyclingListView;
class Template;

// Base of the cells a recycling list hands out. A cell stays with the template
// it came from, so that only a cell of the same kind takes its place.
class ListCellView : public Component {
 public:
  int dataIndex = -1;  // the entry the cell shows now
  int cellIndex = -1;
  const Template* Source() const { return source_; }

 private:
  friend class RecyclingListView;
  const Template* source_ = nullptr;
};

// Answers the list's questions about its entries.
class ListViewDelegate {
 public:
  virtual ~ListViewDelegate() = default;
  virtual int GetNumberOfCells(RecyclingListView& scroller) = 0;
  // The cell's height.
  virtual float GetCellViewSize(RecyclingListView& scroller, int dataIndex) = 0;
  // A cell for the entry, from scroller.GetCellView(template).
  virtual ListCellView* GetCellView(RecyclingListView& scroller, int dataIndex, int cellIndex) = 0;
};

// A vertical scroll view over entries that a delegate describes: only the cells
// that overlap the viewport (widened by lookAhead above and below) exist, and a
// cell that scrolls out is hidden and handed out again for an entry that
// scrolls in. Entries run from the top; content must be a child of the
// viewport, and the list sets its anchors to the viewport's top edge.
class RecyclingListView : public ScrollRect {
 public:
  float spacing = 0;     // between two cells
  float paddingTop = 0;  // above the first cell
  float paddingBottom = 0;
  float lookAhead = 0;  // of the content beyond the viewport that still holds cells

  ListViewDelegate* Delegate() const { return delegate_; }
  void SetDelegate(ListViewDelegate* delegate) { delegate_ = delegate; }

  // Asks the delegate again for every entry, then scrolls to the fraction of
  // the scrollable range (0: top, 1: end).
  void ReloadData(float scrollPositionFactor = 0);
  // Scrolls at once so that the point cellOffset down the entry (0: its top,
  // 1: its bottom, the spacing around it included when useSpacing) sits
  // scrollerOffset down the viewport, as far as the ends allow.
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0,
                       bool useSpacing = true);

  // How far the content is scrolled down from the top, in content units.
  float ScrollPosition();
  void SetScrollPosition(float position);
  float ScrollSize();  // the furthest scroll position
  int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
  // Where the entry's top is, from the content's top.
  float CellTop(int dataIndex) const;

  // A cell made from the template, reusing a hidden one when there is one.
  // The delegate calls this from its GetCellView.
  ListCellView* GetCellView(const Template& source);

  // The cells shown now, top to bottom, and every cell made so far.
  std::vector<ListCellView*> ActiveCells() const;
  int CreatedCellCount() const { return created_; }

  void OnDrag(Vector2 screen) override;

  static void Describe(FieldList<RecyclingListView>& f);

 protected:
  void OnLateUpdate() override;

 private:
  float ViewportHeight();
  void PlaceContent();
  void RefreshActiveCells(bool force = false);
  void Recycle(ListCellView* cell);
  // The first entry whose bottom reaches below position, and the last whose top is above it.
  int FirstBelow(float position) const;
  int LastAbove(float position) const;

  ListViewDelegate* delegate_ = nullptr;
  std::vector<float> sizes_, tops_;
  float contentHeight_ = 0;
  std::map<int, Ref<ListCellView>> active_;  // by entry
  std::map<const Template*, std::vector<Ref<ListCellView>>> recycled_;
  int created_ = 0;
  float shownFrom_ = -1, shownTo_ = -1;
};

}  // namespace engine
