/*
 * Keeps dated currency rates in eight record files and answers which rate applies on a day. One
 * state object, reached through ExchangeRates(), holds the file handles, the current list number
 * and the record buffers; opening a list makes it current, and printing and the DBF exchange then
 * work on that one. Lookups and the closing open a closed list for the time of the call and put
 * the current number back. Amount conversion first replaces a legacy currency, then revalues by
 * the balance-day list. Codes are upper-cased to three characters, which the keys depend on.
 */
#include "codelists/core/exchange_rates.h"

#include <cmath>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/code_list.h"
#include "codelists/core/units.h"
#include "codelists/core/currencies.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/count_text.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/record_access.h"
#include "common/report_hooks.h"
#include "exchange/core/dbf_exchange.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;
// Two whole digits, the point and eight decimals make 11 characters. TrimRateDecimals and the
// 12-character rate columns count on this width.
constexpr std::string_view kRatePicture = "##.########";

uint8_t* Bytes(TExchangeRateRecord* r) { return reinterpret_cast<uint8_t*>(r); }
const TExchangeRateRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TExchangeRateRecord*>(p); }

bool ValidKind(int kind) { return kind >= 0 && kind < kRateListCount; }

// Gives the stored form of a code, so that "eur" finds "EUR". The fixed three characters also let
// the lookups compare the start of a key with the code.
std::string UpperCode(std::string_view code) { return Pad(common::KamUpCaseText(Cut(code, 3)), 3); }

bool IsMarkerCode(std::string_view code) { return code == kBalanceDayMarkerCode; }

// Remembers the current list number and, when the list was closed, opens it
// for the time of a call.
class TListForCall {
 public:
  // The current number is taken in the initialiser because OpenExchangeRateList overwrites it. The
  // kind must be a valid list number, as File() uses it as an index without a check.
  explicit TListForCall(TRateListKind kind) : kept_(ExchangeRates().Current), kind_(kind) {
    opened_ = !IsRateListOpen(kind);
    if (opened_) OpenExchangeRateList(kind);
  }
  // Closes the list only if this object opened it, so a nested use leaves the outer one's file
  // open. A handle taken from File() must therefore not outlive the object that opened the list.
  ~TListForCall() {
    if (opened_) CloseExchangeRateList(kind_);
    ExchangeRates().Current = kept_;
  }
  recfile::TRecordFile* File() const { return ExchangeRates().Files[kind_]; }

 private:
  TRateListKind kept_, kind_;
  bool opened_ = false;
};

// One counter serves the eight lists, and the count is shown on the frame of the current list, so
// Current has to name the list being marked.
void OnRateMarked(bool marked) {
  TExchangeRateState& s = ExchangeRates();
  s.MarkCount += marked ? 1 : -1;
  // The rate lists count their marks as the units of measure do: "[n]".
  ShowBrowseFrameInfo(s.Files[s.Current], common::BracketedCountText(s.MarkCount), s.MarkCount > 0);
}

void OnRateSelectionReset() { ExchangeRates().MarkCount = 0; }

}  // namespace

TExchangeRateState& ExchangeRates() {
  static TExchangeRateState s;
  return s;
}

// Number 3 gives KURZLI_3. Number 0 and numbers outside the known lists give the main stem
// KURZLIST.
std::string RateListFileStem(int kind) {
  if (kind >= 1 && kind <= 5) return "KURZLI_" + std::to_string(kind);
  if (kind == kBalanceDayRateList) return "KURZLI_X";
  if (kind == kIntrastatRateList) return "KURZLI_I";
  return "KURZLIST";
}

// The name has no extension; the code that needs a single file adds ".DAT" or ".IX" to it.
std::string RateListFileName(int kind) { return shell::ProgramDirectory() + "\\" + RateListFileStem(kind); }

std::string RateListName(int kind) {
  static constexpr std::string_view kDefaults[6] = {"pro ostatní doklady"_kam,   "pro přijaté faktury"_kam,
                                                    "pro vystavené faktury"_kam, "pro banku"_kam,
                                                    "pro pokladnu"_kam,          "pro účetní doklady"_kam};
  // A name from the global settings wins over the built-in one and is cut to 30 characters; an
  // empty setting falls back to the default.
  if (kind >= 0 && kind <= 5) {
    const std::string& set = shell::GlobalSettings().TextKurzu[kind];
    return set.empty() ? std::string(kDefaults[kind]) : Cut(set, 30);
  }
  if (kind == kBalanceDayRateList) return std::string("pro rozvahové dny"_kam);
  if (kind == kIntrastatRateList) return "pro IntraStat";
  return std::string();
}

std::string RateListTitle(int kind) {
  if (kind >= 0 && kind <= 5) return std::string("Kurzový lístek"_kam);
  if (kind == kBalanceDayRateList) return std::string("Rozvahové dny"_kam);
  if (kind == kIntrastatRateList) return "IntraStat";
  return std::string();
}

TRateListKind RateListOfDocumentType(TRateDocumentType type) {
  // This test comes before the setting is read, so that only the types 0 to 4 serve as an index
  // into TypKurzu.
  if (type > rdAccountingDocuments) return kMainRateList;
  const uint8_t v = shell::GlobalSettings().TypKurzu[type];
  if (v <= 5) return v;
  // Only the six document lists may be chosen; a wider value would pick
  // the balance-day or Intrastat list or none at all.
  WriteProgramLogLine("Typ_Kurzu " + std::to_string(type) + ": " + std::to_string(v) + " -> 0");
  return kMainRateList;
}

// Asks each document type for its list. The answer is at most 5, so the balance-day and Intrastat
// lists never count as used here, and the main list counts only when some type is bound to it.
bool IsRateListUsed(int kind) {
  for (int t = rdReceivedInvoices; t <= rdAccountingDocuments; ++t)
    if (RateListOfDocumentType(TRateDocumentType(t)) == kind) return true;
  return false;
}

// Must run before a record's keys are built: a code stored as "eur" would give keys that a search
// for "EUR" does not meet.
void NormalizeExchangeRateRecord(TExchangeRateRecord& r) { r.Kod = UpperCode(r.Kod.view()); }

// Brings an older record image to the present length, then normalises the code, because the keys
// are built from the new image.
bool ConvertExchangeRateRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kExchangeRateRecordLength)) return false;
  NormalizeExchangeRateRecord(*reinterpret_cast<TExchangeRateRecord*>(newImage));
  return true;
}

// The first number is the key length and has to agree with BuildExchangeRateKey: a three-character
// code and a four-byte date make 7, and the text of key 3 makes 11. Four keys are described for
// every list, though SetupExchangeRateFile asks for the last two only in the balance-day list.
void DescribeExchangeRateKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {7, 0, 1, 0};
  keys[2] = {7, 0, 1, 0};
  keys[3] = {11, 0, 0, 0};
  keys[4] = {7, 0, 0, 0};
}

// Key 1 sorts by date and then code, key 2 by code and then date; the order numbers 1 and 2 of the
// printed list mean the same.
void BuildExchangeRateKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TExchangeRateRecord& r = Rec(record);
  const std::string code = Pad(r.Kod.view(), 3);
  switch (keyNumber) {
    case 1: result = recfile::LongKey(r.Datum) + code; break;
    case 2: result = code + recfile::LongKey(r.Datum); break;
    // Gives a balance-day marker one key for its month: a marker dated 31.12.2003 gets
    // "2003-12----". Other records get an empty key.
    case 3: result = IsMarkerCode(code) ? common::DateToText("rrrr-mm", r.Datum) + "-" + code : std::string(); break;
    // A balance-day rate applies from the following day, so the key holds the date plus one: a
    // rate dated 31.12.2003 is filed under 1.1.2004. FindExchangeRate adds the same day to the
    // stored date, and the two must stay in step.
    case 4: result = code + recfile::LongKey(r.Datum + 1); break;
    default: result.clear();
  }
}

void SetupExchangeRateFile(recfile::PRecordFile& file, int kind) {
  TCodeListSetup c;
  c.title = Cut(std::string("Kurzový lístek "_kam) + RateListName(kind), 30);
  c.fileName = RateListFileName(kind);
  c.initialOrder = 1;
  // Keys 3 and 4 serve the markers and the shifted dates, which only the balance-day list has.
  c.keyCount = kind == kBalanceDayRateList ? 4 : 2;
  c.recordLength = kExchangeRateRecordLength;
  c.keyBuilder = BuildExchangeRateKey;
  c.describeKeys = DescribeExchangeRateKeys;
  c.markCounter = OnRateMarked;
  c.markCounterReset = OnRateSelectionReset;
  c.printHeader = PrintExchangeRateListHeader;
  c.printLine = PrintExchangeRateListLine;
  c.convert = ConvertExchangeRateRecord;
  // ReadOnly is read once, while the file is being set up, so it must be set before the list is
  // opened. It takes away the DBF import and selects the view-only access command; the export
  // stays.
  const bool readOnly = ExchangeRates().ReadOnly;
  c.dbfImport = readOnly ? nullptr : ImportExchangeRateDbf;
  c.dbfExport = ExportExchangeRateDbf;
  c.accessCommand = readOnly ? uint16_t(kViewOnlyAccessCommand) : kExchangeRateAccessCommand;
  SetupCodeListFile(file, c);
}

// The range test comes first, so any number may be asked about without reading outside the array.
bool IsRateListOpen(int kind) { return ValidKind(kind) && ExchangeRates().Files[kind] != nullptr; }

namespace {

bool DataFileExists(int kind) {
  platform::TDosError err = platform::deNone;
  return platform::FileExists(RateListFileName(kind) + ".DAT", err);
}

// A document-type list that does not exist yet may start as a copy of the
// main list.
void OfferMainListCopy(int kind) {
  // The offer concerns only lists 1 to 5, and only while the list has no data file and the main
  // list has one. Once the list has its data file, the question is not asked again.
  if (kind < 1 || kind > 5 || DataFileExists(kind) || !DataFileExists(kMainRateList)) return;
  const std::string question = BoxedLineHook(std::string("Kurzový lístek "_kam) + RateListName(kind)) +
                               std::string("Kurzový lístek je prázdný."_kam) + "~" + "\x01" +
                               std::string("Chcete použít data z kurzového lístku pro ostatní typy dokladů?"_kam);
  if (!QuestionHook(question)) return;
  const std::string from = RateListFileName(kMainRateList), to = RateListFileName(kind);
  // The index is copied only after the data file was copied, so that no index arrives without the
  // data it belongs to.
  if (platform::CopyFile(from + ".DAT", to + ".DAT", false) == platform::deNone)
    platform::CopyFile(from + ".IX", to + ".IX", false);
}

}  // namespace

// Makes the list current and opens it; an invalid number means the main list. The new handle is
// stored over the old one, so a caller asks IsRateListOpen first. A file that cannot be opened
// stops the program.
void OpenExchangeRateList(TRateListKind kind) {
  TExchangeRateState& s = ExchangeRates();
  if (!ValidKind(kind)) kind = kMainRateList;
  s.Current = kind;
  // The two record buffers are shared: the first list to open creates them, and
  // CloseExchangeRateList frees them with the last one.
  if (s.Record == nullptr) {
    s.Record = new TExchangeRateRecord{};
    s.Saved = new TExchangeRateRecord{};
  }
  // The offer has to come before the file is opened, so that the copied files are in place when
  // the engine looks for them.
  OfferMainListCopy(kind);
  SetupExchangeRateFile(s.Files[kind], kind);
  if (!recfile::OpenRecordFile(s.Files[kind])) Halt(kOpenFailedHalt);
}

// Closing a list that is not open, or an invalid number, does nothing, which lets
// CloseAllRateLists run through the whole range.
void CloseExchangeRateList(TRateListKind kind) {
  TExchangeRateState& s = ExchangeRates();
  if (!IsRateListOpen(kind)) return;
  // A file that the engine has closed already is not closed again, but its handle still has to be
  // disposed of.
  if (!recfile::IsRecordFileClosed(s.Files[kind])) recfile::CloseRecordFile(s.Files[kind]);
  recfile::DisposeRecordFile(s.Files[kind]);
  s.Files[kind] = nullptr;
  // Clears the flag for the whole state, whichever list is closed, so it must be set again before
  // the next view-only opening.
  s.ReadOnly = false;
  // While any list is still open, the shared buffers must stay, since that list may be using them.
  for (auto* f : s.Files)
    if (f != nullptr) return;
  delete s.Record;
  delete s.Saved;
  s.Record = s.Saved = nullptr;
}

// Opens the lists that the document types are bound to and skips those already open. Afterwards
// Current names the last list opened here, or is unchanged if there was none to open.
void OpenUsedRateLists() {
  for (int k = 0; k < kRateListCount; ++k)
    if (IsRateListUsed(k) && !IsRateListOpen(k)) OpenExchangeRateList(TRateListKind(k));
}

void CloseAllRateLists() {
  for (int k = 0; k < kRateListCount; ++k) CloseExchangeRateList(TRateListKind(k));
}

bool IsBalanceDayListOpen() { return IsRateListOpen(kBalanceDayRateList); }

// Tries an exact hit on the day first and otherwise walks the currency's entries for the latest
// one not after the date. With rates of 31.50 from 1.3. and 31.80 from 10.3., a search for 5.3.
// gives 31.50, and one for 28.2. gives 0.
double FindExchangeRate(TRateListKind kind, std::string_view code, common::TDayNumber date) {
  if (!ValidKind(kind)) kind = kMainRateList;
  const std::string c = UpperCode(code);
  const bool balanceDays = kind == kBalanceDayRateList;
  const int key = balanceDays ? 4 : 2;
  // In the balance-day list a rate counts from the day after its date. A search for 31.12.2004
  // therefore returns the rate dated 31.12.2003, because the one dated 31.12.2004 starts on
  // 1.1.2005.
  const int offset = balanceDays ? 1 : 0;
  TListForCall list(kind);
  recfile::TRecordFile* file = list.File();
  TExchangeRateRecord r{};
  int32_t number = 0;
  if (recfile::FindKeyExact(file, c + recfile::LongKey(date), number, key)) {
    if (!recfile::ReadRecordAt(file, Bytes(&r), number)) return 0;
    if (r.Datum + offset == date) return r.Kurz;
  }
  // Clears the status left by the missed exact search, so that the search that follows starts
  // without it.
  recfile::ResetEngineStatus();
  // Date 0 places the start before the currency's dated entries. The search then puts the key it
  // reached into the same variable, and its first three characters tell whether that entry still
  // belongs to the currency.
  std::string found = c + recfile::LongKey(0);
  if (!recfile::SearchKeyAtLeast(file, found, number, key) || found.compare(0, 3, c) != 0 ||
      !recfile::ReadRecordAt(file, Bytes(&r), number)) {
    recfile::ResetEngineStatus();
    return 0;
  }
  const int32_t first = r.Datum + offset;
  if (first == date) return r.Kurz;
  // The date lies before the currency's first rate, so no rate applies.
  if (date < first) return 0;
  double candidate = r.Kurz;
  // Walks on to the end of the currency. The entries come in date order, so the last one that
  // passes the test below is the latest rate not after the date.
  while (recfile::NextKeyEntry(file, found, number, key) && found.compare(0, 3, c) == 0 &&
         recfile::ReadRecordAt(file, Bytes(&r), number)) {
    if (r.Datum + offset <= date) candidate = r.Kurz;
  }
  recfile::ResetEngineStatus();
  return candidate;
}

// Unlike FindExchangeRate, it wants the rate dated on the very day and does not fall back to an
// earlier one. It uses key 2, where the date is not shifted by a day.
double GetBalanceDayRate(std::string_view code, common::TDayNumber date) {
  TListForCall list(kBalanceDayRateList);
  recfile::TRecordFile* file = list.File();
  int32_t number = 0;
  TExchangeRateRecord r{};
  double rate = 0;
  if (recfile::FindKeyExact(file, UpperCode(code) + recfile::LongKey(date), number, 2) &&
      recfile::ReadRecordAt(file, Bytes(&r), number) && r.Datum == date)
    rate = r.Kurz;
  recfile::ResetEngineStatus();
  return rate;
}

// Works on the caller's values in place: code, rate and foreign amount may change, while the home
// amount is only read. A home-currency code or a zero rate leaves everything as it was.
void ConvertCurrencyAmount(std::string& code, double& rate, double& foreignAmount, double& homeAmount,
                           std::string_view period) {
  TStr<3> c(Cut(code, 3));
  if (!common::IsForeignCurrency(c) || rate == 0) return;
  // The currency list is opened only for the code conversion and is closed again if this call
  // opened it.
  const bool opened = !IsCurrencyListOpen();
  if (opened) OpenCurrencies();
  double coefficient = 0;
  std::string target;
  const TConversionResult r = ConvertCurrencyCode(code, coefficient, target, period);
  if (opened) CloseCurrencies();
  if (r == crConverted) {
    code = target;
    // The home amount stays fixed and the foreign one is worked out anew. With 3200 at home, a
    // rate of 16 and a coefficient of 2, the old amount is 200 and the new one 100.
    foreignAmount = common::IsZeroReal(rate) ? 0 : homeAmount / rate;
    foreignAmount = coefficient == 0 ? 0 : foreignAmount / coefficient;
    common::RoundToHundredths(foreignAmount);
    // The rate is taken from the rounded amount, so that amount times rate gives the home amount
    // again: 3200 / 100 = 32. An amount rounded to zero gives rate 0 instead of a division by
    // zero.
    rate = common::IsZeroAmount(foreignAmount) ? 0 : homeAmount / foreignAmount;
  } else if (r >= crMissingCurrency) {
    WarningHook(BoxedLineHook(std::string("Převod měny ["_kam) + Cut(code, 3) + "-->" + target + "]") +
                CurrencyConversionText(r));
    return;
  }
  // The balance-day revaluation: a document of an earlier year is carried at
  // the last balance-day rate before the current period's end.
  const double current =
      FindExchangeRate(kBalanceDayRateList, code, common::PeriodEndDate(common::PeriodSettings.ucetniObdobi));
  if (current == 0) return;
  // Both lookups use the code after conversion. Equal rates mean that no balance day with a
  // different rate lies between the two periods, and the document keeps its own rate. Otherwise
  // 3200 at a current rate of 31.25 becomes 102.40.
  const double own = FindExchangeRate(kBalanceDayRateList, code, common::PeriodEndDate(period));
  if (!common::RealsEqual(current, own)) {
    rate = current;
    foreignAmount = homeAmount / current;
    common::RoundToHundredths(foreignAmount);
  }
}

double RemainingInDocumentCurrency(double remaining, double rate, std::string_view code, std::string_view period) {
  if (common::IsZeroReal(rate)) return 0;
  if (!shell::GlobalSwitch("Ucetnictvi", "Saldo_KurzoveRozdily")) return remaining / rate;
  if (common::IsZeroAmount(remaining)) return 0;
  // The conversion gets copies, so only the new rate is taken from it; the foreign amount it works
  // out is dropped and the result is not rounded here.
  std::string converted(code);
  double newRate = rate, foreign = 0, home = remaining;
  ConvertCurrencyAmount(converted, newRate, foreign, home, period);
  // The conversion can return rate 0 when the foreign amount rounds to nothing, for example 0.10 /
  // 32 = 0.003. The document's own rate then prevents a division by zero.
  if (common::IsZeroReal(newRate)) newRate = rate;
  return remaining / newRate;
}

bool IsBalanceDayPeriod(std::string_view period) {
  if (common::PeriodMonth(period) != 12) return false;
  common::TDayNumber from = shell::GlobalSettings().Saldo_KurzoveRozdily_DatumOd;
  // Without a set start date the balance days begin with the year 2002.
  if (from == 0) from = common::DMYToDate(1, 1, 2002);
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(from, d, m, y);
  // Compares year and month as one number and ignores the day. With a start of 1.1.2002 the limit
  // is 200201, so December 2002 passes as 200212 and December 2001 fails as 200112.
  return common::YearOfPeriod(period) * 100 + 12 >= y * 100 + m;
}

bool IsBalanceDayProcessing() {
  const auto& values = shell::GlobalSettings().Values;
  const bool on =
      values.count("Ucetnictvi/Saldo_KurzoveRozdily") == 0 || shell::GlobalSwitch("Ucetnictvi", "Saldo_KurzoveRozdily");
  return shell::InstallationRecord().InsSaldo != 0 && on && IsBalanceDayPeriod(common::PeriodSettings.ucetniObdobi);
}

// Finds the marker record of the current balance day and adds it when there is none. Outside a
// balance-day period it returns false with date 0 and does not touch the list.
bool ReadRateListMarkRecord(common::TDayNumber& markerDate) {
  markerDate = 0;
  const std::string& period = common::PeriodSettings.ucetniObdobi;
  if (!IsBalanceDayPeriod(period)) return false;
  TListForCall list(kBalanceDayRateList);
  recfile::TRecordFile* file = list.File();
  TExchangeRateRecord r{};
  r.Kod = kBalanceDayMarkerCode;
  r.Datum = common::PeriodEndDate(period);
  TExchangeRateRecord stored = r;
  // The copy supplies the key and receives the record found. Key 3 holds only the year and month,
  // so a marker dated on another day of that December is found too, and its own date is returned.
  if (recfile::ReadRecordByKey(file, Bytes(&stored), 3)) {
    markerDate = stored.Datum;
    return true;
  }
  recfile::ResetEngineStatus();
  markerDate = r.Datum;
  return recfile::AddRecordWithKeys(file, Bytes(&r));
}

// Stamps the lock date into the balance-day records of one day, the marker included. A record with
// a nonzero Stop is then left alone by the DBF import.
void WriteClosingToRateLists(common::TDayNumber date, common::TDayNumber lockDate) {
  progress::Open(std::string("Zápis uzávěrky do kurzových lístků"_kam));
  {
    // The inner block closes the list, if it was opened here, before the progress display ends.
    TListForCall list(kBalanceDayRateList);
    recfile::TRecordFile* file = list.File();
    const int32_t last = recfile::FileSizeInRecords(file) - 1;
    uint32_t counter = 0;
    // Goes through the slots by number from 1, not through a key, so deleted slots turn up and
    // have to be skipped.
    for (int32_t n = 1; n <= last; ++n) {
      progress::Step(counter, uint32_t(last));
      TExchangeRateRecord r{};
      if (!recfile::ReadRecordAt(file, Bytes(&r), n) || IsDeletedSlot(Bytes(&r)) || r.Datum != date) continue;
      TExchangeRateRecord locked = r;
      locked.Stop = lockDate;
      // Writes straight to the slot without updating keys. This is enough because Stop is not part
      // of any key; a change of code or date could not be written this way.
      recfile::WriteRecordAt(file, Bytes(&locked), n);
    }
    recfile::ResetEngineStatus();
  }
  progress::Close();
}

std::string TrimRateDecimals(std::string_view text) {
  std::string t = Pad(text, 11);
  // Positions 5 to 10 are the third to eighth decimals; the first two stay even when zero.
  // "31.50000000" becomes "31.50" and six blanks, so the width does not change.
  for (size_t i = 10; i >= 5 && t[i] == '0'; --i) t[i] = ' ';
  return t;
}

// Shows the rate valid on the working date for each open list. A column takes 11 characters and a
// blank, the same 12 as in RateColumnsHeader, and both run through the lists in the same order.
std::string RateColumnsText(std::string_view code) {
  std::string line = " ";
  for (int k = 0; k < kRateListCount; ++k)
    if (IsRateListOpen(k))
      line +=
          common::FormatNumberPicture(kRatePicture, FindExchangeRate(TRateListKind(k), code, common::WorkingDate())) +
          " ";
  return line;
}

std::string RateColumnsHeader() {
  std::string h;
  for (int k = 0; k < kRateListCount; ++k)
    if (IsRateListOpen(k)) h += " " + std::to_string(k) + ".KURZ     ";
  return h;
}

std::string FormatExchangeRateListLine(const TExchangeRateRecord& r, int order) {
  const std::string date = common::DateToText(common::LongDatePicture(), r.Datum);
  const std::string code = r.Kod.str();
  const std::string line = order == 2 ? code + "  " + date : date + "  " + code;
  // A marker has no rate, so it shows a sign in the first column and a text in place of the
  // number.
  if (IsMarkerCode(code)) return std::string(1, char(254)) + line + "  " + std::string("ROZVAHOVÝ DEN"_kam);
  return " " + line + "  " + TrimRateDecimals(common::FormatNumberPicture(kRatePicture, r.Kurz)) + "  ";
}

std::string ExchangeRateListHeaderText(int order) {
  return (order == 2 ? std::string(" KÓD       DATUM"_kam) : std::string("      DATUM  KÓD"_kam)) +
         std::string("  KURZ MĚNY       "_kam);
}

void PrintExchangeRateListHeader() {
  const int kind = ExchangeRates().Current;
  common::PrintPageHeaderWide(RateListTitle(kind), "", "");
  // The column order follows the key the list is sorted by. The line printer makes the same
  // choice, so heading and columns agree.
  const recfile::TRecordFile* f = ExchangeRates().Files[kind];
  common::WriteReportTitleLine(ExchangeRateListHeaderText(f != nullptr && f->CurrentKey == 2 ? 2 : 1));
}

bool PrintExchangeRateListLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(FormatExchangeRateListLine(Rec(record), file != nullptr && file->CurrentKey == 2 ? 2 : 1));
  return true;
}

// ---- DBF exchange ---------------------------------------------------------------

std::string ExchangeRateDbfName(int kind) { return RateListFileStem(kind) + ".DBF"; }

void DefineExchangeRateDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("KOD_MENY", 'C', 3, 0);
  dbf.DbfAddField("DATUM_MENY", 'D', 8, 0);
  // Eight decimals in 11 characters leave two whole digits, and WriteExchangeRateToDbf has to
  // format the rate with the same sizes.
  dbf.DbfAddField("KURZ_MENY", 'N', 11, 8);
  dbf.DbfAddField("DATUM_UZAV", 'D', 8, 0);
}

namespace {
// Date 0 is written as eight blanks and blanks are read back as 0, so an unlocked record stays
// unlocked after an export and import.
std::string DbfDate(common::TDayNumber d) { return d == 0 ? std::string(8, ' ') : common::DateToText("rrrrmmdd", d); }
common::TDayNumber DateOfDbf(std::string_view text) {
  return common::TrimText(text).empty() ? 0 : common::TextToDate("rrrrmmdd", text);
}
}  // namespace

void WriteExchangeRateToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TExchangeRateRecord& r = Rec(record);
  dbf.DbfSetFieldText("KOD_MENY", r.Kod.view());
  dbf.DbfSetFieldText("DATUM_MENY", DbfDate(r.Datum));
  dbf.DbfSetFieldText("KURZ_MENY", common::RealToDecimalText(r.Kurz, 11, 8));
  dbf.DbfSetFieldText("DATUM_UZAV", DbfDate(r.Stop));
}

void ReadExchangeRateFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TExchangeRateRecord*>(record);
  r.Kod = Cut(dbf.DbfGetFieldText("KOD_MENY"), 3);
  r.Datum = DateOfDbf(dbf.DbfGetFieldText("DATUM_MENY"));
  r.Kurz = common::DecimalTextToReal(common::TrimText(dbf.DbfGetFieldText("KURZ_MENY")));
  r.Stop = DateOfDbf(dbf.DbfGetFieldText("DATUM_UZAV"));
  // Has to come last, so that codes typed in lower case in another program get the stored form.
  NormalizeExchangeRateRecord(r);
}

THook<bool()> BalanceDayImportPasswordHook{[] { return false; }};

void ImportExchangeRateDbf(recfile::TRecordFile* file) {
  const int kind = ExchangeRates().Current;
  common::TDayNumber marker = 0;
  if (kind == kBalanceDayRateList) {
    // Finds or creates the marker before the password is asked. Outside a balance-day period the
    // marker stays 0, and the filter below then passes only records dated 0.
    ReadRateListMarkRecord(marker);
    if (!BalanceDayImportPasswordHook()) return;
    const std::string question =
        BoxedLineHook(std::string("Import kurzového lístku"_kam)) +
        std::string("Jste si jistí, že importovaná data obsahují pouze změny pro rozvahový den ["_kam) + "\x01" +
        common::DateToText(common::LongDatePicture(), marker) + "]";
    if (!QuestionHook(question)) return;
  }
  exchange::ImportFromDbfEx(
      file, 2, ExchangeRateDbfName(kind), std::string("měny"_kam), "!!!", ReadExchangeRateFromDbf,
      [kind, marker](const uint8_t* record, std::string& text) {
        const TExchangeRateRecord& r = Rec(record);
        text = r.Kod.str();
        // In the balance-day list a record keeps its text only if it is dated on the marker day
        // and carries no lock date; otherwise an empty text is handed over instead of the code.
        if (kind == kBalanceDayRateList && (r.Datum != marker || r.Stop != 0)) text.clear();
      },
      [](const uint8_t* imported, uint8_t* copy, uint16_t length) {
        // A locked record keeps what it holds.
        if (Rec(copy).Stop == 0) std::memcpy(copy, imported, length);
      },
      DefineExchangeRateDbfFields);
}

// Names the target after the current list, not after the file passed in, so Current must belong to
// that file.
void ExportExchangeRateDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbfEx(file, 2, 2, ExchangeRateDbfName(ExchangeRates().Current), std::string("měny"_kam), "!!!",
                          DefineExchangeRateDbfFields, WriteExchangeRateToDbf,
                          [](const uint8_t* record, std::string& text) { text = Rec(record).Kod.str(); });
}

}  // namespace orb::codelists
