/*
 * Reads and writes progress and settings as integers in the preference store of the current
 * engine, so an engine must exist before any call. The getters supply the value for a key that was
 * never written, and the small helpers at the top turn booleans into integers and back.
 */
#include "game/SectionSettings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"

namespace {

engine::Preferences& Store() { return engine::Engine::Current()->Prefs(); }

int GetInt(const char* key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void SetInt(const char* key, int value) { Store().SetInt(key, value); }
bool GetBool(const char* key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }
void SetBool(const char* key, bool value) { SetInt(key, value ? 1 : 0); }

}  // namespace

// Levels count from 1, so a new player starts there.
int SectionSettings::LastLevel() { return GetInt("LastLevelKey", 1); }
void SectionSettings::SetLastLevel(int value) { SetInt("LastLevelKey", value); }

// Without a stored value the result follows LastLevel. The cap applies on reading only: a stored
// 250 is returned as 200 but stays 250 in the store.
int SectionSettings::CurrentLevel() {
  return std::min(GetInt("CurrentLevelKey", LastLevel()), TotalLevel());
}
void SectionSettings::SetCurrentLevel(int value) { SetInt("CurrentLevelKey", value); }

// True until false is stored.
bool SectionSettings::FirstOpen() { return GetBool("FirstOpenKey", true); }
void SectionSettings::SetFirstOpen(bool value) { SetBool("FirstOpenKey", value); }

bool SectionSettings::SoundEnable() { return GetBool("SoundKey", true); }
void SectionSettings::SetSoundEnable(bool value) { SetBool("SoundKey", value); }

bool SectionSettings::MusicEnable() { return GetBool("MusicKey", true); }
void SectionSettings::SetMusicEnable(bool value) { SetBool("MusicKey", value); }

bool SectionSettings::IsDoNotShowAgain() { return GetBool("IsDoNotShowAgainKey", false); }
void SectionSettings::SetIsDoNotShowAgain(bool value) { SetBool("IsDoNotShowAgainKey", value); }

// The default 0 matches no level in play, as their ids start at 1.
int SectionSettings::LoseAtLvX() { return GetInt("LoseAtLvX_Key", 0); }
void SectionSettings::SetLoseAtLvX(int value) { SetInt("LoseAtLvX_Key", value); }

// Meaningful only together with LoseAtLvX, which names the level that the losses belong to.
int SectionSettings::CountLoseAtLvX() { return GetInt("CountLoseAtLvX_Key", 0); }
void SectionSettings::SetCountLoseAtLvX(int value) { SetInt("CountLoseAtLvX_Key", value); }

// The line style's key keeps its older name.
int SectionSettings::CurrentLineID() { return GetInt("CurrentRopeIDKey", 0); }
void SectionSettings::SetCurrentLineID(int value) { SetInt("CurrentRopeIDKey", value); }

int SectionSettings::CurrentHatID() { return GetInt("CurrentHatIDKey", 0); }
void SectionSettings::SetCurrentHatID(int value) { SetInt("CurrentHatIDKey", value); }

int SectionSettings::CurrentSkinID() { return GetInt("CurrentSkinIDKey", 0); }
void SectionSettings::SetCurrentSkinID(int value) { SetInt("CurrentSkinIDKey", value); }
