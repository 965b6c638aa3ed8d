// HTTP GET against a real server on loopback: outcomes, statuses, bodies, refusals, time-outs,
// unsafe addresses, and that the frame loop keeps running while a request waits.
#include "engine/services/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/LoopbackHttpServer.h"

namespace engine {
namespace {

using testing_support::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

// Starts GETs through HttpRequest against a LoopbackHttpServer and reads Response() once Done()
// turns true. Most tests block in WaitDone; the last instead leaves the polling to a coroutine
// that scene.Step() resumes. Servers are declared before the requests that use them, so each
// request is gone before its server shuts down. Two kinds of failure are kept apart: HttpError has
// a status and an empty error text, NetworkError has status 0 and a text.
constexpr float kShortTimeout = 0.2f;  // seconds; long enough for loopback, short for the suite

// Waits for the worker in wall-clock time; the bound only keeps a broken build from hanging.
bool WaitDone(const HttpRequest& r) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!r.Done() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Asks again instead of noting which condition ended the loop, so an answer that arrives right
  // at the limit still counts, and giving up yields false for the caller's ASSERT_TRUE.
  return r.Done();
}

TEST(HttpTest, ReportsStatusAndBodyOfEveryAnswer) {
  struct Case {
    int status;
    std::string body;
    HttpOutcome outcome;
  };
  // An empty body is no failure, with 200 as with 204, and the error statuses still hand over the
  // body they came with.
  const Case cases[] = {
      {200, "true", HttpOutcome::Success},   {200, "", HttpOutcome::Success},
      {204, "", HttpOutcome::Success},       {404, "missing", HttpOutcome::HttpError},
      {500, "oops", HttpOutcome::HttpError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The reply is fixed when the server is built, so each row needs a server of its own.
    LoopbackHttpServer server(Reply{c.status, c.body});
    ASSERT_TRUE(server.Ok());
    auto req = HttpRequest::Get(server.Url("/switch.txt"), {.timeoutSeconds = 5});
    ASSERT_TRUE(WaitDone(*req));
    const HttpResponse& r = req->Response();
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.Failed(), c.outcome == HttpOutcome::HttpError);
    // The server stores this line before it sends the reply, so it is already there once the
    // request is done.
    EXPECT_EQ(server.LastRequestLine(), "GET /switch.txt HTTP/1.1");
  }
}

TEST(HttpTest, NoAnswerIsANetworkError) {
  struct Case {
    const char* what;
    std::string url;
    bool needsHangingServer;
  };
  LoopbackHttpServer hanging(LoopbackHttpServer::Hanging());
  ASSERT_TRUE(hanging.Ok());
  const Case cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/",
       false},
      {"time-out", hanging.Url(), true},
      {"empty address", "", false},
      {"not an address", "::nonsense::", false},
      {"other scheme", "file:///etc/hostname", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hanging server never replies, so for the time-out row this limit is what ends the
    // request.
    auto req = HttpRequest::Get(c.url, {.timeoutSeconds = kShortTimeout});
    ASSERT_TRUE(WaitDone(*req));
    const HttpResponse& r = req->Response();
    EXPECT_EQ(r.outcome, HttpOutcome::NetworkError);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.error.empty());
  }
  // The time-out row is the one that targets this server, so a count of at least 1 shows that its
  // request got through before it failed.
  EXPECT_GE(hanging.Requests(), 1);
}

TEST(HttpTest, BodyLargerThanTheLimitIsRefused) {
  LoopbackHttpServer server(Reply{200, std::string(5000, 'x')});
  // 5000 bytes are offered against a limit of 1000; the result is a network error with an empty
  // body, not the first 1000 bytes.
  auto req = HttpRequest::Get(server.Url(), {.timeoutSeconds = 5, .maxBodyBytes = 1000});
  ASSERT_TRUE(WaitDone(*req));
  EXPECT_EQ(req->Response().outcome, HttpOutcome::NetworkError);
  EXPECT_TRUE(req->Response().body.empty());
}

TEST(HttpTest, CancelEndsAWaitingRequestAndDestroyingOneDoesNotWaitForItsTimeOut) {
  LoopbackHttpServer hanging(LoopbackHttpServer::Hanging());
  // The 60 s limit lies beyond the 10 s WaitDone allows, so a time-out cannot make this pass; the
  // text "cancelled" sets it apart from other network errors.
  auto req = HttpRequest::Get(hanging.Url(), {.timeoutSeconds = 60});
  EXPECT_FALSE(req->Done());
  EXPECT_EQ(req->Response().outcome, HttpOutcome::Pending);
  req->Cancel();
  ASSERT_TRUE(WaitDone(*req));
  EXPECT_EQ(req->Response().outcome, HttpOutcome::NetworkError);
  EXPECT_EQ(req->Response().error, "cancelled");

  // A 60 s transfer dropped mid-way: the destructor returns (the suite would hang otherwise).
  auto other = HttpRequest::Get(hanging.Url(), {.timeoutSeconds = 60});
  other.reset();
}

struct Fetcher : Behaviour {
  ENGINE_COMPONENT(Fetcher)
 public:
  std::string url;
  int framesWaited = 0;
  bool finished = false;
  HttpResponse response;

  Routine Fetch() {
    // The request lives in the coroutine's frame, so the raw pointer captured below stays valid
    // for as long as the routine waits.
    auto req = HttpRequest::Get(url, {.timeoutSeconds = kShortTimeout});
    // A named wait: g++ 12 destroys temporaries of a co_await operand twice.
    auto answered = wait::Until([this, r = req.get()] {
      ++framesWaited;
      return r->Done();
    });
    co_await answered;
    // Stored in the component because the request goes away with the routine; finished is set
    // last, so a test that sees it finds the response filled in.
    response = req->Response();
    finished = true;
  }
};

TEST(HttpTest, ARoutineWaitsForTheAnswerWhileFramesGoOn) {
  LoopbackHttpServer hanging(LoopbackHttpServer::Hanging());
  Scene scene;
  auto* f = scene.CreateGameObject("fetcher")->AddComponent<Fetcher>();
  f->url = hanging.Url();
  scene.Step();
  f->StartRoutine(f->Fetch());
  EXPECT_FALSE(f->finished);  // the start call came back without the answer
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!f->finished && std::chrono::steady_clock::now() < giveUp) {
    scene.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(f->finished);
  // The condition counts its own calls, so more than one means that frames went on during the 0.2
  // s wait.
  EXPECT_GT(f->framesWaited, 1);
  EXPECT_EQ(f->response.outcome, HttpOutcome::NetworkError);
}

}  // namespace
}  // namespace engine
