/*
 * Keeps one supplier file with its current record buffer and gives the list engine its callbacks:
 * key building, key description, conversion of old records and setup. Converted and new records go
 * through NormalizeSupplierRecord, because BuildSupplierKey takes the number, company id and tax
 * id just as they stand in the record. The table hooks have to be installed before the setup runs,
 * since SetupSupplierFile copies them at that moment. The name lookups load into the same current
 * record that InitNewSupplierRecord fills, so an unsaved supplier there does not survive a lookup.
 */
#include "partners/core/suppliers.h"

#include <cstring>
#include <functional>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "codelists/core/payment_forms.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/marks.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/number_text.h"
#include "common/table_passes.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

const TSupplierRecord& Rec(const uint8_t* p) { return RecordAt<TSupplierRecord>(p); }

std::string ZeroWhenBlank(std::string_view text) {
  return common::IsBlankOrZero(text) ? std::string("0") : std::string(text);
}

// The cut comes before the blank test, so a text whose first six characters are blank or zero
// becomes number 0 whatever follows them.
std::string Number(std::string_view number) { return common::RightAlignNumber(ZeroWhenBlank(Cut(number, 6)), 6); }

// The payment-key form of an account or symbol: no blanks, no dashes, no
// leading zeros.
std::string PaymentKeyPart(std::string_view text) {
  // "000019-123 400" gives "19123400". A text of zeros, blanks and dashes gives an empty string,
  // which is how key 3 recognises a missing account.
  std::string r;
  for (char c : text)
    if (c != ' ' && c != '-' && !(r.empty() && c == '0')) r += c;
  return r;
}

}  // namespace

TSupplierFileState& SupplierFile() {
  static TSupplierFileState s;
  return s;
}

TSupplierTableHooks& SupplierTableHooks() {
  static TSupplierTableHooks h;
  return h;
}

// Blank numbers, accounts, ids and SpecSymb become "0" before they are formatted, so these fields
// are not stored blank. Typ and FyzOsoba are not touched here; callers set them themselves.
void NormalizeSupplierRecord(TSupplierRecord& r) {
  common::CountryCodeOrDefault(r.Zeme);
  r.CisDoda = Number(r.CisDoda.view());
  r.SuAuDoda = codelists::NormalizeAccount(ZeroWhenBlank(r.SuAuDoda.view()));
  r.IcoDoda = codelists::NormalizeCompanyId(ZeroWhenBlank(r.IcoDoda.view()));
  r.DicDoda = Pad(ZeroWhenBlank(r.DicDoda.view()), 16);
  r.FormaUhr = Pad(r.FormaUhr.view(), 1);
  r.Oblast = Pad(r.Oblast.view(), 5);
  r.FinUrad = Pad(r.FinUrad.view(), 25);
  r.UcetBa = codelists::FormatBankAccountNumber(r.UcetBa.view());
  r.KodBanky = codelists::NormalizeBankCode(r.KodBanky.view());
  r.SpecSymb = common::RightAlignNumber(ZeroWhenBlank(r.SpecSymb.view()), 16);
  for (TStr<25>* t : {&r.NazDoda1, &r.NazDoda2, &r.Adresa1}) *t = Pad(t->view(), 25);
  r.Psc = codelists::NormalizePostalCode(r.Psc.view());
  r.Adresa2 = Pad(r.Adresa2.view(), 25);
  r.SZastupce = Pad(r.SZastupce.view(), 25);
  for (TStr<15>* t : {&r.STelefon, &r.SFax, &r.OTelefon, &r.OFax}) *t = codelists::TrimAndPad15(t->view());
  r.OZastupce = Pad(r.OZastupce.view(), 25);
  r.NazBanky = Pad(r.NazBanky.view(), 25);
  r.ObecBanky = Pad(r.ObecBanky.view(), 25);
}

// The result is cleared first, so an unknown key number leaves an empty key. Keys 1, 4 and 5 are
// the stored texts unchanged, so the record has to be normalised beforehand or equal suppliers get
// different keys.
void BuildSupplierKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TSupplierRecord& r = Rec(record);
  result.clear();
  switch (keyNumber) {
    case 1: result = r.CisDoda.str(); break;
    case 2: result = common::MakeSortKey(Cut(r.NazDoda1.view(), 35) + Cut(r.Adresa2.view(), 20)); break;
    case 3: {
      // A supplier without an account has no payment triple: a second one
      // could never be saved in a unique index.
      const std::string account = PaymentKeyPart(r.UcetBa.view());
      // The bank code keeps its leading zeros, the other two parts lose theirs: account
      // "0019-2000", bank "0800" and symbol "0" give "1920000800".
      if (!account.empty()) result = account + r.KodBanky.str() + PaymentKeyPart(r.SpecSymb.view());
      break;
    }
    case 4: result = r.IcoDoda.str(); break;
    case 5: result = r.DicDoda.str(); break;
    default: break;
  }
  if (result.size() > size_t(recfile::kMaxKeyText)) result.resize(recfile::kMaxKeyText);
}

// The first number is the key length and has to cover what BuildSupplierKey produces: key 3 is 16
// characters of account, 4 of bank code and 16 of symbol, together 36.
void DescribeSupplierKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {55, 1, 0, 0};
  keys[3] = {36, 0, 0, 0};
  keys[4] = {8, 1, 1, 0};
  keys[5] = {16, 1, 0, 0};
}

bool LooksLikeCustomsOffice(std::string_view name1, std::string_view name2) {
  // The lines are joined without a blank, so a word broken between the two name lines is still
  // found. "Celní" and "úřad" give "CELNIURAD", which holds both parts.
  std::string joined = common::TrimText(name1) + common::TrimText(name2);
  for (char& c : joined) c = common::KamUpCase(common::AsciiLetter(c));
  const auto has = [&](std::string_view w) { return joined.find(w) != std::string::npos; };
  return has("CELNICE") || (has("CELNI") && has("URAD"));
}

bool ConvertSupplierRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // The old length is kept before the copy is handed the variable, because the country test below
  // depends on how long the stored record was.
  const uint16_t stored = length;
  if (!codelists::CopyListRecord(oldImage, newImage, length, kSupplierRecordLength)) return false;
  TSupplierRecord& r = *reinterpret_cast<TSupplierRecord*>(newImage);
  // Old records of 396 to 400 bytes may already carry the country and type
  // (their lengths overlap the new fields): derive them only when the copied
  // country is empty.
  if (stored <= kSupplierLengthBeforeCountry && common::TrimText(r.Zeme.view()).empty()) {
    std::string country;
    uint8_t kind = 0;
    codelists::ClassifyOldTaxId(common::TrimText(r.DicDoda.view()), common::CurrencyState().homeCountryCode.view(),
                                country, kind);
    r.Zeme = country;
    r.Typ = kind;
    // This stands after the kind taken from the tax id, so a customs office ends as type 2
    // whatever its tax id suggested.
    if (LooksLikeCustomsOffice(r.NazDoda1.view(), r.NazDoda2.view())) r.Typ = 2;
  }
  // Comes last, so that a country still empty after the derivation gets the default and the keys
  // are built from the normalised fields.
  NormalizeSupplierRecord(r);
  return true;
}

void SetupSupplierFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = "Dodavatelé"_kam;
  c.fileName = shell::GetFileName(kSupplierFileCode);
  c.initialOrder = 2;
  c.keyCount = kSupplierKeyCount;
  c.recordLength = kSupplierRecordLength;
  c.keyBuilder = BuildSupplierKey;
  c.describeKeys = DescribeSupplierKeys;
  c.markCounter = SupplierTableHooks().AfterMark;
  c.markCounterReset = SupplierTableHooks().ResetMarks;
  c.convert = ConvertSupplierRecord;
  c.accessCommand = kSupplierAccessCommand;
  c.rowFilter = SupplierTableHooks().TextFilter;
  c.dbfImport = SupplierTableHooks().DbfImport;
  c.dbfExport = SupplierTableHooks().DbfExport;
  // F11 and its caption are set together or not at all, so the list offers no key without a
  // procedure behind it.
  if (SupplierTableHooks().TaxIdConversion != nullptr) {
    c.f11 = SupplierTableHooks().TaxIdConversion;
    c.f11Caption = "Konverze DIČ pro EU"_kam;
  }
  codelists::SetupCodeListFile(file, c);
  // The print command is written to the file object itself, so it has to follow SetupCodeListFile.
  if (SupplierTableHooks().Report != nullptr) file->PrintCommand = SupplierTableHooks().Report;
}

bool IsSupplierFileOpen() { return IsListFileOpen(SupplierFile()); }

bool OpenSupplierFile() {
  OpenListFile(SupplierFile(), SetupSupplierFile);
  return true;
}

void CloseSupplierFile() { CloseListFile(SupplierFile()); }

// The whole buffer is replaced. With the file closed no number is searched, and the normalisation
// turns the blank one into 0. UpdateMode 0 marks the record as not yet existing.
void InitNewSupplierRecord() {
  TSupplierFileState& s = SupplierFile();
  s.Record = TSupplierRecord{};
  if (IsSupplierFileOpen()) {
    std::string next;
    common::NextFreeNumber(s.File, 1, next);
    s.Record.CisDoda = Cut(common::TrimText(next), 6);
    s.File->UpdateMode = 0;
  }
  s.Record.FormaUhr = "P";
  s.Record.Typ = 1;
  NormalizeSupplierRecord(s.Record);
}

namespace {
// The fill has to shape its key field exactly as NormalizeSupplierRecord stores it, the number
// right-aligned to 6 and the tax id padded to 16, or the search misses. Both outcomes are 25
// characters wide, so callers can print the result in a fixed column.
std::string LookUpSupplierName(int index, const std::function<void(TSupplierRecord&)>& fill) {
  if (!LookUpIntoBuffer(SupplierFile(), index, fill)) return std::string(25, ' ');
  return Pad(SupplierFile().Record.NazDoda1.view(), 25);
}
}  // namespace

std::string GetSupplierName(std::string_view number) {
  return LookUpSupplierName(1, [&](TSupplierRecord& r) { r.CisDoda = common::RightAlignNumber(Cut(number, 6), 6); });
}

std::string GetSupplierNameByVatId(std::string_view taxId) {
  return LookUpSupplierName(5, [&](TSupplierRecord& r) { r.DicDoda = Pad(Cut(taxId, 16), 16); });
}

// One handle for the whole program: CreateSupplierWorkFile and DropSupplierWorkFile both work on
// it, so there is one selection at a time.
recfile::PRecordFile& SupplierWorkFile() {
  static recfile::PRecordFile file = nullptr;
  return file;
}

std::string SupplierWorkFileName() { return shell::GetTempFolder() + "_DOD" + shell::StationSuffix(); }

void CreateSupplierWorkFile() { recfile::OpenWorkSelectionFile(SupplierWorkFile(), SupplierWorkFileName()); }

void DropSupplierWorkFile() { recfile::DropWorkSelectionFile(SupplierWorkFile()); }

}  // namespace orb::partners
