/*
 * Runs the online services of the program: the VAT number check, the version check, the clock
 * setting, the firm lookup and the exchange rate list. A service checks its settings, makes its
 * request inside InFrame, and turns the answer into a message or a listing for the viewer. The
 * functions that take an answer apart get it as a parameter and need no connection. Two values
 * travel outside the parameters: the list date, which the page header reads back, and the report
 * file name, which the viewer is given after the listing is written.
 */
#include "internet/core/web_services.h"

#include <algorithm>
#include <cstdlib>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/payment_forms.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "internet/core/http_client.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/system_clock.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"

namespace orb::internet {
namespace {

using common::TDayNumber;
using common::TTimeOfDay;

std::string Kam(std::string_view windows) { return common::ConvertCodePage(windows, 7); }
std::string Boxed(std::string_view title) { return BoxedLineHook(title); }

// The service frame around one request.
template <typename F>
auto InFrame(std::string_view waitText, F request) {
  // The wait box is opened first and closed last, around the elapsed-time display. The result is
  // handed back only when both are gone, so the caller's own message never appears over the wait
  // box.
  WaitBoxHook(waitText);
  ServiceFrameHooks().StartElapsedTimeDisplay();
  auto result = request();
  ServiceFrameHooks().StopElapsedTimeDisplay();
  CloseWindowHook();
  return result;
}

std::string AskingServerText(std::string_view host) {
  return std::string("Dotaz na server \x01http://") + std::string(host) + "\x01";
}

// The lines of a file read whole (CR LF or LF), each cut to 255; false when
// it cannot be read.
bool ReadLines(std::string_view fileName, std::vector<std::string>& lines) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(fileName, true, true, h) != platform::deNone) return false;
  uint64_t size = 0;
  platform::GetFileSize(h, size);
  std::string all(size_t(size), '\0');
  size_t done = 0;
  const bool ok = platform::ReadAt(h, 0, all.data(), all.size(), done) == platform::deNone && done == all.size();
  platform::CloseFile(h);
  if (!ok) return false;
  // A line feed at the very end adds no empty line, while empty lines in between are kept:
  // "a\r\n\r\nb\r\n" gives "a", "" and "b". The carriage return goes before the cut, so it does
  // not count towards the 255.
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line.substr(0, std::min<size_t>(line.size(), 255)));
    start = end + 1;
  }
  return true;
}

void ReportFileProblem(std::string_view title, std::string_view fileName) {
  WarningHook(Boxed(title) + std::string("Chyba souboru~\x01"_kam) + platform::ShownPath(fileName) + "\x01");
}

// A name with its last three characters replaced by "LST".
std::string ListingName(std::string_view fileName) {
  // No dot is looked for, so the name needs an extension of three characters: "OBJEKT.TXT" becomes
  // "OBJEKT.LST". A name shorter than three characters gives just "LST".
  std::string s(fileName);
  s.resize(s.size() >= 3 ? s.size() - 3 : 0);
  return s + "LST";
}

// Places text at column (1-based) of an 80-column line, cut at column 80.
void Place(std::string& line, size_t column, std::string_view text) {
  // Overwrites what stands there and never lengthens the line, so where two texts overlap the
  // later call wins.
  for (size_t i = 0; i < text.size() && column - 1 + i < line.size(); ++i) line[column - 1 + i] = text[i];
}
// A text as wide as the field or wider comes back uncut and may run on past its columns.
std::string RightAligned(std::string_view text, size_t width) {
  return text.size() >= width ? std::string(text) : std::string(width - text.size(), ' ') + std::string(text);
}

}  // namespace

TServiceFrameHooks::TServiceFrameHooks() : SetComputerClock(platform::SetSystemClockUtc) {}

TServiceFrameHooks& ServiceFrameHooks() {
  // Built at the first call, so the hooks are ready whenever they are first asked for; every
  // caller gets the same object, and a replaced hook holds for all services.
  static TServiceFrameHooks h;
  return h;
}

bool RequireServerSetting(std::string_view title, std::string_view host, std::string_view key,
                          std::string_view section) {
  // A setting of blanks alone counts as not set. The warning names the section and the key, so
  // that the user can find the entry.
  if (!common::TrimText(host).empty()) return true;
  WarningHook(Boxed(title) + std::string("Adresa serveru není nastavena.~Globální registr: oddíl \x01"_kam) +
              std::string(section) + std::string("\x01, klíč \x01"_kam) + std::string(key) + "\x01");
  return false;
}

// Turns a version into a number that can be compared, or -1 when the text has another form. The
// separators are removed by their place, whatever character they are: "12.34.56" becomes
// "1234.56", then "123456". Two versions compare rightly only when their last parts have the same
// number of digits, since "12.34.5" gives 12345.
int32_t VersionNumberOfText(std::string_view version) {
  std::string s = common::TrimText(version);
  while (!s.empty() && uint8_t(s.back()) < 0x20) s.pop_back();
  if (s.size() < 3) return -1;
  s.erase(2, 1);
  if (s.size() < 5) return -1;
  s.erase(4, 1);
  // Nine digits at most keep the number inside int32_t, as 999999999 still fits. Anything but
  // digits left after the two removals refuses the text.
  if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return int32_t(std::atol(s.c_str()));
}

// An unreadable version is -1 and so counts as older than any readable one. CheckForNewVersion
// refuses such a server answer before it asks for the phrase.
std::string VersionPhrase(std::string_view programVersion, std::string_view serverVersion) {
  const int32_t own = VersionNumberOfText(programVersion), server = VersionNumberOfText(serverVersion);
  if (own > server) return std::string("novější verze, než"_kam);
  if (own < server) return std::string("starší verze, než"_kam);
  return std::string("stejná verze, jako"_kam);
}

// ---------------------------------------------------------------- VAT number

std::string TrimTaxId(std::string_view taxId) {
  // Control characters are trimmed like blanks. The limit of 16 characters counts from the first
  // character kept, so leading blanks take nothing from the number.
  size_t a = 0, b = taxId.size();
  while (a < b && uint8_t(taxId[a]) <= ' ') ++a;
  while (b > a && uint8_t(taxId[b - 1]) <= ' ') --b;
  return std::string(taxId.substr(a, std::min<size_t>(b - a, 16)));
}

std::string VatScriptOf(std::string_view id) {
  return codelists::CountryPrefixOfTaxId(id) == "CZ" ? "ws_dic_cz.php" : "ws_dic_eu.php";
}

// The first two characters are taken for the country prefix and sent apart: "CZ12345678" gives
// "DIC=12345678&STAT=CZ". The min keeps substr from throwing on an id shorter than the prefix.
std::string VatQueryOf(std::string_view id) {
  const std::string state = codelists::CountryPrefixOfTaxId(id);
  return "DIC=" + EncodeFormValue(id.substr(std::min<size_t>(2, id.size()))) + "&STAT=" + EncodeFormValue(state);
}

// Expects "#", one code character, a separator and the text, as in "#1:text". An answer that does
// not begin with "#" is shown as a script error with the support telephone, and its code stays
// '?', which is never found.
std::string VatAnswerText(std::string_view script, std::string_view answer, bool& found) {
  char code = '?';
  std::string text;
  if (!answer.empty() && answer[0] == '#') {
    code = answer.size() > 1 ? answer[1] : '?';
    text = Kam(answer.substr(std::min<size_t>(3, answer.size())));
  } else {
    text = std::string("Chyba skriptu: \x03") + std::string(script) +
           std::string("\x03~\x02Kontaktujte programátora.\x02~TEL: \x01"_kam) + WebSettings().SupportPhoneNumber +
           "\x01";
  }
  // Code '1' alone means found; with any other the server's own text goes under the warning title.
  found = code == '1';
  if (!found) return Boxed("WEB: oveření DIČ"_kam) + text;
  const size_t mark = text.find('#');
  // Cuts the text through the next "#" and the two characters after it, so "ab#1:xy" leaves "xy";
  // without a "#" the first two characters go. The later inserts and cuts work on this shortened
  // text, so their order matters.
  text.erase(0, mark == std::string::npos ? std::min<size_t>(2, text.size()) : std::min(mark + 3, text.size()));
  const size_t lf = text.find('\n');
  // The mark goes before the first line feed, or to the front when there is none. The two
  // characters cut afterwards are the last of the whole text, the inserted mark included.
  text.insert(lf == std::string::npos ? 0 : lf, "~\x04");
  text.resize(text.size() >= 2 ? text.size() - 2 : 0);
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "ke") == 0) text.resize(text.size() - 2);
  return std::string("\x03>WEB: oveření DIČ<\x03~~\x04"_kam) + text;
}

void CheckVatIdOnline(std::string_view taxId) {
  const std::string title("WEB: oveření DIČ"_kam);
  if (!RequireInternetConnection(title, WebSettings().WebServiceHost)) return;
  const std::string id = TrimTaxId(taxId);
  // The prefix has to be there before the query is built, because VatQueryOf cuts off the first
  // two characters without looking at them.
  if (!codelists::HasCountryPrefix(id)) {
    WarningHook(Boxed(title) + std::string("DIČ [\x01"_kam) + id +
                std::string("\x01]~~Uvedené DIČ nemá platný formát ..."_kam));
    return;
  }
  if (!RequireServerSetting(title, WebSettings().WebServiceHost, "WebServiceHost")) return;
  const std::string script = VatScriptOf(id);
  const std::string answer = InFrame(std::string("WEB: oveření DIČ --> \x01"_kam) + id, [&] {
    std::string a;
    // The result can be dropped: on an answer without status 200 the client puts a text of the
    // "#N:" form into a, and VatAnswerText shows it as a warning.
    HttpPostForm(script, VatQueryOf(id), a);
    return a;
  });
  bool found = false;
  const std::string text = VatAnswerText(script, answer, found);
  if (found) {
    MessageGlobals.MessageBoxHeightStep = 2;
    ReportHook(text);
  } else {
    WarningHook(text);
  }
}

// ---------------------------------------------------------------- version

void CheckForNewVersion() {
  const std::string title = "Verze programu";
  const TWebSettings& s = WebSettings();
  if (!RequireServerSetting(title, s.WebServiceHost, "WebServiceHost")) return;
  bool ok = false;
  const std::string answer = InFrame(AskingServerText(s.WebServiceHost),
                                     [&] { return HttpGetToString("", s.WebServiceHost, "ws_verze_orb.php", 80, ok); });
  // On a failure answer holds the client's message instead of a version, so this test comes before
  // the text is read as a number.
  if (!ok) {
    WarningHook(Boxed(title) + answer);
    return;
  }
  if (VersionNumberOfText(answer) < 0) {
    WarningHook(Boxed(title) + std::string("Server neposlal číslo verze programu: \x01"_kam) +
                common::TrimText(answer) + "\x01");
    return;
  }
  MessageGlobals.MessageBoxHeightStep = 1;
  // The question comes whether the program is older, newer or the same; the phrase alone differs.
  // The address of the web pages is needed, and therefore checked, only after a yes.
  if (!QuestionHook(Boxed(title) + std::string("Na Vašem počítači je \x01"_kam) +
                    VersionPhrase(kProgramVersionText, answer) +
                    std::string("\x01 na webovém serveru programu \x03Orbanex\x03.~~Chcete se podívat na stránky "
                                "programu \x03Orbanex\x03?"_kam)))
    return;
  if (!RequireServerSetting(title, s.ProductWebAddress, "ProductWebAddress")) return;
  // When the page cannot be opened, its address is shown so the user can go there himself.
  if (!ServiceFrameHooks().OpenWebPage(s.ProductWebAddress))
    ReportHook(Boxed(title) + std::string("Stránky programu: \x01"_kam) + s.ProductWebAddress + "\x01");
}

// ---------------------------------------------------------------- clock

bool InSummerPeriod(TDayNumber date) {
  int16_t d, m, y;
  common::DateToDMY(date, d, m, y);
  // Both months have 31 days, so the search starts at the 31st and goes back at most six days. For
  // 2024 it gives 31 March and 27 October.
  auto lastSunday = [y](int16_t month) {
    TDayNumber day = common::DMYToDate(31, month, y);
    while (common::DayOfWeek(day) != 0) --day;
    return day;
  };
  return date >= lastSunday(3) && date <= lastSunday(10);
}

// Reads a daytime line such as "\n60400 24-03-31 10:15:30 ...", where after the line feed the date
// begins at offset 6 and the time at 15. The line needs 23 characters for the time to be whole.
// The result is left untouched when false is returned.
bool ServerLocalTime(std::string_view answer, uint32_t serviceMs, TServerTime& result) {
  if (answer.empty() || answer[0] != '\n') return false;
  const std::string_view a = answer.substr(1);
  if (a.size() < 23) return false;
  // The two-digit year is one of this century: the daytime service dates
  // from it, and the program's 1950 pivot would read 2050 onwards as 1950.
  const TDayNumber date = common::TextToDate("rrrr-mm-dd", "20" + std::string(a.substr(6, 8)));
  int16_t h, mi, se;
  if (date == 0 || !common::ParseTimeText("hh:mm:ss", a.substr(15, 8), h, mi, se) || !common::ValidTime(h, mi, se))
    return false;
  // Decided by the date the server sent, before the zone shift can move it to the next day.
  result.summer = InSummerPeriod(date);
  // Adds the whole seconds the request took (1999 ms count as 1) and the zone shift of one or two
  // hours. A sum past midnight carries into the date: 23:00:00 in summer is 82800 + 7200 = 90000
  // seconds, so the next day at 3600, which is 01:00:00.
  int32_t seconds = int32_t(h) * 3600 + mi * 60 + se + int32_t(serviceMs / 1000) + (result.summer ? 7200 : 3600);
  result.date = date + seconds / 86400;
  result.time = seconds % 86400;
  return true;
}

// Takes away the same shift that ServerLocalTime added, chosen by the stored summer flag and not
// worked out again from the date, which may have moved on a day. At 01:00:00 in summer the time
// part is 3600 - 7200 = -3600, and the sum falls back to 23:00:00 UTC of the day before.
int64_t ServerUtcSeconds(const TServerTime& server) {
  return (int64_t(server.date) - common::DMYToDate(1, 1, 1970)) * 86400 + server.time - (server.summer ? 7200 : 3600);
}

std::string ClockSetText(const TServerTime& server, uint32_t serviceMs) {
  return Boxed("Datum a čas"_kam) + std::string("~Nastavení provedeno."_kam) + "~~Dnes je \x01" +
         common::DateToText("dd.mm.rrrr", server.date) + "\x01 - \x02" + common::TimeToText("hh:mm:ss", server.time) +
         "\x02" + std::string("~~Doba provedení služby : [\x03"_kam) + std::to_string(serviceMs) + "\x03] ms ...";
}

std::string ClockReportText(const TServerTime& server, TDayNumber localDate, TTimeOfDay localTime, uint32_t serviceMs) {
  // Positive when the computer's clock is behind the server. The days are counted in, so a
  // midnight between the two times does no harm: 00:00:05 against 23:59:55 of the day before gives
  // 86400 - 86390 = 10.
  const int64_t difference = (int64_t(server.date) - localDate) * 86400 + (int64_t(server.time) - localTime);
  // The number's text brings its own minus but no plus, so the plus is added here; zero has no
  // sign.
  const std::string sign = difference > 0 ? "+" : "";
  return Boxed("Datum a čas"_kam) + std::string("~Nastavení neprovedeno: program nemá právo měnit čas počítače."_kam) +
         "~~Server: \x01" + common::DateToText("dd.mm.rrrr", server.date) + "\x01 - \x02" +
         common::TimeToText("hh:mm:ss", server.time) + "\x02" +
         std::string("~Rozdíl proti hodinám počítače : [\x03"_kam) + sign + std::to_string(difference) + "\x03] s" +
         std::string("~~Doba provedení služby : [\x03"_kam) + std::to_string(serviceMs) + "\x03] ms ...";
}

void SetClockFromTimeServer() {
  const std::string title("Datum a čas"_kam);
  const std::string host = WebSettings().TimeServerHost;
  if (!RequireInternetConnection(title, host)) return;
  if (!RequireServerSetting(title, host, "TimeServerHost")) return;
  if (!QuestionHook(
          Boxed(title) +
          std::string("Přejete si nastavit datum a čas vašeho počítače podle internetového serveru \x01"_kam) + host +
          "\x01?"))
    return;
  bool ok = false;
  uint64_t started = 0, ended = 0;
  const std::string answer = InFrame(AskingServerText(host), [&] {
    // Measured inside the frame, right around the request, so that opening and closing the wait
    // box is not counted into the correction. The clock is a monotonic one, which a change of the
    // computer's time does not disturb.
    started = platform::Clock().MonotonicMs();
    std::string a = HttpGetToString("Orbanex", host, "", 13, ok);
    ended = platform::Clock().MonotonicMs();
    return a;
  });
  const uint32_t serviceMs = uint32_t(ended - started);
  if (!ok) {
    WarningHook(Boxed(title) + "K serveru \x01" + host +
                std::string("\x01 se nelze připojit nebo je nedostupný..."_kam));
    return;
  }
  TServerTime server;
  if (!ServerLocalTime(answer, serviceMs, server)) return;
  // The computer's local date and time now.
  const platform::TLocalTime now = platform::Clock().Now();
  const TDayNumber localDate = common::DMYToDate(int16_t(now.day), int16_t(now.month), int16_t(now.year));
  const TTimeOfDay localTime = common::HMSToTime(uint8_t(now.hour), uint8_t(now.minute), uint8_t(now.second));
  // The local time was read above, before this call, so it is the computer's own time that the
  // report compares. Without the right to set the clock the user still learns the difference.
  const bool set = ServiceFrameHooks().SetComputerClock(ServerUtcSeconds(server));
  MessageGlobals.MessageBoxHeightStep = 2;
  ReportHook(set ? ClockSetText(server, serviceMs) : ClockReportText(server, localDate, localTime, serviceMs));
}

// ---------------------------------------------------------------- company lookup

std::string SplitLookupTag(std::string& line) {
  // The tag reaches to the last "%", so "%S%1%V%text" leaves "text" in line and returns "%S%1%V%".
  // A line without "%" stays as it is and has an empty tag.
  const size_t last = line.rfind('%');
  if (last == std::string::npos) return "";
  std::string tag = line.substr(0, last + 1);
  line.erase(0, last + 1);
  return tag;
}

// section and item remember the previous line's letters between calls; the caller starts both at
// zero and passes the lines in file order. A line with no text after its tag is dropped before
// either is changed, so it opens no heading.
void WriteFirmLookupLine(char& section, char& item, std::string line, std::string& listing) {
  const std::string tag = SplitLookupTag(line);
  if (line.empty()) return;
  // A tag shorter than six characters lacks its letters: they count as 0.
  auto at = [&tag](size_t i) { return i < tag.size() ? tag[i] : '\0'; };
  const char s = at(1), k = at(3), f = at(5);
  auto writeLine = [&listing](std::string_view text) { listing.append(text).append("\r\n"); };
  // A new section is set off by an empty line, except the first of the listing. Letters other than
  // F, C and S get the empty line but no heading.
  if (s != section) {
    if (section != '\0') writeLine("");
    if (s == 'F') writeLine("^28Název firmy^29"_kam);
    if (s == 'C') writeLine("^28Seznam činností^29"_kam);
    if (s == 'S') writeLine("^28Majitelé firmy^29"_kam);
    section = s;
  }
  if (s == 'F') {
    if (k == 'K') return;
    if (k == 'U') {
      // Parts of this kind are joined on one line, each followed by a blank, and the line stays
      // open: "a" and "b" followed by an ordinary "c" give "a b c".
      listing.append(line).append(" ");
      return;
    }
    writeLine(line);
    return;
  }
  if (s == 'S') {
    // A changed third character of the tag begins the next owner; its first line becomes the
    // heading.
    if (k != item) {
      writeLine("");
      writeLine("[" + std::string(1, k) + ".] ^28" + line + "^29");
      // The rule is as long as the visible heading: "[1.] " takes five characters, and the marks
      // ^28 and ^29 are not counted.
      writeLine(std::string(line.size() + 5, char(0xC4)));
      item = k;
      return;
    }
    if (f == 'V') return;
    if (f == 'S') {
      const std::string t = common::TrimText(line);
      char* end = nullptr;
      const double v = std::strtod(t.c_str(), &end);
      // The amount is formatted only when the whole text is a number; otherwise it is printed as
      // it came.
      if (!t.empty() && end != nullptr && *end == '\0') line = common::FormatNumberPicture("####.###.###,&&", v);
      writeLine("[Vklad:] " + line + std::string(" Kč"_kam));
      return;
    }
  }
  writeLine(line);
}

// fileName goes in as the downloaded answer and comes out as the listing. After a failure it keeps
// the old name, so the caller then views the answer as it was received.
void ConvertFirmLookupAnswer(std::string& fileName) {
  const std::string title("WEB: oveření IČ"_kam);
  std::vector<std::string> lines;
  if (!ReadLines(fileName, lines)) {
    ReportFileProblem(title, fileName);
    return;
  }
  const std::string listingName = ListingName(fileName);
  char section = '\0', item = '\0';
  std::string listing;
  // Converted before the line is taken apart, so the heading's length is counted in the characters
  // that are printed.
  for (const std::string& l : lines) WriteFirmLookupLine(section, item, Kam(l), listing);
  if (platform::ReplaceFileContents(listingName, listing) != platform::deNone) {
    ReportFileProblem(title, listingName);
    return;
  }
  fileName = listingName;
}

void LookUpFirmById(std::string_view firmId) {
  const std::string title("WEB: oveření IČ"_kam);
  const TWebSettings& s = WebSettings();
  if (!RequireServerSetting(title, s.WebServiceHost, "WebServiceHost")) return;
  std::string fileName = shell::GetTempFolder() + "OBJEKT.TXT";
  bool ok = false;
  const std::string message = InFrame(AskingServerText(s.WebServiceHost), [&] {
    return DownloadFromService(s.WebServiceHost, "ws_ic_cz.php?IC=" + EncodeFormValue(firmId) + "&TYP=0", fileName,
                               nullptr, ok);
  });
  // The message is the server's own refusal or one of the client's; the host is added below it.
  if (!ok) {
    WarningHook(Boxed(title) + message + "~\x01" + s.WebServiceHost);
    return;
  }
  ConvertFirmLookupAnswer(fileName);
  print::ViewReport(fileName);
}

// ---------------------------------------------------------------- exchange rates

std::string& ExchangeRateListDate() {
  // Set by DownloadExchangeRateList and read by ExchangeRateListHeader, which is called back by
  // the report output and can take no parameters.
  static std::string date;
  return date;
}

// Takes up to five fields parted by "|"; missing ones leave their columns blank and further ones
// are ignored. In "USA|dolar|1|USD|23,123" the second field is padded to nine and fills columns 20
// to 28, so its text stands at 24 to 28.
std::string ExchangeRateLine(std::string_view line) {
  std::string fields[5];
  for (int i = 0; i < 5 && !line.empty(); ++i) {
    const size_t bar = line.find('|');
    fields[i] = std::string(line.substr(0, bar));
    line = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
  }
  std::string out(80, ' ');
  Place(out, 1, fields[0]);
  Place(out, 20, RightAligned(fields[1], 9));
  Place(out, 34, RightAligned(fields[2], 4));
  Place(out, 40, RightAligned(fields[3], 3));
  Place(out, 50, RightAligned(fields[4], 8));
  return out;
}

void ExchangeRateListHeader() {
  common::PrintPageHeaderNarrow("", "Kurzový lístek ČNB"_kam, "ke dni: " + ExchangeRateListDate());
  // The headings end at columns 28, 37, 42 and 57, where the right-aligned fields of
  // ExchangeRateLine end; the two have to change together.
  print::WriteReportTitleLine("ZEMĚ                    MĚNA MNOŽSTVÍ  KÓD      KURZ MĚNY"_kam);
}

void WriteExchangeRateListing(std::string_view fileName) {
  std::vector<std::string> lines;
  if (!ReadLines(fileName, lines)) {
    ReportFileProblem("WEB: kurzy", fileName);
    return;
  }
  std::string name(fileName);
  const size_t dot = name.rfind('.');
  // A dot counts as the start of the extension only when no folder separator follows it, so a dot
  // in a folder name is left alone.
  if (dot != std::string::npos && name.find_first_of("\\/", dot) == std::string::npos) name.resize(dot);
  print::ReportOutput().ReportFileName = name + ".LST";
  // True means the output was not opened, and nothing is written. The header is handed over as a
  // procedure for the report output to call.
  if (print::OpenReportOutput(ExchangeRateListHeader)) return;
  for (const std::string& l : lines) print::WriteReportLine(ExchangeRateLine(Kam(l)));
  print::CloseReportOutput();
}

void DownloadExchangeRateList() {
  const TWebSettings& s = WebSettings();
  if (!RequireServerSetting("WEB: kurzy", s.WebServiceHost, "WebServiceHost")) return;
  const std::string fileName = shell::GetTempFolder() + "KURZLIST.TXT";
  bool ok = false;
  const std::string message = InFrame(AskingServerText(s.WebServiceHost), [&] {
    // Set before the query is built, so the date asked for and the date printed in the header are
    // one text. It is the program's working date, not the computer's.
    ExchangeRateListDate() = common::DateToText("dD.mM.RRRR", common::WorkingDate());
    return DownloadFromService(s.WebServiceHost, "ws_kurz_list.php?DATUM=" + EncodeFormValue(ExchangeRateListDate()),
                               fileName, nullptr, ok);
  });
  if (!ok) {
    WarningHook(Boxed("WEB: kurzy") + message);
    return;
  }
  WriteExchangeRateListing(fileName);
  print::ViewReport(print::ReportOutput().ReportFileName);
}

}  // namespace orb::internet
