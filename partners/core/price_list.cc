/*
 * Keeps the invoicing price list: its stored records, keys, computed prices, VAT-rate change and
 * dBASE exchange, with one shared state holding the open file and the work record.
 * OpenPriceListFile has SetupPriceListFile register the key, conversion, exchange and rate-change
 * routines as callbacks, so much of the code runs when the list engine calls it. New, converted
 * and imported records pass through NormalizePriceListRecord, which gives key building and lookups
 * codes in one form. The price functions build on one another, from the unrounded selling price to
 * the amounts with VAT. Hooks supply VAT and stock dialogs and carry defaults that work without
 * those modules.
 */
#include "partners/core/price_list.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_item.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "ledger/core/accounting_documents_services.h"
#include "codelists/core/normalisers.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "base/progress.h"
#include "common/table_passes.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

// Views the raw record bytes in place without copying, so the reference is good only as long as
// the buffer behind it.
const TPriceListRecord& Rec(const uint8_t* p) { return RecordAt<TPriceListRecord>(p); }

std::string Code(std::string_view text, int width) { return StoredCode(text, width); }

// Keeps the characters 0 to 9 and drops the rest, so a tariff typed as "8471 30 00" becomes
// "84713000". Text without digits gives an empty string, which the caller must handle.
std::string Digits(std::string_view text) {
  std::string d;
  for (char c : text)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

}  // namespace

// The state is built on the first call and shared from then on, so a lookup that fills Record
// replaces what an earlier caller left there.
TPriceListState& PriceList() {
  static TPriceListState s;
  return s;
}

// ---- Hooks --------------------------------------------------------------------

THook<bool(double, std::string&)> CheckVatRateAllowed{[](double, std::string&) { return true; }};
// The default goes through CheckVatRateAllowed at the time of the call, so replacing that hook
// changes this check too until this one gets its own handler.
THook<bool(double, std::string&)> CheckWorkingDateVatRate{
    [](double rate, std::string& message) { return CheckVatRateAllowed(rate, message); }};
THook<bool(uint8_t&)> PickZeroVatType{
    [](uint8_t&) {
      // Without a handler the code stays as it was and false tells the field that nothing was
      // chosen.
      WriteProgramLogLine("Typ nulové sazby DPH - výběr neproveden: číselník DPH není k dispozici"_kam);
      return false;
    },
    TStandIn{"PickZeroVatType", "invoices"}};
THook<void()> ReleaseZeroVatType{[] {}};
// The default ignores the step, so the code never changes here. A negative width is raised to 0
// first, because converted to size_t it would become a huge length.
THook<std::string(uint8_t&, int, int)> ZeroVatTypeText{
    [](uint8_t& code, int, int width) { return Pad(std::to_string(code), size_t(std::max(width, 0))); }};
THook<bool(double&, double&)> AskVatRateChange{
    [](double&, double&) {
      WriteProgramLogLine("Změna sazeb DPH - neprovedeno: dialog sazeb skladu není k dispozici"_kam);
      WarningHook("Změna sazeb DPH není k dispozici: sazby nejsou zadány."_kam);
      // Both rates stay untouched and false makes ChangePriceListVatRates stop before it walks the
      // file.
      return false;
    },
    TStandIn{"AskVatRateChange", "stock"}};
// Until the stock stores its own: "POLOŽKA" padded to the item length, and a
// field of that length.

void ResetPriceListHooks() {
  CheckVatRateAllowed.Reset();
  CheckWorkingDateVatRate.Reset();
  PickZeroVatType.Reset();
  ZeroVatTypeText.Reset();
  ReleaseZeroVatType.Reset();
  AskVatRateChange.Reset();
}

// Trimming comes before cutting, so leading blanks don't use up the width and push digits out.
std::string StoredCode(std::string_view text, int width) {
  return common::RightAlignNumberOrZero(Cut(common::TrimText(text), size_t(width)), width);
}

// Cut and pad use the same length, so the result has exactly StockItemKeyLength() characters
// whether the number was too long or too short.
std::string StockItemKeyText(std::string_view item) {
  const size_t n = size_t(StockItemKeyLength());
  return Pad(Cut(item, n), n);
}

// A stock item of the price lists' displays: by store and item, or by the
// item alone (its first store) when the store is blank.
bool ReadStockItem(std::string_view store, std::string_view item, TStockItemInfo& info) {
  // A closed stock file is an ordinary case, answered with false and with info left untouched.
  if (!stock::StockItemFileIsOpen()) return false;
  recfile::TRecordFile* f = stock::StockItems().File;
  stock::TStockItem r{};
  // The search needs the number in the form the stock file stores, so it is normalised before any
  // key is built from it.
  r.SKLPOL = stock::NormalizeStockItemNumber(item);
  int32_t number = 0;
  bool found = false;
  // A store of "0" counts as blank here and also leads to the search by item alone.
  if (!common::IsBlankOrZero(store)) {
    r.SKLAD = common::RightAlignNumberOrZero(store, 5);
    // Key 1 is built by the stock file's own key builder from a record in which just the item and
    // the store are filled.
    std::string key;
    stock::BuildStockItemKey(key, reinterpret_cast<const uint8_t*>(&r), 1);
    found = recfile::FindKeyExact(f, key, number, 1);
  } else {
    // The item number opens key 1, so the first key at or after it belongs to the item's first
    // store. The search can also land on the next item when this one doesn't exist, hence the
    // comparison of the leading characters with the number asked for.
    std::string key = r.SKLPOL.str();
    found = recfile::SearchKeyAtLeast(f, key, number, 1) && key.compare(0, r.SKLPOL.size(), r.SKLPOL.view()) == 0;
  }
  // Clears the status the search left behind, so that a miss is not taken for an error by the next
  // file operation.
  recfile::ResetEngineStatus();
  // The record that carried the search values now becomes the read buffer. A failed read returns
  // before info is filled, so the caller never gets half of an item.
  if (!found || !recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), number)) {
    recfile::ResetEngineStatus();
    return false;
  }
  info.name = r.NAZEVPOL.str();
  info.store = r.SKLAD.str();
  info.basePrice = r.JEDNCENA;
  info.surchargePercent = r.ODBYTOVAPR;
  info.surchargeAmount = r.KCPRIRAZKY;
  info.sellingPrice = r.UPRJEDCENA;
  info.priceGroup = r.CENSKUPZAS;
  return true;
}

std::string StockItemColumnPicture() {
  const std::string mask = shell::InstallationRecord().MaskaSklPol.str();
  return mask.empty() ? std::string(size_t(stock::StockItemNumberLength()), 'X') : mask;
}

std::string StockItemColumnHeading() {
  // The lower limit of 7 is the length of the heading word itself, so it is padded but never cut.
  return Pad(std::string("POLOŽKA"_kam), size_t(std::clamp<int>(shell::InstallationRecord().LenMaskSklPol, 7, 20)));
}

int StockItemKeyLength() {
  // A setting outside 1 to 15, including an unset 0, falls back to the full 15 characters, the
  // length declared for key 3.
  const int n = shell::InstallationRecord().XLenSklPol;
  return n >= 1 && n <= 15 ? n : 15;
}

std::string StoredStockItem(std::string_view item) {
  const std::string t = common::TrimText(item);
  return stock::NormalizeStockItemNumber(t.empty() ? std::string_view("0") : std::string_view(t));
}

// ---- Records ------------------------------------------------------------------

void NormalizePriceListRecord(TPriceListRecord& r) {
  r.CisCenik = Code(r.CisCenik.view(), 6);
  r.NazCenik = Pad(r.NazCenik.view(), 35);
  // A blank stock item is left alone instead of being turned into "0", which lets
  // BuildPriceListKey return an empty key 3 for items not tied to the stock.
  if (!common::IsBlankOrZero(r.SklPolozka.view())) r.SklPolozka = stock::NormalizeStockItemNumber(r.SklPolozka.view());
  // Digits are extracted first and cut to 10 before padding; a tariff without digits becomes "0",
  // so the padding has a number to work on.
  std::string tariff = Digits(r.CelniSazeb.view());
  if (tariff.empty()) tariff = "0";
  r.CelniSazeb = common::ZeroPadNumber(Cut(tariff, 10), 10);
  r.Jednotka = Pad(r.Jednotka.view(), 4);
  r.Specifikac = Pad(r.Specifikac.view(), 76);
  r.CisZakaz = Code(r.CisZakaz.view(), 4);
  r.CisStroj = Code(r.CisStroj.view(), 4);
  r.CisVykon = Code(r.CisVykon.view(), 4);
  r.CisPozem = Code(r.CisPozem.view(), 5);
  r.CisStred = Code(r.CisStred.view(), 5);
  r.Jakost = Code(r.Jakost.view(), 2);
  r.OdbytCesta = Code(r.OdbytCesta.view(), 1);
  r.CisOj2 = Code(r.CisOj2.view(), 6);
  // A blank account becomes "0" before the account rules are applied, the same convention as for
  // the other codes.
  const std::string account = common::TrimText(r.UcetTrzeb.view());
  r.UcetTrzeb = codelists::NormalizeAccount(account.empty() ? std::string("0") : account);
}

void BuildPriceListKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TPriceListRecord& r = Rec(record);
  // Cleared first because an unknown key number and a blank stock item both have to leave an empty
  // key.
  result.clear();
  switch (keyNumber) {
    case 1: result = r.CisCenik.str(); break;
    // The index holds a sort key and not the name as typed, so a search by name must convert its
    // text the same way.
    case 2: result = common::MakeSortKey(Cut(r.NazCenik.view(), 35)); break;
    case 3:
      if (!common::IsBlankOrZero(r.SklPolozka.view())) result = r.SklPolozka.str();
      break;
    default: break;
  }
}

// The first numbers, 6, 35 and 15, are the key lengths and must agree with what BuildPriceListKey
// produces for the same key.
void DescribePriceListKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {35, 1, 0, 0};
  keys[3] = {15, 1, 0, 0};
}

bool ConvertPriceListRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // The stored length is kept before the copy, which takes length by reference and may change it,
  // while the test below needs the old record's size.
  const uint16_t stored = length;
  if (!codelists::CopyListRecord(oldImage, newImage, length, kPriceListRecordLength)) return false;
  TPriceListRecord& r = *reinterpret_cast<TPriceListRecord*>(newImage);
  // A record that ended before this field has no flag of its own and gets 0. In longer records
  // just the value 1 counts as set; a byte such as 32 is turned into 0.
  const uint8_t flag = stored > offsetof(TPriceListRecord, SouctovaSl) ? r.SouctovaSl : 0;
  r.SouctovaSl = flag == 1 ? 1 : 0;
  NormalizePriceListRecord(r);
  return true;
}

void SetupPriceListFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c = PriceFileSetup<PriceList, common::BracketedCountText>(
      "Ceník fakturace"_kam, shell::GetFileName(kPriceListFileCode), 2, kPriceListKeyCount, kPriceListRecordLength,
      kPriceListAccessCommand);
  c.keyBuilder = BuildPriceListKey;
  c.describeKeys = DescribePriceListKeys;
  c.convert = ConvertPriceListRecord;
  c.dbfImport = ImportPriceListDbf;
  c.dbfExport = ExportPriceListDbf;
  c.f11 = ChangePriceListVatRates;
  c.f11Caption = "Změna sazeb DPH"_kam;
  codelists::SetupCodeListFile(file, c);
  // Set after the shared set-up because it writes through file, which may be null until then. The
  // file is looked up when printing starts, not captured now.
  file->PrintCommand = [] { RunPriceListReport(PriceList().File); };
}

void OpenPriceListFile() {
  TPriceListState& s = PriceList();
  if (IsListFileOpen(s)) return;
  // A file object left from an earlier session is disposed of before a new one is set up in its
  // place; both record buffers are cleared as well, so no old item shows through.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TPriceListRecord{};
  s.Saved = TPriceListRecord{};
  SetupPriceListFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(503);
}

void ClosePriceListFile() { CloseListFile(PriceList()); }
bool IsPriceListFileOpen() { return IsListFileOpen(PriceList()); }

void NewPriceListRecord() {
  TPriceListState& s = PriceList();
  s.Record = TPriceListRecord{};
  TPriceListRecord& r = s.Record;
  // These assignments are plain "0"; NormalizePriceListRecord below brings them to their stored
  // widths.
  for (auto* t : {&r.CisZakaz, &r.CisStroj, &r.CisVykon}) *t = "0";
  r.CisPozem = "0";
  r.CisStred = "0";
  r.CisOj2 = "0";
  r.Jakost = "0";
  r.OdbytCesta = "0";
  r.UcetTrzeb = "0";
  std::string next = "1";
  // With the file closed there is nothing to search for a free number, so the item simply starts
  // at "1".
  if (IsPriceListFileOpen()) common::NextFreeNumberText(next, s.File);
  r.CisCenik = Cut(next, 6);
  NormalizePriceListRecord(r);
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

bool ReadPriceListItem(std::string_view number) {
  // Key 1 holds the number in its stored form, so the text asked for is converted the same way
  // before the lookup.
  return LookUpIntoBuffer(PriceList(), 1, [&](TPriceListRecord& r) { r.CisCenik = Code(number, 6); });
}

// ---- Prices -------------------------------------------------------------------

// Half up on the decimal value the amounts stand for: a product such as
// 0.5 × 1.21 is 0.605 in decimals but a hair below it in binary, and must
// still give 0.61.
double RoundPrice(double x) {
  // Worked on the absolute value, so negative amounts round away from zero: 0.605 gives 60.5, then
  // 61.0000001, floor 61 and 0.61, and -0.605 gives -0.61. The tiny addition lifts halves that
  // binary storage left just short.
  const double r = std::floor(std::fabs(x) * 100 + 0.5 + 1e-7) / 100;
  return x < 0 ? -r : r;
}

double PriceListSellingPriceUnrounded(const TPriceListRecord& r) {
  // The percentage applies to the base price alone and the fixed amount is added after it: 100
  // with 10 % and 5 Kč gives 115.
  return r.JednCena * (1 + r.OdbytovaPr / 100) + r.KcPrirazky;
}
double PriceListSellingPrice(const TPriceListRecord& r) { return RoundPrice(PriceListSellingPriceUnrounded(r)); }
double PriceListTotalSurcharge(const TPriceListRecord& r) {
  // The surcharge part of the same sum, rounded once at the end: for 100, 10 % and 5 Kč it is 15.
  return RoundPrice(r.JednCena * r.OdbytovaPr / 100 + r.KcPrirazky);
}
double PriceListPriceWithVat(const TPriceListRecord& r) {
  // Starts from the rounded selling price, so the result follows from the price shown: 115 at 21 %
  // gives 139.15.
  return RoundPrice(PriceListSellingPrice(r) * (1 + r.ProcentoDa / 100));
}
double PriceListVatAmount(const TPriceListRecord& r) {
  // Uses the same rounded base as the price with VAT, so 115 at 21 % gives 24.15, which added to
  // 115 makes 139.15.
  return RoundPrice(PriceListSellingPrice(r) * r.ProcentoDa / 100);
}

// Comparing rounded values absorbs small differences in how a rate is stored: 21 and 21.004 match,
// 21 and 21.01 don't.
bool SameVatRate(double a, double b) { return RoundPrice(a) == RoundPrice(b); }

// ---- VAT-rate change ----------------------------------------------------------

int32_t ReplacePriceListVatRate(recfile::TRecordFile* file, double oldRate, double newRate) {
  if (file == nullptr) return 0;
  int32_t changed = 0;
  const int32_t slots = recfile::FileSizeInRecords(file);
  // Slot 0 is skipped and records start at 1, so a size of 5 means slots 1 to 4 and a progress
  // total of 4.
  for (int32_t n = 1; n < slots; ++n) {
    progress::Show(uint32_t(n), uint32_t(slots - 1));
    TPriceListRecord r{};
    // An unreadable or deleted slot is passed over and the status cleared, so one bad slot doesn't
    // end the walk.
    if (!recfile::ReadRecordAt(file, RecordBytes(r), n) || codelists::IsDeletedSlot(RecordBytes(r))) {
      recfile::ResetEngineStatus();
      continue;
    }
    // The old image is needed twice: to see whether anything changed and to hand UpdateRecord the
    // previous contents.
    const TPriceListRecord copy = r;
    if (SameVatRate(r.ProcentoDa, oldRate)) r.ProcentoDa = newRate;
    // Unchanged records aren't written, so equal old and new rates cause no needless updates. An
    // item is counted only once its update has succeeded.
    if (std::memcmp(&r, &copy, sizeof r) != 0 &&
        recfile::UpdateRecord(file, reinterpret_cast<const uint8_t*>(&copy), RecordBytes(r), n))
      ++changed;
    recfile::ResetEngineStatus();
  }
  return changed;
}

void ChangePriceListVatRates(recfile::TRecordFile* file) {
  double oldRate = 0, newRate = 0;
  // A cancelled dialog ends here, before the progress window opens or a record is touched.
  if (!AskVatRateChange(oldRate, newRate)) return;
  progress::Open("Změna sazeb DPH"_kam);
  ReplacePriceListVatRate(file, oldRate, newRate);
  progress::Close();
  ReportHook("Oprava DPH - hotovo"_kam);
}

// ---- dBASE exchange -----------------------------------------------------------

uint8_t ClampToByte(int32_t value) { return uint8_t(std::clamp<int32_t>(value, 0, 255)); }

namespace {

// Width and decimals must be the ones DefinePriceListDbfFields declares for the field, or the text
// won't fit its column.
std::string Fixed(double x, int width, int decimals) { return common::RealToDecimalText(x, width, decimals); }

double ReadReal(const exchange::TDbfFile& dbf, std::string_view field) {
  return common::TextToReal(common::TrimText(dbf.DbfGetFieldText(field)));
}

// The fields of the price list's DBF, by which it is written and read.
void DefinePriceListDbfFields(exchange::TDbfFile& dbf) {
  // The names must match those used by the export and import callbacks letter for letter. They
  // keep to the dBASE limit of 10 characters.
  dbf.DbfAddField("CISCENIK", 'N', 6, 0);
  dbf.DbfAddField("NAZCENIK", 'C', 35, 0);
  dbf.DbfAddField("SKLPOLOZKA", 'C', 15, 0);
  dbf.DbfAddField("CELNISAZEB", 'C', 10, 0);
  dbf.DbfAddField("JEDNOTKA", 'C', 4, 0);
  dbf.DbfAddField("JEDNCENA", 'N', 13, 2);
  dbf.DbfAddField("ODBYTOVAPR", 'N', 13, 2);
  dbf.DbfAddField("PROCENTODA", 'N', 2, 0);
  dbf.DbfAddField("SPECIFIKAC", 'C', 76, 0);
  dbf.DbfAddField("CISSTRED", 'N', 5, 0);
  dbf.DbfAddField("CISVYKON", 'N', 4, 0);
  dbf.DbfAddField("CISZAKAZ", 'N', 4, 0);
  dbf.DbfAddField("CISSTROJ", 'N', 4, 0);
  dbf.DbfAddField("CISPOZEM", 'N', 5, 0);
  dbf.DbfAddField("CISOJ2", 'N', 6, 0);
  dbf.DbfAddField("JAKOST", 'N', 2, 0);
  dbf.DbfAddField("ODBYTCESTA", 'N', 1, 0);
  dbf.DbfAddField("UCETTRZEB", 'C', 6, 0);
  dbf.DbfAddField("KCPRIRAZKY", 'N', 13, 2);
  dbf.DbfAddField("NAKUPNICEN", 'N', 13, 2);
  dbf.DbfAddField("SOUCTOVASL", 'L', 1, 0);
  dbf.DbfAddField("ZAKAZSLEVY", 'L', 1, 0);
  dbf.DbfAddField("SPOTREBNID", 'N', 13, 3);
  dbf.DbfAddField("PRIZNAKPLN", 'N', 3, 0);
}

}  // namespace

void ExportPriceListDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "CENIK.DBF", "ceníku"_kam, "999999", DefinePriceListDbfFields,
                        [](exchange::TDbfFile& dbf, const uint8_t* record) {
                          const TPriceListRecord& r = Rec(record);
                          dbf.DbfSetFieldText("CISCENIK", r.CisCenik.view());
                          dbf.DbfSetFieldText("NAZCENIK", r.NazCenik.view());
                          dbf.DbfSetFieldText("SKLPOLOZKA", r.SklPolozka.view());
                          dbf.DbfSetFieldText("CELNISAZEB", r.CelniSazeb.view());
                          dbf.DbfSetFieldText("JEDNOTKA", r.Jednotka.view());
                          dbf.DbfSetFieldText("JEDNCENA", Fixed(r.JednCena, 13, 2));
                          dbf.DbfSetFieldText("ODBYTOVAPR", Fixed(r.OdbytovaPr, 13, 2));
                          dbf.DbfSetFieldText("PROCENTODA", Fixed(r.ProcentoDa, 2, 0));
                          dbf.DbfSetFieldText("SPECIFIKAC", r.Specifikac.view());
                          dbf.DbfSetFieldText("CISSTRED", r.CisStred.view());
                          dbf.DbfSetFieldText("CISVYKON", r.CisVykon.view());
                          dbf.DbfSetFieldText("CISZAKAZ", r.CisZakaz.view());
                          dbf.DbfSetFieldText("CISSTROJ", r.CisStroj.view());
                          dbf.DbfSetFieldText("CISPOZEM", r.CisPozem.view());
                          dbf.DbfSetFieldText("CISOJ2", r.CisOj2.view());
                          dbf.DbfSetFieldText("JAKOST", r.Jakost.view());
                          dbf.DbfSetFieldText("ODBYTCESTA", r.OdbytCesta.view());
                          dbf.DbfSetFieldText("UCETTRZEB", r.UcetTrzeb.view());
                          dbf.DbfSetFieldText("KCPRIRAZKY", Fixed(r.KcPrirazky, 13, 2));
                          dbf.DbfSetFieldText("NAKUPNICEN", Fixed(r.NakupniCen, 13, 2));
                          // Any nonzero flag is written as "T", and the import turns "T" into 1,
                          // so a flag stored as 2 comes back as 1.
                          dbf.DbfSetFieldText("SOUCTOVASL", r.SouctovaSl != 0 ? "T" : "F");
                          dbf.DbfSetFieldText("ZAKAZSLEVY", r.ZakazSlevy != 0 ? "T" : "F");
                          dbf.DbfSetFieldText("SPOTREBNID", Fixed(r.SpotrebniD, 13, 3));
                          dbf.DbfSetFieldText("PRIZNAKPLN", Fixed(r.PriznakPln, 3, 0));
                        });
}

void ImportPriceListDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(
      file, 1, "CENIK.DBF", "ceníku"_kam, "999999",
      [](exchange::TDbfFile& dbf, uint8_t* record) {
        TPriceListRecord& r = *reinterpret_cast<TPriceListRecord*>(record);
        const auto text = [&](std::string_view f) { return dbf.DbfGetFieldText(f); };
        // The code is trimmed because a numeric column is filled out with blanks; its stored width
        // returns with the normalising at the end.
        r.CisCenik = common::TrimText(text("CISCENIK"));
        r.NazCenik = text("NAZCENIK");
        r.SklPolozka = common::TrimText(text("SKLPOLOZKA"));
        r.CelniSazeb = common::TrimText(text("CELNISAZEB"));
        r.Jednotka = text("JEDNOTKA");
        r.JednCena = ReadReal(dbf, "JEDNCENA");
        r.OdbytovaPr = ReadReal(dbf, "ODBYTOVAPR");
        r.ProcentoDa = ReadReal(dbf, "PROCENTODA");
        r.Specifikac = text("SPECIFIKAC");
        r.CisStred = common::TrimText(text("CISSTRED"));
        r.CisVykon = common::TrimText(text("CISVYKON"));
        r.CisZakaz = common::TrimText(text("CISZAKAZ"));
        r.CisStroj = common::TrimText(text("CISSTROJ"));
        r.CisPozem = common::TrimText(text("CISPOZEM"));
        r.CisOj2 = common::TrimText(text("CISOJ2"));
        r.Jakost = common::TrimText(text("JAKOST"));
        r.OdbytCesta = common::TrimText(text("ODBYTCESTA"));
        r.UcetTrzeb = common::TrimText(text("UCETTRZEB"));
        r.KcPrirazky = ReadReal(dbf, "KCPRIRAZKY");
        r.NakupniCen = ReadReal(dbf, "NAKUPNICEN");
        // Anything but a capital "T", including an empty field, reads as not set.
        r.SouctovaSl = common::TrimText(text("SOUCTOVASL")) == "T" ? 1 : 0;
        r.ZakazSlevy = common::TrimText(text("ZAKAZSLEVY")) == "T" ? 1 : 0;
        r.SpotrebniD = ReadReal(dbf, "SPOTREBNID");
        // Read as a wide integer and limited afterwards, so 300 becomes 255 and -5 becomes 0
        // instead of wrapping round in the byte.
        r.PriznakPln = ClampToByte(common::TextToLongInt(text("PRIZNAKPLN")));
        // Must come last, once the fields are filled, because the DBF text carries neither the
        // widths nor the alignment the keys rely on.
        NormalizePriceListRecord(r);
      },
      DefinePriceListDbfFields);
}

TPriceListVisibility PriceListFieldVisibility(const TPriceListRecord& r) {
  TPriceListVisibility v;
  // The test is for exactly 0, without the rounding of SameVatRate, so a rate of 0.001 already
  // hides the zero-VAT type.
  v.zeroVatType = r.ProcentoDa.ToDouble() == 0;
  v.prices = r.SouctovaSl == 0;
  return v;
}

}  // namespace orb::partners
