/*
 * Builds mikrosaldo entries from issued invoices, bank lines, accounting documents and saldokonto
 * records, and keeps the sums on the invoices they name in step. For invoices and documents a
 * change is a pair: a builder fills one entry for the new state and one for the old,
 * UpdateMicroSaldo applies the two, and a named invoice can then be summed again from the file.
 * The import hooks work in the Record and Old buffers shared through MicroSaldo(), so they do
 * nothing until the file and both buffers exist. Two bulk routines delete a period's exchange
 * differences and copy in opening and balance-sheet-day entries.
 */
#include "receivables/core/micro_saldo_update.h"

#include "invoices/core/received_changes.h"

#include <algorithm>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/received_invoice_payment.h"
#include "ledger/core/document_currency.h"
#include "ledger/core/ledger_saldo_services.h"
#include "records/receivables/saldo_files.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/trade/document_files.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/enum_names.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shell_values.h"
#include "platform/file.h"
#include "base/progress.h"

namespace orb::receivables {

using ledger::MicroSaldo;
using ledger::MicroSaldoBytes;

// The default only logs and returns Result 0, which ApplyMicroSaldoExchangeDifference takes as no
// change. A bank line therefore still gets its entry, just without a difference.
THook<TMicroSaldoExchangeDifference(const bank::TBankDocumentHeader&, const bank::TBankDocumentLine&)>
    BankLineExchangeDifferenceHook{[](const bank::TBankDocumentHeader& h, const bank::TBankDocumentLine&) {
      WriteProgramLogLine(std::string("ComputeExchangeRateDifference - neprovedeno: doklad "_kam) + h.DOKLAD.str() +
                          std::string(", kurzový rozdíl bankovní položky nebyl spočten"_kam));
      return TMicroSaldoExchangeDifference{};
    }};

namespace {

bool FileOpen() { return MicroSaldo().File != nullptr; }

std::string Trimmed(std::string_view s) { return common::TrimText(s); }
// A zero counts as missing just like blanks, so an invoice number field holding "0" falls through
// to the next candidate in the builders.
bool Filled(std::string_view s) { return !common::IsBlankOrZero(common::TrimText(s)); }

// The period of a date as "mm-rr".
std::string PeriodOfDate(int32_t date) {
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  // The remainder by 100 drops the century and the leading zero keeps the width fixed: a date in
  // March 2004 gives "03-04".
  const auto two = [](int v) {
    std::string t = std::to_string(v % 100);
    return t.size() < 2 ? "0" + t : t;
  };
  return two(m) + "-" + two(y);
}

// In double-entry bookkeeping the accounting period now set in the shell decides and the date is
// ignored; otherwise the month and year of the date do.
std::string PaymentPeriod(int32_t date) {
  return common::IsDoubleEntry() ? shell::Naming().UcetniObdobi : PeriodOfDate(date);
}

}  // namespace

// ---- Builders ----

void MakeMicroSaldoFromIssuedInvoice(const uint8_t* header, const invoices::TDocumentLine* line, int lineNumber,
                                     TMicroSaldoRecord& r) {
  // HeaderOf wants a mutable pointer, hence the cast; the header is only read here.
  trade::TTradeDocumentHeader& h = trade::HeaderOf(const_cast<uint8_t*>(header));
  ledger::InitMicroSaldoRecord(r);
  r.DRUH = ledger::mskSaldo;
  // A filled STORNOFA takes the place of the invoice's own number in FAKTURA, so the entry counts
  // towards that other invoice. KLIC below still takes CISLOFA, which ties the entry to the
  // document it came from.
  const std::string own = Filled(h.STORNOFA.view()) ? Trimmed(h.STORNOFA.view()) : Trimmed(h.CISLOFA.view());
  if (lineNumber == 0 || line == nullptr) {
    r.FAKTURA.Assign(own);
    r.SuAu.Assign(h.SUAUODBE.view());
    // The header books the whole invoice on MD, while each line books its own amount on DAL.
    r.MD = double(h.FAKTUKCS);
    r.TEXT.Assign(h.TEXTFAKT.view());
    // A missing line yields a header entry whatever number was passed, so RADEK has to become 0 as
    // well.
    lineNumber = 0;
  } else {
    // A line may name an invoice of its own; only without one does it inherit the number chosen
    // for the header.
    r.FAKTURA.Assign(Filled(line->RCISLOFA.view()) ? Trimmed(line->RCISLOFA.view()) : own);
    r.SuAu.Assign(line->SUAU.view());
    r.DAL = double(line->KCS);
    r.TEXT.Assign(line->TEXRADKU.view());
  }
  r.OBDOBI.Assign(h.OBDOBI.view());
  r.ICO.Assign(h.ICOODBER.view());
  r.DOKLAD.Assign(h.DOKLA143.view());
  r.DATUM = h.DENODESL;
  r.KLIC.Assign(Trimmed(h.CISLOFA.view()));
  r.TYP = 'O';
  r.RADEK = lineNumber;
  // Normalizing comes last because it works on the filled fields. The issued-invoice hook later
  // compares FAKTURA with a number right-aligned to 10 places, so an entry must not leave the
  // builder without this step.
  ledger::NormalizeMicroSaldoRecord(r);
}

TMicroSaldoExchangeDifference DocumentLineMicroSaldoDifference(const ledger::TAccountingDocumentHeader& row,
                                                               const ledger::TAccountingDocumentLine& subRow) {
  ledger::TExchangeDifferenceRecord r;
  ledger::BuildDocumentExchangeRecord(r, row, subRow);
  // The record's side is the row's (0 MD, 1 DAL); its sub-row books on the
  // other side, which is the entry's side in the same coding (1 MD, 0 DAL).
  return {r.Side, r.DifferenceKind, double(r.Difference)};
}

// With an amount of 25, side 1 and MD 1000 become 1025 for result 1 and 975 for result 2; side 0
// and DAL 1000 become 975 and 1025. A side other than 1 is handled as 0, and a nonzero result
// other than 1 as 2.
void ApplyMicroSaldoExchangeDifference(const TMicroSaldoExchangeDifference& d, TMicroSaldoRecord& r) {
  if (d.Result == 0) return;
  if (d.Side == 1) r.MD = double(r.MD) + (d.Result == 1 ? d.Amount : -d.Amount);
  else r.DAL = double(r.DAL) + (d.Result == 1 ? -d.Amount : d.Amount);
}

bool MakeMicroSaldoFromBankLine(const bank::TBankDocumentHeader& h, const bank::TBankDocumentLine& line, int lineNumber,
                                TMicroSaldoRecord& r) {
  if (!FileOpen()) return false;
  ledger::InitMicroSaldoRecord(r);
  r.DRUH = ledger::mskSaldo;
  r.SuAu.Assign(line.SUAU.view());
  r.FAKTURA.Assign(line.FAKTURA.view());
  // The period follows the statement's DATZUST, but DATUM is the line's own DATUHRADY, so an entry
  // may carry a date outside the month of its period.
  r.OBDOBI.Assign(PaymentPeriod(h.DATZUST.Get()));
  r.DOKLAD.Assign(h.DOKLAD.view());
  r.DATUM = line.DATUHRADY.Get();
  const double amount = double(line.CASTKA);
  if (line.STRANA == 1) {
    // MD takes the amount with the sign turned: 500 becomes -500. Zero is set explicitly because
    // negating 0.0 gives -0.0, which has a different bit pattern from a plain zero.
    r.MD = amount == 0 ? 0.0 : -amount;
    r.DAL = 0.0;
  } else {
    r.MD = 0.0;
    r.DAL = amount;
  }
  std::string text;
  for (std::string_view part : {h.NAZEVUCTU.view(), h.NAZEVBANKY.view(), h.POBOCKA.view()}) {
    const std::string t = Trimmed(part);
    // Empty parts are skipped before the separator is added, so a missing bank name leaves no
    // double blank in the text.
    if (t.empty()) continue;
    if (!text.empty()) text += ' ';
    text += t;
  }
  r.TEXT.Assign(text);
  r.TYP = 'B';
  r.KLIC.Assign(Trimmed(h.DOKLAD.view()));
  r.RADEK = lineNumber;
  // The difference corrects the side filled above, so it must come after MD and DAL are set. An MD
  // of -500 with side 1, result 1 and amount 20 ends as -480.
  ApplyMicroSaldoExchangeDifference(BankLineExchangeDifferenceHook(h, line), r);
  ledger::NormalizeMicroSaldoRecord(r);
  return true;
}

bool MakeMicroSaldoFromDocumentLine(const ledger::TAccountingDocumentHeader& row,
                                    const ledger::TAccountingDocumentLine* subRow, int subRowNumber,
                                    TMicroSaldoRecord& r) {
  if (!FileOpen()) return false;
  ledger::InitMicroSaldoRecord(r);
  r.DRUH = ledger::mskSaldo;
  r.OBDOBI.Assign(PaymentPeriod(row.DATVYST.Get()));
  r.DOKLAD.Assign(row.DOKLAD.view());
  r.DATUM = row.DATVYST.Get();
  // The row itself keeps both of its sides, while a sub-row below is booked by its own amount. A
  // missing sub-row is treated as the row, with RADEK 0.
  if (subRowNumber == 0 || subRow == nullptr) {
    r.FAKTURA.Assign(row.CISLOFA.view());
    r.SuAu.Assign(row.SUAUR.view());
    r.MD = double(row.KC_MADATI);
    r.DAL = double(row.KC_DAL);
    subRowNumber = 0;
  } else {
    r.FAKTURA.Assign(Filled(subRow->RCISLOFA.view()) ? subRow->RCISLOFA.view() : row.CISLOFA.view());
    r.SuAu.Assign(subRow->SUAUS.view());
    // A sub-row books on the side opposite to its row.
    r.DAL = double(row.KC_MADATI) != 0.0 ? double(subRow->CASTKA) : 0.0;
    // The row's nonzero side picks the opposite one here: a row with KC_MADATI 500 and KC_DAL 0
    // and a sub-row of 200 gives DAL 200 and MD 0.
    r.MD = double(row.KC_DAL) != 0.0 ? double(subRow->CASTKA) : 0.0;
    // The difference goes to the first sub-row only; adding it to the others too would count it
    // several times for one row.
    if (subRowNumber == 1) ApplyMicroSaldoExchangeDifference(DocumentLineMicroSaldoDifference(row, *subRow), r);
  }
  r.TEXT.Assign(row.TEXTPLATBY.view());
  // The row's account decides the type for its sub-rows as well, so the entries of one document do
  // not mix 'P' and 'U'.
  r.TYP = codelists::IsCashAccount(row.SUAUR.view()) ? 'P' : 'U';
  // KLIC keeps at most the first six characters of CISLOVETY; a shorter value is taken whole.
  r.KLIC.Assign(row.CISLOVETY.view().substr(0, std::min<size_t>(6, row.CISLOVETY.view().size())));
  r.RADEK = subRowNumber;
  ledger::NormalizeMicroSaldoRecord(r);
  return true;
}

// The invoice number serves as both FAKTURA and KLIC, and RADEK is fixed at 0. CAS is the moment
// of building, so two entries made from the same record may differ in that field.
void MakeMicroSaldoFromSaldo(const TSaldoRecord& s, TMicroSaldoRecord& r) {
  ledger::InitMicroSaldoRecord(r);
  r.DRUH = ledger::mskSaldo;
  r.TYP = 'R';
  r.RADEK = 0;
  r.OBDOBI.Assign(s.OBDOBI.view());
  r.ICO.Assign(s.ICO.view());
  r.SuAu.Assign(s.SuAu.view());
  r.FAKTURA.Assign(s.FAKT.view());
  r.MD = double(s.MD);
  r.DAL = double(s.DAL);
  r.TEXT.Assign(s.TEXT.view());
  r.DOKLAD.Assign(s.DOKLAD.view());
  r.DATUM = s.DATUM_EVID.Get();
  r.CAS = common::CurrentTime();
  r.KLIC.Assign(s.FAKT.view());
  ledger::NormalizeMicroSaldoRecord(r);
}

// ---- Issued invoices ----

bool ApplyIssuedInvoiceMicroSaldo(const trade::TTradeDocumentHeader* newHeader, const invoices::TDocumentLine* newLine,
                                  const trade::TTradeDocumentHeader* oldHeader, const invoices::TDocumentLine* oldLine,
                                  int lineNumber, uint8_t operation, TMicroSaldoRecord& now, TMicroSaldoRecord& old) {
  // Both outputs are cleared before the open check, so a caller that gets false does not read
  // entries left from an earlier call.
  now = TMicroSaldoRecord{};
  old = TMicroSaldoRecord{};
  if (!ledger::IsMicroSaldoOpen()) return false;
  if (newHeader != nullptr) MakeMicroSaldoFromIssuedInvoice(trade::HeaderBytes(*newHeader), newLine, lineNumber, now);
  // A state that was not given is copied from the other after that one is built. The order of
  // these steps matters: old may take its value from now, and only then may now take its value
  // from old.
  if (oldHeader != nullptr) MakeMicroSaldoFromIssuedInvoice(trade::HeaderBytes(*oldHeader), oldLine, lineNumber, old);
  else old = now;
  if (newHeader == nullptr) now = old;
  // UpdateMicroSaldo takes the old entry first, the reverse of this function's own output
  // parameters; swapping them would apply the change backwards. Its outcome is left in the shared
  // LastMicroSaldoAction, which must be read before another update runs.
  UpdateMicroSaldo(operation, old, now);
  return LastMicroSaldoAction() != kMsNone;
}

bool GetIssuedInvoiceBalance(std::string_view invoice, std::string_view account) {
  if (!trade::fieldform::Mikrosaldo()) return false;
  trade::TTradeDocumentHeader old{};
  int32_t record = 0;
  if (!trade::FindIssuedInvoiceByAccount(invoice, account, old, record)) return false;
  // The record as read stays untouched in old, because UpdateIssuedInvoiceWhenChanged compares the
  // two to decide about writing.
  trade::TTradeDocumentHeader h = old;
  // An issued invoice is prescribed on the debit side of its entries and
  // paid on the credit side (side 0 of the mikrosaldo's sums).
  if (ledger::IsMicroSaldoOpen()) {
    // The sums replace the stored ones completely, so repeating the refresh does not add a payment
    // twice. With the file closed the stored sums stay in place and the paid amount is worked out
    // from them.
    const ledger::TMicroSaldoSums sums =
        ledger::SumMicroSaldoForInvoice(0, h.CISLOFA.view(), h.SUAUODBE.view(), ledger::MicroSaldo().File, 1);
    h.SUMPREDPIS = sums.Debit;
    h.SUM_UHRADA = sums.Credit;
    h.DATUHRAD = sums.LastDate;
  }
  // This is computed from the header, so the fresh sums have to be in place first.
  h.UHRADKCS = trade::InvoiceBalanceAfterPayments(h);
  trade::NormalizeTradeDocumentHeader(h);
  trade::UpdateIssuedInvoiceWhenChanged(old, h, record);
  // True means the invoice was found, even when nothing in it changed. RefreshMicroSaldoInvoice
  // relies on that to decide whether to try the received invoices.
  return true;
}

void SetIssuedInvoiceSettledMark(double amount, std::string_view invoice, int32_t date, bool set) {
  trade::TTradeDocumentHeader old{}, h{};
  if (!trade::ChangeIssuedInvoiceSettledMark(amount, invoice, date, set, old, h)) return;
  if (!trade::fieldform::Mikrosaldo()) return;
  TMicroSaldoRecord now{}, before{};
  // Operation 2 with line number 0 and no lines replaces the header entry of the old state by that
  // of the new one.
  ApplyIssuedInvoiceMicroSaldo(&h, nullptr, &old, nullptr, 0, 2, now, before);
}

// ---- Refresh ----

void RefreshMicroSaldoInvoice(std::string_view invoice, std::string_view suAu) {
  if (!GetIssuedInvoiceBalance(invoice, suAu)) invoices::RefreshReceivedInvoicePayment(invoice, suAu);
}

// ---- Import hooks ----

namespace {

// Builds new and old with the builder into the two buffers and updates.
template <typename Build>
bool BuildAndUpdate(uint8_t action, Build build) {
  // The caller must have passed BuffersReady, as both pointers are followed unchecked. The built
  // entries stay in these shared buffers after the update, and the hooks read the invoice numbers
  // from there.
  TMicroSaldoRecord& now = *MicroSaldo().Record;
  TMicroSaldoRecord& old = *MicroSaldo().Old;
  build(now, old);
  UpdateMicroSaldo(action, old, now);
  return LastMicroSaldoAction() != kMsNone;
}

bool BuffersReady() { return FileOpen() && MicroSaldo().Record && MicroSaldo().Old; }

// The import hooks' common step: the typed sources (the old header is the
// new one when none is given), both entries built and the update applied.
template <typename THeader, typename TLine, typename Builder>
bool BuildFromSources(uint8_t action, const void* newHeader, const void* oldHeader, const void* newLine,
                      const void* oldLine, int lineNumber, Builder build) {
  const auto& nh = *static_cast<const THeader*>(newHeader);
  // Both branches are lvalues of one type, so oh refers to the caller's header and nothing is
  // copied. The issued-invoice hook depends on it: its THeader is a single byte, and the builder
  // takes that byte's address as the start of the whole header image.
  const auto& oh = oldHeader != nullptr ? *static_cast<const THeader*>(oldHeader) : nh;
  const auto* nl = static_cast<const TLine*>(newLine);
  const auto* ol = static_cast<const TLine*>(oldLine);
  return BuildAndUpdate(action, [&](TMicroSaldoRecord& now, TMicroSaldoRecord& old) {
    build(nh, nl, lineNumber, now);
    build(oh, ol, lineNumber, old);
  });
}

}  // namespace

void MicroSaldoHookIssuedInvoice(uint8_t action, const void* newHeader, const void* oldHeader, const void* newLine,
                                 const void* oldLine, int lineNumber) {
  if (!BuffersReady() || newHeader == nullptr) return;
  if (!BuildFromSources<uint8_t, invoices::TDocumentLine>(
          action, newHeader, oldHeader, newLine, oldLine, lineNumber,
          [](const uint8_t& h, const invoices::TDocumentLine* l, int n, TMicroSaldoRecord& r) {
            MakeMicroSaldoFromIssuedInvoice(&h, l, n, r);
          }))
    return;
  const auto* nh = static_cast<const uint8_t*>(newHeader);
  const auto* oh = oldHeader != nullptr ? static_cast<const uint8_t*>(oldHeader) : nh;
  const TMicroSaldoRecord& now = *MicroSaldo().Record;
  const TMicroSaldoRecord& old = *MicroSaldo().Old;
  trade::TTradeDocumentHeader& nv = trade::HeaderOf(const_cast<uint8_t*>(nh));
  trade::TTradeDocumentHeader& ov = trade::HeaderOf(const_cast<uint8_t*>(oh));
  // The entry of the header may name the invoice from STORNOFA, so the number comes from the built
  // entry and the account from the header.
  if (lineNumber == 0) {
    GetIssuedInvoiceBalance(now.FAKTURA.view(), nv.SUAUODBE.view());
    return;
  }
  // A line is refreshed here only if it names an invoice other than its own document's. The new
  // and the old entry are tested separately, so moving a line from one foreign invoice to another
  // refreshes both.
  if (now.FAKTURA.view() != common::RightAlignNumber(Trimmed(nv.CISLOFA.view()), 10))
    GetIssuedInvoiceBalance(now.FAKTURA.view(), now.SuAu.view());
  if (old.FAKTURA.view() != common::RightAlignNumber(Trimmed(ov.CISLOFA.view()), 10))
    GetIssuedInvoiceBalance(old.FAKTURA.view(), old.SuAu.view());
}

void MicroSaldoHookDocumentLine(uint8_t action, const void* newHeader, const void* oldHeader, const void* newLine,
                                const void* oldLine, int lineNumber) {
  if (!BuffersReady() || newHeader == nullptr) return;
  if (!BuildFromSources<ledger::TAccountingDocumentHeader, ledger::TAccountingDocumentLine>(
          action, newHeader, oldHeader, newLine, oldLine, lineNumber,
          [](const ledger::TAccountingDocumentHeader& h, const ledger::TAccountingDocumentLine* l, int n,
             TMicroSaldoRecord& r) { MakeMicroSaldoFromDocumentLine(h, l, n, r); }))
    return;
  // Only sub-rows refresh the invoice they name; the entry of the row itself is written without
  // it.
  if (lineNumber > 0) {
    const TMicroSaldoRecord& now = *MicroSaldo().Record;
    RefreshMicroSaldoInvoice(now.FAKTURA.view(), now.SuAu.view());
  }
}

// ---- Exchange differences ----

bool SamePeriodKeyPrefix(std::string_view a, std::string_view b) {
  // Texts shorter than two characters do not match anything, not even each other.
  return a.size() >= 2 && b.size() >= 2 && a.substr(0, 2) == b.substr(0, 2);
}

void ZeroMicroSaldoExchangeDifferences(std::string_view period, bool& stopped) {
  if (stopped || !FileOpen()) return;
  recfile::TRecordFile* f = MicroSaldo().File;
  std::string start = common::PeriodCodeText(period);
  // Blanks sort before letters and digits, so the padded key leads the search to the first entry
  // of the period.
  start.resize(18, ' ');
  std::string key = start;
  int32_t number = 0;
  if (!recfile::SearchKeyAtLeast(f, key, number, 5)) {
    // A search that finds nothing leaves a status in the engine, which is cleared so that it does
    // not look like an error to later calls.
    recfile::ResetEngineStatus();
    return;
  }
  progress::Open(f->Description);
  progress::SetLine3("Nulování mikrosalda - kurzové rozdíly"_kam);
  const uint32_t total = uint32_t(std::max(ledger::MicroSaldoRecordCount(), 1));
  uint32_t done = 0;
  bool more = true;
  while (more) {
    progress::Step(done, total);
    if (!SamePeriodKeyPrefix(key, start)) break;
    TMicroSaldoRecord r;
    if (!recfile::ReadRecordAt(f, MicroSaldoBytes(r), number)) break;
    // The step to the next key overwrites number, so the record to delete is remembered first.
    // Stepping before deleting matters too, because the current key vanishes with its record.
    const int32_t current = number;
    more = recfile::NextKeyEntry(f, key, number, 5);
    if (recfile::DeleteRecordWithKeys(f, MicroSaldoBytes(r), current)) {
      RefreshMicroSaldoInvoice(r.FAKTURA.view(), r.SuAu.view());
      // The walk goes on from the key after the deleted one.
      if (more) more = recfile::SearchKeyAtLeast(f, key, number, 5);
    }
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

void TransferMicroSaldoExchangeDifferences(bool& abort) {
  if (!FileOpen() || abort) return;
  recfile::TRecordFile* target = MicroSaldo().File;
  // 1-3: the opening state, as type "M".
  recfile::PRecordFile opening = nullptr;
  ledger::SetupMicroSaldoFile(opening, ledger::GetMikrosaldoOpeningName());
  platform::TDosError err = platform::deNone;
  const bool exists = platform::FileExists(ledger::GetMikrosaldoOpeningName() + ".DAT", err);
  // A missing opening file is created empty, so the copy below simply finds nothing to add.
  if (!(exists ? recfile::OpenRecordFile(opening) : recfile::CreateAndOpenRecordFile(opening))) {
    recfile::DisposeRecordFile(opening);
    Halt(501);
  }
  progress::Open(opening->Description);
  progress::SetLine3("Počáteční stav mikrosalda"_kam);
  uint32_t done = 0;
  const uint32_t openingTotal = uint32_t(std::max(recfile::FileSizeInRecords(opening) - 1, 1));
  TMicroSaldoRecord r;
  const ledger::TSlotWalkEnd copied = ledger::WalkRecordSlots(
      opening, MicroSaldoBytes(r), [&] { return ledger::StepAndAskStop(done, openingTotal); },
      [&](uint8_t*, int32_t) {
        // The type is changed only in the buffer r; the opening file keeps its own value.
        r.TYP = 'M';
        ledger::NormalizeMicroSaldoRecord(r);
        return recfile::AddRecordWithKeys(target, MicroSaldoBytes(r));
      });
  // An end other than swDone, be it a stop or a failure, is reported to the caller as abort.
  // Entries copied up to then stay in the target.
  abort = copied != ledger::swDone;
  recfile::ResetEngineStatus();
  progress::Close();
  recfile::CloseRecordFile(opening);
  recfile::DisposeRecordFile(opening);
  if (abort) return;
  // 4-6: the balance-sheet-day differences of !SALDO_K.
  recfile::PRecordFile saldo = nullptr;
  // Without the saldokonto file the transfer ends here with abort still false, and the opening
  // entries alone count as a finished run.
  if (!OpenSaldoFileIn(saldo, shell::GetSaldoKName(), false)) return;
  progress::Open(target->Description);
  progress::SetLine3("Kurzové rozdíly pro rozvahové dny"_kam);
  done = 0;
  const uint32_t saldoTotal = uint32_t(std::max(recfile::FileSizeInRecords(saldo) - 1, 1));
  TSaldoRecord s;
  const ledger::TSlotWalkEnd added = ledger::WalkRecordSlots(
      saldo, SaldoBytes(s), [&] { return ledger::StepAndAskStop(done, saldoTotal); },
      [&](uint8_t*, int32_t) {
        // The builder initializes r first, so nothing of the last opening entry carries over.
        MakeMicroSaldoFromSaldo(s, r);
        return recfile::AddRecordWithKeys(target, MicroSaldoBytes(r));
      });
  abort = added != ledger::swDone;
  recfile::ResetEngineStatus();
  progress::Close();
  CloseSaldoFileIn(saldo, false);
}

// ---- Start-up ----

void InstallMicroSaldoUpdateHooks() {
  ledger::MakeMicroSaldoFromDocumentLine.Set(
      [](const uint8_t* header, const uint8_t* line, int lineNumber, uint8_t* out) {
        if (header == nullptr || out == nullptr) return false;
        TMicroSaldoRecord r;
        const bool built = MakeMicroSaldoFromDocumentLine(
            ledger::AsDocumentHeader(header), line != nullptr ? &ledger::AsDocumentLine(line) : nullptr, lineNumber, r);
        // The entry is built in a local record and copied only on success, so out stays unchanged
        // on false. The caller must provide room for a whole TMicroSaldoRecord.
        if (built) std::memcpy(out, &r, sizeof r);
        return built;
      });
}

void ResetMicroSaldoUpdateHooks() {
  ledger::MakeMicroSaldoFromDocumentLine.Reset();
  BankLineExchangeDifferenceHook.Reset();
  // The last action is shared state, and clearing it keeps an earlier result from being taken for
  // that of a new run.
  LastMicroSaldoAction() = kMsNone;
}

}  // namespace orb::receivables
