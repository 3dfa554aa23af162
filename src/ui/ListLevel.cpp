/*
 * Builds the entries of the level select and feeds them to a recycling list view as its delegate.
 * LoadData attaches the delegate and makes the first arrangement; each opening then rearranges the
 * entries around the current level, reloads the view and jumps to a fitting place. The position of
 * the ad entry, nativeAdIndex_, ties these steps together: it turns entry indexes back into row
 * numbers and decides whether the ad is kept. It must therefore be found again whenever _data is
 * replaced.
 */
#include "ui/ListLevel.h"

#include <string>

#include "audio/SoundManager.h"
#include "game/GameController.h"
#include "game/PlayEvents.h"
#include "game/SectionSettings.h"
#include "services/Bridge.h"
#include "ui/GamePlay.h"
#include "ui/NativeAdCellView.h"
#include "ui/UIController.h"

engine::Ref<ListLevel> ListLevel::instance;

namespace {
engine::ComponentRegistration<ListLevel> registration("ListLevel");

constexpr float kCellSize = 300;

template <class T>
bool Is(const std::shared_ptr<Data>& entry) {
  return dynamic_cast<const T*>(entry.get()) != nullptr;
}
}  // namespace

ListLevel::ListLevel() : totalLevel(SectionSettings::TotalLevel()) {}

void ListLevel::Describe(engine::FieldList<ListLevel>& f) {
  f.Field("container", &ListLevel::container)
      .Field("scroller", &ListLevel::scroller)
      .Field("rowCellViewTemplate", &ListLevel::rowCellViewTemplate)
      .Field("footerCellViewTemplate", &ListLevel::footerCellViewTemplate)
      .Field("nativeAdCellViewTemplate", &ListLevel::nativeAdCellViewTemplate)
      .Field("numberOfCellsPerRow", &ListLevel::numberOfCellsPerRow)
      .Method("OnBeginDrag", &ListLevel::OnBeginDrag)
      .Method("OnClickBackToMainMenu", &ListLevel::OnClickBackToMainMenu);
}

int ListLevel::TotalLevel() {
  return instance ? instance->totalLevel : SectionSettings::TotalLevel();
}

void ListLevel::OnCreate() {
  instance = this;
}

void ListLevel::OnDestroy() {
  // The view must not call a destroyed delegate. One that has since been set to another object is
  // left alone, and so is instance below.
  if (scroller && scroller->Delegate() == this) scroller->SetDelegate(nullptr);
  if (instance == this) instance = nullptr;
}

void ListLevel::OnFirstFrame() {
  // OnOpen may already have loaded the entries before the first frame.
  if (_data.empty()) LoadData();
}

int ListLevel::CurrentRow() const {
  GameController* game = GameController::instance.get();
  return RowOf(game ? game->currentLevelID : 1, numberOfCellsPerRow);
}

// With 4 rows and current row 1 (0-based), the order is row 1, row 2, ad, row 3, row 4, footer.
// With current row 3 there is no row below, so the ad is left out unless keepNativeAd is set.
ListEntries ListLevel::Arrange(int rows, int currentRow, bool keepNativeAd) {
  ListEntries entries;
  bool nativeAd = keepNativeAd || currentRow + 1 < rows;
  for (int i = 0; i < rows; ++i) {
    if (nativeAd && i == currentRow + 1) entries.push_back(std::make_shared<NativeAdData>());
    entries.push_back(std::make_shared<RowData>(i + 1));
  }
  // The loop never reaches currentRow + 1 when the current row is the last, so a kept ad is added
  // here, still above the footer.
  if (nativeAd && currentRow + 1 >= rows) entries.push_back(std::make_shared<NativeAdData>());
  entries.push_back(std::make_shared<FooterData>());
  return entries;
}

void ListLevel::FindNativeAd() {
  nativeAdIndex_ = -1;
  for (size_t i = 0; i < _data.size() && nativeAdIndex_ < 0; ++i)
    if (Is<NativeAdData>(_data[i])) nativeAdIndex_ = static_cast<int>(i);
}

void ListLevel::LoadData() {
  // RowOf and RowCount divide by this number, so it must be at least 1 before they are called.
  if (numberOfCellsPerRow < 1) numberOfCellsPerRow = 1;
  if (scroller) scroller->SetDelegate(this);
  _data = Arrange(RowCount(totalLevel, numberOfCellsPerRow), CurrentRow(), false);
  FindNativeAd();
  if (scroller) scroller->ReloadData(0);
}

void ListLevel::UpdateData() {
  // The old nativeAdIndex_ is read here before FindNativeAd resets it. Once the list has an ad
  // entry, it therefore keeps one even when the player reaches the last row.
  _data = Arrange(RowCount(totalLevel, numberOfCellsPerRow), CurrentRow(), nativeAdIndex_ >= 0);
  FindNativeAd();
}

// firstOpen wins over scrollToFirst and aims at lastLevel instead of currentLevel. Within three
// rows of the bottom the jump goes to the end. With 100 levels, two to a row, the last row is 49:
// level 95 is in row 47 and jumps to the end, while level 94 is in row 46 and is placed halfway
// down the viewport.
ListLevel::Jump ListLevel::JumpFor(bool scrollToFirst, bool firstOpen, int total, int lastLevel,
                                   int currentLevel, int perRow) {
  int lastRow = RowOf(total, perRow);
  if (firstOpen) {
    if (lastRow - RowOf(lastLevel, perRow) < 3) return {lastRow, 1, true};
    return {RowOf(lastLevel, perRow), 0.5f};
  }
  if (scrollToFirst) return {0, 0.5f};
  int current = RowOf(currentLevel, perRow);
  if (lastRow - current < 3) return {lastRow, 1, true};
  return {current, 0.5f};
}

void ListLevel::OnOpen(bool scrollToFirst, bool firstOpen) {
  if (_data.empty()) LoadData();
  // Remembered before the container is activated, so opening a list that is already open does not
  // report a second open event.
  bool wasShown = container && container->ActiveSelf();
  if (container) {
    container->SetActive(true);
    container->GetTransform().SetLocalPosition({});
  }
  if (UIController* ui = UIController::instance.get()) {
    ui->currentState = UIController::State::None;
    if (ui->gamePlay) ui->gamePlay->OnClose();
  }
  // The current level may have changed since the last opening, and the ad has to move with it.
  // This must precede the reload, which asks for cells by the new entries.
  UpdateData();
  if (scroller) {
    scroller->ReloadData(0);
    GameController* game = GameController::instance.get();
    Jump jump = JumpFor(scrollToFirst, firstOpen, totalLevel, SectionSettings::LastLevel(),
                        game ? game->currentLevelID : 1, numberOfCellsPerRow);
    // The row index alone would stop short of the end when the native-ad entry stands above it.
    int index = jump.end ? static_cast<int>(_data.size()) - 1 : jump.index;
    scroller->JumpToDataIndex(index, jump.offset, jump.offset, true);
  }
  // The holder is known only once GetCellView has made the ad cell, so it may still be null here.
  if (nativeAd && nativeAd->IsLoaded()) nativeAd->DisableAd(false);
  if (!wasShown) PlayEvents::Popup("level_select", "open");
}

void ListLevel::OnClose() {
  bool wasShown = container && container->ActiveSelf();
  if (container) container->SetActive(false);
  if (nativeAd) nativeAd->DisableAd(true);
  if (wasShown) PlayEvents::Popup("level_select", "close");
}

void ListLevel::OnClickBackToMainMenu() {
  UIController* ui = UIController::instance.get();
  if (!ui) return;
  // The fade's callback may outlive the list, so it holds a Ref and tests it before closing.
  engine::Ref<ListLevel> self = this;
  ui->StartFadeScreen([self] {
    if (UIController* ui = UIController::instance.get()) ui->BackToMain();
    if (SoundManager* sound = SoundManager::instance.get())
      sound->PlayBackgroundSound(sound->listMusicMainMenu);
    if (self) self->OnClose();
    if (Bridge* bridge = Bridge::Instance()) bridge->ShowInterstitialAd(false);
  });
}

void ListLevel::OnBeginDrag() {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayNextPageLevel();
}

int ListLevel::GetNumberOfCells(engine::RecyclingListView&) {
  return static_cast<int>(_data.size());
}

float ListLevel::GetCellViewSize(engine::RecyclingListView&, int) {
  return kCellSize;
}

engine::ListCellView* ListLevel::GetCellView(engine::RecyclingListView& list, int /*dataIndex*/,
                                             int cellIndex) {
  if (cellIndex < 0 || cellIndex >= static_cast<int>(_data.size())) return nullptr;
  const auto& entry = _data[static_cast<size_t>(cellIndex)];
  const std::shared_ptr<engine::Template>& source = Is<RowData>(entry) ? rowCellViewTemplate
                                                    : Is<NativeAdData>(entry)
                                                        ? nativeAdCellViewTemplate
                                                        : footerCellViewTemplate;
  if (!source) return nullptr;
  // The template must carry a ListEntryCellView; with any other kind of cell nothing is returned
  // for this entry.
  auto* cell = dynamic_cast<ListEntryCellView*>(list.GetCellView(*source));
  if (!cell) return nullptr;
  if (Is<RowData>(entry)) {
    // Entries below the ad are one place further down than their row. With the ad at index 2,
    // entry 3 is row 2 and, at two per row, is named "Cell 5 to 6".
    int row = cellIndex - (nativeAdIndex_ >= 0 && cellIndex > nativeAdIndex_ ? 1 : 0);
    int p = numberOfCellsPerRow;
    cell->Owner().SetName("Cell " + std::to_string(p * row + 1) + " to " +
                          std::to_string(p + row * p));
    cell->SetData(_data, row);
  } else if (Is<NativeAdData>(entry)) {
    cell->Owner().SetName("Native Ad");
    // Kept so that OnOpen and OnClose can switch the ad without searching for its cell.
    if (auto* adCell = dynamic_cast<NativeAdCellView*>(cell)) nativeAd = adCell->nativeAd;
  } else {
    cell->Owner().SetName("[Cross Ads]");
  }
  return cell;
}
