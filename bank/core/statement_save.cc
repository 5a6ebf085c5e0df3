/*
 * Saves a statement, deletes one, and carries its lines' payments into the invoices, the
 * mikrosaldo, the payment orders and the bank account. SaveStatement opens a save unit and the
 * write sections; for an edited statement it deletes the stored version through DeleteBankDocument
 * before WriteStatement stores the items and then the header. ReverseBankDocumentLines mirrors
 * WriteStatement line by line, so a new effect of a line in one needs its counterpart in the
 * other. The shared state is the bank context (header, stored header, files) and the statement
 * entry with its items.
 */
#include "bank/core/statement_save.h"

#include <array>

#include "bank/core/exchange_differences.h"
#include "bank/core/payment_orders.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "records/bank/record_text.h"
#include "bank/core/statement_invoices.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "invoices/core/received_invoice_payment.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/document_payments.h"
#include "ledger/core/ledger_saldo_services.h"
#include "ledger/core/micro_saldo.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/save_unit.h"
#include "records/shell/install_record.h"
#include "records/shell/command_line.h"
#include "records/shell/login_values.h"
#include "common/amounts.h"
#include "common/enum_names.h"
#include "common/number_text.h"
#include "common/shell_values.h"

namespace orb::bank {

// The import stack is the bank import's file: the bank module's start-up
// stores MarkImportStackUsed (bank_import.cc).
THook<void(const TBankDocumentHeader&)> MarkImportStackUsedHook{[](const TBankDocumentHeader&) {}};

namespace {

using codelists::Cut;

uint8_t* Bytes(TBankDocumentLine& l) { return reinterpret_cast<uint8_t*>(&l); }
uint8_t* Bytes(TBankDocumentHeader& h) { return reinterpret_cast<uint8_t*>(&h); }

const shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// Lines are found by the statement's number plus the line number. When there is no such line, the
// result is false and the record holds just the key.
bool ReadLine(const TBankDocumentHeader& h, int n, TBankDocumentLine& line, int32_t& record) {
  line = TBankDocumentLine{};
  line.DOKLADPORADI = BankLineKey(h.DOKLAD.view(), n);
  record = 0;
  if (recfile::ReadRecordByKeyRef(GetBankContext().LineFile, Bytes(line), 1, record)) return true;
  recfile::ResetEngineStatus();
  return false;
}

// The amount a line pays in the accounting currency: its currency amount
// at its rate when it has both, else its own amount (also when that is 0).
double LinePaymentAmount(const TBankDocumentLine& line) {
  if (!common::IsZeroAmount(double(line.HODNMENY2)) && !common::IsZeroReal(double(line.KURZMENY1)))
    return ConvertByExchangeRate(double(line.HODNMENY2), double(line.KURZMENY1));
  return double(line.CASTKA);
}

// Kind 4: the order's invoice is reached through the counter-account; a
// supplier account pays a received invoice, a customer account an issued
// one.
void ApplyOrderLine(TPaymentMode mode, const TBankDocumentLine& line) {
  // Without the payment-order setting, a kind-4 line leaves the invoices untouched.
  if (!Ins().InsEditacePrikazu) return;
  if (codelists::IsSupplierAccount(line.SUAU.view())) ApplyReceivedInvoicePayment(mode, line.FAKTURA.view(), line);
  else if (codelists::IsCustomerAccount(line.SUAU.view())) ApplyIssuedInvoicePayment(mode, line.FAKTURA.view(), line);
}

void ApplyInvoiceLine(TPaymentMode mode, const TBankDocumentLine& line) {
  // With an advance number on the line, the same line amount is booked twice, to the invoice and
  // to the advance invoice.
  const bool advance = !common::IsBlankOrZero(line.CISLOFAZAL.view());
  if (line.DRUHUHRADY == 1) {
    ApplyReceivedInvoicePayment(mode, line.FAKTURA.view(), line);
    if (advance) ApplyReceivedInvoicePayment(mode, line.CISLOFAZAL.view(), line);
  } else if (line.DRUHUHRADY == 2) {
    ApplyIssuedInvoicePayment(mode, line.FAKTURA.view(), line);
    if (advance) ApplyIssuedInvoicePayment(mode, line.CISLOFAZAL.view(), line);
  } else if (line.DRUHUHRADY == 4) {
    ApplyOrderLine(mode, line);
  }
}

// The number is tried as an issued invoice first; only when that gives no balance is it refreshed
// as a received one.
void RefreshInvoice(std::string_view number, std::string_view account) {
  if (!receivables::GetIssuedInvoiceBalance(number, account)) invoices::RefreshReceivedInvoicePayment(number, account);
}

// The line's mikrosaldo entries (and the advance invoice's) added or
// removed, the invoices refreshed from the mikrosaldo.
void ApplyMicroSaldo(const TBankDocumentHeader& h, const TBankDocumentLine& line, int n, bool add) {
  std::array<uint8_t, ledger::kMicroSaldoRecordLength> record{};
  // The first pass handles the line's own invoice, the second its advance invoice; a blank or zero
  // advance number ends the loop after the first.
  for (bool advance : {false, true}) {
    if (advance && common::IsBlankOrZero(line.CISLOFAZAL.view())) break;
    record.fill(0);
    if (!MakeMicroSaldoFromBankLine(h, line, n, advance, record.data())) continue;
    // An insert passes an empty old record and a delete an empty new one. The entry to delete is
    // rebuilt from the header and line, not looked up, so anything that changes how it is built
    // also affects removing entries already stored.
    ledger::TMicroSaldoRecord none, entry = ledger::AsMicroSaldoRecord(record.data());
    ledger::ClearMicroSaldoRecord(none);
    if (add) ledger::UpdateMicroSaldo(ledger::kMsInsert, none, entry);
    else ledger::UpdateMicroSaldo(ledger::kMsDelete, entry, none);
    RefreshInvoice(advance ? line.CISLOFAZAL.view() : line.FAKTURA.view(), line.SUAU.view());
  }
}

// The document number of a kind-3 line: characters 5 to 10 of the
// variable symbol or invoice number, right-aligned in 6.
std::string LineDocumentNumber(const std::string& source) {
  // "2024001234" gives "001234"; a source shorter than 10 characters, such as "77", is used whole
  // and right-aligned in 6.
  return common::RightAlignNumber(common::TrimText(source.size() >= 10 ? source.substr(4, 6) : source), 6);
}

void WarnToCorrectDocument(std::string_view number) {
  WarningHook(BoxedLineHook(std::string("Oprava dokladu banky"_kam)) + std::string("Opravte účetní doklad ["_kam) +
              std::string(number) + std::string("] v návaznosti na řádek dokladu banky"_kam));
}

void ReportNotSaved(const TBankDocumentHeader& h) {
  WarningHook(BoxedLineHook(std::string("Chyba"_kam)) + std::string("Doklad banky ["_kam) +
              common::TrimText(h.DOKLAD.view()) + std::string("] nebyl uložen."_kam));
}

}  // namespace

// Fills the account record in memory only; SaveStatement writes it. It runs there after
// WriteStatement, so for a CIZIMENA statement it takes the balances in their swapped, stored
// order.
void StoreHeaderInBankAccount(const TBankDocumentHeader& h, TBankAccountRecord& a) {
  a.PosledniDoklad = h.DOKLAD.view();
  a.DatumZustatku = h.DATZUST.Get();
  a.PosledniVypis = h.PORADOVECI.view();
  a.Zustatek = h.ZUSTATEK;
  a.ZustatekCM = h.CMZUSTAT;
}

void StampStatementOrigin(TBankDocumentHeader& h) {
  h.PUVOD = shell::StationNumber();
  h.OPERATOR = int32_t(shell::LoginValues().CurrentUserCode);
}

bool ApplyReceivedInvoicePayment(TPaymentMode mode, std::string_view number, const TBankDocumentLine& line) {
  invoices::TReceivedInvoiceHeader stored{};
  int32_t record = 0;
  if (!FindReceivedInvoice(number, stored, record)) return false;
  invoices::TReceivedInvoiceHeader h = stored;
  const double amount = LinePaymentAmount(line);
  // Money out is negative on a line, so applying subtracts: with 1000 paid, a line of -250 gives
  // 1250, and reversing it gives 1000 again.
  const double sign = mode == pmApply ? -1 : 1;
  double paid = double(h.UHRADKCS) + sign * amount;
  common::RoundToHundredths(paid);
  double paidForeign = double(h.UHRMENY) + sign * double(line.HODNMENY2);
  common::RoundToHundredths(paidForeign);
  h.UHRADKCS = paid;
  h.UHRMENY = paidForeign;
  // Applying stamps the line's payment date. Reversing clears the date only when nothing remains
  // paid, so an invoice with another payment left keeps the date it has.
  if (mode == pmApply) h.DATUHRAD = line.DATUHRADY.Get();
  else if (common::IsZeroAmount(paid)) h.DATUHRAD = 0;
  return UpdateReceivedInvoice(stored, h, record);
}

// Counterpart of ApplyReceivedInvoicePayment with the opposite sign, since money in is positive: a
// line of 500 raises the paid sum by 500 when applied and lowers it by 500 when reversed. No
// foreign paid sum is kept here.
bool ApplyIssuedInvoicePayment(TPaymentMode mode, std::string_view number, const TBankDocumentLine& line) {
  TIssuedInvoiceImage stored{};
  int32_t record = 0;
  if (!trade::FindIssuedInvoice(number, stored, record)) return false;
  TIssuedInvoiceImage image = stored;
  trade::TTradeDocumentHeader& h = trade::HeaderOf(image);
  const double amount = LinePaymentAmount(line);
  double paid = double(h.UHRADKCS) + (mode == pmApply ? amount : -amount);
  common::RoundToHundredths(paid);
  h.UHRADKCS = paid;
  if (mode == pmApply) h.DATUHRAD = line.DATUHRADY.Get();
  else if (common::IsZeroAmount(paid)) h.DATUHRAD = 0;
  return trade::UpdateIssuedInvoice(stored, image, record);
}

// Must run inside the caller's save unit, because an early false leaves the lines already written
// for the unit to take back.
bool WriteStatement() {
  TBankContext& c = GetBankContext();
  TStatementEntry& e = StatementEntry();
  const bool microSaldo = common::InsMSaldoHook();
  const bool orders = Ins().InsEditacePrikazu != 0 && PaymentOrdersOpen();
  int n = 0;
  for (const TBankPaymentItem& item : e.Items) {
    ++n;
    // If the save fails at this line, the entry's current item is the one it failed on.
    e.Current = item;
    TBankDocumentLine line{};
    PaymentItemToLine(n, c.Header, line, item);
    NormalizeBankDocumentLine(line);
    if (!recfile::SaveRecord(c.LineFile, Bytes(line))) return false;
    if (orders) SetPaymentOrderPaidDate(line.INTDOKLAD.Get(), line.DATUHRADY.Get());
    if (line.DRUHUHRADY == 2 && AdvanceInvoicesSettle())
      receivables::SetIssuedInvoiceSettledMark(LinePaymentAmount(line), line.FAKTURA.view(), line.DATUHRADY.Get(),
                                               true);
    // One way or the other, not both: with the mikrosaldo on, invoices are refreshed from its
    // entries, and adding the payment directly as well would count it twice.
    if (microSaldo) ApplyMicroSaldo(c.Header, line, n, true);
    else ApplyInvoiceLine(pmApply, line);
  }
  c.Header.POCETVET = uint16_t(n);
  StampStatementOrigin(c.Header);
  // Swapped only after the loop, because the lines and mikrosaldo entries are built from the
  // header as it was edited. The context's header stays swapped afterwards.
  if (c.Header.CIZIMENA) SwapStatementCurrencies(c.Header);
  return recfile::AddRecordWithKeys(c.HeaderFile, Bytes(c.Header));
}

bool ReverseBankDocumentLines(const TBankDocumentHeader& h, TReverseMode mode) {
  TBankContext& c = GetBankContext();
  const bool microSaldo = common::InsMSaldoHook();
  const bool orders = Ins().InsEditacePrikazu != 0 && PaymentOrdersOpen();
  const int count = h.POCETVET.Get();
  for (int n = 1; n <= count; ++n) {
    TBankDocumentLine line{};
    int32_t record = 0;
    if (!ReadLine(h, n, line, record)) continue;
    if (line.DRUHUHRADY == 2 && AdvanceInvoicesSettle())
      receivables::SetIssuedInvoiceSettledMark(0, line.FAKTURA.view(), 0, false);
    if (microSaldo) ApplyMicroSaldo(h, line, n, false);
    else ApplyInvoiceLine(pmReverse, line);
    // The line's document number sits in the variable symbol under double entry and in the invoice
    // number otherwise. Only automatic mode deletes the document; in the other mode the user is
    // told to correct it.
    if (line.DRUHUHRADY == 3) {
      const std::string number =
          LineDocumentNumber(common::IsDoubleEntry() ? line.VARSYMBOL.str() : line.FAKTURA.str());
      if (mode == rmAutomatic) DeleteLineAccountingDocument(number, line);
      else WarnToCorrectDocument(number);
    }
    if (!recfile::DeleteRecordWithKeys(c.LineFile, Bytes(line), record)) {
      recfile::ResetEngineStatus();
      WarningHook(BoxedLineHook(std::string("Chyba"_kam)) + std::string("Řádek dokladu banky ["_kam) +
                  line.DOKLADPORADI.str() + std::string("] nelze zrušit."_kam));
      continue;
    }
    // Reached only once the line is deleted; the zero clears the paid date set when the statement
    // was written.
    if (orders) SetPaymentOrderPaidDate(line.INTDOKLAD.Get(), 0);
  }
  return true;
}

// Also called by SaveStatement within its own save unit, so the unit opened here is then a nested
// one.
bool DeleteBankDocument(const TBankDocumentHeader& h, TReverseMode mode) {
  TBankContext& c = GetBankContext();
  // The lines, the payments they take back and the header go as one save
  // unit: a failure or a crash half-way leaves the statement as it was.
  recfile::TSaveUnit unit;
  ReverseBankDocumentLines(h, mode);
  // The read fills its buffer with the stored record and yields the record number the delete
  // needs, so it works on a copy of the caller's header.
  TBankDocumentHeader key = h;
  int32_t record = 0;
  if (!recfile::ReadRecordByKeyRef(c.HeaderFile, Bytes(key), 1, record) ||
      !recfile::DeleteRecordWithKeys(c.HeaderFile, Bytes(key), record)) {
    recfile::ResetEngineStatus();
    unit.End(false);
    return false;
  }
  return unit.End(true);
}

// Needs at least one item, and refuses an edited statement whose stored header carries a closing
// date. On failure the items stay in memory, so the user can try again.
bool SaveStatement() {
  TBankContext& c = GetBankContext();
  TStatementEntry& e = StatementEntry();
  if (e.Items.empty()) return false;
  if (e.Existing && c.StoredHeader.DATUZA.Get() != 0) {
    WarningHook(std::string("Doklad je blokován účetní uzávěrkou."_kam));
    return false;
  }
  WaitBoxHook(std::string("Uložení výpisu banky na disk ..."_kam));
  // Normalised first, so that the remembered account, the line keys and the account lookup use the
  // values that will be stored.
  NormalizeBankDocumentHeader(c.Header);
  e.LastAccount = c.Header.UCETBANKY.str();
  e.LastBankCode = c.Header.KODBANKY.str();
  // The lines, the header, the invoices they pay and the bank account are
  // one save unit: a failure or a crash half-way leaves none of it.
  recfile::TSaveUnit unit;
  recfile::BeginRecordFileWrite(c.HeaderFile);
  recfile::BeginRecordFileWrite(c.LineFile);
  // Both files must have entered their write section; if either did not, nothing is written and
  // the save ends as failed.
  const bool sections = c.HeaderFile->WriteNesting > 0 && c.LineFile->WriteNesting > 0;
  bool ok = sections;
  if (ok) {
    if (e.Existing) {
      // Refused, not overwritten, when another station saved it meanwhile.
      ok = recfile::CheckRecordUnchanged(c.HeaderFile, Bytes(c.StoredHeader), 1);
      // The stored lines must go before the new ones are written: an edited statement keeps its
      // number, so both versions would use the same line keys. Manual mode leaves the accounting
      // documents of kind-3 lines in place, with a warning for each.
      if (ok) DeleteBankDocument(c.StoredHeader, rmManual);
      if (ok) ok = WriteStatement();
    } else {
      ok = WriteStatement();
      // Only a new statement moves the account's last document and balances; saving an edited one
      // leaves them alone. A statement whose account is not on file is still saved.
      TBankAccountRecord account{};
      if (ok && IsBankAccountFileOpen() &&
          FindBankAccount(c.Header.KODBANKY.view(), c.Header.UCETBANKY.view(), account)) {
        TBankAccountRecord stored = account;
        StoreHeaderInBankAccount(c.Header, account);
        NormalizeBankAccountRecord(account);
        int32_t record = 0;
        // The search and read overwrite their buffer, so they use a probe; the stored image is
        // kept as the old record for the update.
        TBankAccountRecord probe = stored;
        if (recfile::FindRecordByMainKey(BankAccounts().File, reinterpret_cast<uint8_t*>(&probe)) &&
            recfile::ReadRecordByMainKeyRef(BankAccounts().File, reinterpret_cast<uint8_t*>(&probe), record))
          ok = recfile::UpdateRecord(BankAccounts().File, reinterpret_cast<uint8_t*>(&stored),
                                     reinterpret_cast<uint8_t*>(&account), record);
      }
    }
  }
  // Each section is ended only if it was entered, which also covers the case where just one of the
  // two was.
  if (c.LineFile->WriteNesting > 0) recfile::EndRecordFileWrite(c.LineFile);
  if (c.HeaderFile->WriteNesting > 0) recfile::EndRecordFileWrite(c.HeaderFile);
  // The unit is ended on failure too, and a failure in ending it turns a good save into a failed
  // one.
  ok = unit.End(ok) && ok;
  CloseWindowHook();
  if (!ok) {
    recfile::ResetEngineStatus();
    ReportNotSaved(c.Header);
    return false;
  }
  for (recfile::TRecordFile* f : {c.HeaderFile, c.LineFile}) recfile::FlushRecordFile(f);
  if (IsBankAccountFileOpen()) recfile::FlushRecordFile(BankAccounts().File);
  if (invoices::AreReceivedInvoiceFilesOpen()) recfile::FlushRecordFile(invoices::ReceivedInvoiceFiles().Header);
  // An imported new statement takes its records out of the import stack
  // once it is stored.
  if (!e.Existing) MarkImportStackUsedHook(c.Header);
  // Cleared only after the import stack check above has used it. With the items gone, a second
  // call returns false at once.
  e.Existing = false;
  e.Items.clear();
  return true;
}

bool DeleteLineAccountingDocument(std::string_view documentNumber, const TBankDocumentLine& line) {
  // Files opened here are closed again at the end; a work area that was already allocated is left
  // open for its user.
  const bool opened = !ledger::IsDocumentWorkAreaAllocated();
  if (opened && ledger::OpenAccountingDocumentFiles() != 0) {
    ledger::CloseAccountingDocumentFiles();
    recfile::ResetEngineStatus();
    ProgramLogHook(std::string("Účetní doklad ["_kam) + std::string(documentNumber) +
                   std::string("] nezrušen: účetní doklady nelze otevřít"_kam));
    return false;
  }
  ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
  // The line holds the document's number in its variable symbol or in its
  // invoice number (by the installation that made it); only a document
  // entered for this statement (its number in DOKLAD) is the line's.
  const std::string statement = common::RightAlignNumber(common::TrimText(line.DOKLADPORADI.view().substr(0, 6)), 6);
  bool deleted = false, found = false;
  // The caller's number is tried first, then both fields of the line. A repeated number is
  // harmless, as it is just read and rejected again.
  for (const std::string& number : {std::string(documentNumber), LineDocumentNumber(line.VARSYMBOL.str()),
                                    LineDocumentNumber(line.FAKTURA.str())}) {
    ledger::TAccountingDocumentHeader h{};
    h.CISLOVETY = common::RightAlignNumber(common::TrimText(number), 6);
    int32_t record = 0;
    if (!recfile::ReadRecordByKeyRef(w.HeaderFile, ledger::Bytes(h), 3, record)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // A document with the right number but made for another statement is passed over, and the next
    // candidate is tried.
    if (common::RightAlignNumber(common::TrimText(h.DOKLAD.view()), 6) != statement) continue;
    found = true;
    // A document locked by a closing stays (its lock says so).
    if (ledger::CanDeleteAccountingDocument(ledger::Bytes(h)))
      deleted = ledger::DeleteAccountingDocument(w.HeaderFile, ledger::Bytes(h), record);
    break;
  }
  recfile::ResetEngineStatus();
  if (deleted) {
    recfile::FlushRecordFile(w.HeaderFile);
    recfile::FlushRecordFile(w.LineFile);
  }
  if (opened) ledger::CloseAccountingDocumentFiles();
  // The warning is for a document that was not found. One that was found but not deleted returns
  // false without it.
  if (!found) WarnToCorrectDocument(documentNumber);
  return deleted;
}

}  // namespace orb::bank
