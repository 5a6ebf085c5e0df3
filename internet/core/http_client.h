// The small synchronous HTTP client under the internet services: one call
// sends one request and reads its answer, over libcurl (TLS, where a server
// asks for it, is that library's). Every call connects anew and closes
// again; nothing is cached, nothing retried. A call has a connect and a
// total time-out and ends as "server not reachable" when one passes.
//
// Answers come back as a short text (at most 255 characters) or written to
// a file. The client's own messages are Kamenický, ready for a message box;
// the answers of the vendor's services are in the Windows code page and
// their callers convert them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::internet {

// The user agent of the vendor's services and the shop upload.
inline constexpr std::string_view kServiceAgent = "Orbanex (Windows)";

// The server addresses of the internet services, settings of the global
// register (section "Internet"), empty by default. A host may carry its
// port ("name:8080"), which then replaces the service's own port.
struct TWebSettings {
  std::string WebServiceHost;      // the vendor's services, port 80
  std::string TimeServerHost;      // the daytime service, port 13; at most 50
  std::string ProductWebAddress;   // the program's web pages
  std::string SupportPhoneNumber;  // shown when a script answers in another form
};
TWebSettings& WebSettings();
// Reads the four settings from the global register (creating missing
// entries with their empty defaults) into WebSettings().
void LoadWebSettings();

// The optional progress of a download: bytes received so far and the total
// the server announced.
using TDownloadProgressProc = std::function<void(int32_t received, int32_t total)>;

// Called again and again while a request waits for its answer (about once a
// second at the least), in the thread that made the request: the screens
// keep the elapsed-time display of the wait box by it. Default: nothing.
extern THook<void()> RequestTickHook;
// With each tick a key pressed is taken: Esc (in the wait box) stops the
// request, which then ends as failed and says so.
// A request whose server sends less than slowestBytesPerSecond on average
// for stallSeconds ends as failed: a silent server, or one that sends a few
// bytes now and then, never holds the program; the tests lower it.
struct THttpLimits {
  long stallSeconds = 120;
  long slowestBytesPerSecond = 512;
};
THttpLimits& HttpLimits();
// "Přenos dat byl přerušen." after a request stopped by the user.
std::string RequestCancelledText();

// Whether the computer has a network connection: a network interface other
// than the loopback is up. Tests replace it.
extern THook<bool()> InternetConnectedHook;
// Connected, or host (a server setting) is this computer itself
// ("localhost", "127.x.x.x", "[::1]"), which needs no network.
bool IsInternetConnected(std::string_view host = "");
// True when connected; otherwise the warning FormatBoxedLine(title) +
// "Připojení k internetu není dostupné..." and false.
bool RequireInternetConnection(std::string_view title, std::string_view host = "");

// "\x03" + server + "\x03~~Server není dostupný, zkuste to později."
std::string ServerNotReachableText(std::string_view server);

// GET of path (HTTP/1.0, no proxy) into a short answer: the first read of at
// most 1024 bytes up to a zero byte, cut to 255. ok only for status 200 and
// a good read; any other status gives ServerNotReachableText. An answer
// without a status line (a daytime server) counts as status 200.
std::string HttpGetToString(std::string_view agent, std::string_view server, std::string_view path, uint16_t port,
                            bool& ok);

// POST of form fields to a script of WebServiceHost (port 80): the fields,
// already encoded, travel in the query part of the path, the body is empty.
// answer is the short answer when the status line holds " 200 ", otherwise
// "#N:Služba není na serveru dostupná.\n\nSERVER: " + host in the Windows
// code page. The result is whether the answer was read.
bool HttpPostForm(std::string_view script, std::string_view query, std::string& answer);

// GET of path into outFile. The download protocol: status 200 with a
// positive Content-Length and the data; a refused query is status 200 with
// no body and "X-Status-msg: ". outFile is emptied at the start; the data go
// into a file beside it that takes its name when the whole body is in, so
// a failed download leaves no partial file. ok only then. The message is the
// X-Status-msg text (converted to Kamenický) when the answer has one, else
// one of the client's messages on a failure, else empty.
std::string HttpGetToFile(std::string_view outFile, std::string_view agent, std::string_view referrer,
                          std::string_view server, std::string_view path, uint16_t port,
                          const TDownloadProgressProc& progress, bool& ok);

// POST of one file as the multipart part "query"; the raw answer (status
// line and headers, an empty line, the body) goes to answerFile. True when
// the status line holds " 200 ". The file is sent whole, by its size.
// scheme is "http" or "https" (TLS with the server's certificate checked).
bool HttpPostMultipartFile(std::string_view uploadFile, std::string_view answerFile, std::string_view agent,
                           std::string_view referrer, std::string_view host, std::string_view path, uint16_t port,
                           std::string_view scheme = "http");

// The services' form of a download: HttpGetToFile(fileName, kServiceAgent,
// "", host, query, 80, progress, ok), each text cut to 255.
std::string DownloadFromService(std::string_view host, std::string_view query, std::string_view fileName,
                                const TDownloadProgressProc& progress, bool& ok);

// The shop upload: the host and folder of shopAddress, the folder put in
// front of scriptName, over the address's scheme (https on port 443, any
// other on 80; a port in the address wins).
bool PostShopSqlScript(std::string_view shopAddress, std::string_view scriptName, std::string_view uploadFile,
                       std::string_view answerFile);
// The host and the script path PostShopSqlScript posts to.
void SplitShopAddress(std::string_view shopAddress, std::string_view scriptName, std::string& host, std::string& path);
// "https" for an address that begins with "https://" (any case), else "http".
std::string ShopAddressScheme(std::string_view shopAddress);

// 30 characters of the boundary alphabet, drawn at random.
std::string MakeMultipartBoundary();
// The MIME type of the name's extension (compared case included);
// "text/plain" for any other.
std::string MimeTypeOfExtension(std::string_view fileName);
// The text after the first occurrence of name up to CR, LF or the end, at
// most 255 characters; empty when name does not occur.
std::string HttpHeaderValue(std::string_view name, std::string_view headerBlock);
// A form value percent-encoded: letters, digits and "-._~" pass, every
// other byte becomes "%" and two upper-case hex digits. The one encoder of every query.
std::string EncodeFormValue(std::string_view value);

}  // namespace orb::internet
