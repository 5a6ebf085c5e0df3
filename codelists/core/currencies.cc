/*
 * Keeps the currency list as one shared state, a record file with two heap buffers, and decides
 * from it whether a legacy currency is converted for a period. OpenCurrencies must run first: the
 * lookups test IsCurrencyListOpen and report a closed list instead of opening it. A lookup that
 * reaches the file reads into the shared Record buffer and overwrites what stood there, including
 * a record being edited. Browse and print share the sort order, which picks the leading column of
 * a line and its heading.
 */
#include "codelists/core/currencies.h"

#include <algorithm>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/core/exchange_rates.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/paths.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;

uint8_t* Bytes(TCurrencyRecord* r) { return reinterpret_cast<uint8_t*>(r); }
const TCurrencyRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TCurrencyRecord*>(p); }

// A null file or a key outside 1 to 3 falls back to order 1, so the header and line formatting get
// a known layout.
int CurrentOrder(const recfile::TRecordFile* file) {
  return file != nullptr && file->CurrentKey >= 1 && file->CurrentKey <= 3 ? file->CurrentKey : 1;
}

// Called through the file's mark counter; it adjusts the shared count by one and redraws the frame
// text at once.
void OnCurrencyMarked(bool marked) {
  TCurrencyListState& s = CurrencyList();
  s.MarkCount += marked ? 1 : -1;
  ShowBrowseFrameInfo(s.File, CurrencyMarkCountText(s.MarkCount), s.MarkCount > 0);
}

void OnCurrencySelectionReset() { CurrencyList().MarkCount = 0; }

}  // namespace

TCurrencyListState& CurrencyList() {
  static TCurrencyListState s;
  return s;
}

// The data-file-name table names the file in the working folder; the list
// lives in the program folder beside the exchange-rate lists.
std::string CurrencyFileName() {
  const std::string name = shell::GetFileName(kCurrencyFileCode);
  // Accepts either separator, and a table entry without a folder is used whole.
  const size_t slash = name.find_last_of("\\/");
  return shell::ProgramDirectory() + "\\" + (slash == std::string::npos ? name : name.substr(slash + 1));
}

void SetupCurrencyFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = std::string("Měny"_kam);
  c.fileName = CurrencyFileName();
  c.initialOrder = 3;
  c.keyCount = 3;
  c.recordLength = kCurrencyRecordLength;
  c.keyBuilder = BuildCurrencyKey;
  c.describeKeys = DescribeCurrencyKeys;
  c.markCounter = OnCurrencyMarked;
  c.markCounterReset = OnCurrencySelectionReset;
  c.printHeader = PrintCurrencyListHeader;
  c.printLine = PrintCurrencyListLine;
  c.convert = ConvertCurrencyRecord;
  c.accessCommand = kCurrencyAccessCommand;
  SetupCodeListFile(file, c);
}

// Both the buffer and the open file are required, since the lookups dereference Record without a
// further test.
bool IsCurrencyListOpen() {
  const TCurrencyListState& s = CurrencyList();
  return s.Record != nullptr && s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

void OpenCurrencies() {
  TCurrencyListState& s = CurrencyList();
  if (IsCurrencyListOpen()) return;
  // Whatever a partly opened state left behind is released first, so the new file object and
  // buffers do not leak the old ones. Deleting a null buffer does nothing.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  delete s.Record;
  delete s.Saved;
  s.Record = new TCurrencyRecord{};
  s.Saved = new TCurrencyRecord{};
  SetupCurrencyFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
}

void CloseCurrencies() {
  TCurrencyListState& s = CurrencyList();
  delete s.Record;
  delete s.Saved;
  // The pointers are cleared before the early return, so a second close is harmless and
  // IsCurrencyListOpen answers false.
  s.Record = s.Saved = nullptr;
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
}

bool FindCurrency(std::string_view code, double& quantity, double& coefficient) {
  // The outputs are zeroed before any test, so both failure returns leave zeros and not the
  // caller's old values.
  quantity = 0;
  coefficient = 0;
  TCurrencyListState& s = CurrencyList();
  if (!IsCurrencyListOpen()) return false;
  *s.Record = TCurrencyRecord{};
  // Key 1 is searched by Kod; the record was blanked just before, so no field of an earlier lookup
  // takes part.
  s.Record->Kod = Cut(code, 3);
  if (!recfile::ReadRecordByKey(s.File, Bytes(s.Record), 1)) {
    recfile::ResetEngineStatus();
    return false;
  }
  NormalizeCurrencyRecord(*s.Record);
  quantity = s.Record->Mnozstvi;
  coefficient = s.Record->Koeficient;
  return true;
}

bool IsEuroLegacyCurrency(std::string_view code) {
  // The code's first three characters stand inside one of the twelve codes
  // (a two-letter "DE" lies in "DEM"); a piece across two of them such as
  // "M,N" does not count.
  const std::string c = Cut(code, 3);
  // An empty string is found inside every code, so without this test a blank argument would count
  // as a legacy currency.
  if (c.empty()) return false;
  // Steps of four skip a three-letter code and its separator; the bound lets the last code stand
  // without one behind it.
  for (size_t at = 0; at + 3 <= kEuroLegacyCurrencies.size(); at += 4)
    if (kEuroLegacyCurrencies.substr(at, 3).find(c) != std::string_view::npos) return true;
  return false;
}

TConversionResult ConvertCurrencyCode(std::string_view code, double& coefficient, std::string& target,
                                      std::string_view period) {
  // Coefficient and target are filled only on crConverted; with any other result they stay zero
  // and empty.
  coefficient = 0;
  target.clear();
  TCurrencyListState& s = CurrencyList();
  if (!IsCurrencyListOpen()) return crListClosed;
  const std::string c = Cut(code, 3);
  // Currencies outside the legacy set leave here, so they never need a record in the list and
  // never yield a missing-data result.
  if (c == "EUR" || !IsEuroLegacyCurrency(c)) return crNotConverted;
  *s.Record = TCurrencyRecord{};
  s.Record->Kod = c;
  if (!recfile::ReadRecordByKey(s.File, Bytes(s.Record), 1)) {
    recfile::ResetEngineStatus();
    return crMissingCurrency;
  }
  const TCurrencyRecord& r = *s.Record;
  // The record must be complete before the dates are compared. The first gap found decides the
  // result, so a record lacking both target and coefficient reports the target.
  if (common::IsBlankOrZero(r.PrevestNa.view())) return crMissingTarget;
  if (r.PlatiDo == 0) return crMissingValidTo;
  if (common::IsZeroReal(r.Koeficient)) return crMissingCoefficient;
  // The closing periods 13 and 14 belong to December of their year.
  const int month = std::clamp(common::PeriodMonth(period), 1, 12);
  const common::TDayNumber first = common::DMYToDate(1, int16_t(month), int16_t(common::YearOfPeriod(period)));
  // The first day of the period is compared, so a month in which the validity ends still counts as
  // valid. With validity to 31 December 2001, December 2001 gives crStillValid and January 2002
  // gives crConverted.
  if (first > r.PlatiDo) {
    coefficient = r.Koeficient;
    target = r.PrevestNa.str();
    return crConverted;
  }
  return crStillValid;
}

std::string CurrencyConversionText(int result) {
  // The case numbers are the values of TConversionResult and must change together with it; any
  // other number gives an empty text.
  switch (result) {
    case 0: return std::string("Měna převedena"_kam);
    case 1: return std::string("Měna se nepřevádí"_kam);
    case 2: return std::string("Měna ješte platí"_kam);
    case 3: return std::string("Měna není v číselníku"_kam);
    case 4: return std::string("V číselníku chybí měna převodu"_kam);
    case 5: return std::string("V číselníku chybí datum platnosti měny"_kam);
    case 6: return std::string("V číselníku chybí koeficient převodu měny"_kam);
    case 7: return std::string("Čísleník měn není otevřen"_kam);
    default: return std::string();
  }
}

std::string NormalizeCurrencyCode(std::string_view code) {
  std::string c = Cut(code, 3);
  if (common::IsBlankOrZero(c)) c = "0";
  return Pad(c, 3);
}

// The sorted column comes first, and the layouts must stay in step with CurrencyListHeaderText. A
// three-character Kod and its two blanks span the heading "MĚNA" and the blank after it.
std::string FormatCurrencyListLine(const TCurrencyRecord& r, int order) {
  const std::string name = Pad(r.Nazev.view(), 30);
  std::string line;
  if (order == 2) line = " " + r.CiselnyKod.str() + " " + r.Kod.str() + "  " + name;
  else if (order == 3) line = " " + name + " " + r.Kod.str() + "  " + r.CiselnyKod.str();
  else line = " " + r.Kod.str() + "  " + r.CiselnyKod.str() + " " + name;
  return line + RateColumnsText(r.Kod.view());
}

std::string CurrencyListHeaderText(int order) {
  std::string h;
  if (order == 2) h = std::string(" KÓD MĚNA NÁZEV MĚNY                     "_kam);
  else if (order == 3) h = std::string(" NÁZEV MĚNY                     MĚNA KÓD "_kam);
  else h = std::string(" MĚNA KÓD NÁZEV MĚNY                     "_kam);
  return h + RateColumnsHeader();
}

void CycleCurrencyOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  // Goes round 1, 2, 3, 1. The key text is then rebuilt from the record buffer, because text built
  // for the former index does not fit the new one.
  file->CurrentKey = file->CurrentKey >= 3 ? 1 : file->CurrentKey + 1;
  if (CurrencyList().Record != nullptr)
    BuildCurrencyKey(file->CurrentKeyText, Bytes(CurrencyList().Record), file->CurrentKey);
}

void PrintCurrencyListHeader() {
  common::PrintPageHeaderWide(std::string("Měna"_kam), "", "");
  common::WriteReportTitleLine(CurrencyListHeaderText(CurrentOrder(CurrencyList().File)));
}

bool PrintCurrencyListLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(FormatCurrencyListLine(Rec(record), CurrentOrder(file)));
  return true;
}

std::string CurrencyMarkCountText(int32_t count) {
  std::string ending = count == 1 ? "a" : count >= 2 && count <= 4 ? "y" : "";
  std::string n = std::to_string(count);
  // Blanks go in front, so the number is right-aligned in four places: 12 becomes "  12". Longer
  // numbers are not cut.
  if (n.size() < 4) n.insert(0, 4 - n.size(), ' ');
  return std::string(" Vybráno : "_kam) + n + std::string(" vět"_kam) + ending;
}

}  // namespace orb::codelists
