/*
 * Posts actions to the engine's dispatcher and checks when, where and in what order they run:
 * queued from any thread, then run in posting order by the next Frame on the thread that calls it.
 * The last test writes log lines from several threads at once.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

TEST(MainThreadDispatcher, ActionsFromOtherThreadsRunInTheNextFrameOnTheMainThread) {
  test::TestEngine engine;
  // Neither list needs a lock: the actions that fill them run inside Frame, on this thread, after
  // the worker has been joined.
  std::vector<int> ran;
  std::vector<std::thread::id> where;
  auto dispatcher = engine->MainThread();
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      dispatcher->Post([&, i] {
        ran.push_back(i);
        where.push_back(std::this_thread::get_id());
      });
  });
  worker.join();
  EXPECT_TRUE(ran.empty());  // nothing runs on the posting thread
  engine->Frame();
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
  for (auto id : where) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadDispatcher, ActionPostedByAnActionWaitsAFrameAndAThrowDoesNotStopTheRest) {
  test::TestEngine engine;
  std::vector<std::string> ran;
  auto& dispatcher = *engine->MainThread();
  dispatcher.Post([&] {
    ran.push_back("first");
    dispatcher.Post([&] { ran.push_back("posted by first"); });
  });
  dispatcher.Post([] { throw std::runtime_error("no answer"); });
  dispatcher.Post([&] { ran.push_back("after the throw"); });
  engine->Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "after the throw"}));
  EXPECT_TRUE(engine.Logged(LogLevel::Error, "A main-thread action failed: no answer"));
  engine->Frame();
  EXPECT_EQ(ran.back(), "posted by first");
}

TEST(MainThreadDispatcher, PostsAfterTheEngineEndedAreRefused) {
  std::shared_ptr<MainThreadDispatcher> dispatcher;
  // Declared outside the block, like the dispatcher, because the queued action refers to it and
  // the engine is gone before it is read.
  bool ran = false;
  {
    test::TestEngine engine;
    dispatcher = engine->MainThread();
    dispatcher->Post([&] { ran = true; });  // queued, never drained
  }
  EXPECT_FALSE(dispatcher->Post([&] { ran = true; }));
  EXPECT_EQ(dispatcher->Pending(), 0u);
  EXPECT_FALSE(ran);
}

TEST(EngineLog, LinesWrittenFromManyThreadsAllArriveWhole) {
  test::TestEngine engine;
  constexpr int kThreads = 4, kLines = 2000;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) LogInfo("writer " + std::to_string(t));
    });
  for (auto& writer : writers) writer.join();
  // The exact total, 4 * 2000 = 8000, also requires that the engine logs nothing of its own here.
  // The count for each writer then catches lines that were torn or mixed.
  ASSERT_EQ(engine.Lines().size(), static_cast<size_t>(kThreads * kLines));
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(engine.CountLogged("writer " + std::to_string(t)), kLines);
}

}  // namespace
