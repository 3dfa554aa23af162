/*
 * Sends web requests to a local HTTP server and checks the result kind, response code, body and
 * error text they end with. The fixture's constructor registers one route per kind of answer; a
 * test starts a request through the engine's WebRequests service, and Finish then runs frames
 * until the request reports itself done. Answers are handed over on the main thread during a
 * frame, so a request stays unfinished while no frame runs, and the tests rely on this when they
 * read IsDone.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/net/WebRequest.h"
#include "support/LocalServer.h"
#include "support/TestEngine.h"

namespace {

using engine::WebResult;
using namespace std::chrono_literals;

// Runs frames until the request's answer has reached the main thread.
bool Finish(test::TestEngine& engine, const engine::WebRequest& request) {
  return test::WaitFor([&] {
    engine->Frame();
    return request.IsDone();
  });
}

struct WebRequestTest : ::testing::Test {
  // Members are destroyed in reverse order of declaration, so the server has to stay above the
  // engine.
  test::LocalServer server;  // outlives the engine's connections
  test::TestEngine engine;

  WebRequestTest() {
    auto& routes = server.Routes();
    routes.Get("/ok", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("clip bytes", "video/mp4");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    routes.Get("/broken", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
    routes.Get("/silent", [this](const httplib::Request&, httplib::Response& r) {
      // Holds the answer back far longer than the 400 ms timeout of the table test, so that
      // request ends before the body is sent.
      server.Hang(5s);
      r.set_content("late", "text/plain");
    });
    // Promises 40000 bytes, sends 1000 and hangs up.
    routes.Get("/cut", [](const httplib::Request&, httplib::Response& r) {
      r.set_content_provider(40000, "video/mp4",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               // The second call comes with offset 1000; returning false there
                               // ends the transfer with 39000 promised bytes unsent.
                               if (offset > 0) return false;
                               std::string part(1000, 'v');
                               sink.write(part.data(), part.size());
                               return true;
                             });
    });
    routes.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(std::string(200000, 'v'), "video/mp4");
    });
    // Streams without announcing a length, so only the running count can stop it.
    routes.Get("/endless", [](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider("video/mp4", [](size_t offset, httplib::DataSink& sink) {
        std::string part(4096, 'v');
        sink.write(part.data(), part.size());
        // Ends the stream a little past 1000000 bytes, so even a client that ignored its limit
        // would finish and fail the check instead of reading forever.
        if (offset > 1000000) sink.done();
        return true;
      });
    });
  }

  engine::WebRequests& Requests() { return engine->Service<engine::WebRequests>(); }
};

TEST_F(WebRequestTest, AnswersCarryTheirKindErrorTextAndBody) {
  struct Case {
    const char* path;
    WebResult result;
    long code;
  };
  // The code is 0 wherever no whole answer was accepted, even for /huge and /endless, whose server
  // side sends an ordinary success status.
  const Case cases[] = {
      {"/ok", WebResult::Success, 200},
      {"/missing", WebResult::ProtocolError, 404},
      {"/broken", WebResult::ProtocolError, 500},
      {"/silent", WebResult::ConnectionError, 0},
      {"/cut", WebResult::ConnectionError, 0},
      {"/huge", WebResult::DataProcessingError, 0},
      {"/endless", WebResult::DataProcessingError, 0},
  };
  engine::WebRequestLimits limits;
  limits.timeout = 400ms;
  // The 40000 bytes promised by /cut are under this limit, so that case fails for being cut short
  // and not for its size; the 200000 of /huge are over it.
  limits.maxBytes = 50000;
  for (const Case& c : cases) {
    auto request = Requests().Get(server.Url(c.path), limits);
    EXPECT_FALSE(request->IsDone()) << c.path << ": answers reach the main thread in a frame";
    ASSERT_TRUE(Finish(engine, *request)) << c.path;
    EXPECT_EQ(request->Result(), c.result) << c.path;
    EXPECT_EQ(request->ResponseCode(), c.code) << c.path;
    if (c.result == WebResult::Success) {
      EXPECT_EQ(request->Bytes(), "clip bytes");
      EXPECT_TRUE(request->Error().empty());
    } else {
      EXPECT_TRUE(request->Bytes().empty()) << c.path << ": nothing of a failed answer is kept";
      EXPECT_FALSE(request->Error().empty()) << c.path;
    }
  }
}

TEST_F(WebRequestTest, OnlyWebAddressesAreFetched) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/clip.mp4", "not an address"}) {
    // A refused address still gives a request object that finishes through a frame, so callers
    // handle it like any other failure.
    auto request = Requests().Get(url);
    ASSERT_TRUE(Finish(engine, *request)) << url;
    EXPECT_EQ(request->Result(), WebResult::ConnectionError) << url;
    EXPECT_TRUE(request->Bytes().empty()) << url;
  }
}

TEST_F(WebRequestTest, ASilentServerHoldsUpNoOtherRequest) {
  engine::WebRequestLimits slow;
  slow.timeout = 3s;
  auto waiting = Requests().Get(server.Url("/silent"), slow);
  auto quick = Requests().Get(server.Url("/ok"));
  // Both requests count as in flight straight after Get, before a frame has run.
  EXPECT_EQ(Requests().InFlight(), 2u);
  ASSERT_TRUE(Finish(engine, *quick));
  EXPECT_EQ(quick->Result(), WebResult::Success);
  EXPECT_FALSE(waiting->IsDone());
  EXPECT_EQ(Requests().InFlight(), 1u);
}

TEST_F(WebRequestTest, AnEngineEndingWithRequestsInFlightStopsThem) {
  auto request = Requests().Get(server.Url("/silent"));
  engine.Restart();  // must not wait for the silent server, nor run the answer later
  engine->Frame();
  EXPECT_FALSE(request->IsDone());
}

}  // namespace
