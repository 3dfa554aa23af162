#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/RecyclingListView.h"

// The entries of the level list.
class Data {
 public:
  virtual ~Data() = default;
};

class RowData : public Data {
 public:
  explicit RowData(int32_t idRow_ = 0) : idRow(idRow_) {}
  int32_t idRow;  // 1-based; follows the row's place, nothing reads it
};

class NativeAdData : public Data {};

class FooterData : public Data {};

using ListEntries = std::vector<std::shared_ptr<Data>>;

// Base of the level list's cells: binding keeps the entries and the index.
class ListEntryCellView : public engine::ListCellView {
 public:
  const ListEntries* entries = nullptr;
  int startingIndex = -1;

  virtual void SetData(const ListEntries& entries_, int startingIndex_) {
    entries = &entries_;
    startingIndex = startingIndex_;
  }
};
