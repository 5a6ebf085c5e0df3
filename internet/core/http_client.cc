#include "internet/core/http_client.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/global_register.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "internet/core/zip_reader.h"
#include "platform/file.h"
#include "recfile/record_file.h"

namespace orb::internet {
namespace {

// How long a request may take: the connection, and the whole exchange (a
// download waits while the server prepares its lists).
constexpr long kConnectTimeoutS = 15;
constexpr long kShortTimeoutS = 60;
constexpr long kDownloadTimeoutS = 900;

constexpr std::string_view kInternetSection = "Internet";

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, std::min(s.size(), n))); }

// The text up to the first zero byte, cut to 255.
std::string UpToZero(std::string_view s) {
  const size_t zero = s.find('\0');
  return Cut(s.substr(0, zero == std::string_view::npos ? s.size() : zero), 255);
}

// The library is set up once for the process.
void GlobalInit() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

struct TCurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using TCurl = std::unique_ptr<CURL, TCurlDeleter>;
using THeaders = std::unique_ptr<curl_slist, TListDeleter>;

void Append(THeaders& list, const std::string& line) { list.reset(curl_slist_append(list.release(), line.c_str())); }

// One request's answer as it comes in: the raw header block (CRLF line ends)
// with its status line, and the body handed to onData (a false answer stops
// the transfer).
struct TAnswer {
  std::string headers;
  std::string statusLine;
  bool headersDone = false;
  std::function<void()> onHeadersDone;
  std::function<bool(const char*, size_t)> onData;
};

size_t HeaderCallback(char* data, size_t size, size_t count, void* user) {
  auto* a = static_cast<TAnswer*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (a->statusLine.empty()) {
    std::string_view s = line;
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    a->statusLine = s;
  }
  a->headers.append(line);
  if (line == "\r\n" || line == "\n") {
    a->headersDone = true;
    if (a->onHeadersDone) a->onHeadersDone();
  }
  return n;
}

int ProgressCallback(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  RequestTickHook();
  return PollPressedKey() == 27 ? 1 : 0;
}

size_t WriteCallback(char* data, size_t size, size_t count, void* user) {
  auto* a = static_cast<TAnswer*>(user);
  const size_t n = size * count;
  if (!a->onData) return n;
  return a->onData(data, n) ? n : 0;
}

// The host of a setting and the port: "name:port" carries its own.
void SplitHost(std::string_view host, uint16_t& port, std::string& name) {
  name = std::string(host);
  const size_t colon = host.rfind(':');
  if (colon == std::string_view::npos || host.find(']') != std::string_view::npos) return;
  const std::string_view digits = host.substr(colon + 1);
  if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return;
  const unsigned long p = std::stoul(std::string(digits));
  if (p == 0 || p > 65535) return;
  port = uint16_t(p);
  name = std::string(host.substr(0, colon));
}

std::string Url(std::string_view server, std::string_view path, uint16_t port, std::string_view scheme = "http") {
  std::string name;
  SplitHost(server, port, name);
  std::string p(path);
  if (p.empty() || p[0] != '/') p.insert(p.begin(), '/');
  return std::string(scheme) + "://" + name + ":" + std::to_string(port) + p;
}

// A handle with what every request shares: the address, the agent, the
// referrer, the answer's callbacks, the time-outs, no redirect, no signals.
TCurl NewRequest(const std::string& url, std::string_view agent, std::string_view referrer, TAnswer& answer,
                 long timeoutS, bool direct) {
  GlobalInit();
  TCurl c(curl_easy_init());
  if (!c) return c;
  curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, kConnectTimeoutS);
  curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, timeoutS);
  // So little for so long: the server has stopped answering, or drips.
  curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, HttpLimits().slowestBytesPerSecond);
  curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, HttpLimits().stallSeconds);
  curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c.get(), CURLOPT_HTTP09_ALLOWED, 1L);
  curl_easy_setopt(c.get(), CURLOPT_HEADERFUNCTION, HeaderCallback);
  curl_easy_setopt(c.get(), CURLOPT_HEADERDATA, &answer);
  curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, WriteCallback);
  curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(c.get(), CURLOPT_XFERINFOFUNCTION, ProgressCallback);
  curl_easy_setopt(c.get(), CURLOPT_NOPROGRESS, 0L);
  // The library's copies of these texts are its own.
  curl_easy_setopt(c.get(), CURLOPT_USERAGENT, std::string(agent).c_str());
  if (!referrer.empty()) curl_easy_setopt(c.get(), CURLOPT_REFERER, std::string(referrer).c_str());
  if (direct) curl_easy_setopt(c.get(), CURLOPT_NOPROXY, "*");
  return c;
}

// The headers of a request that must not come from a cache, and keeps its
// connection.
void NoCacheHeaders(THeaders& h) {
  Append(h, "Cache-Control: no-cache");
  Append(h, "Pragma: no-cache");
  Append(h, "Connection: Keep-Alive");
}

// The status as the answer gave it: the code of its status line; an answer
// without one (HTTP/0.9, as a daytime server sends) is status 200.
std::string StatusText(CURL* c, const TAnswer& a, CURLcode result) {
  long code = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
  if (code != 0) return std::to_string(code);
  if (a.headers.empty() && (result == CURLE_OK || result == CURLE_WRITE_ERROR)) return "200";
  return "";
}

bool Contains200(std::string_view statusLine) { return statusLine.find(" 200 ") != std::string_view::npos; }

std::string Win(std::string_view kamenicky) { return common::ConvertCodePage(kamenicky, 6); }
std::string Kam(std::string_view windows) { return common::ConvertCodePage(windows, 7); }

// A file name beside the target for the download in progress.
std::string PartName(std::string_view outFile) { return std::string(outFile) + ".$$$"; }

bool WriteAll(platform::TFileHandle h, uint64_t& pos, const char* data, size_t n) {
  size_t done = 0;
  const platform::TDosError e = platform::WriteAt(h, pos, data, n, done);
  pos += done;
  return e == platform::deNone && done == n;
}

}  // namespace

TWebSettings& WebSettings() {
  static TWebSettings s;
  return s;
}

void LoadWebSettings() {
  const recfile::PRecordFile f = codelists::GlobalRegister().File;
  const bool opened = f == nullptr || f->Magic != recfile::RecordFileOpenMagic;
  if (opened) codelists::OpenGlobalRegister();
  auto read = [](std::string_view key, std::string_view description) {
    return common::TrimText(codelists::WriteGlobalRegisterEntry(codelists::GlobalRegister().File, 0, kInternetSection,
                                                                key, "", description));
  };
  TWebSettings& s = WebSettings();
  s.WebServiceHost = read("WebServiceHost", "Server internetových služeb (jméno[:port])"_kam);
  s.TimeServerHost = Cut(read("TimeServerHost", "Server přesného času (služba daytime, jméno[:port])"_kam), 50);
  s.ProductWebAddress = read("ProductWebAddress", "Adresa stránek programu"_kam);
  s.SupportPhoneNumber = read("SupportPhoneNumber", "Telefon podpory programu"_kam);
  if (opened) codelists::CloseGlobalRegister();
}

THook<void()> RequestTickHook{[] {}};

THttpLimits& HttpLimits() {
  static THttpLimits l;
  return l;
}

std::string RequestCancelledText() { return std::string("Přenos dat byl přerušen."_kam); }

THook<bool()> InternetConnectedHook{[] {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next)
    up = a->ifa_addr != nullptr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
         !(a->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return up;
}};

bool IsInternetConnected(std::string_view host) {
  std::string name;
  uint16_t port = 0;
  SplitHost(host, port, name);
  const bool loopbackAddress = name.rfind("127.", 0) == 0 && name.find_first_not_of("0123456789.") == std::string::npos;
  if (name == "localhost" || loopbackAddress || name == "[::1]") return true;
  return InternetConnectedHook();
}

bool RequireInternetConnection(std::string_view title, std::string_view host) {
  if (IsInternetConnected(host)) return true;
  WarningHook(BoxedLineHook(title) + std::string("Připojení k internetu není dostupné..."_kam));
  return false;
}

std::string ServerNotReachableText(std::string_view server) {
  return "\x03" + std::string(server) + "\x03~~" + std::string("Server není dostupný, zkuste to později."_kam);
}

std::string HttpGetToString(std::string_view agent, std::string_view server, std::string_view path, uint16_t port,
                            bool& ok) {
  ok = false;
  TAnswer a;
  std::string body;
  a.onData = [&body](const char* d, size_t n) {
    // One read of at most 1024 bytes; the rest is not read.
    body.append(d, std::min(n, size_t(1024) - body.size()));
    return body.size() < 1024;
  };
  TCurl c = NewRequest(Url(server, path, port), agent, agent, a, kShortTimeoutS, true);
  if (!c) return ServerNotReachableText(server);
  THeaders h;
  Append(h, "Accept:");
  curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, h.get());
  curl_easy_setopt(c.get(), CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  const CURLcode r = curl_easy_perform(c.get());
  if (StatusText(c.get(), a, r) != "200") return ServerNotReachableText(server);
  ok = r == CURLE_OK || (r == CURLE_WRITE_ERROR && body.size() == 1024);
  return UpToZero(body);
}

bool HttpPostForm(std::string_view script, std::string_view query, std::string& answer) {
  answer.clear();
  const std::string host = WebSettings().WebServiceHost;
  TAnswer a;
  std::string body;
  a.onData = [&body](const char* d, size_t n) {
    body.append(d, std::min(n, size_t(65536) - body.size()));
    return body.size() < 65536;
  };
  const std::string object = std::string(script) + "?" + std::string(query);
  TCurl c = NewRequest(Url(host, object, 80), kServiceAgent, "", a, kShortTimeoutS, false);
  CURLcode r = CURLE_FAILED_INIT;
  if (c) {
    THeaders h;
    Append(h,
           "Accept: text/xml,application/xml,application/xhtml+xml,text/html;q=0.9,text/plain;q=0.8,"
           "image/png,*/*;q=0.5");
    Append(h, "Content-Type: application/x-www-form-Urlencoded");
    Append(h, "Expect:");
    NoCacheHeaders(h);
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, h.get());
    curl_easy_setopt(c.get(), CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE, 0L);
    r = curl_easy_perform(c.get());
  }
  if (c && Contains200(a.statusLine)) {
    answer = UpToZero(body);
    return r == CURLE_OK || r == CURLE_WRITE_ERROR;
  }
  answer = Cut(Win("#N:" + std::string("Služba není na serveru dostupná."_kam) + "\n\nSERVER: " + host), 255);
  return false;
}

std::string HttpGetToFile(std::string_view outFile, std::string_view agent, std::string_view referrer,
                          std::string_view server, std::string_view path, uint16_t port,
                          const TDownloadProgressProc& progress, bool& ok) {
  ok = false;
  const std::string part = PartName(outFile);
  platform::TFileHandle target = platform::InvalidFileHandle, out = platform::InvalidFileHandle;
  // The target is emptied as the download starts; the data come in beside it.
  if (platform::CreateFile(outFile, target) != platform::deNone ||
      platform::CreateFile(part, out) != platform::deNone) {
    if (target != platform::InvalidFileHandle) platform::CloseFile(target);
    return std::string("Chyba při vytváření souboru."_kam) + "\n";
  }
  platform::CloseFile(target);

  TAnswer a;
  std::string message;
  int32_t announced = 0, received = 0;
  uint64_t pos = 0;
  bool accepted = false, writeFailed = false;
  a.onData = [&](const char* d, size_t n) {
    if (!accepted) return false;
    if (!WriteAll(out, pos, d, n)) {
      writeFailed = true;
      return false;
    }
    received += int32_t(n);
    if (announced > 0 && progress) progress(received, announced);
    return true;
  };
  // The answer is looked at once its headers are in, before any data.
  TCurl c = NewRequest(Url(server, path, port), agent, referrer, a, kDownloadTimeoutS, false);
  std::string status;
  CURLcode r = CURLE_FAILED_INIT;
  if (c) {
    THeaders h;
    Append(h, "Accept: */*");
    NoCacheHeaders(h);
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, h.get());
    curl_easy_setopt(c.get(), CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    auto decide = [&] {
      long code = 0;
      curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &code);
      const std::string statusMsg = HttpHeaderValue("X-Status-msg: ", a.headers);
      if (!statusMsg.empty()) message = Kam(statusMsg);
      const std::string length = HttpHeaderValue("Content-Length: ", a.headers);
      announced = 0;
      if (!length.empty() && length.size() <= 9 && std::all_of(length.begin(), length.end(), ::isdigit))
        announced = int32_t(std::stol(length));
      accepted = code == 200 && announced > 0;
      if (progress) progress(0, 0);
    };
    a.onHeadersDone = decide;
    r = curl_easy_perform(c.get());
    status = StatusText(c.get(), a, r);
  }
  platform::CloseFile(out);
  if (r == CURLE_ABORTED_BY_CALLBACK) {
    message = RequestCancelledText();
  } else if (status != "200") {
    message = ServerNotReachableText(server);
  } else if (writeFailed) {
    message = "Chyba zápisu do souboru."_kam;
  } else if (accepted && r != CURLE_OK) {
    message = "Chyba čtení z Internetu."_kam;
  } else if (accepted) {
    ok = true;
  }
  // An answer that stopped after its status line or in its headers (the
  // server went silent, or closed) has told nothing of its own, nor has a
  // refusal (headers whole without a positive length) whose server said
  // nothing: the user still learns that the reading failed. A refusal with
  // the server's text says that text.
  if (!ok && message.empty()) message = "Chyba čtení z Internetu."_kam;
  if (ok) {
    platform::DeleteFile(outFile);
    if (platform::RenameFile(part, outFile) != platform::deNone) {
      ok = false;
      message = "Chyba zápisu do souboru."_kam;
    }
  }
  if (!ok) platform::DeleteFile(part);
  return message;
}

bool HttpPostMultipartFile(std::string_view uploadFile, std::string_view answerFile, std::string_view agent,
                           std::string_view referrer, std::string_view host, std::string_view path, uint16_t port,
                           std::string_view scheme) {
  platform::TFileHandle answer = platform::InvalidFileHandle, in = platform::InvalidFileHandle;
  if (platform::CreateFile(answerFile, answer) != platform::deNone) return false;
  if (platform::OpenFile(uploadFile, true, true, in) != platform::deNone) {
    platform::CloseFile(answer);
    return false;
  }
  std::string content;
  uint64_t size = 0;
  platform::GetFileSize(in, size);
  content.resize(size_t(size));
  size_t done = 0;
  platform::ReadAt(in, 0, content.data(), content.size(), done);
  platform::CloseFile(in);
  content.resize(done);

  // A boundary that the content does not hold.
  std::string boundary = MakeMultipartBoundary();
  while (content.find(boundary) != std::string::npos) boundary = MakeMultipartBoundary();
  // The part names the file without its folder: the local folders are none of
  // the server's business.
  const std::string_view::size_type slash = uploadFile.find_last_of("/\\");
  const std::string file(slash == std::string_view::npos ? uploadFile : uploadFile.substr(slash + 1));
  const std::string body = "--" + boundary + "\nContent-Disposition: form-data; name=\"query\"; filename=\"" + file +
                           "\"\nContent-Type: " + MimeTypeOfExtension(file) + "\n\n" + content + "\n--" + boundary +
                           "--\n";
  TAnswer a;
  uint64_t pos = 0;
  bool writeFailed = false;
  a.onHeadersDone = [&] {
    if (!WriteAll(answer, pos, a.headers.data(), a.headers.size())) writeFailed = true;
  };
  a.onData = [&](const char* d, size_t n) {
    if (writeFailed || !WriteAll(answer, pos, d, n)) {
      writeFailed = true;
      return false;
    }
    return true;
  };
  TCurl c = NewRequest(Url(host, path, port, scheme), agent, referrer, a, kDownloadTimeoutS, false);
  if (c) {
    THeaders h;
    Append(h, "Accept: */*");
    Append(h, "Content-Type: multipart/form-data, boundary=\"" + boundary + "\"");
    Append(h, "Expect:");
    NoCacheHeaders(h);
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, h.get());
    curl_easy_setopt(c.get(), CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_perform(c.get());
  }
  platform::CloseFile(answer);
  return c && Contains200(Cut(a.headers, 255));
}

std::string DownloadFromService(std::string_view host, std::string_view query, std::string_view fileName,
                                const TDownloadProgressProc& progress, bool& ok) {
  return Cut(HttpGetToFile(Cut(fileName, 255), kServiceAgent, "", Cut(host, 255), Cut(query, 255), 80, progress, ok),
             255);
}

void SplitShopAddress(std::string_view shopAddress, std::string_view scriptName, std::string& host, std::string& path) {
  std::string a(shopAddress);
  if (const size_t s = a.find("//"); s != std::string::npos) a.erase(0, s + 2);
  path = std::string(scriptName);
  const size_t slash = a.find('/');
  if (slash == std::string::npos) {
    host = a;
    return;
  }
  host = a.substr(0, slash);
  std::string rest = a.substr(slash + 1);
  if (!rest.empty()) {
    if (rest.back() != '/') rest += '/';
    if (rest[0] == '/') rest.erase(0, 1);
    path = rest + path;
  }
}

std::string ShopAddressScheme(std::string_view shopAddress) {
  std::string head(shopAddress.substr(0, std::min<size_t>(shopAddress.size(), 8)));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return head == "https://" ? "https" : "http";
}

bool PostShopSqlScript(std::string_view shopAddress, std::string_view scriptName, std::string_view uploadFile,
                       std::string_view answerFile) {
  std::string host, path;
  SplitShopAddress(shopAddress, scriptName, host, path);
  const std::string scheme = ShopAddressScheme(shopAddress);
  return HttpPostMultipartFile(uploadFile, answerFile, kServiceAgent, "", host, path, scheme == "https" ? 443 : 80,
                               scheme);
}

std::string MakeMultipartBoundary() {
  static constexpr std::string_view kAlphabet = "01234567890ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz";
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
  std::string s(30, ' ');
  for (char& ch : s) ch = kAlphabet[pick(generator)];
  return s;
}

std::string MimeTypeOfExtension(std::string_view fileName) {
  static const struct {
    std::string_view extensions, type;
  } kTable[] = {
      {"doc", "application/msword"},
      {"bin lha exe dll", "application/octet-stream"},
      {"pdf", "application/pdf"},
      {"eps ps", "application/postscript"},
      {"xls", "application/vnd.ms-excel"},
      {"ppt", "application/vnd.ms-powerpoint"},
      {"swf", "application/x-shockwave-flash"},
      {"tar", "application/x-tar"},
      {"zip", "application/zip"},
      {"dat", "application/dat"},
      {"mid midi", "audio/midi"},
      {"mp2 mp3", "audio/mpeg"},
      {"m3u", "audio/x-mpegUrl"},
      {"bmp", "image/bmp"},
      {"gif", "image/gif"},
      {"ief", "image/ief"},
      {"jpeg jpg jpe", "image/jpeg"},
      {"png", "image/png"},
      {"tiff tif", "image/tiff"},
      {"xbm", "image/x-xbitmap"},
      {"wrl vrml", "model/vrml"},
      {"css", "text/css"},
      {"html htm", "text/html"},
      {"rtx", "text/richtext"},
      {"rtf", "text/rtf"},
      {"sgml sgm", "text/sgml"},
      {"xml", "text/xml"},
      {"mpeg mpg mpe", "video/mpeg"},
      {"qt mov", "video/quicktime"},
      {"avi", "video/x-msvideo"},
      {"rar", "application/rar"},
      {"sql asc txt", "text/plain"},
  };
  const size_t dot = fileName.rfind('.');
  const std::string_view ext = dot == std::string_view::npos ? fileName : fileName.substr(dot + 1);
  for (const auto& row : kTable) {
    std::string_view list = row.extensions;
    while (!list.empty()) {
      const size_t blank = list.find(' ');
      if (list.substr(0, blank) == ext) return std::string(row.type);
      list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
    }
  }
  return "text/plain";
}

std::string HttpHeaderValue(std::string_view name, std::string_view headerBlock) {
  headerBlock = headerBlock.substr(0, headerBlock.find('\0'));
  const size_t at = name.empty() ? std::string_view::npos : headerBlock.find(name);
  if (at == std::string_view::npos) return "";
  const std::string_view rest = headerBlock.substr(at + name.size());
  return Cut(rest.substr(0, rest.find_first_of("\r\n")), 255);
}

std::string EncodeFormValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (char ch : value) {
    const uint8_t b = uint8_t(ch);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '-' || b == '.' ||
        b == '_' || b == '~') {
      s += ch;
    } else {
      s += '%';
      s += kHex[b >> 4];
      s += kHex[b & 15];
    }
  }
  return s;
}

}  // namespace orb::internet
