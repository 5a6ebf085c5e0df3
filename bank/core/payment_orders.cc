/*
 * Keeps payment orders as fixed-length rows in a record file and lets other modules find, number
 * and settle them. SetupPaymentOrderFile hands the list engine the callbacks defined here for
 * keys, marking, conversion and DBF exchange, and these receive rows as raw bytes. Imported and
 * converted rows pass through NormalizePaymentOrderRecord, since the keys rely on aligned fields.
 * The state of the open module is one context behind ContextPtr: OpenPaymentOrderFiles creates it,
 * ClosePaymentOrderFiles destroys it, and the lookups in between halt the program when it is
 * absent.
 */
#include "bank/core/payment_orders.h"

#include <memory>

#include "records/bank/account_number.h"
#include "bank/core/bank_list_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "records/bank/record_text.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"

namespace orb::bank {

namespace {

// The one owner of the module's context. A null pointer means the module is closed, and the
// functions below test exactly that. It is returned by reference so that opening and closing can
// replace the object.
std::unique_ptr<TPaymentOrderContext>& ContextPtr() {
  static std::unique_ptr<TPaymentOrderContext> p;
  return p;
}

// Rows travel as raw bytes, so both casts rely on TPaymentOrderRecord having exactly the stored
// layout. Inserting or widening a field there shifts what is read from existing files.
const TPaymentOrderRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPaymentOrderRecord*>(p); }
uint8_t* Bytes(TPaymentOrderRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// Due date first, then bank code and debit account, so rows sort by the day they fall due. The
// internal number at the end separates rows that agree in the rest. The parts take 4 + 4 + 16 + 4
// = 28 bytes, the length DescribePaymentOrderKeys gives for keys 1 to 4.
std::string MainKey(const TPaymentOrderRecord& r) {
  return recfile::LongKey(r.DATSPLAT.Get()) + r.KODBANKYV.str() + NormalizeBankAccountNumber(r.CISUCTUV.view()) +
         recfile::LongKey(r.INTDOKLAD.Get());
}

// Cut and then padded to 20, so the part has a fixed width inside keys 10, 11 and 12. Payees that
// differ only after the 20th character get the same part.
std::string PartnerSortKey(const TPaymentOrderRecord& r) {
  return common::MakeSortKey(codelists::Pad(codelists::Cut(r.SUBJPLATBY.view(), 20), 20));
}

// Keeps a running sum instead of reading the marked rows again: marking 100 and 250 and then
// unmarking 100 leaves 250. The amount comes from Current, which must therefore hold the row being
// marked or unmarked when this runs. The count shown beside it is taken from the selection itself.
void OnPaymentOrderMarked(bool marked) {
  if (!ContextPtr()) return;
  TPaymentOrderContext& c = *ContextPtr();
  c.SelectionSum += (marked ? 1 : -1) * double(c.Current.CASTKA);
  // The list's frame follows every mark and unmark.
  if (c.File != nullptr && c.File->BrowseWindow != nullptr && recfile::SelectionState.Selection != nullptr)
    BankListHooks().ShowFrameInfo(
        c.File,
        PaymentOrderSelectionText(recfile::SelectedRecordCount(recfile::SelectionState.Selection), c.SelectionSum),
        true);
}
// Zeroes the sum together with the marks; otherwise the next mark would add to the total of a
// selection that is gone.
void OnPaymentOrderSelectionCleared() {
  if (ContextPtr()) ContextPtr()->SelectionSum = 0;
}

bool PaymentOrderContainsSearchText(const uint8_t* record) {
  return BankListHooks().ContainsSearchText(record, kPaymentOrderLength);
}

// "Údaj  [name] - nesmí být nulový ..." with the name highlighted.
std::string ZeroFieldMessage(std::string_view name) {
  // The name is inserted as it stands, so callers pass it already in the program's code page. The
  // two \x01 bytes enclose the highlighted part and have to stay paired.
  return std::string("Údaj  "_kam) + "\x01[" + std::string(name) + std::string("]\x01 - nesmí být nulový ..."_kam);
}

// Day 0 stands for no date and is written as eight blanks, the full width of a DBF date field.
std::string DbfDate(int32_t day) { return day == 0 ? std::string(8, ' ') : common::DateToText("rrrrmmdd", day); }
int32_t DateFromDbf(std::string_view text) { return common::TextToDate("rrrrmmdd", common::TrimText(text)); }

void DefinePaymentOrderDbfFields(exchange::TDbfFile& dbf) {
  struct TField {
    const char* name;
    char type;
    int length, decimals;
  };
  // The names are the link between this table, WritePaymentOrderToDbf and ReadPaymentOrderFromDbf,
  // so a change has to be made in all three. DBF field names hold at most ten characters, which
  // SUBJPLATBY and TEXTPLATBY use up. An amount of width 14 with 2 decimals has room for 11 digits
  // before the point.
  static const TField kFields[30] = {
      {"INTDOKLAD", 'N', 9, 0},   {"DOKLAD", 'N', 6, 0},      {"ARCDOKLAD", 'N', 9, 0}, {"SOUBOR", 'N', 3, 0},
      {"EXPORTDAT", 'L', 1, 0},   {"CASTKAF", 'N', 14, 2},    {"CASTKAN", 'N', 14, 2},  {"CASTKA", 'N', 14, 2},
      {"DATUHR", 'D', 8, 0},      {"DATSPLAT", 'D', 8, 0},    {"DATVYST", 'D', 8, 0},   {"DATZPRAC", 'D', 8, 0},
      {"ARCDATUM", 'D', 8, 0},    {"CISUCTUV", 'C', 16, 0},   {"KODBANKYV", 'C', 4, 0}, {"UCETBANKY", 'C', 16, 0},
      {"KODBANKY", 'C', 4, 0},    {"VARSYMB", 'N', 10, 0},    {"KONSTSYMB", 'N', 4, 0}, {"SPECSYMB", 'N', 10, 0},
      {"SUBJPLATBY", 'C', 40, 0}, {"TEXTPLATBY", 'C', 40, 0}, {"CISFAKT", 'N', 10, 0},  {"SUAU", 'C', 6, 0},
      {"ZAVSTRED", 'N', 5, 0},    {"VYKON", 'N', 4, 0},       {"ZAKAZ", 'N', 4, 0},     {"STROJ", 'N', 4, 0},
      {"POZEM", 'N', 5, 0},       {"OJ2", 'N', 6, 0},
  };
  for (const TField& f : kFields) dbf.DbfAddField(f.name, f.type, f.length, f.decimals);
}

// Text fields go out as stored, numbers and dates as text of the width defined for the field.
// CISFAKT6 has no column of its own; on import the normalisation works it out together with
// CISFAKT.
void WritePaymentOrderToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TPaymentOrderRecord& r = Rec(record);
  auto number = [](int64_t v, int width) { return common::RealToDecimalText(double(v), width, 0); };
  dbf.DbfSetFieldText("INTDOKLAD", number(r.INTDOKLAD.Get(), 9));
  dbf.DbfSetFieldText("DOKLAD", r.DOKLAD.view());
  dbf.DbfSetFieldText("ARCDOKLAD", number(r.ARCDOKLAD.Get(), 9));
  dbf.DbfSetFieldText("SOUBOR", number(r.SOUBOR, 3));
  dbf.DbfSetFieldText("EXPORTDAT", r.EXPORTDAT ? "T" : "F");
  dbf.DbfSetFieldText("CASTKAF", common::RealToDecimalText(double(r.CASTKAF), 14, 2));
  dbf.DbfSetFieldText("CASTKAN", common::RealToDecimalText(double(r.CASTKAN), 14, 2));
  dbf.DbfSetFieldText("CASTKA", common::RealToDecimalText(double(r.CASTKA), 14, 2));
  dbf.DbfSetFieldText("DATUHR", DbfDate(r.DATUHR.Get()));
  dbf.DbfSetFieldText("DATSPLAT", DbfDate(r.DATSPLAT.Get()));
  dbf.DbfSetFieldText("DATVYST", DbfDate(r.DATVYST.Get()));
  dbf.DbfSetFieldText("DATZPRAC", DbfDate(r.DATZPRAC.Get()));
  dbf.DbfSetFieldText("ARCDATUM", DbfDate(r.ARCDATUM.Get()));
  dbf.DbfSetFieldText("CISUCTUV", r.CISUCTUV.view());
  dbf.DbfSetFieldText("KODBANKYV", r.KODBANKYV.view());
  dbf.DbfSetFieldText("UCETBANKY", r.UCETBANKY.view());
  dbf.DbfSetFieldText("KODBANKY", r.KODBANKY.view());
  dbf.DbfSetFieldText("VARSYMB", r.VARSYMB.view());
  dbf.DbfSetFieldText("KONSTSYMB", r.KONSTSYMB.view());
  dbf.DbfSetFieldText("SPECSYMB", r.SPECSYMB.view());
  dbf.DbfSetFieldText("SUBJPLATBY", r.SUBJPLATBY.view());
  dbf.DbfSetFieldText("TEXTPLATBY", r.TEXTPLATBY.view());
  dbf.DbfSetFieldText("CISFAKT", r.CISFAKT.view());
  dbf.DbfSetFieldText("SUAU", r.SUAU.view());
  dbf.DbfSetFieldText("ZAVSTRED", r.ZAVSTRED.view());
  dbf.DbfSetFieldText("VYKON", r.VYKON.view());
  dbf.DbfSetFieldText("ZAKAZ", r.ZAKAZ.view());
  dbf.DbfSetFieldText("STROJ", r.STROJ.view());
  dbf.DbfSetFieldText("POZEM", r.POZEM.view());
  dbf.DbfSetFieldText("OJ2", r.OJ2.view());
}

// Fills the row by field name, so the order of columns in the DBF file does not matter. Texts are
// cut to the width of the record field before they are assigned.
void ReadPaymentOrderFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  TPaymentOrderRecord& r = *reinterpret_cast<TPaymentOrderRecord*>(record);
  auto text = [&dbf](const char* name) { return dbf.DbfGetFieldText(name); };
  auto number = [&](const char* name) { return int32_t(common::DecimalTextToReal(common::TrimText(text(name)))); };
  r.INTDOKLAD = number("INTDOKLAD");
  r.DOKLAD = codelists::Cut(text("DOKLAD"), 6);
  r.ARCDOKLAD = number("ARCDOKLAD");
  r.SOUBOR = uint8_t(number("SOUBOR"));
  // Exactly "T" counts as true; a blank or another letter gives 0.
  r.EXPORTDAT = text("EXPORTDAT") == "T" ? 1 : 0;
  r.CASTKAF = common::DecimalTextToReal(common::TrimText(text("CASTKAF")));
  r.CASTKAN = common::DecimalTextToReal(common::TrimText(text("CASTKAN")));
  r.CASTKA = common::DecimalTextToReal(common::TrimText(text("CASTKA")));
  r.DATUHR = DateFromDbf(text("DATUHR"));
  r.DATSPLAT = DateFromDbf(text("DATSPLAT"));
  r.DATVYST = DateFromDbf(text("DATVYST"));
  r.DATZPRAC = DateFromDbf(text("DATZPRAC"));
  r.ARCDATUM = DateFromDbf(text("ARCDATUM"));
  r.CISUCTUV = codelists::Cut(text("CISUCTUV"), 16);
  r.KODBANKYV = codelists::Cut(text("KODBANKYV"), 4);
  r.UCETBANKY = codelists::Cut(text("UCETBANKY"), 16);
  r.KODBANKY = codelists::Cut(text("KODBANKY"), 4);
  r.VARSYMB = codelists::Cut(text("VARSYMB"), 10);
  r.KONSTSYMB = codelists::Cut(text("KONSTSYMB"), 4);
  r.SPECSYMB = codelists::Cut(text("SPECSYMB"), 10);
  r.SUBJPLATBY = codelists::Cut(text("SUBJPLATBY"), 40);
  r.TEXTPLATBY = codelists::Cut(text("TEXTPLATBY"), 40);
  r.CISFAKT = codelists::Cut(text("CISFAKT"), 10);
  r.SUAU = codelists::Cut(text("SUAU"), 6);
  r.ZAVSTRED = codelists::Cut(text("ZAVSTRED"), 5);
  r.VYKON = codelists::Cut(text("VYKON"), 4);
  r.ZAKAZ = codelists::Cut(text("ZAKAZ"), 4);
  r.STROJ = codelists::Cut(text("STROJ"), 4);
  r.POZEM = codelists::Cut(text("POZEM"), 5);
  r.OJ2 = codelists::Cut(text("OJ2"), 6);
  // Must come last, as it works on the fields filled above: it aligns the numbers, supplies a
  // missing debit account and bank code and, while the module is open, missing due and issue
  // dates.
  NormalizePaymentOrderRecord(r);
}

// Takes what follows the last slash of either kind, cuts it to eight characters and adds the
// extension, so a file name ending in \PRIKAZYA gives PRIKAZYA.DBF. A name without a slash is used
// from its start.
std::string DbfNameOf(recfile::TRecordFile* file) {
  const std::string& name = file->Name;
  const size_t slash = name.find_last_of("\\/");
  return codelists::Cut(slash == std::string::npos ? name : name.substr(slash + 1), 8) + ".DBF";
}

// Gives the exchange the row's document number, six characters wide like the bound "999999" passed
// along with it.
void DocumentKeyText(const uint8_t* record, std::string& text) { text = Rec(record).DOKLAD.str(); }

}  // namespace

// ---- Unit and files ------------------------------------------------------------------

void InitPaymentOrderUnit() { ContextPtr().reset(); }

bool PaymentOrdersOpen() { return bool(ContextPtr()); }

// The reference is good until ClosePaymentOrderFiles destroys the context, so it must not be kept
// across a close.
TPaymentOrderContext& PaymentOrderContext() {
  if (!ContextPtr()) Halt(502);
  return *ContextPtr();
}

std::string PaymentOrderFileName(bool archive) {
  // With the setting off the archive flag has no effect: both values give the same work file.
  if (!shell::InstallationRecord().InsEditacePrikazu) return shell::GetSortWorkFileName();
  return shell::GetWorkingFolder() + (archive ? "PRIKAZYA" : "PRIKAZY");
}

// The same callbacks serve the current file and the archive, so marks in either one change the
// single SelectionSum of the context.
void SetupPaymentOrderFile(recfile::PRecordFile& file, bool archive) {
  codelists::TCodeListSetup c;
  const bool kept = shell::InstallationRecord().InsEditacePrikazu != 0;
  c.title = std::string(archive && kept ? "Příkazy k úhradě - archív"_kam : "Příkazy k úhradě"_kam);
  c.fileName = PaymentOrderFileName(archive);
  c.keyCount = kPaymentOrderKeys;
  c.recordLength = kPaymentOrderLength;
  c.keyBuilder = BuildPaymentOrderKey;
  c.describeKeys = DescribePaymentOrderKeys;
  c.markCounter = OnPaymentOrderMarked;
  c.markCounterReset = OnPaymentOrderSelectionCleared;
  c.convert = ConvertPaymentOrderRecord;
  c.rowFilter = PaymentOrderContainsSearchText;
  c.dbfImport = ImportPaymentOrdersDbf;
  c.dbfExport = ExportPaymentOrdersDbf;
  codelists::SetupCodeListFile(file, c);
  // Set after SetupCodeListFile, because the caller's pointer may still be null before that call.
  if (!kept) file->SaveMode = 0;
}

void OpenPaymentOrderFile(recfile::PRecordFile& file, bool archive) {
  SetupPaymentOrderFile(file, archive);
  // Without InsEditacePrikazu the rows live in the station's work file,
  // which starts empty at every open so that no row of an earlier run is
  // printed or exported again.
  const bool opened = shell::InstallationRecord().InsEditacePrikazu ? recfile::OpenRecordFile(file)
                                                                    : recfile::CreateAndOpenRecordFile(file);
  if (!opened) Halt(501);
  // The file can also be opened without the module's context; then there are no list parameters to
  // fill.
  if (!ContextPtr()) return;
  TPaymentOrderContext& c = *ContextPtr();
  // The number for new rows and both ends of the document range start at the next free number of
  // the file just opened: with a highest DOKLAD of 41, all three become 42.
  c.DocumentNumber = NextPaymentOrderDocumentNumber(file);
  c.DocumentFrom = c.DocumentNumber;
  c.DocumentTo = c.DocumentNumber;
}

// Accepts a null pointer, and a file that is already closed is just disposed of. Closing has to
// come before disposal, which ends the use of the file object.
void ClosePaymentOrderFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  if (!recfile::IsRecordFileClosed(file)) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

namespace {

// The payment and issue dates of the list's parameters outlive the open
// files: they are kept while the program runs.
struct TKeptDates {
  // Zero means that no date has been kept yet; OpenPaymentOrderFiles then takes the working date.
  int32_t PaymentDate = 0, IssueDate = 0;
} gKeptDates;

}  // namespace

// A second call while the module is open changes nothing. The context is created before the file
// is opened, because OpenPaymentOrderFile stores the document numbers in it and skips that step
// when there is none.
void OpenPaymentOrderFiles() {
  if (ContextPtr()) return;
  ContextPtr() = std::make_unique<TPaymentOrderContext>();
  TPaymentOrderContext& c = *ContextPtr();
  c.PaymentDate = gKeptDates.PaymentDate != 0 ? gKeptDates.PaymentDate : common::WorkingDate();
  c.IssueDate = gKeptDates.IssueDate != 0 ? gKeptDates.IssueDate : common::WorkingDate();
  OpenPaymentOrderFile(c.File, false);
}

// Acts on the next open. Called while the module is open, it has no lasting effect, since closing
// stores the context's dates again.
void ForgetPaymentOrderParameters() { gKeptDates = TKeptDates{}; }

// The dates are saved first, because the final reset destroys the context that holds them. Calling
// this on a closed module does nothing, and the kept dates stay as they were.
void ClosePaymentOrderFiles() {
  if (!ContextPtr()) return;
  gKeptDates = {ContextPtr()->PaymentDate, ContextPtr()->IssueDate};
  ClosePaymentOrderFile(ContextPtr()->SecondFile);
  ClosePaymentOrderFile(ContextPtr()->File);
  ContextPtr().reset();
}

recfile::TRecordFile* GetPaymentOrderFile() { return PaymentOrderContext().File; }

// ---- Records ---------------------------------------------------------------------------

std::string PaymentOrderSelectionText(int32_t count, double sum) {
  // The count is padded to four places so that the frame text keeps its width while rows are
  // marked: 7 becomes three blanks and a 7. Longer counts are not cut.
  std::string n = std::to_string(count);
  if (n.size() < 4) n.insert(0, 4 - n.size(), ' ');
  return std::string(" Vybráno : "_kam) + n + " za " +
         common::FormatRealByPicture(common::AmountPrintPicture(), "", sum) + " " + std::string("Kč "_kam);
}

// Brings a row to the form the keys and checks expect. Numbers are aligned because the indexes
// compare them as text, and defaults are filled in before formatting so that they get the same
// shape as typed values.
void NormalizePaymentOrderRecord(TPaymentOrderRecord& r) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  if (common::IsBlankOrZero(r.CISUCTUV.view())) r.CISUCTUV = ins.CisUctuVrub.view();
  r.CISUCTUV = codelists::FormatBankAccountNumber(r.CISUCTUV.view());
  if (common::IsBlankOrZero(r.KODBANKYV.view())) r.KODBANKYV = ins.KodBankyVrub.view();
  r.KODBANKYV = codelists::NormalizeBankCode(r.KODBANKYV.view());
  r.UCETBANKY = codelists::FormatBankAccountNumber(r.UCETBANKY.view());
  r.KODBANKY = codelists::NormalizeBankCode(r.KODBANKY.view());
  NumberOrZeroField(r.VARSYMB);
  NumberOrZeroField(r.KONSTSYMB);
  NumberOrZeroField(r.SPECSYMB);
  NumberOrZeroField(r.DOKLAD);
  PadField(r.SUBJPLATBY);
  PadField(r.TEXTPLATBY);
  // The long and short invoice numbers are completed together on string copies and then stored
  // back, as the record fields are not plain strings.
  std::string invoice = r.CISFAKT.str(), shortNumber = r.CISFAKT6.str();
  common::CompleteLongShortNumber(invoice, shortNumber);
  r.CISFAKT = invoice;
  r.CISFAKT6 = shortNumber;
  AccountField(r.SUAU);
  NumberOrZeroField(r.ZAVSTRED);
  NumberOrZeroField(r.VYKON);
  NumberOrZeroField(r.ZAKAZ);
  NumberOrZeroField(r.STROJ);
  NumberOrZeroField(r.POZEM);
  NumberOrZeroField(r.OJ2);
  // Without an open context there are no parameter dates, so missing dates stay 0.
  // PaymentOrderFault later refuses a row whose due date is 0.
  if (ContextPtr()) {
    if (r.DATSPLAT.Get() == 0) r.DATSPLAT = ContextPtr()->PaymentDate;
    if (r.DATVYST.Get() == 0) r.DATVYST = ContextPtr()->IssueDate;
  }
  // A row with SOUBOR 0, which the keys treat as typed in, carries no CASTKAF. For other rows a
  // zero is replaced by CASTKAN: SOUBOR 1, CASTKAF 0 and CASTKAN 1500 give CASTKAF 1500, so key 7
  // sees no difference between the two.
  if (r.SOUBOR == 0) r.CASTKAF = 0.0;
  else if (common::IsZeroAmount(double(r.CASTKAF))) r.CASTKAF = r.CASTKAN;
}

std::string PaymentOrderFault(const TPaymentOrderRecord& r, int& field) {
  auto blank = [](std::string_view s) { return common::IsBlankOrZero(s); };
  struct TTest {
    bool fails;
    std::string_view name;
    int field;
  };
  // The order of this table decides which message appears when several fields are missing; the
  // last number is the editor field to go to and need not rise. Blank and zero values fail alike.
  // An invoice number is required just for accounts that IsSaldokontoAccount accepts.
  const TTest tests[] = {
      {blank(r.CISUCTUV.view()), "Na vrub účtu"_kam, 3},
      {blank(r.KODBANKYV.view()), "Kód banky"_kam, 4},
      {blank(r.UCETBANKY.view()), "Ve prospěch účtu"_kam, 5},
      {blank(r.KODBANKY.view()), "Kód banky"_kam, 6},
      {blank(r.VARSYMB.view()), "Variabilní symbol"_kam, 8},
      {blank(r.KONSTSYMB.view()), "Konstantní symbol"_kam, 9},
      {common::IsZeroAmount(double(r.CASTKA)), "Částka k úhradě"_kam, 2},
      {r.DATSPLAT.Get() == 0, "Datum splatnosti", 7},
      {blank(r.TEXTPLATBY.view()), "Důvod platby"_kam, 13},
      {blank(r.SUBJPLATBY.view()), "Příjemce platby"_kam, 14},
      {blank(r.SUAU.view()), "Účet"_kam, 15},
      {blank(r.CISFAKT.view()) && codelists::IsSaldokontoAccount(r.SUAU.view()), "Faktura", 16},
  };
  for (const TTest& t : tests) {
    if (!t.fails) continue;
    field = t.field;
    return ZeroFieldMessage(t.name);
  }
  std::string message;
  // The two dimensions are demanded for profit and loss accounts alone, and just for levels the
  // installation uses. Their names come from the configured captions, not from fixed text.
  if (codelists::IsProfitLossAccount(r.SUAU.view())) {
    if (codelists::IsDimensionUsed(3) && blank(r.ZAVSTRED.view())) {
      message = ZeroFieldMessage(codelists::CapitalizeFirst(codelists::GetDimensionCaption(3)));
      field = 17;
    }
    if (codelists::IsDimensionUsed(4) && blank(r.VYKON.view())) {
      message = ZeroFieldMessage(codelists::CapitalizeFirst(codelists::GetDimensionCaption(4)));
      field = 18;
    }
  }
  return message;
}

// An empty message is the sign that the row passed; in that case field keeps the value the caller
// gave it.
bool CheckPaymentOrder(const TPaymentOrderRecord& r, int& field) {
  const std::string message = PaymentOrderFault(r, field);
  if (message.empty()) return true;
  WarningHook(BoxedLineHook("Příkaz k úhradě nelze uložit"_kam) + message);
  return false;
}

// Keys 2, 3, 4 and 9 cover part of the rows: result stays empty for a row outside their set. A
// typed-in order that has been paid has keys 1 and 3 but empty keys 2 and 4. A change of parts or
// widths must be matched in DescribePaymentOrderKeys.
void BuildPaymentOrderKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TPaymentOrderRecord& r = Rec(record);
  const bool unpaid = r.DATUHR.Get() == 0, typedIn = r.SOUBOR == 0;
  result.clear();
  switch (keyNumber) {
    case 1: result = MainKey(r); break;
    case 2:
      if (unpaid) result = MainKey(r);
      break;
    case 3:
      if (typedIn) result = MainKey(r);
      break;
    case 4:
      if (unpaid && typedIn) result = MainKey(r);
      break;
    case 5: result = r.DOKLAD.str() + MainKey(r); break;
    case 6: result = r.VARSYMB.str() + recfile::LongKey(r.DATSPLAT.Get()) + recfile::RealKey(r.CASTKA); break;
    case 7:
      // The invoice number is followed by three single bytes: SOUBOR, 1 while DATZPRAC is empty,
      // and 1 when CASTKAN equals CASTKAF. An unprocessed row of SOUBOR 1 with equal amounts
      // therefore ends in 1, 1, 1.
      result = r.CISFAKT.str() + recfile::ByteKey(r.SOUBOR) + recfile::ByteKey(r.DATZPRAC.Get() == 0 ? 1 : 0) +
               recfile::ByteKey(common::IsZeroAmount(double(r.CASTKAN) - double(r.CASTKAF)) ? 1 : 0);
      break;
    case 8: result = recfile::LongKey(r.INTDOKLAD.Get()); break;
    case 9:
      if (r.ARCDOKLAD.Get() != 0) result = recfile::LongKey(r.ARCDOKLAD.Get());
      break;
    case 10: result = recfile::RealKey(r.CASTKA) + PartnerSortKey(r); break;
    case 11: result = PartnerSortKey(r) + r.KODBANKY.str() + r.UCETBANKY.str(); break;
    case 12: result = PartnerSortKey(r) + recfile::RealKey(r.CASTKA); break;
    case 13: result = r.KODBANKY.str() + r.UCETBANKY.str(); break;
    default: break;
  }
}

void DescribePaymentOrderKeys(recfile::TKeyDescriptors& keys) {
  // Each length is the sum of the parts BuildPaymentOrderKey joins: key 5 is 6 for DOKLAD plus 28,
  // key 6 is 10 + 4 + 6, key 7 is 10 + 3. The array counts from 0 and the keys from 1, hence k -
  // 1.
  constexpr uint8_t lengths[kPaymentOrderKeys] = {28, 28, 28, 28, 34, 20, 13, 4, 4, 26, 40, 26, 20};
  for (int k = 1; k <= kPaymentOrderKeys; ++k) keys[k] = {lengths[k - 1], 1, 0, 0};
}

// Normalises the new image after copying, so old rows receive the same defaults and alignment as
// new ones before their keys are built.
bool ConvertPaymentOrderRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kPaymentOrderLength)) return false;
  NormalizePaymentOrderRecord(*reinterpret_cast<TPaymentOrderRecord*>(newImage));
  return true;
}

// ---- Operations for other modules ---------------------------------------------------

bool FindPaymentOrder(TPaymentOrderRecord& record) {
  std::string key;
  // Looks for the same variable symbol, due date and amount. The caller's record must already be
  // normalised, because the key takes VARSYMB as it stands and an unaligned number would not
  // match. The row found is not read into the record.
  BuildPaymentOrderKey(key, Bytes(record), 6);
  int32_t number = 0;
  const bool found = recfile::FindKeyExact(GetPaymentOrderFile(), key, number, 6);
  // Not finding a row is an ordinary answer here, so the engine's status is cleared before
  // returning.
  if (!found) recfile::ResetEngineStatus();
  return found;
}

bool FindPaymentOrderByInternalNumber(int32_t internalNumber, int32_t& number, TPaymentOrderRecord& record) {
  // The record serves as search pattern and as result: it is emptied and given just the internal
  // number from which key 8 is built. Whatever the caller had in it is lost, even when nothing is
  // found.
  record = TPaymentOrderRecord{};
  record.INTDOKLAD = internalNumber;
  number = 0;
  if (recfile::ReadRecordByKeyRef(GetPaymentOrderFile(), Bytes(record), 8, number)) return true;
  recfile::ResetEngineStatus();
  number = 0;
  return false;
}

// Internal number 0 means no order and is ignored, as is a number that is not in the file. The
// update gets the stored and the changed image because DATUHR decides about keys 2 and 4: setting
// a date empties them, setting 0 fills them again.
void SetPaymentOrderPaidDate(int32_t internalNumber, int32_t date) {
  if (internalNumber == 0) return;
  TPaymentOrderRecord stored{};
  int32_t number = 0;
  if (!FindPaymentOrderByInternalNumber(internalNumber, number, stored)) return;
  TPaymentOrderRecord changed = stored;
  changed.DATUHR = date;
  if (!recfile::UpdateRecord(GetPaymentOrderFile(), Bytes(stored), Bytes(changed), number))
    recfile::ResetEngineStatus();
}

void MarkPaymentOrdersChanged() { PaymentOrderContext().Changed = true; }

std::string NextPaymentOrderDocumentNumber(recfile::TRecordFile* file) {
  std::string key;
  int32_t number = 0;
  long last = 0;
  // With the position cleared, stepping back lands on the last entry of index 5. Its first six
  // characters are DOKLAD, right-aligned, so the last entry in text order is also the highest
  // number: 9 sorts before 10. An empty index leaves last at 0 and yields 1.
  recfile::ClearKeyPosition(file, 5);
  if (recfile::PrevKeyEntry(file, key, number, 5)) last = std::atol(common::TrimText(key.substr(0, 6)).c_str());
  recfile::ResetEngineStatus();
  return common::RightAlignNumber(std::to_string(last + 1), 6);
}

// Works like the document number but over index 8, whose whole key is the internal number and is
// decoded back by LongFromKey. The number is not reserved, so two calls without a row added
// between them return the same value.
int32_t NextPaymentOrderInternalNumber(recfile::TRecordFile* file) {
  std::string key;
  int32_t number = 0;
  int32_t last = 0;
  recfile::ClearKeyPosition(file, 8);
  if (recfile::PrevKeyEntry(file, key, number, 8)) last = recfile::LongFromKey(key);
  recfile::ResetEngineStatus();
  return last + 1;
}

void ExportPaymentOrdersDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbfEx(file, 5, 5, DbfNameOf(file), "dokladu", "999999", DefinePaymentOrderDbfFields,
                          WritePaymentOrderToDbf, DocumentKeyText);
}

void ImportPaymentOrdersDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbfEx(file, 5, DbfNameOf(file), "dokladu", "999999", ReadPaymentOrderFromDbf, DocumentKeyText,
                            nullptr);
}

}  // namespace orb::bank
