// Plain HTTP GET that never blocks the frame loop: the transfer runs on a worker thread and the
// game polls Done() (a routine waits with wait::Until). One request object per transfer.
//
//   auto req = HttpRequest::Get(url, {.timeoutSeconds = 5});
//   co_await wait::Until([req] { return req->Done(); });
//   const HttpResponse& r = req->Response();
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace engine {

enum class HttpOutcome {
  Pending,       // still running
  Success,       // a response with a status below 400
  NetworkError,  // no response: bad address, refused, time-out, cancelled, body too large
  HttpError,     // the server answered with a status of 400 or more
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::Pending;
  long status = 0;    // HTTP status; 0 without a response
  std::string body;   // as received (also for error statuses)
  std::string error;  // why a network error happened; empty otherwise
  bool Failed() const {
    return outcome == HttpOutcome::NetworkError || outcome == HttpOutcome::HttpError;
  }
};

struct HttpOptions {
  float timeoutSeconds = 10.0f;       // whole transfer, connection included
  size_t maxBodyBytes = 1024 * 1024;  // a longer body is a network error, not a huge string
  int maxRedirects = 3;               // 0: redirects are not followed
};

class HttpRequest {
 public:
  // Starts the transfer at once. Only http and https addresses are fetched.
  static std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions options = {});

  ~HttpRequest();  // cancels a running transfer and waits for the worker (tens of ms at most)
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Pending until Done(); fixed from then on.
  const HttpResponse& Response() const;
  const std::string& Url() const { return url_; }
  // Ends a running transfer as a network error ("cancelled").
  void Cancel();

 private:
  HttpRequest(std::string url, HttpOptions options);
  void Run();

  std::string url_;
  HttpOptions options_;
  HttpResponse response_;  // written by the worker only before done_ is set
  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
  std::thread worker_;
};

// Short name of an outcome for log lines.
const char* ToString(HttpOutcome outcome);

}  // namespace engine
