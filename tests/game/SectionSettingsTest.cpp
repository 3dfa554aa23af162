/*
 * Checks how game settings and level states are stored in and read back from the engine's
 * preferences. Each test gets a new engine from the fixture. It either writes raw keys and reads
 * them through SectionSettings or LevelData, or writes through those classes and reads the raw
 * keys back. The key strings and stored numbers are therefore pinned as well, so renaming a key or
 * renumbering a state fails here.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "game/LevelData.h"
#include "game/SectionSettings.h"
#include "support/TestEngine.h"

namespace {

struct SectionSettingsTest : ::testing::Test {
  test::TestEngine engine;
  // Taken from the engine member above, which must stay declared first so that it is constructed
  // first.
  engine::Preferences& prefs = engine->Prefs();
};

TEST_F(SectionSettingsTest, FreshInstallReadsTheDefaults) {
  EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
  EXPECT_EQ(SectionSettings::LastLevel(), 1);
  EXPECT_TRUE(SectionSettings::FirstOpen());
  EXPECT_TRUE(SectionSettings::SoundEnable());
  EXPECT_TRUE(SectionSettings::MusicEnable());
  EXPECT_FALSE(SectionSettings::IsDoNotShowAgain());
  EXPECT_EQ(SectionSettings::CurrentHatID(), 0);
  EXPECT_EQ(LevelData(0).State(), LevelState::Lock);
  EXPECT_TRUE(prefs.All().empty());  // reading writes nothing
}

TEST_F(SectionSettingsTest, CurrentLevelIsCappedAboveOnlyAndDefaultsToLastLevel) {
  // With no CurrentLevelKey stored, the current level falls back to the last level, so 7 is read.
  prefs.SetInt("LastLevelKey", 7);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 7);
  struct Case {
    int stored, read;
  };
  // Only the top is capped: 250 reads as 200, while 0 and -3 pass through unchanged.
  for (Case c : {Case{250, 200}, Case{200, 200}, Case{0, 0}, Case{-3, -3}, Case{42, 42}}) {
    prefs.SetInt("CurrentLevelKey", c.stored);
    EXPECT_EQ(SectionSettings::CurrentLevel(), c.read) << "stored " << c.stored;
  }
}

TEST_F(SectionSettingsTest, BooleansAreTrueOnlyForOne) {
  for (int stored : {0, 2, -1}) {
    prefs.SetInt("SoundKey", stored);
    EXPECT_FALSE(SectionSettings::SoundEnable()) << stored;
  }
  SectionSettings::SetMusicEnable(false);
  // The -1 default tells a stored 0 from a key that was never written.
  EXPECT_EQ(prefs.GetInt("MusicKey", -1), 0);
  SectionSettings::SetIsDoNotShowAgain(true);
  EXPECT_EQ(prefs.GetInt("IsDoNotShowAgainKey", -1), 1);
}

TEST_F(SectionSettingsTest, EachPropertyUsesItsOwnKey) {
  SectionSettings::SetCurrentLineID(3);
  SectionSettings::SetCurrentHatID(4);
  SectionSettings::SetCurrentSkinID(5);
  SectionSettings::SetLoseAtLvX(9);
  SectionSettings::SetCountLoseAtLvX(2);
  SectionSettings::SetFirstOpen(false);
  EXPECT_EQ(prefs.GetInt("CurrentRopeIDKey"), 3);
  EXPECT_EQ(prefs.GetInt("CurrentHatIDKey"), 4);
  EXPECT_EQ(prefs.GetInt("CurrentSkinIDKey"), 5);
  EXPECT_EQ(prefs.GetInt("LoseAtLvX_Key"), 9);
  EXPECT_EQ(prefs.GetInt("CountLoseAtLvX_Key"), 2);
  EXPECT_EQ(prefs.GetInt("FirstOpenKey", -1), 0);
}

TEST_F(SectionSettingsTest, LevelDataWritesThroughAndCachesItsFirstRead) {
  LevelData level(4);
  level.SetState(LevelState::Pass);
  // The level number is appended to the key, and Pass is stored as 3.
  EXPECT_EQ(prefs.GetInt("LevelStatusKey4"), 3);

  LevelData other(5);
  EXPECT_EQ(other.State(), LevelState::Lock);
  prefs.SetInt("LevelStatusKey5", 2);  // not seen once read
  EXPECT_EQ(other.State(), LevelState::Lock);
  // A value outside the enumeration comes back unchanged.
  prefs.SetInt("LevelStatusKey6", 9);
  EXPECT_EQ(static_cast<int>(LevelData(6).State()), 9);
}

}  // namespace
