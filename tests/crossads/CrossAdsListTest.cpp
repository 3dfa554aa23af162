/*
 * Checks how the list string becomes parsed entries, downloads, cached files and stored
 * preferences, and when a later run can skip a download. Most tests pass a value to Init, wait in
 * Settle and then compare the manager's list, the numbered preference slots and the server's hit
 * counts. Restart separates runs that share the same data folder. The last test covers the stored
 * JSON form on its own, without an engine.
 */
#include "crossads/CrossAdsFixture.h"

namespace {

using test::CrossAdsFixture;
using Strings = std::vector<std::string>;

struct CrossAdsListTest : CrossAdsFixture {};

TEST_F(CrossAdsListTest, OneEntryIsDownloadedCachedAndStored) {
  Init(Entry(3, "level_2", "Rope Hero"));
  EXPECT_TRUE(Logged("Init Cross Ads"));
  EXPECT_TRUE(manager->ListCrossAdsInfo().empty()) << "parsed on the main thread's next frame";
  ASSERT_TRUE(Settle());

  ASSERT_EQ(manager->ListCrossAdsInfo().size(), 1u);
  const CrossAdsInfo& entry = manager->ListCrossAdsInfo()[0];
  EXPECT_EQ(entry.id, 3);
  EXPECT_EQ(entry.gameUrl, "https://store.test/level_2");
  EXPECT_EQ(entry.gameName, "Rope Hero");
  EXPECT_EQ(Prefs().GetInt("CROSS_ADS_TOTAL"), 1);
  // Compared as exact text, so a change in field order or spacing fails here even if the entry
  // still reads back.
  EXPECT_EQ(Prefs().GetString("CROSS_ADS_INFO0"),
            "{\"id\":3,\"videoUrl\":\"" + server.Url("/level_2.mp4") +
                "\",\"gameUrl\":\"https://store.test/level_2\",\"gameName\":\"Rope Hero\"}");
  EXPECT_EQ(CacheFiles(), Strings{"cache3.mp4"});
  std::ifstream cached(Cache(3), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(cached), {}), Clip("/level_2.mp4"));
  EXPECT_TRUE(Logged("Downloading..." + server.Url("/level_2.mp4")));
  EXPECT_TRUE(Logged("Completed Download!"));
  EXPECT_EQ(Prefs().PendingChanges(), 0u) << "saved to disk at once";
}

TEST_F(CrossAdsListTest, ALaterRunDownloadsOnlyWhatChanged) {
  // Order matters: the position in the list decides the slot, so entry 3 goes to slot 0 and entry
  // 5 to slot 1.
  std::string value = Entry(3, "level_2", "Rope Hero") + ";" + Entry(5, "level_4", "Box Drop");
  Init(value);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(hits["/level_2.mp4"] + hits["/level_4.mp4"], 2);

  Restart();
  Init(value);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(hits["/level_2.mp4"] + hits["/level_4.mp4"], 2) << "the same list downloads nothing";
  EXPECT_EQ(LoggedStarting("Downloading..."), 0);

  Restart();
  // Slot 0 changes from id 3 to id 4 and is fetched; slot 1 still holds id 5 with its file in
  // place, so the hits for level_4 stay at 1.
  Init(Entry(4, "level_7", "Spring Run") + ";" + Entry(5, "level_4", "Box Drop"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(hits["/level_7.mp4"], 1);
  EXPECT_EQ(hits["/level_4.mp4"], 1);
  EXPECT_EQ(CrossAdsInfo::FromJson(Prefs().GetString("CROSS_ADS_INFO0"))->id, 4);
  EXPECT_EQ(CrossAdsInfo::FromJson(Prefs().GetString("CROSS_ADS_INFO1"))->id, 5);
  EXPECT_TRUE(std::filesystem::exists(Cache(4)));

  // A video deleted behind the game's back is fetched again.
  std::filesystem::remove(Cache(5));
  // The stored entry for id 5 still matches the list and just its file is gone, so this run shows
  // that a matching entry alone does not prevent a download. The hits for level_4 go from 1 to 2,
  // while level_7 stays at 1.
  Restart();
  Init(Entry(4, "level_7", "Spring Run") + ";" + Entry(5, "level_4", "Box Drop"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(hits["/level_4.mp4"], 2);
  EXPECT_EQ(hits["/level_7.mp4"], 1);
}

TEST_F(CrossAdsListTest, ABrokenEntryEndsTheListWithNothingStoredOrDownloaded) {
  struct Case {
    const char* what;
    std::string value;
    size_t parsed;
  };
  // The last number is how many entries were parsed before the broken one. A trailing semicolon
  // leaves an empty second entry, so the first still counts and the result is 1; a fault in the
  // first entry gives 0.
  const Case cases[] = {
      {"ends with a separator", Entry(3, "level_2", "Rope Hero") + ";", 1},
      {"three fields", "3-" + server.Url("/level_2.mp4") + "-https://store.test/x", 0},
      {"id not a number", "three-" + server.Url("/level_2.mp4") + "-https://store.test/x-Name", 0},
      {"id not whole", "3.5-" + server.Url("/level_2.mp4") + "-https://store.test/x-Name", 0},
      {"broken second entry", Entry(3, "level_2", "A") + ";7-" + server.Url("/level_4.mp4"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Init(c.value);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(manager->ListCrossAdsInfo().size(), c.parsed);
    // Even where one good entry was parsed, the fault must stop the list before the total is
    // written and before a request goes out.
    EXPECT_FALSE(Prefs().HasKey("CROSS_ADS_TOTAL"));
    EXPECT_EQ(hits["/level_2.mp4"] + hits["/level_4.mp4"], 0);
    EXPECT_TRUE(CacheFiles().empty());
  }
}

TEST_F(CrossAdsListTest, HyphensSplitFieldsAndOnlyTheFirstFourCount) {
  // Splits into five pieces: the id, the two URLs, "Rope" and "Hero". The fourth is the name and
  // the fifth is dropped.
  Init("6-" + server.Url("/level_2.mp4") + "-https://store.test/a-Rope-Hero");
  ASSERT_TRUE(Settle());
  ASSERT_EQ(manager->ListCrossAdsInfo().size(), 1u);
  EXPECT_EQ(manager->ListCrossAdsInfo()[0].gameName, "Rope");
}

TEST_F(CrossAdsListTest, AnEmptyOrMissingValueStartsNothing) {
  // A missing value and an empty string are separate cases for the manager, and both must end
  // without a stored total.
  manager->InitCrossAds(outside::ConfigValue{std::nullopt});
  Init("");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(manager->ListCrossAdsInfo().empty());
  EXPECT_FALSE(Prefs().HasKey("CROSS_ADS_TOTAL"));
}

TEST_F(CrossAdsListTest, AStoredEntryThatIsNotJsonIsDownloadedAgain) {
  Prefs().SetInt("CROSS_ADS_TOTAL", 1);
  // JSON cut off in the middle. The total and the cache file are both in place, so the unreadable
  // entry is the sole reason to download again.
  Prefs().SetString("CROSS_ADS_INFO0", "{\"id\":3,\"videoUrl\":");
  std::ofstream(Cache(3)) << "an old video";
  Init(Entry(3, "level_2", "Rope Hero"));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Error, "Can't load Cross Ads Info"));
  EXPECT_EQ(hits["/level_2.mp4"], 1);
  EXPECT_EQ(CrossAdsInfo::FromJson(Prefs().GetString("CROSS_ADS_INFO0"))->id, 3);
}

TEST(CrossAdsInfoTest, OnlyTheStoredFormReadsBack) {
  // The quotes inside the name must be escaped when written and come back unchanged when read.
  CrossAdsInfo info(3, "http://v.test/a.mp4", "https://s.test/a", "Rope \"Hero\"");
  EXPECT_EQ(info.ToJson(),
            "{\"id\":3,\"videoUrl\":\"http://v.test/a.mp4\",\"gameUrl\":\"https://s.test/a\","
            "\"gameName\":\"Rope \\\"Hero\\\"\"}");
  auto back = CrossAdsInfo::FromJson(info.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gameName, info.gameName);
  // Not UTF-8: stored with a replacement character rather than failing.
  EXPECT_EQ(CrossAdsInfo(1, "a", "b", "Ro\xffpe").ToJson(),
            "{\"id\":1,\"videoUrl\":\"a\",\"gameUrl\":\"b\",\"gameName\":\"Ro\xef\xbf\xbdpe\"}");
  // Covers empty text, an array instead of an object, missing fields, a string where the id should
  // be a number, a number where the URL should be a string, an id too large for a 32-bit int, and
  // text that is not JSON.
  for (const char* bad : {"", "[]", "{}", "{\"id\":\"3\"}", "{\"id\":3,\"videoUrl\":4}",
                          "{\"id\":99999999999}", "not json"})
    EXPECT_FALSE(CrossAdsInfo::FromJson(bad)) << bad;
}

}  // namespace
