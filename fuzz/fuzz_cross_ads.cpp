// The cross-promotion list as remote configuration delivers it, and stored
// entries as a damaged preference store may hold them: both are read without
// a crash or a throw, and every entry read keeps its form when stored again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "crossads/CrossAdsInfo.h"

namespace {

// Text that is not UTF-8 is stored with replacement characters, once.
void KeepsItsForm(const CrossAdsInfo& info) {
  std::string stored = info.ToJson();
  std::optional<CrossAdsInfo> back = CrossAdsInfo::FromJson(stored);
  if (!back || back->id != info.id || back->ToJson() != stored) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(fuzz::Text(data, size));
  CrossAdsList list = ParseCrossAdsList(text);
  // A complete list has one entry per piece.
  size_t pieces = static_cast<size_t>(std::count(text.begin(), text.end(), ';')) + 1;
  if (list.complete && list.entries.size() != pieces) std::abort();
  for (const CrossAdsInfo& entry : list.entries) KeepsItsForm(entry);
  if (std::optional<CrossAdsInfo> stored = CrossAdsInfo::FromJson(text)) KeepsItsForm(*stored);
  return 0;
}
