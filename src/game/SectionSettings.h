#pragma once

// The game's progress and settings, each a single key of the preference
// store. Nothing is cached: every read asks the store, every write goes to it.
// Booleans are stored as 1 and 0 and read as true only when the value is 1.
class SectionSettings {
 public:
  static int TotalLevel() { return 200; }

  static int LastLevel();
  static void SetLastLevel(int value);
  // Defaults to LastLevel; never more than TotalLevel.
  static int CurrentLevel();
  static void SetCurrentLevel(int value);
  static bool FirstOpen();
  static void SetFirstOpen(bool value);
  static bool SoundEnable();
  static void SetSoundEnable(bool value);
  static bool MusicEnable();
  static void SetMusicEnable(bool value);
  static bool IsDoNotShowAgain();
  static void SetIsDoNotShowAgain(bool value);
  static int LoseAtLvX();
  static void SetLoseAtLvX(int value);
  static int CountLoseAtLvX();
  static void SetCountLoseAtLvX(int value);
  static int CurrentLineID();
  static void SetCurrentLineID(int value);
  static int CurrentHatID();
  static void SetCurrentHatID(int value);
  static int CurrentSkinID();
  static void SetCurrentSkinID(int value);
};
