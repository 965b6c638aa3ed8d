// A tiny HTTP server on 127.0.0.1 for tests: one fixed reply (or none, to test time-outs) on an
// ephemeral port. It serves from its own thread and stops by itself after `lifetime`, or when
// destroyed, so a failing test never hangs on it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Accepts connections on a loopback port the kernel picks and gives each the same reply, or holds
// it open unanswered. The constructor binds, listens and then starts one thread running Serve(),
// which handles one connection at a time and checks Expired() between short polls. Test threads
// see its progress through the atomic request count and the request line under the mutex. Check
// Ok() before using Url(): if binding fails, the port stays 0 and no thread runs.
class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool hang = false;  // read the request, never answer
  };
  static Reply Hanging() {
    Reply r;
    r.hang = true;
    return r;
  }

  explicit LoopbackHttpServer(Reply reply,
                              std::chrono::milliseconds lifetime = std::chrono::seconds(10))
      : reply_(std::move(reply)), deadline_(std::chrono::steady_clock::now() + lifetime) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, so servers in tests running side by side do not
    // collide; getsockname below learns the number.
    addr.sin_port = 0;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 8) != 0) {
      ::close(listen_);
      listen_ = -1;
      return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because Serve() reads listen_ without a lock and needs it in its final state.
    thread_ = std::thread([this] { Serve(); });
  }

  ~LoopbackHttpServer() {
    // Set before the join, which would otherwise last until the deadline. The socket is closed
    // after it, since the thread polls it until it ends.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) ::close(listen_);
  }

  bool Ok() const { return port_ != 0; }
  int Port() const { return port_; }
  std::string Url(const std::string& path = "/ads-state.txt") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Requests() const { return requests_.load(); }
  std::string LastRequestLine() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRequestLine_;
  }

  // A loopback port with nothing listening: connecting to it is refused.
  static int UnusedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    // The socket was bound but never listened, and it is closed by now, so just the number is
    // left.
    return ntohs(addr.sin_port);
  }

 private:
  static constexpr int kPollMs = 10;

  bool Expired() const { return stop_ || std::chrono::steady_clock::now() > deadline_; }

  void Serve() {
    // Closing one of these early would end the client's wait with a dropped connection instead of
    // its time-out, so they stay open until the loop ends.
    std::vector<int> held;  // connections left unanswered on purpose
    while (!Expired()) {
      pollfd p{listen_, POLLIN, 0};
      // A poll that finds nothing returns after 10 ms, so a stop or the deadline is noticed soon
      // even when no client connects.
      if (::poll(&p, 1, kPollMs) <= 0) continue;
      int c = ::accept(listen_, nullptr, nullptr);
      if (c < 0) continue;
      std::string request = ReadRequest(c);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without a line break find() gives npos, and the whole text is kept.
        lastRequestLine_ = request.substr(0, request.find("\r\n"));
      }
      ++requests_;
      if (reply_.hang) {
        held.push_back(c);
        continue;
      }
      std::string out =
          "HTTP/1.1 " + std::to_string(reply_.status) + " Reply\r\n" +
          "Content-Type: text/plain\r\nContent-Length: " + std::to_string(reply_.body.size()) +
          "\r\nConnection: close\r\n\r\n" + reply_.body;
      size_t sent = 0;
      // send() may take just part of the data, so the loop goes on from what was sent.
      // MSG_NOSIGNAL turns a client that has hung up into an error here instead of a SIGPIPE that
      // would end the test process.
      while (sent < out.size()) {
        ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      ::close(c);
    }
    for (int c : held) ::close(c);
  }

  std::string ReadRequest(int c) {
    std::string data;
    char buf[1024];
    // The blank line that ends the headers may be split over two reads, so the search covers the
    // data gathered so far.
    while (data.find("\r\n\r\n") == std::string::npos && !Expired()) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, kPollMs) <= 0) continue;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      data.append(buf, static_cast<size_t>(n));
    }
    return data;
  }

  Reply reply_;
  std::chrono::steady_clock::time_point deadline_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::string lastRequestLine_;
  std::thread thread_;
};

}  // namespace testing_support
