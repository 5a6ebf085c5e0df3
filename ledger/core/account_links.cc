/*
 * Keeps the file of account links, which gives an account its type, two further accounts, a
 * currency code and a text. OpenAccountLinks creates one program-wide context holding the file and
 * a single record buffer; other routines reach it through GetAccountLinks, which halts while
 * nothing is open. Converted and imported records pass through NormalizeAccountLink, so that a
 * lookup by the normalised account can find them. SetupAccountLinkFile hands the common code list
 * the callbacks for keys, marks, printing and DBF exchange.
 */
#include "ledger/core/account_links.h"

#include <memory>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/currencies.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "exchange/core/dbf_exchange.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"

namespace orb::ledger {

namespace {

constexpr int kOpenFailedHalt = 501;
constexpr int kNotOpenHalt = 502;
using codelists::Cut;
using codelists::Pad;

std::unique_ptr<TAccountLinksContext>& Context() {
  static std::unique_ptr<TAccountLinksContext> c;
  return c;
}

uint8_t* Bytes(TAccountLink* r) { return reinterpret_cast<uint8_t*>(r); }
const TAccountLink& Rec(const uint8_t* p) { return *reinterpret_cast<const TAccountLink*>(p); }

// Anything but key 2, a null file included, counts as order 1, so the printed heading and lines
// agree on their columns.
int CurrentOrder(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 2 ? 2 : 1; }

bool IsZeroAccount(std::string_view account) { return common::IsBlankOrZero(account); }

// The guard matters because GetAccountLinks halts the program while the links are closed.
void OnLinkMarksReset() {
  if (AccountLinksOpen()) GetAccountLinks().MarkCount = 0;
}

void PrintLinkHeader() {
  common::PrintPageHeaderWide(std::string("Účtové vazby"_kam), "", "");
  common::WriteReportLine(AccountLinkHeaderText(AccountLinksOpen() ? CurrentOrder(GetAccountLinks().File) : 1));
}
bool PrintLinkLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(FormatAccountLinkLine(Rec(record), CurrentOrder(file)));
  return true;
}

}  // namespace

void CountAccountLinkMark(bool marked) {
  if (AccountLinksOpen()) GetAccountLinks().MarkCount += marked ? 1 : -1;
}

TAccountLinksContext& GetAccountLinks() {
  if (!Context()) Halt(kNotOpenHalt);
  return *Context();
}
bool AccountLinksOpen() { return bool(Context()); }

void ClearAccountLinkRecord() {
  TAccountLinksContext& c = GetAccountLinks();
  c.Record = TAccountLink{};
  if (c.File != nullptr) c.File->UpdateMode = 0;
}

std::string AccountLinkTypeText(uint8_t type) {
  switch (type) {
    case 0: return Pad("Cizí měna - pokladna, banka ..."_kam, 60);
    case 1: return Pad("Opravné položky k pohledávkám 1: daňové - konkurzní ..."_kam, 60);
    case 2: return Pad("Opravné položky k pohledávkám 2: daňové - nekonkurzní ..."_kam, 60);
    case 3: return Pad("Opravné položky k pohledávkám 3: nedaňové - účetní ..."_kam, 60);
    default: return "???";
  }
}

// The currency code has a meaning for type 0 alone. Other types get "  0" before the code is
// normalised, so a type 1 record with "USD" loses it.
void NormalizeAccountLink(TAccountLink& r) {
  r.SUAU = codelists::NormalizeAccount(r.SUAU.view());
  r.SUAU1 = codelists::NormalizeAccount(r.SUAU1.view());
  r.SAUA2 = codelists::NormalizeAccount(r.SAUA2.view());
  r.POPIS = Pad(r.POPIS.view(), 60);
  if (r.TYP_SUAU != 0) r.KODMENY = "  0";
  r.KODMENY = codelists::NormalizeCurrencyCode(r.KODMENY.view());
}

bool ConvertAccountLinkRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kAccountLinkLength)) return false;
  NormalizeAccountLink(*reinterpret_cast<TAccountLink*>(newImage));
  return true;
}

// Key 1 is the account padded to 6, by which LookupAccountCurrency searches; key 2 sorts by the
// first 40 characters of the text, the same part the list shows. Other numbers give an empty key.
void BuildAccountLinkKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TAccountLink& r = Rec(record);
  if (keyNumber == 1) result = Pad(r.SUAU.view(), 6);
  else if (keyNumber == 2) result = common::MakeSortKey(Cut(Pad(r.POPIS.view(), 60), 40));
  else result.clear();
}

std::string AccountLinksFileName() { return shell::ProgramDirectory() + "\\UCET_VAZ"; }

void SetupAccountLinkFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = std::string("Účtové vazby"_kam);
  c.fileName = AccountLinksFileName();
  c.keyCount = 2;
  c.recordLength = kAccountLinkLength;
  c.keyBuilder = BuildAccountLinkKey;
  c.describeKeys = DescribeAccountLinkKeys;
  c.markCounter = CountAccountLinkMark;
  c.markCounterReset = OnLinkMarksReset;
  c.printHeader = PrintLinkHeader;
  c.printLine = PrintLinkLine;
  c.convert = ConvertAccountLinkRecord;
  c.dbfImport = ImportAccountLinksDbf;
  c.dbfExport = ExportAccountLinksDbf;
  c.accessCommand = kAccountLinkAccessCommand;
  codelists::SetupCodeListFile(file, c);
}

void OpenAccountLinks() {
  if (Context()) return;
  // The context has to exist before the setup, which fills its File member.
  Context() = std::make_unique<TAccountLinksContext>();
  SetupAccountLinkFile(Context()->File);
  if (!recfile::OpenRecordFile(Context()->File)) Halt(kOpenFailedHalt);
}

void CloseAccountLinks() {
  if (!Context()) return;
  // A reference into the context, so the file is closed and disposed of first and the context is
  // reset last.
  recfile::PRecordFile& f = Context()->File;
  if (f != nullptr) {
    if (!recfile::IsRecordFileClosed(f)) recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  Context().reset();
}

// No record, or one whose type is not 0, gives the untouched default result. The lookup overwrites
// the shared record buffer, so an edit in progress there would be lost.
TAccountCurrency LookupAccountCurrency(std::string_view account) {
  TAccountCurrency out;
  TAccountLinksContext& c = GetAccountLinks();
  c.Record = TAccountLink{};
  c.Record.SUAU = codelists::NormalizeAccount(account);
  if (!recfile::ReadRecordByMainKey(c.File, Bytes(&c.Record))) {
    // A missing account is an ordinary answer here, so the status left by the failed read is
    // reset.
    recfile::ResetEngineStatus();
    return out;
  }
  if (c.Record.TYP_SUAU != 0) return out;
  out.foreign = true;
  out.currency = Pad(c.Record.KODMENY.view(), 3);
  out.controlling = Pad(c.Record.SUAU1.view(), 6);
  out.contra = Pad(c.Record.SAUA2.view(), 6);
  return out;
}

// Both orders give 66 characters: the text takes 40, the accounts 6 each and the code 3, with
// single blanks between. The headings of AccountLinkHeaderText follow these columns, so a changed
// width must be changed there too.
std::string FormatAccountLinkLine(const TAccountLink& r, int order) {
  const std::string suau = Pad(r.SUAU.view(), 6), one = Pad(r.SUAU1.view(), 6), two = Pad(r.SAUA2.view(), 6);
  const std::string currency = Pad(r.KODMENY.view(), 3), text = Cut(Pad(r.POPIS.view(), 60), 40);
  if (order == 2) return " " + text + " " + suau + " " + one + " " + two + " " + currency;
  return " " + suau + " " + one + " " + two + " " + currency + " " + text;
}

std::string AccountLinkHeaderText(int order) {
  if (order == 2) return std::string(" TEXT                                       ÚČET VZOR-1 VZOR-2 KOD"_kam);
  return std::string("   ÚČET VZOR-1 VZOR-2 KOD TEXT                                    "_kam);
}

std::string AccountLinkMarkCountText(int32_t count) {
  // The Czech plural: 1 gives "věta", 2 to 4 give "věty", and 0 or 5 and more give "vět", so 22 is
  // "vět" as well.
  const std::string ending = count == 1 ? "a" : count >= 2 && count <= 4 ? "y" : "";
  return std::string(" Vybráno : "_kam) + std::to_string(count) + std::string(" vět"_kam) + ending;
}

// ---- DBF ------------------------------------------------------------------------

namespace {

// Serves both export and import. WriteLink and ReadLink address the fields by these names, and the
// widths match the cuts in ReadLink.
void DefineLinkFields(exchange::TDbfFile& d) {
  d.DbfAddField("TYP_SUAU", 'N', 1, 0);
  d.DbfAddField("SUAU", 'C', 6, 0);
  d.DbfAddField("SUAU1", 'C', 6, 0);
  d.DbfAddField("SAUA2", 'C', 6, 0);
  d.DbfAddField("KODMENY", 'C', 3, 0);
  d.DbfAddField("POPIS", 'C', 60, 0);
}

void WriteLink(exchange::TDbfFile& d, const uint8_t* record) {
  const TAccountLink& r = Rec(record);
  d.DbfSetFieldText("TYP_SUAU", std::to_string(r.TYP_SUAU));
  d.DbfSetFieldText("SUAU", r.SUAU.view());
  d.DbfSetFieldText("SUAU1", r.SUAU1.view());
  d.DbfSetFieldText("SAUA2", r.SAUA2.view());
  d.DbfSetFieldText("KODMENY", r.KODMENY.view());
  d.DbfSetFieldText("POPIS", r.POPIS.view());
}

void ReadLink(exchange::TDbfFile& d, uint8_t* record) {
  // The type is clamped before it is narrowed to a byte: 256 becomes 255, where plain narrowing
  // would wrap it to 0, the foreign-currency type.
  TAccountLink& r = *reinterpret_cast<TAccountLink*>(record);
  // A type outside 0 .. 3 keeps its value and shows as "???".
  r.TYP_SUAU = uint8_t(std::clamp<int32_t>(common::TextToLongInt(d.DbfGetFieldText("TYP_SUAU")), 0, 255));
  r.SUAU = Cut(d.DbfGetFieldText("SUAU"), 6);
  r.SUAU1 = Cut(d.DbfGetFieldText("SUAU1"), 6);
  r.SAUA2 = Cut(d.DbfGetFieldText("SAUA2"), 6);
  r.KODMENY = Cut(d.DbfGetFieldText("KODMENY"), 3);
  r.POPIS = Cut(d.DbfGetFieldText("POPIS"), 60);
  // Comes last because it needs the type already read to decide whether the currency code is kept.
  NormalizeAccountLink(r);
}

}  // namespace

void ExportAccountLinksDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "UCEX.DBF", "účtu"_kam, "000000", DefineLinkFields, WriteLink);
}

void ImportAccountLinksDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "UCEX.DBF", "účtu"_kam, "000000", ReadLink, DefineLinkFields);
}

// ---- The form's checks -----------------------------------------------------------

std::string AccountLinkFieldFault(const TAccountLink& r, int field) {
  if ((field == 2 && IsZeroAccount(r.SUAU1.view())) || (field == 3 && IsZeroAccount(r.SAUA2.view())))
    return std::string("Účet nesmí být nulový."_kam);
  // The code is tested for type 0 alone because NormalizeAccountLink replaces it with a zero in
  // the other types, which would otherwise be refused.
  if (field == 4 && r.TYP_SUAU == 0 && IsZeroAccount(r.KODMENY.view()))
    return std::string("Kód měny nesmí být nulový."_kam);
  return {};
}

// Stops at the first fault in the field order 2, 3, 4, so one message goes with one field; an
// empty message means that no fault was found.
TAccountLinkSaveFault AccountLinkSaveFault(const TAccountLink& r) {
  TAccountLinkSaveFault f;
  for (int field : {2, 3, 4}) {
    f.message = AccountLinkFieldFault(r, field);
    if (f.message.empty()) continue;
    f.field = field;
    f.title = field == 4 ? std::string("Kód měny"_kam) : std::string("Nepovolený účet"_kam);
    return f;
  }
  return f;
}

}  // namespace orb::ledger
