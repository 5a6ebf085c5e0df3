// The services of the internet-services menu: the VAT-number check, the
// version check, the clock against a time server, the company lookup and
// the exchange-rate list. Each runs in the service frame (a wait box with
// the elapsed-time display the screens keep) and shows its outcome in one
// message box or in the report viewer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "common/dates.h"

namespace orb::internet {

// The program's version text and its number ("17.00W08" gives 170008).
inline constexpr std::string_view kProgramVersionText = "17.00W08";
// The number of a version text: its third character deleted, then the fifth
// of what remains, the rest read as a whole number; -1 when that is no
// number.
int32_t VersionNumberOfText(std::string_view version);
// "novější verze, než" when the program's number is greater, "starší verze,
// než" when smaller, "stejná verze, jako" when equal (Kamenický).
std::string VersionPhrase(std::string_view programVersion, std::string_view serverVersion);

// The frame around a request: the elapsed-time display of the wait box
// (stored by the screens; default nothing) and the opening of the program's
// web pages (default: the address is shown).
struct TServiceFrameHooks {
  THook<void()> StartElapsedTimeDisplay{[] {}};
  THook<void()> StopElapsedTimeDisplay{[] {}};
  THook<bool(std::string_view address)> OpenWebPage{[](std::string_view) { return false; }};
  // Sets the computer's clock to the seconds since 1 January 1970 UTC;
  // false when the system refuses.
  THook<bool(int64_t secondsSince1970)> SetComputerClock;
  TServiceFrameHooks();
};
TServiceFrameHooks& ServiceFrameHooks();

// False, after the warning under title that no server is set (the register
// section and key that set it), when host is empty.
bool RequireServerSetting(std::string_view title, std::string_view host, std::string_view key,
                          std::string_view section = "Internet");

// ---- VAT number ----
// The id trimmed of blanks and control characters, cut to 16.
std::string TrimTaxId(std::string_view taxId);
// The script of an id: ws_dic_cz.php for "CZ", else ws_dic_eu.php.
std::string VatScriptOf(std::string_view id);
// The form fields of an id: "DIC=" + number + "&STAT=" + prefix, encoded.
std::string VatQueryOf(std::string_view id);
// The box text of a script's answer (Windows code page) and whether it is a
// report (code 1) or a warning.
std::string VatAnswerText(std::string_view script, std::string_view answer, bool& found);
void CheckVatIdOnline(std::string_view taxId);

// ---- Version ----
void CheckForNewVersion();

// ---- Clock ----
struct TServerTime {
  common::TDayNumber date = 0;  // local date at the server's time
  common::TTimeOfDay time = 0;  // local time of day, seconds
  bool summer = false;
};
// The summer period: from the last Sunday of March to the last Sunday of
// October of the date's year, both included.
bool InSummerPeriod(common::TDayNumber date);
// The daytime answer (a line feed, then the date "rr-mm-dd", a year of this
// century, at characters 7 to 14 and the time "hh:mm:ss" at 16 to 23, in
// UTC) with the service time
// added in whole seconds, as local time (one hour ahead, two in the summer
// period), the date following across midnight. False when the answer does
// not begin with a line feed or holds no date and time.
bool ServerLocalTime(std::string_view answer, uint32_t serviceMs, TServerTime& result);
// The server's time as seconds since 1 January 1970 UTC: the local time
// less its one hour (two in the summer period).
int64_t ServerUtcSeconds(const TServerTime& server);
// The clock's report once the computer's clock is set: "Nastavení
// provedeno.", the date and time set and the service time.
std::string ClockSetText(const TServerTime& server, uint32_t serviceMs);
// The clock's report when the system refused to set it: the server's time
// and the difference to the computer's clock.
std::string ClockReportText(const TServerTime& server, common::TDayNumber localDate, common::TTimeOfDay localTime,
                            uint32_t serviceMs);
void SetClockFromTimeServer();

// ---- Company lookup ----
// The tag of a line (up to and including its last "%"), the rest left in
// line; a line without "%" gives an empty tag.
std::string SplitLookupTag(std::string& line);
// The listing's lines of one answer line (Kamenický); section and item are
// the states of the whole file (0 at its start). Lines end in CR LF; a part
// of the firm's name is written with a blank and no line end.
void WriteFirmLookupLine(char& section, char& item, std::string line, std::string& listing);
// The answer file into OBJEKT.LST beside it; fileName becomes the listing's
// name when it got that far.
void ConvertFirmLookupAnswer(std::string& fileName);
void LookUpFirmById(std::string_view firmId);

// ---- Exchange rates ----
// The date of the last query, "dD.mM.RRRR".
std::string& ExchangeRateListDate();
// The 80-column report line of one answer line (fields split at "|").
std::string ExchangeRateLine(std::string_view line);
void ExchangeRateListHeader();
void WriteExchangeRateListing(std::string_view fileName);
void DownloadExchangeRateList();

}  // namespace orb::internet
