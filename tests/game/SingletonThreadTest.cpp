/*
 * Checks what a singleton hands out to worker threads and to a second engine. Creation is left to
 * the main thread: a worker gets null and an error is logged while no instance exists, and the
 * existing instance afterwards. Every worker is joined before its result is read.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/SingletonServices.h"
#include "support/TestEngine.h"

namespace {

class AnsweringManager : public SingletonServices<AnsweringManager> {};

template <class F>
void OnAnotherThread(F f) {
  // Joining here lets the caller read what f wrote without a lock, and keeps the locals f captured
  // alive while it runs.
  std::thread thread(f);
  thread.join();
}

TEST(SingletonServicesThreads, OffTheMainThreadAnExistingInstanceIsHandedOutButNoneIsCreated) {
  test::TestEngine engine;
  AnsweringManager* fromWorker = nullptr;
  OnAnotherThread([&] { fromWorker = AnsweringManager::Instance(); });
  EXPECT_EQ(fromWorker, nullptr);
  EXPECT_EQ(engine->FindObjectOfType<AnsweringManager>(), nullptr);
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Error,
                            "[Singleton] Instance 'AnsweringManager' cannot be created off the main "
                            "thread - returning null."));

  AnsweringManager* created = AnsweringManager::Instance();
  ASSERT_NE(created, nullptr);
  // Sized in advance so that each worker writes only its own slot and the vector never reallocates
  // under them.
  std::vector<AnsweringManager*> seen(8, nullptr);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < seen.size(); ++i)
    workers.emplace_back([&seen, i] { seen[i] = AnsweringManager::Instance(); });
  for (auto& worker : workers) worker.join();
  for (AnsweringManager* instance : seen) EXPECT_EQ(instance, created);
}

TEST(SingletonServicesThreads, ANewEngineStartsWithoutTheLastOnesInstanceOrQuitFlag) {
  {
    test::TestEngine engine;
    ASSERT_NE(AnsweringManager::Instance(), nullptr);
  }  // its end destroys the manager: that engine is quitting
  test::TestEngine next;
  AnsweringManager* fresh = AnsweringManager::Instance();
  ASSERT_NE(fresh, nullptr);
  // Comparing engine ids shows that the instance belongs to the new engine and is not left over
  // from the last one.
  EXPECT_EQ(fresh->GetEngine().Id(), next->Id());
}

}  // namespace
