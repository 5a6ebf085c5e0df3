/*
 * Connects a bank statement line with the accounting documents and the posting codes. Documents
 * are reached through a scope object that opens their files if needed and sets the document mode
 * for one call. A new document is prefilled from the line by a hook and its number is passed back;
 * the posting key is edited on a copy, and a line can be saved as the pattern for a new posting
 * code.
 */
#include "bank/screens/statement_documents.h"

#include <cmath>

#include "bank/core/posting_codes.h"
#include "bank/screens/posting_codes_screen.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/code_list.h"
#include "ledger/screens/document_editor.h"
#include "ledger/screens/document_module.h"
#include "ledger/core/document_save.h"
#include "ledger/reports/result_statement_levels.h"
#include "ledger/screens/result_statement_settings.h"
#include "recfile/engine_status.h"
#include "common/number_text.h"
#include "ui/lists/record_form.h"

namespace orb::bank {

namespace {

using codelists::Cut;

// The period's accounting documents for one call, in a document mode.
class TDocumentsForCall {
 public:
  // The files count as opened here only if no work area existed before, and the old mode is
  // remembered before it is changed.
  explicit TDocumentsForCall(uint8_t mode)
      : opened_(!ledger::IsDocumentWorkAreaAllocated()), mode_(ledger::DocumentMode()) {
    // After a failed opening, whatever did open is closed and ok_ stays false, so the destructor
    // neither closes again nor touches the mode.
    if (opened_ && ledger::OpenAccountingDocumentFiles() != 0) {
      ledger::CloseAccountingDocumentFiles();
      recfile::ResetEngineStatus();
      opened_ = false;
      ok_ = false;
      return;
    }
    ledger::DocumentMode() = mode;
  }
  // Puts the mode back first and closes only what this object opened; a caller already working
  // with documents keeps its files.
  ~TDocumentsForCall() {
    if (!ok_) return;
    ledger::DocumentMode() = mode_;
    if (opened_) ledger::CloseAccountingDocumentFiles();
  }
  bool ok() const { return ok_; }

 private:
  bool opened_ = false;
  bool ok_ = true;
  uint8_t mode_ = 0;
};

constexpr uint8_t kGeneralMode = 3;
constexpr uint8_t kAccountingMode = 2;

}  // namespace

void RunStatementAccountingDocuments() {
  const TDocumentsForCall documents(kGeneralMode);
  if (!documents.ok()) return;
  ledger::AccountingDocumentsModule();
}

void FillDocumentFromBankLine(ledger::TDocumentWorkArea& w, const TBankDocumentHeader& h,
                              const TBankPaymentItem& item) {
  ledger::TAccountingDocumentHeader& d = w.Header;
  d.DOKLAD = common::RightAlignNumber(common::TrimText(h.DOKLAD.view()), 6);
  d.DATVYST = h.DATZUST.Get();
  d.CISLOFA = common::RightAlignNumber(common::TrimText(item.InvoiceNumber), 10);
  d.DATSPLAT = item.PaymentDate;
  d.TEXTPLATBY = std::string("Banka");
  d.SUAUR = Cut(item.Account, 6);
  // The sign is dropped because the side decides the column: an amount of -250 with side 1 gives
  // KC_MADATI 0 and KC_DAL 250. A header with CIZIMENA set takes the second amount instead.
  const double amount = std::fabs(h.CIZIMENA ? item.SecondAmount : item.Amount);
  d.KC_MADATI = item.Side == 0 ? amount : 0.0;
  d.KC_DAL = item.Side == 0 ? 0.0 : amount;
  // Only the first line gets the text, and only when the work area has lines.
  if (w.Lines != nullptr) (*w.Lines)[0].TEXTRADKU = Cut(item.Text, 35);
}

bool EnterAccountingDocumentForLine(const TBankDocumentHeader& h, const TBankPaymentItem& item, std::string& number) {
  const TDocumentsForCall documents(kAccountingMode);
  if (!documents.ok()) return false;
  // The lambda holds references to the caller's header and item, so the hook must not outlive this
  // call; it is cleared as soon as the editor returns.
  ledger::DocumentEntryHook() = [&h, &item](ledger::TDocumentWorkArea& w) { FillDocumentFromBankLine(w, h, item); };
  // Emptied beforehand so that a number found afterwards comes from this edit and not from an
  // earlier document. On a false result the caller's number is unchanged.
  ledger::DocumentMemory().lastInternalNumber.clear();
  const bool saved = ledger::EditDocumentFromList(false);
  ledger::DocumentEntryHook() = nullptr;
  if (!saved || ledger::DocumentMemory().lastInternalNumber.empty()) return false;
  number = ledger::DocumentMemory().lastInternalNumber;
  return true;
}

// Accounts other than profit and loss ones need no posting key and pass at once. False means the
// key was not confirmed; the item is then unchanged, as only the local key was edited.
bool EditLinePostingKey(TBankPaymentItem& item, const TBankDocumentHeader& h, bool existingLine) {
  if (!codelists::IsProfitLossAccount(item.Account)) return true;
  ledger::TPostingKey key{item.CostCentre, item.Performance, item.Order, item.Machine, item.Plot, item.Oj2};
  // All parts are asked for on an existing line, and on a new one only for kind 4.
  const bool allParts = existingLine || item.Kind == 4;
  if (!ledger::EditPostingKey(common::TrimText(h.SUAU.view()) + std::string(" - ostatní"_kam), "BANKA", true, key,
                              allParts))
    return false;
  item.CostCentre = key.stred;
  item.Performance = key.vykon;
  item.Order = key.zakaz;
  item.Machine = key.stroj;
  item.Plot = key.pozem;
  item.Oj2 = key.oj2;
  return true;
}

uint8_t SaveLinePostingPattern(const TBankPaymentItem& item) {
  // A file the caller already had open must stay open, so it is closed at the end only if it was
  // opened here. Opening comes first because the new record takes its code from the file.
  const bool opened = !IsBankPostingCodeFileOpen();
  if (opened) OpenBankPostingCodeFile();
  InitNewBankPostingCodeRecord();
  TBankPostingCodeRecord& r = PostingCodes().Record;
  r.Nazev = Cut(item.Text, 30);
  r.TextUhrady = Cut(item.Text, 20);
  r.VarSymbol = Cut(item.VariableSymbol, 10);
  r.Faktura = Cut(item.InvoiceNumber, 10);
  r.Castka = item.Amount;
  r.SuAu = Cut(item.Account, 6);
  NormalizeBankPostingCode(r);
  // The form starts from the prepared record, not from an empty one.
  bool& clear = ui::RecordFormState.ClearNewRecord;
  const bool kept = clear;
  // The flag is shared by the record forms, so the caller's value is put back right after the
  // edit, whatever its result.
  clear = false;
  const uint8_t result = EditBankPostingCode(PostingCodes().File, true, false);
  clear = kept;
  if (opened) CloseBankPostingCodeFile();
  return result;
}

}  // namespace orb::bank
