// The internet services against canned answers of a local server: the
// VAT-number check (scripts, fields, answers), the version check, the clock
// (the daytime answer, the service time, the summer period), the company
// lookup's listing, the exchange-rate report, and the on-line update of the
// Intrastat code lists (query, refusal, bad archive, replaced lists). The
// Windows code page of the answers comes from iconv.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "codelists/core/global_register.h"
#include "codelists/dimension_lists_fixture.h"
#include "codelists/screens/intrastat_lists.h"
#include "common/report_hooks.h"
#include "internet/core/http_client.h"
#include "internet/core/local_http_server.h"
#include "internet/core/text_oracles.h"
#include "internet/core/web_services.h"
#include "internet/core/zip_reader.h"
#include "internet/screens/internet_init.h"
#include "internet/screens/internet_menu.h"
#include "platform/keys.h"
#include "records/shell/user_record.h"
#include "internet/screens/intrastat_download.h"
#include "platform/clock.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "vat/core/intrastat_online.h"
#include "vat/screens/intrastat_code_lists.h"
#include "vat/screens/intrastat_menu.h"
#include "vat/vat_fixture.h"

namespace orb::internet::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

std::string U(std::string_view kamenicky) { return KamenickyToUtf8(kamenicky); }
std::string Blanks(size_t n) { return std::string(n, ' '); }
std::string Rule(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += "─";
  return s;
}

class WebServicesTest : public vat::test::TVatTest {
 protected:
  void SetUp() override {
    TVatTest::SetUp();
    InitInternetModule();
    platform::SetClock(&clock);
    InternetConnectedHook.Set([] { return true; });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(U(t)); });
    ReportHook.Set([this](std::string_view t) { reports.push_back(U(t)); });
    QuestionHook.Set([this](std::string_view t) {
      questions.push_back(U(t));
      return answerYes;
    });
    ServiceFrameHooks().OpenWebPage.Set([this](std::string_view a) {
      opened.emplace_back(a);
      return true;
    });
    ServiceFrameHooks().SetComputerClock.Set([this](int64_t seconds) {
      clockSet.push_back(seconds);
      return clockAllowed;
    });
    WebSettings().SupportPhoneNumber = "+420 123 456 789";
  }
  void TearDown() override {
    InternetConnectedHook.Reset();
    ServiceFrameHooks().OpenWebPage.Reset();
    ServiceFrameHooks().SetComputerClock.Reset();
    WebSettings() = TWebSettings{};
    WarningHook.Reset();
    ReportHook.Reset();
    QuestionHook.Reset();
    platform::SetClock(nullptr);
    for (int l = 0; l < vat::ilListCount; ++l) vat::CloseIntrastatList(vat::TIntrastatList(l));
    TVatTest::TearDown();
  }
  platform::TManualClock clock;
  std::vector<std::string> warnings, reports, questions, opened;
  std::vector<int64_t> clockSet;
  bool answerYes = true;
  bool clockAllowed = false;
};

TEST_F(WebServicesTest, AVatNumberGoesToTheScriptOfItsCountryAndNoPrefixSendsNothing) {
  TLocalHttpServer server([](const TSeenRequest&) {
    return TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", "#0:" + Iconv("Subjekt nenalezen"));
  });
  WebSettings().WebServiceHost = server.Host();
  struct {
    const char* id;
    const char* target;  // "" when nothing may be sent
  } const cases[] = {
      {"CZ12345678", "/ws_dic_cz.php?DIC=12345678&STAT=CZ"},
      {"  SK1234567890 ", "/ws_dic_eu.php?DIC=1234567890&STAT=SK"},
      {"12345678", ""},
      {"US12345678", ""},
  };
  for (const auto& c : cases) {
    warnings.clear();
    const size_t before = server.Requests().size();
    CheckVatIdOnline(c.id);
    const auto r = server.Requests();
    ASSERT_EQ(warnings.size(), 1u) << c.id;
    if (*c.target) {
      ASSERT_EQ(r.size(), before + 1) << c.id;
      EXPECT_EQ(r.back().target, c.target);
      EXPECT_THAT(warnings[0], HasSubstr("WEB: oveření DIČ"));
      EXPECT_THAT(warnings[0], ::testing::EndsWith("Subjekt nenalezen"));
    } else {
      EXPECT_EQ(r.size(), before) << c.id;
      EXPECT_THAT(warnings[0], HasSubstr("]~~Uvedené DIČ nemá platný formát ...")) << c.id;
    }
  }
}

TEST_F(WebServicesTest, TheDialogsOfferTheUnitsOwnNumbersAndZpetSendsNothing) {
  TLocalHttpServer server([](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", "#0:x"); });
  WebSettings().WebServiceHost = server.Host();
  shell::UserRecord().Dic = "CZ87654321";
  shell::UserRecord().Ico = "87654321";
  Keys().Key(platform::kKeyEsc);
  CheckVatIdWithDialog("");
  Keys().Key(platform::kKeyEsc);
  LookUpFirmByIdWithDialog("");
  EXPECT_TRUE(server.Requests().empty());
  Keys().Key(platform::KeyF(2));
  CheckVatIdWithDialog("");
  Keys().Key(platform::KeyF(2));
  print::ViewerScreen().Show.Set([](std::string_view) {});
  LookUpFirmByIdWithDialog("");
  print::ViewerScreen().Show.Reset();
  const auto r = server.Requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].target, "/ws_dic_cz.php?DIC=87654321&STAT=CZ");
  EXPECT_EQ(r[1].target, "/ws_ic_cz.php?IC=87654321&TYP=0");
}

TEST_F(WebServicesTest, TheArchiveReaderTakesThePressedKeysFromTheKeyboard) {
  EXPECT_EQ(PollPressedKey(), 0);
  Keys().Key(platform::kKeyEsc).Key(platform::KeyF(2));
  EXPECT_EQ(PollPressedKey(), 27);
  EXPECT_EQ(PollPressedKey(), 256 + 0x3C);
  EXPECT_EQ(PollPressedKey(), 0);
}

TEST_F(WebServicesTest, TheAnswerOfTheVatScriptsIsShownByItsCode) {
  struct {
    const char* name;
    std::string answer;
    bool report;
    std::string text;  // the end of the box's text
  } const cases[] = {
      // found: the mark "#" and two characters dropped, the first line set
      // apart, the last two characters and a trailing "ke" dropped
      {"found", "#1:" + Iconv("Plátce nalezen #01Stavby Novák s.r.o.\nPraha 1, Dlouhá 5 ke\r\n"), true,
       "\x03>WEB: oveření DIČ<\x03~~\x04Stavby Novák s.r.o.~\x04\nPraha 1, Dlouhá 5 "},
      {"not a payer", "#2:" + Iconv("Není plátcem DPH"), false, "Není plátcem DPH"},
      {"no form", "<html>error</html>", false,
       "Chyba skriptu: \x03ws_dic_cz.php\x03~\x02Kontaktujte programátora.\x02~TEL: \x01+420 123 456 789\x01"},
  };
  for (const auto& c : cases) {
    TLocalHttpServer server(
        [&](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", c.answer); });
    WebSettings().WebServiceHost = server.Host();
    warnings.clear();
    reports.clear();
    CheckVatIdOnline("CZ12345678");
    const auto& shown = c.report ? reports : warnings;
    ASSERT_EQ(shown.size(), 1u) << c.name;
    EXPECT_THAT(shown[0], ::testing::EndsWith(c.text)) << c.name;
    EXPECT_EQ((c.report ? warnings : reports).size(), 0u) << c.name;
  }
  // A service that is not there: the client's own answer.
  TLocalHttpServer down(
      [](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 503 Unavailable", "", ""); });
  WebSettings().WebServiceHost = down.Host();
  warnings.clear();
  CheckVatIdOnline("CZ12345678");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], ::testing::EndsWith("Služba není na serveru dostupná.\n\nSERVER: " + down.Host()));
}

TEST_F(WebServicesTest, WithoutConnectionOrServerNothingIsSent) {
  // A server elsewhere needs the network; one on this computer does not.
  WebSettings().WebServiceHost = "services.example:8080";
  WebSettings().TimeServerHost = "time.example";
  InternetConnectedHook.Set([] { return false; });
  CheckVatIdOnline("CZ12345678");
  SetClockFromTimeServer();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], HasSubstr("Připojení k internetu není dostupné..."));
  EXPECT_THAT(warnings[1], HasSubstr("Připojení k internetu není dostupné..."));
  EXPECT_TRUE(IsInternetConnected("127.0.0.1:8080"));
  EXPECT_TRUE(IsInternetConnected("localhost"));
  EXPECT_FALSE(IsInternetConnected("127.example"));
  TLocalHttpServer server([](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", "#1:x"); });
  InternetConnectedHook.Set([] { return true; });
  WebSettings() = TWebSettings{};
  warnings.clear();
  CheckVatIdOnline("CZ12345678");
  CheckForNewVersion();
  SetClockFromTimeServer();
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_THAT(warnings[0], HasSubstr("WebServiceHost"));
  EXPECT_THAT(warnings[1], HasSubstr("WebServiceHost"));
  EXPECT_THAT(warnings[2], HasSubstr("TimeServerHost"));
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(questions.empty());
}

TEST_F(WebServicesTest, TheVersionCheckComparesTheServersVersionWithTheProgramsOwn) {
  EXPECT_EQ(VersionNumberOfText("17.00W08"), 170008);
  EXPECT_EQ(VersionNumberOfText("garbage"), -1);
  struct {
    const char* server;
    const char* phrase;
  } const cases[] = {
      {"17.00W09", "starší verze, než"},
      {"16.50W12", "novější verze, než"},
      {"17.00W08\r\n", "stejná verze, jako"},
  };
  for (const auto& c : cases) {
    TLocalHttpServer server(
        [&](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.0 200 OK", "", c.server); });
    WebSettings().WebServiceHost = server.Host();
    WebSettings().ProductWebAddress = "http://www.orbanex.example/";
    questions.clear();
    opened.clear();
    answerYes = false;
    CheckForNewVersion();
    ASSERT_EQ(questions.size(), 1u) << c.server;
    EXPECT_THAT(questions[0], HasSubstr(std::string("Na Vašem počítači je \x01") + c.phrase +
                                        "\x01 na webovém serveru programu \x03Orbanex\x03."));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/ws_verze_orb.php");
  }
  TLocalHttpServer server(
      [](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.0 200 OK", "", "17.00W09"); });
  WebSettings().WebServiceHost = server.Host();
  answerYes = true;
  CheckForNewVersion();
  EXPECT_EQ(opened, std::vector<std::string>{"http://www.orbanex.example/"});
}

TEST_F(WebServicesTest, TheClockTakesTheServersTimeAsLocalTimeAndSetsTheComputersClock) {
  struct {
    const char* answer;
    uint32_t serviceMs;
    int day, month, year;
    const char* time;
  } const cases[] = {
      // 1 April 2018 is a Sunday: 31 March lies after the last Sunday of March
      {"\n58208 18-03-31 12:00:00 50 0 0 0.0 UTC(NIST) *\n", 1999, 31, 3, 2018, "14:00:01"},
      {"\n58201 18-03-24 12:00:00 00 0 0 0.0 UTC(NIST) *\n", 999, 24, 3, 2018, "13:00:00"},
      {"\n60975 25-10-26 12:00:00 50 0 0 0.0 UTC(NIST) *\n", 0, 26, 10, 2025, "14:00:00"},
      {"\n60976 25-10-27 12:00:00 00 0 0 0.0 UTC(NIST) *\n", 0, 27, 10, 2025, "13:00:00"},
      // past midnight the date follows
      {"\n61221 26-06-30 22:30:00 50 0 0 0.0 UTC(NIST) *\n", 0, 1, 7, 2026, "00:30:00"},
      {"\n61405 26-12-31 23:00:00 00 0 0 0.0 UTC(NIST) *\n", 1999, 1, 1, 2027, "00:00:01"},
      // the two-digit year is of this century: 2050 is not 1950
      {"\n69807 50-01-01 12:00:00 00 0 0 0.0 UTC(NIST) *\n", 0, 1, 1, 2050, "13:00:00"},
      {"\n88069 99-12-31 23:30:00 00 0 0 0.0 UTC(NIST) *\n", 0, 1, 1, 2100, "00:30:00"},
  };
  for (const auto& c : cases) {
    TServerTime t;
    ASSERT_TRUE(ServerLocalTime(c.answer, c.serviceMs, t)) << c.answer;
    EXPECT_EQ(t.date, common::DMYToDate(int16_t(c.day), int16_t(c.month), int16_t(c.year))) << c.answer;
    EXPECT_EQ(common::TimeToText("hh:mm:ss", t.time), c.time) << c.answer;
  }
  TServerTime t;
  EXPECT_FALSE(ServerLocalTime("58208 18-03-31 12:00:00", 0, t));

  // The whole service against a daytime server: the clock is set to the
  // server's local time and the report says so. The computer's clock says
  // 31 March 2018, 14:00:30.
  clock.SetLocal(platform::TLocalTime{2018, 3, 31, 6, 14, 0, 30, 0});
  TLocalHttpServer server(
      [](const TSeenRequest&) { return std::string("\n58208 18-03-31 12:00:00 50 0 0 0.0 UTC(NIST) *\n"); });
  WebSettings().TimeServerHost = server.Host();
  clockAllowed = true;
  SetClockFromTimeServer();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("podle internetového serveru \x01" + server.Host() + "\x01?"));
  // The system clock gets the server's UTC time, 2018-03-31 12:00:00.
  EXPECT_EQ(clockSet, std::vector<int64_t>{1522497600LL});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0],
            "Datum a čas~~Nastavení provedeno.~~Dnes je \x01"
            "31.03.2018\x01 - \x02"
            "14:00:00\x02"
            "~~Doba provedení služby : [\x03"
            "0\x03] ms ...");

  // A system that refuses the change gets no "done": the report shows the
  // server's time and how far the computer's clock (31 March 2018,
  // 14:00:30) is from it.
  clockAllowed = false;
  questions.clear();
  reports.clear();
  SetClockFromTimeServer();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Nastavení neprovedeno: program nemá právo měnit čas počítače."));
  EXPECT_THAT(reports[0], HasSubstr("\x01"
                                    "31.03.2018\x01 - \x02"
                                    "14:00:00\x02"));
  EXPECT_THAT(reports[0], HasSubstr("Rozdíl proti hodinám počítače : [\x03-30\x03] s"));
  EXPECT_THAT(reports[0], HasSubstr("Doba provedení služby : [\x03"
                                    "0\x03] ms ..."));

  // "Ne" sends nothing; an answer without its line feed shows nothing.
  answerYes = false;
  SetClockFromTimeServer();
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(clockSet.size(), 2u);
  answerYes = true;
  TLocalHttpServer odd([](const TSeenRequest&) { return std::string("no line feed"); });
  WebSettings().TimeServerHost = odd.Host();
  reports.clear();
  SetClockFromTimeServer();
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(clockSet.size(), 2u);
}

TEST_F(WebServicesTest, TheCompanyAnswerBecomesAListing) {
  const std::string answer = Iconv(
      "%F%K%N%12345678\r\n"
      "%F%U%N%Stavby\r\n"
      "%F%U%N%Novák s.r.o.\r\n"
      "%C%1%T%Zednictví\r\n"
      "%C%2%T%Klempířství\r\n"
      "%S%1%N%Jan Novák\r\n"
      "%S%1%V%100\r\n"
      "%S%1%S%200000\r\n"
      "%S%2%N%Eva Malá\r\n"
      "%S%2%S%1500 Kč\r\n"
      "%S%2%B%Brno\r\n"
      "%X%1%Z%Poznámka\r\n"
      "%C%3%T%\r\n");
  TLocalHttpServer server([&](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", answer); });
  WebSettings().WebServiceHost = server.Host();
  std::vector<std::string> viewed;
  print::ViewerScreen().Show.Set([&](std::string_view f) { viewed.emplace_back(f); });
  LookUpFirmById("12345678");
  print::ViewerScreen().Show.Reset();
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/ws_ic_cz.php?IC=12345678&TYP=0");
  const std::string listing = shell::GetTempFolder() + "OBJEKT.LST";
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0], listing);
  const std::string deposit = U(common::FormatNumberPicture("####.###.###,&&", 200000));
  EXPECT_EQ(U(ReadFile(shell::NativePath(listing))),
            "^28Název firmy^29\r\n"
            "Stavby Novák s.r.o. \r\n"
            "^28Seznam činností^29\r\n"
            "Zednictví\r\n"
            "Klempířství\r\n"
            "\r\n"
            "^28Majitelé firmy^29\r\n"
            "\r\n"
            "[1.] ^28Jan Novák^29\r\n" +
                Rule(14) +
                "\r\n"
                "[Vklad:] " +
                deposit +
                " Kč\r\n"
                "\r\n"
                "[2.] ^28Eva Malá^29\r\n" +
                Rule(13) +
                "\r\n"
                "[Vklad:] 1500 Kč Kč\r\n"
                "Brno\r\n"
                "\r\n"
                "Poznámka\r\n");
}

TEST_F(WebServicesTest, TheRateListHasFiveColumns) {
  struct {
    const char* line;
    std::string expected;  // the first 60 columns
  } const cases[] = {
      {"Australie|dolar|1|AUD|14,123",
       "Australie" + Blanks(14) + "dolar" + Blanks(8) + "1" + Blanks(2) + "AUD" + Blanks(9) + "14,123" + Blanks(3)},
      // a short line leaves its columns blank
      {"EMU|euro", "EMU" + Blanks(21) + "euro" + Blanks(32)},
      // a country of 20 characters or more is overwritten from column 20
      {"Spojene arabske emiraty|dirham|1|AED|5,700", "Spojene arabske emi" + Blanks(3) + "dirham" + Blanks(8) + "1" +
                                                         Blanks(2) + "AED" + Blanks(10) + "5,700" + Blanks(3)},
  };
  for (const auto& c : cases) {
    const std::string line = ExchangeRateLine(c.line);
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(0, 60), c.expected) << c.line;
    EXPECT_EQ(line.substr(60), std::string(20, ' '));
  }
  // The report from the answer file, converted from the Windows code page.
  const std::string file = shell::GetTempFolder() + "KURZLIST.TXT";
  std::ofstream(shell::NativePath(file), std::ios::binary)
      << Iconv("Česko|koruna|1|CZK|1,000\r\nŠvédsko|koruna|1|SEK|2,210\r\n");
  ExchangeRateListDate() = "15.03.2026";
  // The page header goes into the report output, as in the program.
  common::WriteReportLineHook.Set([](std::string_view t) { print::WriteReportLine(t); });
  common::WriteReportTitleLineHook.Set([](std::string_view t) { print::WriteReportTitleLine(t); });
  WriteExchangeRateListing(file);
  common::WriteReportLineHook.Reset();
  common::WriteReportTitleLineHook.Reset();
  EXPECT_EQ(print::ReportOutput().ReportFileName, shell::GetTempFolder() + "KURZLIST.LST");
  const std::string report = U(ReadFile(shell::NativePath(shell::GetTempFolder() + "KURZLIST.LST")));
  EXPECT_THAT(report, HasSubstr("Kurzový lístek ČNB"));
  EXPECT_THAT(report, HasSubstr("ke dni: 15.03.2026"));
  EXPECT_THAT(report, HasSubstr("ZEMĚ                    MĚNA MNOŽSTVÍ  KÓD      KURZ MĚNY"));
  EXPECT_THAT(report,
              HasSubstr("Česko" + Blanks(17) + "koruna" + Blanks(8) + "1" + Blanks(2) + "CZK" + Blanks(10) + "1,000"));
  EXPECT_THAT(report, HasSubstr("Švédsko" + Blanks(15) + "koruna" + Blanks(8) + "1" + Blanks(2) + "SEK" + Blanks(10) +
                                "2,210"));
}

class IntrastatDownloadTest : public WebServicesTest {
 protected:
  void TearDown() override {
    codelists::CloseIntrastatUnits();
    codelists::CloseRegionList();
    WebServicesTest::TearDown();
  }
  static void WriteText(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::ofstream(shell::NativePath(folder) + "/" + name, std::ios::binary) << bytes;
  }
  // The codes of the goods-code list as they stand.
  static std::vector<std::string> GoodsCodes() {
    vat::OpenIntrastatList(vat::ilGoodsCodes);
    std::vector<std::string> codes;
    for (const auto& r :
         codelists::test::InKeyOrder<vat::TGoodsCodeRecord>(vat::IntrastatCodeList(vat::ilGoodsCodes).File, 1))
      codes.push_back(common::TrimText(r.KOD.str()));
    vat::CloseIntrastatList(vat::ilGoodsCodes);
    return codes;
  }
  // The server's address in the global register, where the update reads it.
  static void SetServiceHost(const std::string& host) {
    codelists::OpenGlobalRegister();
    codelists::WriteGlobalRegisterValue(codelists::GlobalRegister().File, "Internet", "WebServiceHost", host);
    codelists::CloseGlobalRegister();
  }
  // The goods codes of an import from the work-file folder, as an earlier
  // update left them.
  void FillGoodsCodes() {
    WriteText(shell::GetTempFolder(), "CIS_KN8.TXT", Iconv("84713000|KUS|Počítače přenosné\n"));
    vat::ImportIntrastatCodeListsUnattended();
    fs::remove(shell::NativePath(shell::GetTempFolder()) + "/CIS_KN8.TXT");
  }
  // An archive of the lists, made by zip from files in the Windows code
  // page: goods codes and transactions filled, every other list's file
  // empty; `leaveOut` names a file the archive does not hold.
  std::string ListsArchive(const std::string& leaveOut = "") {
    const fs::path folder = fs::path(::testing::TempDir()) / ("intras_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string names;
    for (const char* name : {"CIS_KN8.TXT", "CIS_ZEME.TXT", "CIS_NUTS.TXT", "CIS_TRANS.TXT", "CIS_KODPOHYBU.TXT",
                             "CIS_STATZNAK.TXT", "CIS_MERJ.TXT", "CIS_DRUDO.TXT", "CIS_DODP.TXT"}) {
      if (name == leaveOut) continue;
      std::ofstream(folder / name, std::ios::binary);
      names += std::string(" ") + name;
    }
    std::ofstream(folder / "CIS_KN8.TXT", std::ios::binary) << Iconv("01012100|KUS|Koně plemenní\n22030001|L|Pivo\n");
    std::ofstream(folder / "CIS_TRANS.TXT", std::ios::binary) << Iconv("1|Koupě\n");
    EXPECT_EQ(std::system(("cd '" + folder.string() + "' && zip -q -9 INTRAS.ZIP" + names).c_str()), 0);
    const std::string bytes = ReadFile((folder / "INTRAS.ZIP").string());
    fs::remove_all(folder);
    return bytes;
  }
};

TEST_F(IntrastatDownloadTest, TheListsAreReplacedByThoseOfTheArchive) {
  EXPECT_EQ(IntrastatQuery(common::DMYToDate(15, 3, 2026)), "ws_intras.php?DATUM=20260315");
  FillGoodsCodes();
  ASSERT_EQ(GoodsCodes(), std::vector<std::string>{"84713000"});
  const std::string archive = ListsArchive();
  TLocalHttpServer server(
      [&](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", archive); });
  SetServiceHost(server.Host());
  common::SetWorkingDate(common::DMYToDate(15, 3, 2026));
  // The item of the Intrastat menu runs the update.
  vat::UpdateIntrastatCodeListsOnline();
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/ws_intras.php?DATUM=20260315");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Program provede import všech číselníků pro zpracovaní Intrastatu"));
  ASSERT_EQ(reports.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
  EXPECT_THAT(reports[0], ::testing::EndsWith("Hotovo - \x01OK\x01."));
  EXPECT_EQ(GoodsCodes(), (std::vector<std::string>{"01012100", "22030001"}));
  vat::OpenIntrastatList(vat::ilTransactions);
  EXPECT_EQ(common::TrimText(vat::GetTransactionName(" 1")), "Koupě"_kam);
}

TEST_F(IntrastatDownloadTest, NeARefusedDateOrABadArchiveLeaveEveryListAsItWas) {
  FillGoodsCodes();
  common::SetWorkingDate(common::DMYToDate(15, 3, 2026));
  const std::string refusal = Iconv("Pro zadané datum nejsou číselníky k dispozici");
  struct {
    const char* name;
    bool yes;
    std::string answer;
    bool sent;
    std::string warning;  // the end of the warning; "" for none
    bool namesHost;       // the server's name follows it
  } const cases[] = {
      {"ne", false, "", false, "", false},
      {"refused", true, TLocalHttpServer::Answer("HTTP/1.1 200 OK", "X-Status-msg: " + refusal + "\r\n", ""), true,
       "Pro zadané datum nejsou číselníky k dispozici~\x01", true},
      {"not an archive", true, TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", "this is no archive"), true,
       "Stažený archiv \x01INTRAS.ZIP\x01 nelze rozbalit (chyba 4).~Číselníky zůstaly beze změny.", false},
      // The goods codes are in it, the transport kinds are not: no list is
      // erased, the goods codes neither.
      {"a list missing", true, TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", ListsArchive("CIS_DRUDO.TXT")), true,
       "Stažený archiv \x01INTRAS.ZIP\x01 neobsahuje soubor \x01"
       "CIS_DRUDO.TXT\x01.~Číselníky zůstaly beze změny.",
       false},
  };
  for (const auto& c : cases) {
    TLocalHttpServer server([&](const TSeenRequest&) { return c.answer; });
    SetServiceHost(server.Host());
    answerYes = c.yes;
    warnings.clear();
    reports.clear();
    vat::UpdateIntrastatCodeListsOnline();
    EXPECT_EQ(server.Requests().size(), c.sent ? 1u : 0u) << c.name;
    if (c.warning.empty()) {
      EXPECT_TRUE(warnings.empty()) << c.name << ": " << (warnings.empty() ? "" : warnings[0]);
    } else {
      ASSERT_EQ(warnings.size(), 1u) << c.name;
      EXPECT_THAT(warnings[0], ::testing::EndsWith(c.warning + (c.namesHost ? server.Host() : ""))) << c.name;
    }
    EXPECT_TRUE(reports.empty()) << c.name;
    EXPECT_EQ(GoodsCodes(), std::vector<std::string>{"84713000"}) << c.name;
  }
}

}  // namespace
}  // namespace orb::internet::test
