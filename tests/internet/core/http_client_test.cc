// The HTTP client against a server of the test's own on 127.0.0.1: the
// requests as they are sent (method, path and query, headers, form and
// multipart bodies) and the answer rules (short answers, the status line of
// a form service, the download protocol, unreachable servers), with iconv
// as the oracle of the Windows code page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "internet/core/http_client.h"
#include "internet/core/local_http_server.h"
#include "internet/core/text_oracles.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "platform/keys.h"

namespace orb::internet::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// The folder name carries the process id, so test programs running side by side do not share
// files. SetUp clears what an earlier run may have left under the same id. The web settings and
// the HTTP limits are shared by the whole program, so TearDown puts their defaults back for the
// next test.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) / ("http_client_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    WebSettings() = TWebSettings{};
    HttpLimits() = THttpLimits{};
  }
  fs::path folder;
};

TEST_F(HttpClientTest, AShortAnswerIsTheFirst255CharactersOfOneReadAndTheRequestIsAPlainGet) {
  std::string big;
  for (int i = 0; i < 3000; ++i) big += char('a' + i % 26);
  TLocalHttpServer server([&](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.0 200 OK", "", big); });
  bool ok = false;
  // The host text carries the test server's port, and that port wins over the 80 passed beside it;
  // otherwise the request would not arrive here.
  const std::string answer = HttpGetToString("Agent X", server.Host(), "ws_verze_orb.php", 80, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(answer, big.substr(0, 255));
  const auto r = server.Requests();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].method, "GET");
  EXPECT_EQ(r[0].target, "/ws_verze_orb.php");
  EXPECT_EQ(r[0].version, "HTTP/1.0");
  EXPECT_EQ(r[0].Header("User-Agent"), "Agent X");
  // The agent text is sent a second time as the Referer.
  EXPECT_EQ(r[0].Header("Referer"), "Agent X");
  EXPECT_FALSE(r[0].HasHeader("Accept"));

  // A zero byte ends the answer.
  TLocalHttpServer zero([](const TSeenRequest&) {
    // The length is given because the literal holds a zero byte: 8 characters, the zero and 4 more
    // make 13. Without it the string would end at the zero and the case would test nothing.
    return TLocalHttpServer::Answer("HTTP/1.0 200 OK", "", std::string("17.00W09\0rest", 13));
  });
  EXPECT_EQ(HttpGetToString("", zero.Host(), "", 80, ok), "17.00W09");
}

TEST_F(HttpClientTest, AnotherStatusOrNoServerGivesTheServersNameWithTheNotice) {
  TLocalHttpServer server(
      [](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.0 404 Not Found", "", "no"); });
  const std::string closed = "127.0.0.1:" + std::to_string(TLocalHttpServer::ClosedPort());
  // A served 404 and a refused connection must look alike to the caller, so both hosts go through
  // the same checks.
  for (const std::string& host : {server.Host(), closed}) {
    bool ok = true;
    const std::string answer = HttpGetToString("", host, "x", 80, ok);
    EXPECT_FALSE(ok) << host;
    // The client returns its own messages in Kamenický code, so the answer is converted before it
    // is compared. The host, port included, stands between two \x03 characters.
    EXPECT_EQ(KamenickyToUtf8(answer), "\x03" + host + "\x03~~Server není dostupný, zkuste to později.");
    // The flag starts as true, so the check below proves that the call itself sets it to false.
    bool fileOk = true;
    const std::string message = HttpGetToFile((folder / "A.ZIP").string(), "", "", host, "x", 80, nullptr, fileOk);
    EXPECT_FALSE(fileOk);
    EXPECT_EQ(message, answer);
  }
}

TEST_F(HttpClientTest, AnAnswerWithoutStatusLineCountsAsStatus200) {
  // A daytime server answers the request with its line and closes.
  TLocalHttpServer server(
      [](const TSeenRequest&) { return std::string("\n61090 26-03-31 21:59:58 50 0 0 0.0 UTC(NIST) *\n"); });
  bool ok = false;
  const std::string answer = HttpGetToString("Orbanex", server.Host(), "", 13, ok);
  EXPECT_TRUE(ok);
  // With no status line to strip, nothing is taken off: the leading line feed and the closing one
  // both belong to the answer.
  EXPECT_EQ(answer, "\n61090 26-03-31 21:59:58 50 0 0 0.0 UTC(NIST) *\n");
}

TEST_F(HttpClientTest, AFormPostCarriesItsFieldsInTheQueryAndNeeds200WithAReasonPhrase) {
  struct {
    const char* statusLine;
    bool served;
  } const cases[] = {
      {"HTTP/1.1 200 OK", true},
      {"HTTP/1.1 200", false},  // no reason phrase: no " 200 "
      {"HTTP/1.1 500 Internal Server Error", false},
  };
  for (const auto& c : cases) {
    // The responder refers to the loop's current case. That holds because the server is destroyed,
    // and its thread joined, before the next round begins.
    TLocalHttpServer server([&](const TSeenRequest&) {
      return TLocalHttpServer::Answer(c.statusLine, "Content-Type: text/plain\r\n", std::string("#1:found"));
    });
    WebSettings().WebServiceHost = server.Host();
    std::string answer;
    // There is no result flag: the caller learns the outcome from the text alone, where "#N:"
    // opens the client's own failure message.
    HttpPostForm("ws_dic_cz.php", "DIC=12345678&STAT=CZ", answer);
    if (c.served) {
      EXPECT_EQ(answer, "#1:found");
    } else {
      // This failure text is in Windows-1250, unlike the Kamenický texts of HttpGetToString. The
      // expected bytes come from iconv, so the client's own conversion tables are not checked
      // against themselves.
      EXPECT_EQ(answer, Iconv("#N:Služba není na serveru dostupná.\n\nSERVER: " + server.Host(), "WINDOWS-1250"))
          << c.statusLine;
    }
    const auto r = server.Requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].method, "POST");
    EXPECT_EQ(r[0].target, "/ws_dic_cz.php?DIC=12345678&STAT=CZ");
    EXPECT_EQ(r[0].version, "HTTP/1.1");
    EXPECT_EQ(r[0].Header("User-Agent"), "Orbanex (Windows)");
    EXPECT_FALSE(r[0].HasHeader("Referer"));
    EXPECT_EQ(r[0].Header("Accept"),
              "text/xml,application/xml,application/xhtml+xml,text/html;q=0.9,text/plain;q=0.8,image/png,*/*;q=0.5");
    EXPECT_EQ(r[0].Header("Content-Type"), "application/x-www-form-Urlencoded");
    EXPECT_EQ(r[0].Header("Cache-Control"), "no-cache");
    // The fields travel in the query, so the body is empty and its length is sent as 0.
    EXPECT_EQ(r[0].Header("Content-Length"), "0");
    EXPECT_EQ(r[0].body, "");
  }
}

TEST_F(HttpClientTest, ADownloadFollowsTheProtocolAndLeavesNoPartialFile) {
  // The server sends the refusal in Windows-1250 and the client returns it in Kamenický code; the
  // table holds the text in UTF-8, the form both are compared in.
  const std::string refusal = Iconv("Pro datum 15.03.2026 číselníky neexistují", "WINDOWS-1250");
  const std::string data(5000, 'Z');
  // Status 200 is not enough for success. An empty body counts as a refusal and takes its text
  // from X-Status-msg, or the general read error when that header is absent. A chunked answer
  // fails, and so does one that ends early, here after 50 of 100 promised bytes.
  struct {
    const char* name;
    std::string answer;
    bool ok;
    std::string message;  // UTF-8
    std::string file;
  } const cases[] = {
      {"data", TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", data), true, "", data},
      {"refused", TLocalHttpServer::Answer("HTTP/1.1 200 OK", "X-Status-msg: " + refusal + "\r\n", ""), false,
       "Pro datum 15.03.2026 číselníky neexistují", ""},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string("5\r\nhello\r\n0\r\n\r\n"),
       false, "Chyba čtení z Internetu.", ""},
      {"refused without a text", TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", ""), false, "Chyba čtení z Internetu.",
       ""},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(50, 'x'), false,
       "Chyba čtení z Internetu.", ""},
  };
  for (const auto& c : cases) {
    TLocalHttpServer server([&](const TSeenRequest&) { return c.answer; });
    const fs::path out = folder / "INTRAS.ZIP";
    // Old contents are put in place first, so that an empty file after a failure shows it was
    // cleared and not merely absent.
    std::ofstream(out) << "old contents";
    std::vector<std::pair<int32_t, int32_t>> calls;
    // The flag starts as the opposite of the expected result, so a call that left it alone would
    // fail the check.
    bool ok = !c.ok;
    const std::string message = DownloadFromService(
        server.Host(), "ws_intras.php?DATUM=20260315", out.string(),
        [&](int32_t r, int32_t t) { calls.emplace_back(r, t); }, ok);
    EXPECT_EQ(ok, c.ok) << c.name;
    EXPECT_EQ(KamenickyToUtf8(message), c.message) << c.name;
    ASSERT_TRUE(fs::exists(out)) << c.name;
    EXPECT_EQ(ReadFile(out), c.file) << c.name;
    // One entry in the folder means the target file alone; a leftover temporary part would be a
    // second.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1) << c.name;
    ASSERT_FALSE(calls.empty()) << c.name;
    // Progress is reported once as 0 of 0, before any data. After a complete download the last
    // report has received and total equal, here 5000 and 5000.
    EXPECT_EQ(calls.front(), std::make_pair(0, 0)) << c.name;
    if (c.ok) {
      EXPECT_EQ(calls.back(), std::make_pair(int32_t(data.size()), int32_t(data.size())));
    }
    const auto r = server.Requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].target, "/ws_intras.php?DATUM=20260315");
    EXPECT_EQ(r[0].version, "HTTP/1.1");
    EXPECT_EQ(r[0].Header("Accept"), "*/*");
    EXPECT_EQ(r[0].Header("User-Agent"), "Orbanex (Windows)");
    EXPECT_EQ(r[0].Header("Cache-Control"), "no-cache");
  }
}

// A server that never answers, stops after its status line or its headers,
// or drips its data, does not hold the program: the download ends after the
// stall time with a text that says so, and Esc in the wait box ends it at once;
// either way the old file is emptied and no part of the download stays.
TEST_F(HttpClientTest, ASilentServerOrEscEndsTheDownloadAndLeavesNoPartialFile) {
  // One second keeps the silent cases short; TearDown restores the usual limit.
  HttpLimits().stallSeconds = 1;
  // In the first case the \x03 stands in a literal of its own, because a hex escape takes in every
  // hex digit after it and would swallow the 127. A server silent from the start is reported by
  // its name, one that falls silent later as a read error.
  struct {
    const char* name;
    bool cancel;
    std::string answer;
    std::string message;  // UTF-8
    bool hold = false;    // the answer is sent and then nothing more, until the client gives up
    int dripMs = 0;       // the body sent a byte at a time, so many milliseconds apart
  } const cases[] = {
      {"silent from the start", false, "",
       "\x03"
       "127.0.0.1",
       true},
      {"Esc", true, "", "Přenos dat byl přerušen.", true},
      {"silent after the status line", false, "HTTP/1.1 200 OK\r\n", "Chyba čtení z Internetu.", true},
      {"silent after the headers", false, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n", "Chyba čtení z Internetu.",
       true},
      {"ended after the status line", false, "HTTP/1.1 200 OK\r\n", "Chyba čtení z Internetu."},
      // Ten bytes a second, all 300 of them in half a minute: far below the
      // slowest rate a download may keep up.
      {"dripping", false, TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", std::string(300, 'd')),
       "Chyba čtení z Internetu.", false, 100},
  };
  // The wait box takes the keys of the keyboard.
  platform::THeadlessConsole console;
  platform::InitConsole(&console, 80, 25);
  for (const auto& c : cases) {
    // The key is queued before the download starts, so the wait box finds it there and the case
    // does not depend on timing.
    if (c.cancel) console.Key(platform::kKeyEsc);
    // The server holds the connection and sends nothing (or nothing more).
    TLocalHttpServer server([&](const TSeenRequest&) { return c.answer; });
    // Both switches must be set before the request arrives, as the server reads them while
    // answering. A held connection ends when the client closes it, and the server's destructor
    // waits for that, so a client that kept it open would hang the test.
    server.holdAfterAnswer = c.hold;
    server.dripMs = c.dripMs;
    const fs::path out = folder / "INTRAS.ZIP";
    std::ofstream(out) << "old contents";
    bool ok = true;
    const std::string message = DownloadFromService(
        server.Host(), "ws_intras.php", out.string(), [](int32_t, int32_t) {}, ok);
    EXPECT_FALSE(ok) << c.name;
    // A substring is enough here: the notice for an unreachable server goes on after the address.
    EXPECT_THAT(KamenickyToUtf8(message), HasSubstr(c.message)) << c.name;
    EXPECT_EQ(ReadFile(out), "") << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1) << c.name;
  }
  // The console is a local object, so it is detached before it goes out of scope. The loop uses no
  // ASSERT, so a failed check cannot skip this line.
  platform::ResetConsole();
}

TEST_F(HttpClientTest, ADownloadThatCannotCreateItsFileSaysSo) {
  TLocalHttpServer server([](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", "x"); });
  bool ok = true;
  const std::string message =
      HttpGetToFile((folder / "missing" / "A.ZIP").string(), "", "", server.Host(), "x", 80, nullptr, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(KamenickyToUtf8(message), "Chyba při vytváření souboru.\n");
  // The output file is created before the connection is made, so a bad path costs the server no
  // request.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, AMultipartUploadSendsTheWholeFileUnderABoundaryItDoesNotHold) {
  TLocalHttpServer server(
      [](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 200 OK", "X-Test: 1\r\n", "inserted 2"); });
  const fs::path upload = folder / "ESHOP.SQL", answer = folder / "ESHOP.LOG";
  // The text has 27 characters, and the length 28 takes in the literal's closing zero as well. The
  // file thus holds a zero byte in the middle and one at the end, and the upload must stop at
  // neither.
  std::ofstream(upload, std::ios::binary) << std::string("INSERT 1;\nINSERT 2;\0ignored", 28);
  std::string host, path;
  // The address is split into host with port and a path without a leading slash,
  // "shop/_orb_sql.php"; the slash appears in the request line.
  SplitShopAddress("http://" + server.Host() + "/shop", "_orb_sql.php", host, path);
  EXPECT_TRUE(HttpPostMultipartFile(upload.string(), answer.string(), kServiceAgent, "", host, path, 80));
  const auto r = server.Requests();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].method, "POST");
  EXPECT_EQ(r[0].target, "/shop/_orb_sql.php");
  const std::string type = r[0].Header("Content-Type");
  ASSERT_THAT(type, ::testing::StartsWith("multipart/form-data, boundary=\""));
  // The text up to and including the opening quote is 31 characters long. Taking 32 off the size
  // also drops the closing quote, which leaves the 30 characters of the boundary.
  const std::string boundary = type.substr(31, type.size() - 32);
  EXPECT_EQ(boundary.size(), 30u);
  // Only digits and letters may occur, and the list has no capital W.
  EXPECT_EQ(boundary.find_first_not_of("01234567890ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz"),
            std::string::npos);
  // The file goes by its name alone: the local folder is not sent.
  EXPECT_EQ(r[0].body.find(folder.string()), std::string::npos);
  // The whole body is compared, zero bytes included. Its part headers end in a bare line feed, not
  // CR LF, and the last boundary is closed by two more hyphens.
  EXPECT_EQ(r[0].body, "--" + boundary + "\nContent-Disposition: form-data; name=\"query\"; filename=\"" +
                           "ESHOP.SQL\"\nContent-Type: text/plain\n\n" +
                           std::string("INSERT 1;\nINSERT 2;\0ignored", 28) + "\n--" + boundary + "--\n");
  // The answer file keeps the reply as it came: status line, headers, blank line and body.
  const std::string saved = ReadFile(answer);
  EXPECT_THAT(saved, ::testing::StartsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_THAT(saved, HasSubstr("X-Test: 1\r\n"));
  EXPECT_THAT(saved, ::testing::EndsWith("\r\n\r\ninserted 2"));

  // "200" without a reason phrase fails the upload too.
  TLocalHttpServer bare([](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 200", "", "x"); });
  EXPECT_FALSE(HttpPostMultipartFile(upload.string(), answer.string(), kServiceAgent, "", bare.Host(), "s.php", 80));
  // A missing upload file sends nothing.
  EXPECT_FALSE(HttpPostMultipartFile((folder / "NONE.SQL").string(), answer.string(), kServiceAgent, "", bare.Host(),
                                     "s.php", 80));
  // The one request is from the upload before; the missing file failed before a connection was
  // made.
  EXPECT_EQ(bare.Requests().size(), 1u);
}

TEST_F(HttpClientTest, TheShopUploadPostsToTheScriptUnderTheAddressesFolder) {
  TLocalHttpServer server([](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", "ok"); });
  const fs::path upload = folder / "ESHOP.SQL", answer = folder / "ESHOP.LOG";
  std::ofstream(upload, std::ios::binary) << "TRUNCATE TABLE `obchod`.`products`";
  EXPECT_TRUE(
      PostShopSqlScript("http://" + server.Host() + "/eshop", "_orb_sql.php", upload.string(), answer.string()));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/eshop/_orb_sql.php");
  EXPECT_EQ(server.Requests()[0].Header("User-Agent"), std::string(kServiceAgent));
  EXPECT_THAT(ReadFile(answer), ::testing::EndsWith("\r\n\r\nok"));
  // No server at all: a failed upload with an empty answer.
  const std::string closed = "http://127.0.0.1:" + std::to_string(TLocalHttpServer::ClosedPort());
  EXPECT_FALSE(PostShopSqlScript(closed, "_orb_sql.php", upload.string(), answer.string()));
  // The file still held the reply of the first upload, so a failed one has to empty it; otherwise
  // an old success could be read as the new answer.
  EXPECT_EQ(ReadFile(answer), "");
}

TEST_F(HttpClientTest, TheBoundaryIsNeverPartOfTheContent) {
  // Each boundary drawn is refused while the file holds it: the one sent is
  // not in the body's content part.
  std::string content;
  // The content holds 200 boundaries from the same generator, so one that repeated itself would
  // soon offer a boundary already in the file.
  for (int i = 0; i < 200; ++i) content += MakeMultipartBoundary() + "\n";
  TLocalHttpServer server([](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", ""); });
  const fs::path upload = folder / "DATA.TXT";
  std::ofstream(upload, std::ios::binary) << content;
  HttpPostMultipartFile(upload.string(), (folder / "A.LOG").string(), "", "", server.Host(), "s.php", 80);
  const auto r = server.Requests();
  ASSERT_EQ(r.size(), 1u);
  const std::string type = r[0].Header("Content-Type");
  // The 30 characters after the 31-character prefix are the boundary that was sent.
  EXPECT_EQ(content.find(type.substr(31, 30)), std::string::npos);
  EXPECT_NE(MakeMultipartBoundary(), MakeMultipartBoundary());
}

TEST(HttpTexts, MimeTypesHeaderValuesShopAddressesAndTheFormEncoder) {
  struct {
    const char* name;
    const char* type;
  } const mime[] = {
      {"ESHOP.SQL", "text/plain"},   {"archiv.zip", "application/zip"}, {"ARCHIV.ZIP", "text/plain"},
      {"a.b.jpe", "image/jpeg"},     {"x.midi", "audio/midi"},          {"noext", "text/plain"},
      {"doc", "application/msword"}, {"x.m3u", "audio/x-mpegUrl"},      {"setup.exe", "application/octet-stream"},
  };
  // The extension is what follows the last dot, so "a.b.jpe" is a jpe. A name without a dot is
  // looked up whole, which is why "doc" is found. Case counts: "ARCHIV.ZIP" is unknown and gets
  // text/plain, the type for anything not listed.
  for (const auto& c : mime) EXPECT_EQ(MimeTypeOfExtension(c.name), c.type) << c.name;

  const std::string block = "HTTP/1.1 200 OK\r\nContent-Length: 12\r\nX-Status-msg: bad date\r\n\r\n";
  // The name is passed with its colon and blank and must match in case. The value ends at the line
  // end, and an absent header gives an empty text.
  EXPECT_EQ(HttpHeaderValue("Content-Length: ", block), "12");
  EXPECT_EQ(HttpHeaderValue("X-Status-msg: ", block), "bad date");
  EXPECT_EQ(HttpHeaderValue("content-length: ", block), "");
  EXPECT_EQ(HttpHeaderValue("X-None: ", block), "");

  struct {
    const char* address;
    const char* host;
    const char* path;
    const char* scheme;
  } const shops[] = {
      {"http://www.shop.cz", "www.shop.cz", "_orb_sql.php", "http"},
      {"www.shop.cz/", "www.shop.cz", "_orb_sql.php", "http"},
      {"https://www.shop.cz/eshop", "www.shop.cz", "eshop/_orb_sql.php", "https"},
      {"HTTPS://shop.cz:8443/", "shop.cz:8443", "_orb_sql.php", "https"},
      {"www.shop.cz/a/b/", "www.shop.cz", "a/b/_orb_sql.php", "http"},
  };
  for (const auto& c : shops) {
    std::string host, path;
    SplitShopAddress(c.address, "_orb_sql.php", host, path);
    EXPECT_EQ(host, c.host) << c.address;
    EXPECT_EQ(path, c.path) << c.address;
    EXPECT_EQ(ShopAddressScheme(c.address), c.scheme) << c.address;
  }

  EXPECT_EQ(EncodeFormValue("CZ12345678"), "CZ12345678");
  // The encoder works on bytes, so the two UTF-8 bytes of é become %C3%A9. A blank becomes %20,
  // not a plus sign, while the dots of a date stay as they are.
  EXPECT_EQ(EncodeFormValue("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(EncodeFormValue("15.03.2026"), "15.03.2026");
}

}  // namespace
}  // namespace orb::internet::test
