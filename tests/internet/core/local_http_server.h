// A small HTTP server on 127.0.0.1 for the client's tests: it listens on a
// free port, keeps every request as it came (request line, headers, body)
// and answers each with the raw bytes its responder gives, then closes the
// connection. It stops with the object.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orb::internet::test {

struct TSeenRequest {
  std::string method, target, version;
  std::string headers;  // the header lines, CR LF each
  std::string body;
  // The value of a header (the name as sent, case included); "" when absent.
  std::string Header(const std::string& name) const {
    const std::string key = "\r\n" + name + ": ";
    const std::string all = "\r\n" + headers;
    const size_t at = all.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    return all.substr(start, all.find("\r\n", start) - start);
  }
  bool HasHeader(const std::string& name) const {
    return ("\r\n" + headers).find("\r\n" + name + ":") != std::string::npos;
  }
};

class TLocalHttpServer {
 public:
  using TResponder = std::function<std::string(const TSeenRequest&)>;

  explicit TLocalHttpServer(TResponder responder) : responder_(std::move(responder)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 8);
    socklen_t len = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (pipe(stop_) != 0) std::abort();
    thread_ = std::thread([this] { Run(); });
  }
  ~TLocalHttpServer() {
    const char b = 1;
    if (write(stop_[1], &b, 1) != 1) std::abort();
    thread_.join();
    close(listener_);
    close(stop_[0]);
    close(stop_[1]);
  }
  TLocalHttpServer(const TLocalHttpServer&) = delete;
  TLocalHttpServer& operator=(const TLocalHttpServer&) = delete;

  // Set before the request: the answer is sent and the connection kept
  // open without another byte until the client gives up.
  std::atomic<bool> holdAfterAnswer{false};
  // Set before the request: the answer's body (what follows its headers) is
  // sent one byte at a time, this many milliseconds apart, as a server that
  // drips; it stops when the client has gone.
  std::atomic<int> dripMs{0};

  uint16_t Port() const { return port_; }
  // "127.0.0.1:port", the form of a server setting with its port.
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::vector<TSeenRequest> Requests() {
    std::lock_guard<std::mutex> l(mutex_);
    return requests_;
  }

  // A port on which nothing listens.
  static uint16_t ClosedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
  }

  // An answer of status line, headers and body ("Content-Length" added
  // unless withLength is false).
  static std::string Answer(const std::string& statusLine, const std::string& headers, const std::string& body,
                            bool withLength = true) {
    std::string s = statusLine + "\r\n" + headers;
    if (withLength) s += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return s + "\r\n" + body;
  }

 private:
  void Run() {
    for (;;) {
      pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      if (!(fds[0].revents & POLLIN)) continue;
      const int c = accept(listener_, nullptr, nullptr);
      if (c < 0) continue;
      Serve(c);
      close(c);
    }
  }

  void Serve(int c) {
    std::string in;
    char buf[4096];
    size_t end;
    while ((end = in.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = read(c, buf, sizeof buf);
      if (n <= 0) return;
      in.append(buf, size_t(n));
    }
    TSeenRequest r;
    const std::string head = in.substr(0, end + 2);
    const size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const size_t s1 = line.find(' '), s2 = line.rfind(' ');
    r.method = line.substr(0, s1);
    r.target = line.substr(s1 + 1, s2 - s1 - 1);
    r.version = line.substr(s2 + 1);
    r.headers = head.substr(lineEnd + 2);
    r.body = in.substr(end + 4);
    const std::string length = r.Header("Content-Length");
    const size_t want = length.empty() ? 0 : size_t(std::stoul(length));
    while (r.body.size() < want) {
      const ssize_t n = read(c, buf, sizeof buf);
      if (n <= 0) break;
      r.body.append(buf, size_t(n));
    }
    {
      std::lock_guard<std::mutex> l(mutex_);
      requests_.push_back(r);
    }
    const std::string answer = responder_(r);
    size_t done = 0;
    if (dripMs > 0) {
      const size_t body = answer.find("\r\n\r\n");
      size_t upTo = body == std::string::npos ? answer.size() : body + 4;
      while (done < answer.size()) {
        const ssize_t n = send(c, answer.data() + done, upTo - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += size_t(n);
        if (done < upTo) continue;
        pollfd p{c, POLLIN, 0};
        if (poll(&p, 1, dripMs) != 0) break;  // the client closed (or wrote): it has gone
        upTo = done + 1;
      }
    }
    while (done < answer.size()) {
      const ssize_t n = send(c, answer.data() + done, answer.size() - done, MSG_NOSIGNAL);
      if (n <= 0) break;
      done += size_t(n);
    }
    // A held connection stays open after the answer, as a server that has
    // stopped sending.
    if (!holdAfterAnswer) shutdown(c, SHUT_WR);
    // The client reads to the end; wait until it has closed its side.
    while (read(c, buf, sizeof buf) > 0) {}
  }

  TResponder responder_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<TSeenRequest> requests_;
};

}  // namespace orb::internet::test
