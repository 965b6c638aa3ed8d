/*
 * Fetches an address with curl on a worker thread that each request owns. Get starts the worker,
 * Run drives the transfer in short steps so that it notices Cancel, and the result is built in a
 * local response. It is published once, by setting done_, and Response hands out a pending
 * placeholder until then.
 */
#include "engine/services/Http.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {
namespace {

// How often the worker looks at the cancel flag while waiting on the socket.
constexpr int kPollIntervalMs = 20;

// curl's global set-up must come before its other calls; call_once covers requests started from
// several threads.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
  std::string* body;
  size_t limit;
  bool overflow = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t n = size * count;
  // A body of exactly the limit is accepted: with a limit of 10 and 8 bytes held, 2 more fit and 3
  // stop the transfer.
  if (sink->body->size() + n > sink->limit) {
    sink->overflow = true;
    return 0;  // makes curl stop with a write error
  }
  sink->body->append(data, n);
  return n;
}

}  // namespace

const char* ToString(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::Pending:
      return "pending";
    case HttpOutcome::Success:
      return "success";
    case HttpOutcome::NetworkError:
      return "network error";
    case HttpOutcome::HttpError:
      return "http error";
  }
  return "?";
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url, HttpOptions options) {
  GlobalInitOnce();
  std::shared_ptr<HttpRequest> req(new HttpRequest(std::move(url), options));
  // The worker holds a plain pointer, not a shared one, so it cannot keep the request alive or end
  // up destroying it and joining itself. The destructor's join keeps the pointer valid.
  req->worker_ = std::thread([r = req.get()] { r->Run(); });
  return req;
}

HttpRequest::HttpRequest(std::string url, HttpOptions options)
    : url_(std::move(url)), options_(options) {}

HttpRequest::~HttpRequest() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

void HttpRequest::Cancel() {
  cancelled_.store(true, std::memory_order_release);
}

const HttpResponse& HttpRequest::Response() const {
  static const HttpResponse kPending;
  // Pairs with the release store in Run: once Done() is true, the whole response is visible to the
  // caller.
  return Done() ? response_ : kPending;
}

void HttpRequest::Run() {
  HttpResponse r;
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    r.outcome = HttpOutcome::NetworkError;
    r.error = "could not create a transfer";
  } else {
    char errorBuffer[CURL_ERROR_SIZE] = {};
    BodySink sink{&r.body, options_.maxBodyBytes};
    const long timeoutMs = options_.timeoutSeconds > 0
                               ? static_cast<long>(options_.timeoutSeconds * 1000.0f)
                               : 0L;  // 0: curl's own default (none)
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM in a threaded program
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With maxRedirects at 0, a 302 is itself the final response and counts as a success.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options_.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_multi_add_handle(multi, easy);

    CURLcode result = CURLE_OK;
    bool finished = false;
    bool cancelled = false;
    while (!finished) {
      if (cancelled_.load(std::memory_order_acquire)) {
        cancelled = true;
        break;
      }
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        // Any code other than CURLE_OK would do here: it sends the outcome below to the network
        // error branch.
        result = CURLE_FAILED_INIT;
        break;
      }
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
          result = msg->data.result;
          finished = true;
        }
      }
      // Sleeps until the socket has work or the interval ends, which bounds how long a cancel goes
      // unseen here.
      if (!finished) curl_multi_poll(multi, nullptr, 0, kPollIntervalMs, nullptr);
    }

    if (cancelled) {
      r.outcome = HttpOutcome::NetworkError;
      // Cancel and overflow are tested before curl's result, so the error names the real cause,
      // not a generic write error.
      r.error = "cancelled";
    } else if (sink.overflow) {
      r.outcome = HttpOutcome::NetworkError;
      r.error = "response body larger than " + std::to_string(options_.maxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
      r.outcome = HttpOutcome::NetworkError;
      r.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
    } else {
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
      // A 404 is an HttpError and keeps its body; only network errors drop what had arrived.
      r.outcome = r.status >= 400 ? HttpOutcome::HttpError : HttpOutcome::Success;
    }
    if (r.outcome == HttpOutcome::NetworkError) r.body.clear();
    curl_multi_remove_handle(multi, easy);
  }
  if (multi) curl_multi_cleanup(multi);
  if (easy) curl_easy_cleanup(easy);
  response_ = std::move(r);
  // Must stay last: after this store the game thread may read response_ without a lock, so the
  // worker must not touch it again.
  done_.store(true, std::memory_order_release);
}

}  // namespace engine
