/*
 * Keeps the VAT settings file and selects from it the setting valid on a date.
 * SelectVatRatesForDate opens the file when needed, finds the newest setting not later than the
 * date and copies it to the current setting and the installation record, from which other modules
 * read. Both copies live in memory, so a selection outlasts the closing of the file. Opening an
 * empty file first fills it with the defaults. The file, its two buffers and the flags are shared
 * through VatSettings, and the rate texts and labels follow whatever was selected last.
 */
#include "invoices/core/vat_settings.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/code_list.h"
#include "invoices/core/services.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "base/program_hooks.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/enum_names.h"
#include "common/periods.h"

namespace orb::invoices {

namespace {

constexpr int kOpenFailedHalt = 501;

using codelists::Cut;
using codelists::Pad;

uint8_t* Bytes(TVatSettingsRecord* r) { return reinterpret_cast<uint8_t*>(r); }

common::TDayNumber D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }

// One default record: the accounts in the order of the record (26 .. 75).
TVatSettingsRecord DefaultRecord(std::string_view country, common::TDayNumber from, double reduced, double basic,
                                 uint8_t unit, uint8_t direction, std::string_view basicSuffix, bool buyerAccounts) {
  TVatSettingsRecord r{};
  r.Country = Cut(country, 2);
  r.ValidFrom = from;
  r.ReducedRate = reduced;
  r.BasicRate = basic;
  r.RoundingOn = 1;
  r.RoundingUnit = unit;
  r.RoundingDirection = direction;
  // The suffix follows the basic rate and completes the account numbers: "19" gives 343019, 343119
  // and 343419. Input and output use the same accounts.
  const std::string b(basicSuffix);
  r.InputReduced = "343005";
  r.InputBasic = "3430" + b;
  r.ImportReduced = "343105";
  r.ImportBasic = "3431" + b;
  // Settings without accounts for the tax the buyer declares hold six zeros in both fields.
  r.BuyerReduced = buyerAccounts ? "343405" : "000000";
  r.BuyerBasic = buyerAccounts ? "3434" + b : "000000";
  r.OutputReduced = "343005";
  r.OutputBasic = "3430" + b;
  return r;
}

// The accounts the 2004 setting names, stored into the chart.
void StoreDefaultAccountsInChart() {
  // The chart is not opened for this; when it is closed, the accounts are left out.
  if (!IsDoubleEntryAccounting() || !codelists::IsChartOpen()) return;
  struct TAccountName {
    const char* account;
    std::string_view name;
  };
  static constexpr TAccountName kAccounts[] = {
      {"343405", "Dan z přidané hodnoty - 5 % - přiznaná na vstupu - běžný měsíc"_kam},
      {"343419", "Dan z přidané hodnoty - 19 % - přiznaná na vstupu - běžný měsíc"_kam},
      {"343019", "Dan z přidané hodnoty - 19 % - běžný měsíc"_kam},
      {"343119", "Dan z přidané hodnoty - 19 % - z dovozu - běžný měsíc"_kam},
  };
  for (const TAccountName& a : kAccounts) {
    codelists::TAccountRecord r{};
    r.SuAu = a.account;
    r.Name = a.name;
    codelists::NormalizeAccountRecord(r);
    recfile::SaveRecord(codelists::Chart().File, reinterpret_cast<const uint8_t*>(&r));
  }
  // The single saves are not checked, so the status is reset here to keep a failed one from
  // reaching the caller's next operation.
  recfile::ResetEngineStatus();
}

// Spreads one record over the two in-memory copies. WithVatRatesOfDate saves and restores exactly
// these fields, so a field added here must be added there as well. The two buyer accounts go only
// to the current setting.
void CopyToCurrent(const TVatSettingsRecord& r) {
  TCurrentVatSetting& c = CurrentVatSetting();
  c.ValidFrom = r.ValidFrom;
  c.ReducedRate = r.ReducedRate;
  c.BasicRate = r.BasicRate;
  c.RoundingOn = r.RoundingOn != 0;
  c.RoundingUnit = r.RoundingUnit;
  c.RoundingDirection = r.RoundingDirection;
  c.InputReduced = r.InputReduced.str();
  c.InputBasic = r.InputBasic.str();
  c.ImportReduced = r.ImportReduced.str();
  c.ImportBasic = r.ImportBasic.str();
  c.BuyerReduced = r.BuyerReduced.str();
  c.BuyerBasic = r.BuyerBasic.str();
  c.OutputReduced = r.OutputReduced.str();
  c.OutputBasic = r.OutputBasic.str();
  // The installation record keeps the setting in use (its date, rates and
  // rounding) for the modules that read it from there; the posting and
  // linking routines read the six accounts from the installation settings.
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.VatValidFrom = r.ValidFrom;
  ins.VatReducedRate = r.ReducedRate;
  ins.VatStandardRate = r.BasicRate;
  ins.VatRoundingFlags[0] = r.RoundingOn;
  ins.VatRoundingFlags[1] = r.RoundingUnit;
  ins.VatRoundingFlags[2] = r.RoundingDirection;
  ins.UcDPH_Tuz5in = r.InputReduced.view();
  ins.SuAuDphTuz23in = r.InputBasic.view();
  ins.SuAuDphZah5in = r.ImportReduced.view();
  ins.SuAuDphZah23in = r.ImportBasic.view();
  ins.SuAuDphTuz5out = r.OutputReduced.view();
  ins.SuAuDphTuz23out = r.OutputBasic.view();
}

std::string TwoDigits(double rate, char fill) {
  // Rates are shown as whole percents, halves rounded away from zero: 5 gives "05" or " 5"
  // depending on the fill, 5.5 gives 6.
  const long v = std::lround(rate);
  char b[16];
  std::snprintf(b, sizeof b, fill == '0' ? "%02ld" : "%2ld", v);
  return b;
}

}  // namespace

TCurrentVatSetting& CurrentVatSetting() {
  static TCurrentVatSetting s;
  return s;
}

TVatSettingsState& VatSettings() {
  static TVatSettingsState s;
  return s;
}

void ResetVatSettings() {
  // The file has to be closed first: the next line overwrites the pointers to it and to the
  // buffers, which could then no longer be freed.
  CloseVatSettingsFile();
  VatSettings() = TVatSettingsState{};
  CurrentVatSetting() = TCurrentVatSetting{};
}

std::string VatSettingsFolder() {
  TVatSettingsState& s = VatSettings();
  std::string folder = shell::ProgramDirectory();
  std::string where(std::string_view("adresáři programu"_kam));
  // An empty program directory is tested as the current one.
  if (::access(shell::NativePath(folder.empty() ? "." : folder).c_str(), W_OK) != 0) {
    // Trailing separators are cut off because InitVatSettingsFile joins the file name with a
    // backslash of its own.
    std::string working = shell::GetWorkingFolder();
    while (!working.empty() && (working.back() == '\\' || working.back() == '/')) working.pop_back();
    if (!working.empty()) folder = working;
    where = std::string_view("adresáři sdílených dat (adresář programu nelze zapisovat)"_kam);
  }
  // The flag keeps the log to one line although the folder is asked for at every opening.
  // ResetVatSettings clears it, so the line can then appear again.
  if (!s.FolderLogged) {
    s.FolderLogged = true;
    WriteProgramLogLine(std::string("Nastavení DPH: soubor DPH_NAST v "_kam) + where + " " + folder);
  }
  return folder;
}

std::string HomeCountryCode() {
  std::string c = Cut(shell::GlobalSettings().KodZemePuvodu_2, 2);
  while (!c.empty() && c.back() == ' ') c.pop_back();
  // The code is padded back to two characters because it forms the front of the file's key; a
  // shorter one would shift the date behind it.
  return c.empty() ? std::string("CZ") : Pad(c, 2);
}

// Only describes the file and sets it up; OpenVatSettingsFile does the opening. The callbacks
// capture nothing and reach the shared state through VatSettings.
void InitVatSettingsFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = std::string("Nastavení DPH"_kam);
  c.fileName = VatSettingsFolder() + "\\" + kVatSettingsFileName;
  c.keyCount = 1;
  c.recordLength = kVatSettingsRecordLength;
  c.keyBuilder = BuildVatSettingsKey;
  c.describeKeys = DescribeVatSettingsKeys;
  c.convert = ConvertVatSettingsRecord;
  // F2 asks for a text and filters the list with a test that lets every
  // setting through; the search by country is the list's search screen.
  c.rowFilter = [](const uint8_t*) { return true; };
  // The list's frame follows every mark and unmark.
  c.markCounter = [](bool marked) {
    TVatSettingsState& s = VatSettings();
    s.MarkCount += marked ? 1 : -1;
    codelists::ShowBrowseFrameInfo(s.File, VatSettingsMarkCountText(s.MarkCount), s.MarkCount > 0);
  };
  c.markCounterReset = [] { VatSettings().MarkCount = 0; };
  SetupCodeListFile(file, c);
}

// All three signs are needed: the record buffer, the file descriptor and the mark of an open file.
// A descriptor alone can belong to a file that is set up but not open.
bool IsVatSettingsFileOpen() {
  const TVatSettingsState& s = VatSettings();
  return s.Record != nullptr && s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

void OpenVatSettingsFile() {
  TVatSettingsState& s = VatSettings();
  if (IsVatSettingsFileOpen()) return;
  // A descriptor or buffers left from a state that does not count as open are released before new
  // ones are made; otherwise they would leak.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  delete s.Record;
  delete s.Work;
  s.Record = new TVatSettingsRecord{};
  s.Work = new TVatSettingsRecord{};
  InitVatSettingsFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
  // Two stations that open an empty file at once: the test and the writes
  // stand in one write section, and the records are stored by key.
  recfile::BeginRecordFileWrite(s.File);
  // The status is tested too, so that defaults are not written when the write section could not be
  // entered.
  if (recfile::EngineStatus().ok && recfile::KeyCount(s.File, 1) == 0) {
    WriteDefaultVatSettings();
    // Has to follow the defaults, because it copies the record of 01.05.2004 that they have just
    // stored.
    AddVatSettingFrom2005();
  }
  recfile::EndRecordFileWrite(s.File);
  recfile::ResetEngineStatus();
}

// Can be called repeatedly: the pointers are cleared and a missing descriptor ends the routine.
// The current setting and the installation record are not touched, and callers rely on this when
// they close right after selecting.
void CloseVatSettingsFile() {
  TVatSettingsState& s = VatSettings();
  delete s.Record;
  delete s.Work;
  s.Record = s.Work = nullptr;
  if (s.File == nullptr) return;
  // Closing comes before disposing, as the descriptor is still needed for it.
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
}

// Needs the open file and its work buffer. Each record passes through that buffer, so its former
// content is lost.
void WriteDefaultVatSettings() {
  TVatSettingsState& s = VatSettings();
  const std::string home = HomeCountryCode();
  const TVatSettingsRecord defaults[] = {
      DefaultRecord(home, D(1, 1, 1993), 5, 23, 0, 1, "23", false),
      DefaultRecord(home, D(1, 8, 1993), 5, 23, 1, 0, "23", false),
      DefaultRecord(home, D(1, 1, 1995), 5, 22, 1, 0, "22", false),
      DefaultRecord(home, D(1, 5, 2004), 5, 19, 1, 0, "19", true),
  };
  for (const TVatSettingsRecord& r : defaults) {
    *s.Work = r;
    recfile::SaveRecord(s.File, Bytes(s.Work));
  }
  StoreDefaultAccountsInChart();
}

void AddVatSettingFrom2005() {
  TVatSettingsState& s = VatSettings();
  int32_t number = 0;
  // An existing record of this date is kept as it is, including any changes made to it. The
  // country is the fixed "CZ", not the firm's own: defaults stored under another code have no
  // matching 2004 record, and nothing is added.
  if (recfile::FindKeyExact(s.File, std::string("CZ") + recfile::LongKey(D(1, 1, 2005)), number, 1)) return;
  // The search that found nothing leaves a status behind, which must not be carried into the next
  // lookup.
  recfile::ResetEngineStatus();
  if (!recfile::FindKeyExact(s.File, std::string("CZ") + recfile::LongKey(D(1, 5, 2004)), number, 1) ||
      !recfile::ReadRecordAt(s.File, Bytes(s.Work), number)) {
    recfile::ResetEngineStatus();
    return;
  }
  // Only the date and two rounding fields change; the rates and accounts are carried over from
  // 2004.
  s.Work->ValidFrom = D(1, 1, 2005);
  s.Work->RoundingUnit = 0;
  s.Work->RoundingDirection = 1;
  recfile::SaveRecord(s.File, Bytes(s.Work));
}

bool IsVatSettingForCountry(std::string_view key, std::string_view country) {
  // A key shorter than two characters never matches. The length of the country is limited before
  // the cut, so a shorter code is compared whole and fails against the two characters of the key.
  return key.size() >= 2 && key.substr(0, 2) == country.substr(0, std::min<size_t>(2, country.size()));
}

// The file is left open afterwards, so a caller that wants it closed must do that itself.
// SettingInUse is not set here; that is left to the callers that stand for a document or the
// period.
int32_t SelectVatRatesForDate(int32_t date) {
  // A zero date leaves before the accession flag, the file or the current setting is touched.
  if (date == 0) return 0;
  TVatSettingsState& s = VatSettings();
  s.AfterEuAccession = date >= common::PeriodSettings.euEntryDate;
  const std::string country = HomeCountryCode();
  OpenVatSettingsFile();
  recfile::ClearKeyPosition(s.File, 1);
  const std::string searched = country + recfile::LongKey(date);
  std::string key = searched;
  int32_t number = 0;
  bool found = SearchKeyNotBelow(s.File, key, number, 1);
  if (!found) {
    recfile::ResetEngineStatus();
    recfile::ClearKeyPosition(s.File, 1);  // a step back then reaches the last key
  }
  // Unless a setting begins exactly on the date, the valid one is the entry before the place
  // found. With the defaults, 15.06.2003 lands on 01.05.2004 and steps back to 01.01.1995 with 22
  // %; a date in 2010 finds nothing and steps back from the end to 01.01.2005.
  if (!found || key != searched) {
    if (!recfile::PrevKeyEntry(s.File, key, number, 1)) {
      recfile::ResetEngineStatus();
      return 0;
    }
  }
  // For a date before the country's first setting, the step back can land on another country's
  // record, which must not be used.
  if (!IsVatSettingForCountry(key, country)) return 0;
  if (!recfile::ReadRecordAt(s.File, Bytes(s.Work), number)) {
    recfile::ResetEngineStatus();
    return 0;
  }
  // Copied only after a successful read, so every exit with 0 leaves the former rates and accounts
  // in force.
  CopyToCurrent(*s.Work);
  return number;
}

int32_t SelectVatRatesForDocument(int32_t taxableSupplyDate, int32_t issueDate) {
  const int32_t n = SelectVatRatesForDate(taxableSupplyDate != 0 ? taxableSupplyDate : issueDate);
  // Stored even when it is 0, so a document without a valid setting does not keep the number of
  // the one before.
  VatSettings().SettingInUse = n;
  return n;
}

bool WithVatRatesOfDate(int32_t date, const std::function<bool()>& check) {
  TVatSettingsState& s = VatSettings();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // Taken before the selection, which opens the file itself; afterwards it could no longer be told
  // who opened it.
  const bool open = IsVatSettingsFileOpen();
  const TCurrentVatSetting current = CurrentVatSetting();
  const bool afterEu = s.AfterEuAccession;
  const auto validFrom = ins.VatValidFrom;
  const auto reduced = ins.VatReducedRate;
  const auto basic = ins.VatStandardRate;
  uint8_t rounding[sizeof ins.VatRoundingFlags];
  std::memcpy(rounding, ins.VatRoundingFlags, sizeof rounding);
  const auto in5 = ins.UcDPH_Tuz5in, in23 = ins.SuAuDphTuz23in, imp5 = ins.SuAuDphZah5in, imp23 = ins.SuAuDphZah23in,
             out5 = ins.SuAuDphTuz5out, out23 = ins.SuAuDphTuz23out;
  // SettingInUse needs no saving, because this selection does not set it. When no setting applies
  // to the date, the check still runs, with the rates selected before.
  SelectVatRatesForDate(date);
  const bool result = check();
  CurrentVatSetting() = current;
  s.AfterEuAccession = afterEu;
  ins.VatValidFrom = validFrom;
  ins.VatReducedRate = reduced;
  ins.VatStandardRate = basic;
  std::memcpy(ins.VatRoundingFlags, rounding, sizeof rounding);
  ins.UcDPH_Tuz5in = in5;
  ins.SuAuDphTuz23in = in23;
  ins.SuAuDphZah5in = imp5;
  ins.SuAuDphZah23in = imp23;
  ins.SuAuDphTuz5out = out5;
  ins.SuAuDphTuz23out = out23;
  // A file that was open before stays open for its user.
  if (!open) CloseVatSettingsFile();
  return result;
}

void SelectVatRatesForCurrentPeriod() {
  const std::string& period = common::PeriodSettings.ucetniObdobi;
  // The closing periods 13 and 14 begin with December.
  if (!common::IsPeriodMonthZero(period))
    VatSettings().SettingInUse = SelectVatRatesForDate(common::PeriodStartDate(period));
  // Also reached for a period with month zero, where the former selection stays.
  CloseVatSettingsFile();
}

double GetReducedVatRate() { return CurrentVatSetting().ReducedRate; }
double GetBasicVatRate() { return CurrentVatSetting().BasicRate; }

double ReducedRateLimitValue() {
  const double limit = VatSettings().ReducedRateLimit;
  // With no limit set and a current reduced rate of 5 the result is 5, and it moves with each new
  // selection.
  return limit != 0 ? limit : GetReducedVatRate();
}

std::string FormatReducedVatRate() { return Cut(TwoDigits(GetReducedVatRate(), '0') + "%", 3); }
std::string FormatBasicVatRate() { return Cut(TwoDigits(GetBasicVatRate(), ' ') + "%", 3); }

// The four labels come out equally long, so their colons line up: 14 characters of text, 3 of rate
// and 3 of " : " make 20, within the cut at 21.
std::string FormatReducedBaseLabel() {
  return Cut(std::string("  Základ daně "_kam) + FormatReducedVatRate() + " : ", 21);
}
std::string FormatReducedVatLabel() { return Cut("          Dph " + FormatReducedVatRate() + " : ", 21); }
std::string FormatBasicBaseLabel() { return Cut(std::string("  Základ daně "_kam) + FormatBasicVatRate() + " : ", 21); }
std::string FormatBasicVatLabel() { return Cut("          Dph " + FormatBasicVatRate() + " : ", 21); }

// The columns follow VatSettingsListHeading, so a width changed here has to be changed there too.
// Both rates are filled with blanks, unlike the reduced rate in the labels: 5 and 19 give " 5%
// 19%".
std::string VatSettingsListLine(const TVatSettingsRecord& r) {
  return " " + Pad(r.Country.view(), 2) + " " + common::DateToText(common::LongDatePicture(), r.ValidFrom) + " " +
         TwoDigits(r.ReducedRate, ' ') + "% " + TwoDigits(r.BasicRate, ' ') + "% " +
         common::RoundingModeText(r.RoundingOn != 0, int8_t(r.RoundingUnit), r.RoundingDirection);
}

std::string VatSettingsListHeading() { return std::string(" ZE   DATUM OD SS% ZS% ZAOKROUHLENÍ VÝPOČTU DANĚ"_kam); }

std::string VatSettingsMarkCountText(int32_t count) {
  return std::string(" Vybráno : "_kam) + std::to_string(count) + std::string(" vět"_kam);
}

}  // namespace orb::invoices
