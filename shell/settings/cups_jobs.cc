/*
 * Asks the CUPS spooler questions in IPP over HTTP on plain sockets, and uses the answers to
 * follow a print job after lp has accepted it. PrintOnCups is the main path: it runs the command,
 * takes the job number from its output and polls CupsJobStatus until the job ends, is held or the
 * time runs out. Each question goes through IppCall, which finds the server, opens a new
 * connection, sends one request and parses one reply, so nothing is kept between calls. Texts for
 * the user are in the Kamenický encoding, those of the spooler in UTF-8.
 */
#include "shell/settings/cups_jobs.h"

#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include "base/kamenicky.h"
#include "shell/settings/print_helper.h"

namespace orb::shell {
namespace {

// ---- Where the spooler listens ----

struct TCupsServer {
  // When this is set, Connect uses it and ignores host and port.
  std::string socketPath;  // a local socket, or
  std::string host;        // a host and port
  std::string port = "631";
};

// Returns the value of the first usable ServerName line, or an empty string when the file is
// missing or has none.
std::string ServerNameFrom(const std::string& file) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 10, "ServerName") != 0) continue;
    // The value has to start after at least one blank. In "ServerNames x" the next character
    // follows the ten letters directly, so the line is skipped.
    const size_t value = line.find_first_not_of(" \t", start + 10);
    if (value != std::string::npos && value > start + 10) return line.substr(value);
  }
  return {};
}

TCupsServer FindCupsServer() {
  // The first source with a non-empty name wins: the environment variable, the user's file, then
  // the system-wide file.
  std::string name;
  if (const char* env = std::getenv("CUPS_SERVER"); env && *env) name = env;
  if (name.empty())
    if (const char* home = std::getenv("HOME"); home && *home)
      name = ServerNameFrom(std::string(home) + "/.cups/client.conf");
  if (name.empty()) name = ServerNameFrom("/etc/cups/client.conf");
  TCupsServer s;
  // With nothing configured an existing local socket is preferred; an ordinary file at that path
  // does not count. Without one, localhost and the default port are used.
  if (name.empty()) {
    struct stat st {};
    for (const char* sock : {"/run/cups/cups.sock", "/var/run/cups/cups.sock"})
      if (::stat(sock, &st) == 0 && S_ISSOCK(st.st_mode)) {
        s.socketPath = sock;
        return s;
      }
    s.host = "localhost";
    return s;
  }
  if (name[0] == '/') {
    s.socketPath = name;
    return s;
  }
  // host[:port][/version=...], an IPv6 address in brackets
  if (size_t slash = name.find('/'); slash != std::string::npos) name.resize(slash);
  // A port is split off only after a closing bracket or at a single colon. "[::1]:8631" gives host
  // ::1 and port 8631, while a bare "::1" has several colons and is kept whole as a host with port
  // 631.
  const size_t close = name[0] == '[' ? name.find(']') : std::string::npos;
  const size_t colon = name.find(':', close == std::string::npos ? 0 : close);
  if (colon != std::string::npos && (close != std::string::npos || name.find(':', colon + 1) == std::string::npos)) {
    s.host = name.substr(0, colon);
    s.port = name.substr(colon + 1);
  } else {
    s.host = name;
  }
  if (s.host.size() > 2 && s.host.front() == '[' && s.host.back() == ']') s.host = s.host.substr(1, s.host.size() - 2);
  return s;
}

// Returns an open descriptor that the caller has to close, or -1.
int Connect(const TCupsServer& s) {
  // Two seconds for each blocking socket operation, not for the whole exchange. The limits are set
  // before connect because on Linux the send limit bounds connecting too.
  timeval tv{2, 0};
  auto limit = [&](int fd) {
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  };
  if (!s.socketPath.empty()) {
    sockaddr_un a{};
    // The path has to fit together with its terminating zero, which the copy below includes.
    if (s.socketPath.size() >= sizeof a.sun_path) return -1;
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, s.socketPath.c_str(), s.socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    limit(fd);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    ::close(fd);
    return -1;
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(s.host.c_str(), s.port.c_str(), &hints, &list) != 0) return -1;
  int fd = -1;
  // Tries the resolved addresses in order until one accepts; a descriptor that failed is closed
  // and set back to -1 so that the loop goes on.
  for (addrinfo* p = list; p && fd < 0; p = p->ai_next) {
    fd = ::socket(p->ai_family, p->ai_socktype | SOCK_CLOEXEC, p->ai_protocol);
    if (fd < 0) continue;
    limit(fd);
    if (::connect(fd, p->ai_addr, p->ai_addrlen) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(list);
  return fd;
}

// ---- IPP messages ----

enum : uint8_t {
  // Tags below 0x10 mark the start of a group or the end of the message; the higher ones give the
  // type of a value.
  tagOperation = 0x01,
  tagEnd = 0x03,
  tagInteger = 0x21,
  tagEnum = 0x23,
  tagUri = 0x45,
  tagKeyword = 0x44,
  tagName = 0x42,
  tagCharset = 0x47,
  tagLanguage = 0x48,
};

// High byte first, as IPP requires: 0x4001 becomes the bytes 40 01.
void Put16(std::string& b, unsigned v) {
  b += char((v >> 8) & 0xFF);
  b += char(v & 0xFF);
}

// The layout is tag, name length, name, value length, value. Lengths have 16 bits, so a name or
// value may not exceed 65535 bytes.
void PutAttribute(std::string& b, uint8_t tag, std::string_view name, std::string_view value) {
  b += char(tag);
  Put16(b, unsigned(name.size()));
  b += name;
  Put16(b, unsigned(value.size()));
  b += value;
}

// Works on the unsigned form so that the shifts are well defined for negative numbers too.
std::string IntegerBytes(int32_t v) {
  const uint32_t u = uint32_t(v);
  return {char(u >> 24), char((u >> 16) & 0xFF), char((u >> 8) & 0xFF), char(u & 0xFF)};
}

std::string UserName() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
  if (const char* u = std::getenv("USER"); u && *u) return u;
  return "anonymous";
}

// A request of one operation: the operation attributes that every request
// carries, the target attribute and the attributes asked for.
std::string IppRequest(unsigned operation, std::string_view targetName, std::string_view targetUri,
                       const std::vector<std::string_view>& wanted) {
  std::string b;
  // The fixed start of the message: version 2.0, the operation and request number 1. One number is
  // enough because a connection carries a single request.
  b += char(2);
  b += char(0);
  Put16(b, operation);
  b += IntegerBytes(1);
  b += char(tagOperation);
  // IPP demands the character set first and the language second, before any other attribute.
  PutAttribute(b, tagCharset, "attributes-charset", "utf-8");
  PutAttribute(b, tagLanguage, "attributes-natural-language", "en");
  if (!targetName.empty()) PutAttribute(b, tagUri, targetName, targetUri);
  PutAttribute(b, tagName, "requesting-user-name", UserName());
  // Only the first keyword carries the attribute name; an empty name marks a further value of the
  // same attribute.
  for (size_t i = 0; i < wanted.size(); ++i)
    PutAttribute(b, tagKeyword, i == 0 ? "requested-attributes" : "", wanted[i]);
  b += char(tagEnd);
  return b;
}

struct TIppValue {
  uint8_t tag = 0;
  std::string bytes;
};
using TIppAttributes = std::map<std::string, std::vector<TIppValue>>;

// The attributes of a response of success; false for a malformed response
// or an error status.
bool ParseIppResponse(std::string_view r, TIppAttributes& out) {
  // Eight bytes of header and at least one tag. The status is in bytes 2 and 3, and values below
  // 0x100 mean success.
  if (r.size() < 9) return false;
  const unsigned status = (uint8_t(r[2]) << 8) | uint8_t(r[3]);
  if (status >= 0x100) return false;
  size_t p = 8;
  std::string last;
  while (p < r.size()) {
    const uint8_t tag = uint8_t(r[p++]);
    if (tag == tagEnd) return true;
    if (tag < 0x10) continue;  // the start of a group
    // Each length is checked against the remaining bytes before it is used, so a truncated reply
    // ends in false. Attributes read up to that point stay in out, so callers use it only after
    // true.
    if (p + 2 > r.size()) return false;
    const size_t nameLen = (uint8_t(r[p]) << 8) | uint8_t(r[p + 1]);
    p += 2;
    if (p + nameLen + 2 > r.size()) return false;
    std::string name(r.substr(p, nameLen));
    p += nameLen;
    const size_t valueLen = (uint8_t(r[p]) << 8) | uint8_t(r[p + 1]);
    p += 2;
    if (p + valueLen > r.size()) return false;
    // An empty name continues the previous attribute, so a set of two reasons ends up as two
    // values under one key.
    if (!name.empty()) last = name;
    out[last].push_back(TIppValue{tag, std::string(r.substr(p, valueLen))});
    p += valueLen;
  }
  // The data ended without the end tag, so the reply is incomplete.
  return false;
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, and the loop offers the rest again. MSG_NOSIGNAL turns
    // a connection closed by the other side into an error result instead of a SIGPIPE, which by
    // default ends the program.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

// The body of an HTTP response read to its end (chunked or not); false
// for any status but 200.
bool HttpBody(const std::string& raw, std::string& body) {
  const size_t headEnd = raw.find("\r\n\r\n");
  if (headEnd == std::string::npos || raw.compare(0, 5, "HTTP/") != 0) return false;
  const size_t sp = raw.find(' ');
  if (sp == std::string::npos || raw.compare(sp + 1, 3, "200") != 0) return false;
  // Header names are case-insensitive in HTTP, so the search below runs on a lower-case copy; the
  // body is taken from the untouched text.
  std::string head = raw.substr(0, headEnd);
  for (char& c : head)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  const std::string_view rest = std::string_view(raw).substr(headEnd + 4);
  if (head.find("transfer-encoding: chunked") == std::string::npos) {
    body = rest;
    return true;
  }
  size_t p = 0;
  body.clear();
  while (p < rest.size()) {
    const size_t eol = rest.find("\r\n", p);
    if (eol == std::string_view::npos) return false;
    // The chunk size is hexadecimal, "1a" being 26 bytes; strtoul stops at a semicolon, so chunk
    // extensions are ignored.
    const size_t len = std::strtoul(std::string(rest.substr(p, eol - p)).c_str(), nullptr, 16);
    // Only the zero-sized chunk ends the body properly; running out of data before it gives false.
    if (len == 0) return true;
    p = eol + 2;
    if (p + len > rest.size()) return false;
    body += rest.substr(p, len);
    // Skips the data and the line end that follows it.
    p += len + 2;
  }
  return false;
}

bool IppCall(const std::string& request, TIppAttributes& out) {
  const int fd = Connect(FindCupsServer());
  if (fd < 0) return false;
  // The close request makes the end of the stream mark the end of the reply, which the receive
  // loop relies on.
  const std::string head = "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/ipp\r\nContent-Length: " +
                           std::to_string(request.size()) + "\r\nConnection: close\r\n\r\n";
  bool ok = SendAll(fd, head) && SendAll(fd, request);
  std::string raw;
  char buf[4096];
  while (ok) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0) ok = false;
    if (n <= 0) break;
    raw.append(buf, size_t(n));
    // A reply of more than 1 MiB is given up as a failure, which bounds the memory used.
    if (raw.size() > (1u << 20)) ok = false;
  }
  ::close(fd);
  std::string body;
  return ok && HttpBody(raw, body) && ParseIppResponse(body, out);
}

// Returns -1 when the value is not exactly four bytes long.
int32_t IntegerOf(const TIppValue& v) {
  if (v.bytes.size() != 4) return -1;
  const auto* b = reinterpret_cast<const uint8_t*>(v.bytes.data());
  return int32_t((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]);
}

// Encodes byte by byte, so each byte of a UTF-8 letter gets its own escape; "Sklad 1" becomes
// "Sklad%201".
std::string PercentEncoded(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

// False means that the spooler could not be asked or refused; a reply without the attribute gives
// true and an empty text.
bool CupsPrinterMakeAndModel(std::string_view queue, std::string& makeAndModel) {
  TIppAttributes a;
  const std::string uri = "ipp://localhost/printers/" + PercentEncoded(queue);
  if (!IppCall(IppRequest(0x000B, "printer-uri", uri, {"printer-make-and-model"}), a)) return false;
  auto it = a.find("printer-make-and-model");
  makeAndModel = it == a.end() || it->second.empty() ? std::string() : it->second[0].bytes;
  return true;
}

bool CupsJobStatus(int jobId, TCupsJobStatus& s) {
  TIppAttributes a;
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
  if (!IppCall(IppRequest(0x0009, "job-uri", uri,
                          {"job-state", "job-state-reasons", "job-impressions-completed", "job-printer-state-message"}),
               a))
    return false;
  // Cleared only after the call succeeded, so a failed call leaves the caller's values as they
  // were.
  s = TCupsJobStatus{};
  if (auto it = a.find("job-state"); it != a.end() && !it->second.empty()) s.state = IntegerOf(it->second[0]);
  if (auto it = a.find("job-impressions-completed"); it != a.end() && !it->second.empty())
    s.pages = IntegerOf(it->second[0]);
  // Several reasons are joined with commas into one text.
  if (auto it = a.find("job-state-reasons"); it != a.end())
    for (const TIppValue& v : it->second) s.reasons += (s.reasons.empty() ? "" : ",") + v.bytes;
  if (auto it = a.find("job-printer-state-message"); it != a.end() && !it->second.empty())
    s.message = it->second[0].bytes;
  return s.state != 0;
}

// An empty result means that there is no default destination or that the spooler did not answer.
std::string CupsDestination(std::string_view queue) {
  if (!queue.empty()) return std::string(queue);
  // CUPS-Get-Default: the spooler's default destination.
  TIppAttributes a;
  if (!IppCall(IppRequest(0x4001, "", "", {"printer-name"}), a)) return {};
  auto it = a.find("printer-name");
  return it == a.end() || it->second.empty() ? std::string() : it->second[0].bytes;
}

// The comparison is exact. A failed query counts as not raw, so PrintOnCups then expects pages
// from the job.
bool IsRawCupsQueue(std::string_view queue) {
  std::string model;
  return CupsPrinterMakeAndModel(queue, model) && model == "Local Raw Printer";
}

// Drops the control characters except tab, line feed, carriage return and form feed. The cast
// matters where char is signed: accented letters from 128 up would otherwise compare as negative
// and be lost.
std::string CupsTextJob(std::string_view kam) {
  std::string text;
  text.reserve(kam.size());
  for (char c : kam)
    if (uint8_t(c) >= 32 || c == '\t' || c == '\n' || c == '\r' || c == '\f') text += c;
  return KamenickyToUtf8(text);
}

// Cuts the word after the phrase at its last dash, since queue names may contain dashes: "request
// id is laser-2-17 (1 file(s))" gives id "laser-2-17" and result 17. Returns 0 and leaves id alone
// when there is no usable number.
int ParseLpRequestId(std::string_view out, std::string& id) {
  static constexpr std::string_view kSaid = "request id is ";
  const size_t at = out.find(kSaid);
  if (at == std::string_view::npos) return 0;
  const size_t start = at + kSaid.size();
  size_t end = start;
  while (end < out.size() && out[end] != ' ' && out[end] != '\n' && out[end] != '\r') ++end;
  const std::string_view word = out.substr(start, end - start);
  const size_t dash = word.rfind('-');
  if (dash == std::string_view::npos || dash + 1 >= word.size()) return 0;
  int n = 0;
  for (char c : word.substr(dash + 1)) {
    // The limit is tested before multiplying, so n reaches at most 1000000009 and fits into an
    // int.
    if (c < '0' || c > '9' || n > 100000000) return 0;
    n = n * 10 + (c - '0');
  }
  if (n > 0) id = word;
  return n;
}

// A completed job without a single page counts as failed where pages are counted. Pending, held,
// processing and unknown states all count as waiting.
TCupsPrintResult::TOutcome CupsJobOutcome(const TCupsJobStatus& s, bool pagesCount) {
  switch (s.state) {
    case jsCompleted: return pagesCount && s.pages == 0 ? TCupsPrintResult::coFailed : TCupsPrintResult::coPrinted;
    case jsCanceled:
    case jsAborted:
    case jsStopped: return TCupsPrintResult::coFailed;
    default: return TCupsPrintResult::coWaiting;
  }
}

std::string CupsJobStatusText(const TCupsJobStatus& s) {
  std::string t;
  switch (s.state) {
    case jsPending: t = "čeká ve frontě"_kam; break;
    case jsHeld: t = "pozdržena"_kam; break;
    case jsProcessing: t = "zpracovává se"_kam; break;
    case jsStopped: t = "zastavena"_kam; break;
    case jsCanceled: t = "zrušena"_kam; break;
    case jsAborted: t = "přerušena"_kam; break;
    case jsCompleted: t = s.pages == 0 ? "dokončena bez jediné stránky"_kam : "dokončena"_kam; break;
    default: t = "stav nelze zjistit"_kam; break;
  }
  if (!s.message.empty()) t += ": " + Utf8ToKamenicky(s.message);
  // "none" is the IPP keyword for no particular reason, so it is not shown.
  if (!s.reasons.empty() && s.reasons != "none") t += " (" + Utf8ToKamenicky(s.reasons) + ")";
  return t;
}

TCupsPrintResult PrintOnCups(const std::vector<std::string>& lpArgv, const std::string& scratch, int waitMs) {
  TCupsPrintResult r;
  // The command's output goes through the scratch file, which is read and then removed whether the
  // command succeeded or not.
  r.lpStatus = SpawnWait(lpArgv, scratch);
  std::string said;
  {
    std::ifstream in(scratch, std::ios::binary);
    said.assign(std::istreambuf_iterator<char>(in), {});
  }
  ::unlink(scratch.c_str());
  if (r.lpStatus != 0) {
    // The first line of the output serves as the explanation; no job is looked up in this case.
    r.said = Utf8ToKamenicky(said.substr(0, said.find('\n')));
    return r;
  }
  const int job = ParseLpRequestId(said, r.id);
  // A raw queue renders nothing and counts no pages.
  const bool pagesCount = job > 0 && !IsRawCupsQueue(std::string_view(r.id).substr(0, r.id.rfind('-')));
  TCupsJobStatus s;
  if (job > 0) {
    // The steady clock keeps the limit independent of changes to the system time. The job is asked
    // about at least once even with waitMs 0, and a slow reply can exceed the limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
      TCupsJobStatus now;
      // Only a successful answer replaces s, so one failed query does not lose the last known
      // state.
      if (CupsJobStatus(job, now)) s = now;
      const auto outcome = CupsJobOutcome(s, pagesCount);
      // A held job does not go on by itself; the others are asked again.
      if (outcome != TCupsPrintResult::coWaiting || s.state == jsHeld) break;
      if (std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  // Evaluated again from the last known state, so a job that is held or still running at the end
  // is reported as waiting.
  r.outcome = CupsJobOutcome(s, pagesCount);
  r.said = CupsJobStatusText(s);
  return r;
}

// Expects r.said in the Kamenický encoding already, as PrintOnCups leaves it, and converts only
// the id. Any outcome but coFailed is worded as not printed yet, so it is not meant for coPrinted.
std::string CupsProblemText(const TCupsPrintResult& r, bool oneLine) {
  const std::string id = r.id.empty() ? std::string() : " " + Utf8ToKamenicky(r.id);
  const std::string head =
      std::string("Tisková úloha"_kam) + id +
      std::string(r.outcome == TCupsPrintResult::coFailed ? " se nevytiskla."_kam : " zatím nebyla vytištěna."_kam);
  return head + std::string(oneLine ? " CUPS hlásí: "_kam : "~CUPS hlásí: ~\x01"_kam) + r.said;
}

}  // namespace orb::shell
