/*
 * Sends the manager to server routes that fail in different ways and checks what a failed download
 * leaves in the cache folder and the preferences. The routes share one flag: while it is false
 * they fail, and once it is true they serve a good clip, so the same URL can fail in one run and
 * succeed in the next. A run goes Restart, Limit, Init, Settle; Limit has to come after Restart,
 * which creates a new manager with its own limits.
 */
#include "crossads/CrossAdsFixture.h"

namespace {

using namespace std::chrono_literals;
using test::CrossAdsFixture;

struct CrossAdsDownloadTest : CrossAdsFixture {
  // Atomic because the test writes it while the server's threads read it in the handlers.
  std::atomic<bool> healthy{false};

  CrossAdsDownloadTest() {
    auto& routes = server.Routes();
    auto good = [this](httplib::Response& r) { r.set_content(Clip("/level_2.mp4"), "video/mp4"); };
    routes.Get("/missing.mp4", [this, good](const httplib::Request&, httplib::Response& r) {
      healthy ? good(r) : void(r.status = 404);
    });
    routes.Get("/broken.mp4", [this, good](const httplib::Request&, httplib::Response& r) {
      healthy ? good(r) : void(r.status = 500);
    });
    routes.Get("/silent.mp4", [this, good](const httplib::Request&, httplib::Response& r) {
      // Ten times the 0.5 s that Limit allows, so the client gives up first.
      if (!healthy) server.Hang(5s);
      good(r);
    });
    routes.Get("/cut.mp4", [this, good](const httplib::Request&, httplib::Response& r) {
      if (healthy) return good(r);
      // Announces 400000 bytes but sends 2000: the second call comes with an offset above zero and
      // returns false, which drops the connection in the middle of the body.
      r.set_content_provider(400000, "video/mp4",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset > 0) return false;
                               std::string part(2000, 'v');
                               sink.write(part.data(), part.size());
                               return true;
                             });
    });
    routes.Get("/huge.mp4", [this, good](const httplib::Request&, httplib::Response& r) {
      // 3 << 20 is 3 MiB, three times the cap set by Limit.
      healthy ? good(r) : r.set_content(std::string(3 << 20, 'v'), "video/mp4");
    });
  }

  // The good clip has to fit these limits too, since the healthy runs use them as well.
  void Limit() {
    manager->downloadTimeout = 0.5f;
    manager->maxVideoBytes = 1 << 20;
  }
};

TEST_F(CrossAdsDownloadTest, AFailedDownloadLeavesNoFileNorEntryAndTheNextRunTriesAgain) {
  for (const char* path : {"missing", "broken", "silent", "cut", "huge"}) {
    SCOPED_TRACE(path);
    healthy = false;
    Restart();
    Limit();
    Init(Entry(8, path, "Box Drop"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(LoggedStarting("Download Error: "), 1);
    EXPECT_FALSE(Logged("Completed Download!"));
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_FALSE(Prefs().HasKey("CROSS_ADS_INFO0"));
    // The total counts the entries in the list, so it is 1 although the download failed and slot 0
    // stayed unset.
    EXPECT_EQ(Prefs().GetInt("CROSS_ADS_TOTAL"), 1);

    healthy = true;
    Restart();
    Limit();
    Init(Entry(8, path, "Box Drop"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Logged("Completed Download!"));
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"cache8.mp4"});
    EXPECT_EQ(std::filesystem::file_size(Cache(8)), Clip("/level_2.mp4").size());
    EXPECT_EQ(CrossAdsInfo::FromJson(Prefs().GetString("CROSS_ADS_INFO0"))->id, 8);
    // The next path uses id 8 again; a file or entry left from this one would break its check for
    // an empty cache.
    std::filesystem::remove(Cache(8));
    Prefs().DeleteAll();
  }
}

TEST_F(CrossAdsDownloadTest, AFailedNewEntryLeavesTheOlderOneShowable) {
  Init(Entry(3, "level_2", "Rope Hero"));
  ASSERT_TRUE(Settle());
  Restart();
  Limit();
  // The new entry is first in its list, so it competes for slot 0, where entry 3 is stored. The
  // failure must leave that slot as it was.
  Init(Entry(9, "missing", "Box Drop"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CrossAdsInfo::FromJson(Prefs().GetString("CROSS_ADS_INFO0"))->id, 3);
  EXPECT_TRUE(std::filesystem::exists(Cache(3)));
  manager->ShowCrossAds(menu, 0);
  engine->Frame();
  ASSERT_TRUE(manager->Input());
  EXPECT_EQ(manager->Input()->id, 3);
}

TEST_F(CrossAdsDownloadTest, AVideoThatCannotBeWrittenIsNotStored) {
  // A folder where the cache file should go: the rename into place fails.
  std::filesystem::create_directories(Cache(3) / "in-the-way");
  Init(Entry(3, "level_2", "Rope Hero"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LoggedStarting("Download Error: "), 1);
  EXPECT_FALSE(Prefs().HasKey("CROSS_ADS_INFO0"));
  // CacheFiles goes by name alone, so it lists the blocking folder too. A leftover partial file
  // would show up as a second name.
  EXPECT_EQ(CacheFiles(), std::vector<std::string>{"cache3.mp4"})
      << "only the folder; no part left";
}

}  // namespace
