/*
 * Takes the remote list from the main-thread queue, downloads the videos that are not cached yet,
 * and shows a random cached one in a panel shared by the screens. Preferences hold the total and
 * one JSON record per list position, while video files are named by entry id; a video can be shown
 * only when both its record and its file exist. Showing reads these stored records, not the list
 * received in this run, so earlier downloads play before any list arrives. OnFirstFrame must have
 * built the panel before showing or hiding has an effect on it.
 */
#include "crossads/CrossAdsManager.h"

#include "engine/files/File.h"
#include "engine/net/Network.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "services/OutsideServices.h"

namespace {
engine::ComponentRegistration<CrossAdsManager> registration("CrossAdsManager");

// Shared by the scale and the fade in Reveal, so that both end together.
constexpr float kRevealSeconds = 0.35f;
}  // namespace

void CrossAdsManager::Describe(engine::FieldList<CrossAdsManager>& f) {
  f.Field("downloadTimeout", &CrossAdsManager::downloadTimeout)
      .Field("connectTimeout", &CrossAdsManager::connectTimeout)
      .Field("maxVideoBytes", &CrossAdsManager::maxVideoBytes);
}

void CrossAdsManager::OnFirstFrame() {
  engine::Engine& engine = GetEngine();
  engine::Resources& resources = engine.GetResources();
  videoPlayer = GetComponent<engine::VideoPlayer>();
  if (!videoPlayer) videoPlayer = Owner().AddComponent<engine::VideoPlayer>();
  // The player decodes no sound, so the clip's audio goes nowhere.
  videoPlayer->isLooping = true;
  videoPlayer->targetTexture = resources.Load<engine::RenderTexture>("CrossAds/CrossAdsView");

  auto canvasTemplate = resources.Load<engine::Template>("CrossAds/CrossAdsCanvas");
  auto panelTemplate = resources.Load<engine::Template>("CrossAds/CrossAds");
  // Leaving early keeps crossAdsPanel empty, which ShowCrossAds and HideCrossAds test before they
  // touch the panel or the player.
  if (!canvasTemplate || !panelTemplate) return;
  engine::GameObject* canvas = engine::Instantiate(*canvasTemplate, &Owner());
  if (!canvas) return;
  if (auto* uiCanvas = canvas->GetComponent<engine::Canvas>())
    uiCanvas->worldCamera = engine::Camera::Main(engine);
  crossAdsPanel = engine::Instantiate<CrossAdsPanel>(*panelTemplate, canvas);
  if (!crossAdsPanel) return;
  engine::LogInfo("Cross Ads Panel initialized");

  textGameName = crossAdsPanel->textGameName;
  viewFrame = crossAdsPanel->viewFrame;
  objCrossAds = crossAdsPanel->objCrossAds;
  if (viewFrame) {
    viewFrameCanvasGroup = viewFrame->GetComponent<engine::CanvasGroup>();
    if (auto* image = viewFrame->GetComponent<engine::RawImage>()) image->SetNativeSize();
    // Scale 0 and alpha 0 are the values from which Reveal animates; ShowCrossAds sets them again
    // each time.
    viewFrame->GetTransform().SetLocalScale({0, 0, 0});
    if (viewFrameCanvasGroup) viewFrameCanvasGroup->alpha = 0;
  }
  // Must come after crossAdsPanel is set, as HideCrossAds does nothing without it.
  HideCrossAds();
}

void CrossAdsManager::OnUpdate() {
  // Runs the work queued by InitCrossAds; without this call the remote list would never be parsed.
  ExecuteOnMainThread.RunAll();
}

void CrossAdsManager::InitCrossAds(const outside::ConfigValue& item) {
  engine::LogInfo("Init Cross Ads");
  // The job holds the value itself, not the item, which is only a reference and may be gone by the
  // time the queue runs. The manager is tested again then for the same reason.
  ExecuteOnMainThread.Enqueue(
      [self = engine::Ref<CrossAdsManager>(this), value = item.StringValue] {
        if (self) self->ParseAndDownload(value);
      });
}

void CrossAdsManager::ParseAndDownload(const std::optional<std::string>& value) {
  if (!value || value->empty()) return;
  CrossAdsList list = ParseCrossAdsList(*value);
  // Entries ahead of a broken one still appear in ListCrossAdsInfo, although the return below
  // skips their download.
  listCrossAdsInfo.insert(listCrossAdsInfo.end(), list.entries.begin(), list.entries.end());
  // A broken entry ends the list there: nothing is stored or downloaded this run.
  if (!list.complete) {
    engine::LogWarning("Cross Ads list stops at a broken entry: \"" + list.brokenEntry + "\"");
    return;
  }
  // Counts the listed entries, not the finished downloads, so some positions may have no record or
  // file yet; ShowCrossAds checks each one.
  if (!listCrossAdsInfo.empty()) SetCrossAdsTotal(static_cast<int>(listCrossAdsInfo.size()));
  for (size_t index = 0; index < listCrossAdsInfo.size(); ++index) {
    const CrossAdsInfo& entry = listCrossAdsInfo[index];
    std::optional<CrossAdsInfo> stored = LoadCrossAdsInfo(static_cast<int>(index));
    std::string cache = GetCachePath(entry);
    // Records go by position but files by id, so a reordered list is fetched again: with ids 3 and
    // 5 stored at 0 and 1, a list of 5 then 3 matches neither position. The URL is not compared,
    // so a new video needs a new id to be noticed.
    if (stored && stored->id == entry.id && engine::File::Exists(cache)) continue;
    // With the file gone, ShowCrossAds passes over this entry until the new video is in place.
    engine::File::Delete(cache);
    DownloadVideo(entry, static_cast<int>(index));
  }
}

// Several run at once; each answer is handled on the main thread, also by a
// headless run settling its requests before it ends.
void CrossAdsManager::DownloadVideo(const CrossAdsInfo& crossAdsInfo, int index) {
  if (crossAdsInfo.videoUrl.empty()) return;
  engine::WebRequestLimits limits;
  // The settings are in seconds and the limits in milliseconds: 120 becomes 120000.
  limits.timeout = std::chrono::milliseconds(static_cast<long>(downloadTimeout * 1000));
  limits.connectTimeout = std::chrono::milliseconds(static_cast<long>(connectTimeout * 1000));
  // A negative setting becomes 0 first, as converting it straight to size_t would give a huge
  // limit.
  limits.maxBytes = static_cast<size_t>(std::max(0, maxVideoBytes));
  engine::LogInfo("Downloading..." + crossAdsInfo.videoUrl);
  // The callback keeps its own copy of the entry, because the argument refers into
  // listCrossAdsInfo, which may move its elements if another list is appended before the answer
  // comes.
  GetEngine().Service<engine::WebRequests>().Get(
      crossAdsInfo.videoUrl, limits,
      [self = engine::Ref<CrossAdsManager>(this), crossAdsInfo,
       index](engine::WebRequest& request) {
        if (self) self->Downloaded(crossAdsInfo, index, request);
      });
}

void CrossAdsManager::Downloaded(const CrossAdsInfo& crossAdsInfo, int index,
                                 engine::WebRequest& request) {
  // Only a whole answer is kept: a body cut short or too large is no video either.
  if (request.Result() != engine::WebResult::Success) {
    engine::LogWarning("Download Error: " + request.Error());
    return;
  }
  // Written beside the cache file and renamed into place, so that no run
  // takes a part of a video for a cached one.
  std::string why;
  if (!engine::File::WriteAllBytes(GetCachePath(crossAdsInfo), request.Bytes(), &why)) {
    engine::LogWarning("Download Error: " + why);
    return;
  }
  // Comes after the write, which still needs the request's bytes.
  request.Dispose();
  // The record follows the file, so a failed download or write leaves no new record, and the next
  // list tries the entry again.
  SaveCrossAdsInfo(crossAdsInfo, index);
  engine::LogInfo("Completed Download!");
}

std::string CrossAdsManager::VideoCachePath() {
  return GetEngine().Settings().dataDir.string() + "/cache{0}.mp4";
}

std::string CrossAdsManager::GetCachePath(const CrossAdsInfo& adsInfo) {
  std::string path = VideoCachePath();
  // Puts the id in place of the marker: id 3 gives cache3.mp4 in the data folder.
  path.replace(path.find("{0}"), 3, std::to_string(adsInfo.id));
  return path;
}

int CrossAdsManager::CrossAdsTotal() {
  return GetEngine().Prefs().GetInt(CROSS_ADS_TOTAL, 0);
}

void CrossAdsManager::SetCrossAdsTotal(int total) {
  GetEngine().Prefs().SetInt(CROSS_ADS_TOTAL, total);
}

std::optional<CrossAdsInfo> CrossAdsManager::LoadCrossAdsInfo(int index) {
  std::string text = GetEngine().Prefs().GetString(CROSS_ADS_INFO + std::to_string(index), "");
  // A position never saved is normal and gives nothing quietly; only text that cannot be read as a
  // record is logged.
  if (text.empty()) return std::nullopt;
  std::optional<CrossAdsInfo> info = CrossAdsInfo::FromJson(text);
  if (!info) engine::LogError("Can't load Cross Ads Info");
  return info;
}

void CrossAdsManager::SaveCrossAdsInfo(const CrossAdsInfo& crossAdsInfo, int index) {
  engine::Preferences& prefs = GetEngine().Prefs();
  prefs.SetString(CROSS_ADS_INFO + std::to_string(index), crossAdsInfo.ToJson());
  prefs.Save();
}

void CrossAdsManager::ShowCrossAds(engine::RectTransform* containter, float delay) {
  if (!containter) return;
  containter->Owner().SetAsLastSibling();
  if (!crossAdsPanel || !viewFrame) return;
  // Set on each show, so a tap on the panel reaches LoadLinkGame from whichever screen holds it.
  crossAdsPanel->OnClickCross = [self = engine::Ref<CrossAdsManager>(this)] {
    if (self) self->LoadLinkGame();
  };
  engine::GameObject& panel = crossAdsPanel->Owner();
  // The one panel moves from screen to screen, so its layout, position and rotation are set anew
  // under each parent.
  panel.SetParent(&containter->Owner(), false);
  if (auto* rect = panel.GetComponent<engine::RectTransform>()) rect->Relayout();
  panel.GetTransform().SetLocalPosition({0, 0, 0});
  panel.GetTransform().SetLocalRotation(0);
  // An earlier reveal may have left the frame at full size and opaque; it has to start from
  // nothing again.
  viewFrame->GetTransform().SetLocalScale({0, 0, 0});
  if (viewFrameCanvasGroup) viewFrameCanvasGroup->alpha = 0;
  viewFrame->GetTransform().SetLocalPosition({0, 0, 0});
  panel.SetActive(true);

  std::vector<CrossAdsInfo> candidates;
  // Total and records come from the preferences, and an entry whose file is missing is left out of
  // the draw.
  for (int index = 0, total = CrossAdsTotal(); index < total; ++index)
    if (std::optional<CrossAdsInfo> stored = LoadCrossAdsInfo(index))
      if (engine::File::Exists(GetCachePath(*stored))) candidates.push_back(*stored);
  // The panel is already active here, but with nothing cached no new reveal is scheduled and input
  // keeps its last value.
  if (candidates.empty()) return;

  // Kept in input because Reveal takes the name from it later and LoadLinkGame the address.
  input = candidates[GetEngine().GetRandom().Range(0, static_cast<int>(candidates.size()))];
  std::string cache = GetCachePath(*input);
  if (!engine::File::Exists(cache)) return;
  videoPlayer->SetUrl(cache);
  // A later show or a hide replaces a reveal still waiting.
  pendingReveal.Kill();
  pendingReveal = engine::tween::DelayedCall(delay,
                                             [self = engine::Ref<CrossAdsManager>(this)] {
                                               if (self) self->Reveal();
                                             })
                      .SetUpdate(engine::TimeMode::Game)
                      .SetTarget(*this);
}

// Runs once the delay set by ShowCrossAds has passed: activates the frame, grows and fades it in,
// and only then starts the video whose path was set earlier.
void CrossAdsManager::Reveal() {
  if (!viewFrame) return;
  if (objCrossAds) {
    objCrossAds->SetActive(true);
    objCrossAds->GetTransform().SetLocalScale({1, 1, 1});
  }
  viewFrame->SetActive(true);
  engine::Tween scale = engine::tween::Scale(viewFrame->GetTransform(), 1, kRevealSeconds);
  if (crossAdsPanel) scale.SetEase(crossAdsPanel->curveIn);
  if (viewFrameCanvasGroup)
    engine::tween::Fade(*viewFrameCanvasGroup, 1, kRevealSeconds).SetEase(engine::Ease::InQuad);
  videoPlayer->Play();
  if (textGameName) textGameName->SetText(input ? input->gameName : "");
}

void CrossAdsManager::HideCrossAds() {
  if (!crossAdsPanel) return;
  // Otherwise a reveal still waiting would activate the frame and start the video after the panel
  // was hidden.
  pendingReveal.Kill();
  crossAdsPanel->Owner().SetActive(false);
  if (viewFrame) viewFrame->SetActive(false);
  if (objCrossAds) objCrossAds->SetActive(false);
}

// Does nothing until a show has chosen an entry. Offline, the message takes the place of the app's
// name until the next Reveal writes a name again.
void CrossAdsManager::LoadLinkGame() {
  if (!input) return;
  if (GetEngine().Service<engine::Network>().InternetReachability() !=
      engine::NetworkReachability::NotReachable) {
    if (auto& urls = GetEngine().Service<OutsideServices>().Get().urls)
      urls->OpenURL(input->gameUrl);
  } else if (textGameName) {
    textGameName->SetText("Connect Internet!");
  }
}
