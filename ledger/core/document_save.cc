#include "ledger/core/document_save.h"

#include <cstdlib>
#include <vector>

#include "ledger/core/account_links.h"
#include "ledger/core/document_payments.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "recfile/save_unit.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/table_passes.h"

namespace orb::ledger {

namespace {

constexpr int kInternalNumberKey = 3;
constexpr int kNumberRetries = 20;

bool DeleteLine(recfile::TRecordFile* file, std::string_view internal, int n) {
  TAccountingDocumentLine l{};
  l.RADEKCISLO = DocumentLineKey(internal, n);
  return recfile::DeleteRecordByKey(file, Bytes(l), 1);
}

// The payments of a stored document added (saving) or taken back.
void ApplyPayments(const TAccountingDocumentHeader& h, const std::vector<TAccountingDocumentLine>& lines, bool add) {
  for (size_t i = 0; i < lines.size(); ++i) ApplyDocumentLinePayment(h, lines[i], int(i + 1), add);
  ApplyDocumentHeaderPayment(h, add, lines.empty() ? std::string_view() : lines[0].SUAUS.view());
  recfile::ResetEngineStatus();
}

// Deletes the header and the given lines; on a failure re-adds what was
// deleted and answers false.
bool TakeBack(TDocumentWorkArea& w, TAccountingDocumentHeader old, const std::vector<TAccountingDocumentLine>& lines) {
  recfile::ResetEngineStatus();
  if (!recfile::DeleteRecordByKey(w.HeaderFile, Bytes(old), kInternalNumberKey)) return false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (DeleteLine(w.LineFile, old.CISLOVETY.view(), int(i + 1))) continue;
    for (size_t j = 0; j < i; ++j) {
      TAccountingDocumentLine back = lines[j];
      recfile::AddRecordWithKeys(w.LineFile, Bytes(back));
    }
    recfile::AddRecordWithKeys(w.HeaderFile, Bytes(old));
    return false;
  }
  return true;
}

std::vector<TAccountingDocumentLine> ReadLines(TDocumentWorkArea& w, const TAccountingDocumentHeader& h) {
  std::vector<TAccountingDocumentLine> out;
  for (int n = 1; n <= h.POCETRADKU; ++n) {
    TAccountingDocumentLine l{};
    l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), n);
    if (!recfile::ReadRecordByKey(w.LineFile, Bytes(l), 1)) break;
    out.push_back(l);
  }
  recfile::ResetEngineStatus();
  return out;
}

void Remember(const TAccountingDocumentHeader& h, uint8_t mode) {
  auto& ins = shell::InstallationRecord();
  if (DocumentSide(h) == 1) DocumentMemory().deductionGroup = h.TYPODPOCTU;
  if (mode == 1) {
    ins.PosledniDoklad_UD_P = h.DOKLAD.view();
    ins.SuAuR_UD_P = h.SUAUR.view();
  } else if (mode == 2) {
    ins.PosledniDoklad_UD = h.DOKLAD.view();
    ins.SuAuR_UD = h.SUAUR.view();
  }
}

}  // namespace

void RememberDocumentAsRead(TDocumentWorkArea& w, const TAccountingDocumentHeader& h) {
  w.Saved = h;
  w.SavedLines = ReadLines(w, h);
}

TDocumentMemory& DocumentMemory() {
  static TDocumentMemory m;
  return m;
}

bool WriteDocument(TDocumentWorkArea& w, uint8_t mode, bool existing) {
  recfile::ResetEngineStatus();
  // The document, its lines and the invoices it pays are one save unit: a
  // crash half-way leaves none of it. The header and line files' write
  // locks are each taken once for the save.
  recfile::TSaveUnit unit;
  recfile::TWriteBlock block({w.HeaderFile, w.LineFile});
  if (!block.Held()) {
    recfile::ReportRecordFileError(block.Refused());
    return false;
  }
  TAccountingDocumentHeader h = w.Header;
  TDocumentLines lines = *w.Lines;
  bool ok = true;
  std::vector<TAccountingDocumentLine> oldLines;
  // An edited document is taken back only while it is stored as it was
  // read: another station's save in between is refused, not overwritten.
  if (existing && !recfile::CheckRecordUnchanged(w.HeaderFile, Bytes(w.Saved), kInternalNumberKey)) {
    recfile::EndRecordFileWrite(w.HeaderFile);
    return false;
  }
  if (existing) {
    oldLines = ReadLines(w, w.Saved);
    // The lines too: another station may have changed one of them and
    // left the header as it was.
    bool same = oldLines.size() == w.SavedLines.size();
    for (size_t i = 0; same && i < oldLines.size(); ++i)
      same = recfile::RecordImagesEqual(Bytes(oldLines[i]), Bytes(w.SavedLines[i]), sizeof(TAccountingDocumentLine));
    if (!same) {
      recfile::SetEngineError(recfile::kErrRecordChanged);
      recfile::ReportRecordFileError(w.LineFile);
      return false;
    }
    h.CISLOVETY = w.Saved.CISLOVETY;
    ok = TakeBack(w, w.Saved, oldLines);
    if (!ok) recfile::ReportRecordFileError(w.HeaderFile);
    else ApplyPayments(w.Saved, oldLines, false);
  }
  if (ok) {
    StampDocumentOrigin(h);
    // A currency document's fields go back to the home amounts.
    ComputeDocumentHomeAmounts(h, lines);
    SwapDocumentCurrencyAmounts(h, lines);
    // Lines numbered in the order of the array, those of amount exactly 0 dropped.
    std::vector<TAccountingDocumentLine> stored;
    bool paysInvoices = false;
    for (TAccountingDocumentLine& l : lines) {
      if (double(l.CASTKA) == 0) continue;
      paysInvoices = paysInvoices || l.RDRUHFAKTURY == 1 || l.RDRUHFAKTURY == 2;
      NormalizeDocumentLine(l);
      stored.push_back(l);
    }
    h.POCETRADKU = uint8_t(stored.size());
    h.FAKTVRADKU = paysInvoices;
    // The header first: its unique internal number reserves the document.
    // Under the write lock no other station adds meanwhile; a number still
    // present (keys out of order) moves on to the next free one.
    if (!existing) {
      std::string number;
      common::NextFreeNumber(w.HeaderFile, kInternalNumberKey, number);
      long next = std::atol(common::TrimText(number).c_str());
      if (next < 1) next = 1;
      for (int attempt = 0; attempt < kNumberRetries; ++attempt, ++next) {
        h.CISLOVETY = common::RightAlignNumber(std::to_string(next), 6);
        int32_t taken = 0;
        if (!recfile::FindKeyExact(w.HeaderFile, h.CISLOVETY.view(), taken, kInternalNumberKey)) break;
      }
      recfile::ResetEngineStatus();
    }
    NormalizeDocumentHeader(h);
    for (size_t i = 0; i < stored.size(); ++i) stored[i].RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), int(i + 1));
    // The journal's images for the header and every line in one write and
    // one sync before the first add; an image that could not be written is
    // tried again, and reported, by the add that needs it.
    std::vector<recfile::TJournaledChange> changes{{w.HeaderFile, nullptr, Bytes(h)}};
    for (TAccountingDocumentLine& l : stored) changes.push_back({w.LineFile, nullptr, Bytes(l)});
    recfile::JournalRecordChanges(changes);
    recfile::ResetEngineStatus();
    ok = recfile::AddRecordWithKeys(w.HeaderFile, Bytes(h));
    const bool headerAdded = ok;
    size_t added = 0;
    while (ok && added < stored.size()) {
      TAccountingDocumentLine& l = stored[added];
      l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), int(added + 1));
      if (!recfile::AddRecordWithKeys(w.LineFile, Bytes(l))) ok = false;
      else ++added;
    }
    if (!ok) {
      // Undo the records of this save, then put the old document back.
      recfile::ResetEngineStatus();
      for (size_t i = 0; i < added; ++i) DeleteLine(w.LineFile, h.CISLOVETY.view(), int(i + 1));
      if (headerAdded) {
        TAccountingDocumentHeader back = h;
        recfile::DeleteRecordByKey(w.HeaderFile, Bytes(back), kInternalNumberKey);
      }
      if (existing) {
        for (TAccountingDocumentLine l : oldLines) recfile::AddRecordWithKeys(w.LineFile, Bytes(l));
        TAccountingDocumentHeader old = w.Saved;
        recfile::AddRecordWithKeys(w.HeaderFile, Bytes(old));
        ApplyPayments(w.Saved, oldLines, true);
      }
    } else {
      ApplyPayments(h, stored, true);
      Remember(h, mode);
      DocumentMemory().lastInternalNumber = h.CISLOVETY.str();
      w.Header = h;
    }
  }
  block.End();
  if (!unit.End(ok) && ok) {
    recfile::ReportRecordFileError(w.HeaderFile);
    return false;
  }
  return ok;
}

bool DeleteDocumentWithLines(recfile::TRecordFile* table, uint8_t* record, int32_t number) {
  const TAccountingDocumentHeader h = AsDocumentHeader(record);
  TDocumentWorkArea& w = DocumentWorkArea();
  for (int n = 1; n <= h.POCETRADKU; ++n) {
    recfile::ResetEngineStatus();
    DeleteLine(w.LineFile, h.CISLOVETY.view(), n);  // a line already missing is no failure
  }
  recfile::ResetEngineStatus();
  return recfile::DeleteRecordWithKeys(table, record, number);
}

TCashBalance ComputeCashBalance(std::string_view account) {
  TCashBalance r;
  if (!OpenGeneralLedger()) return r;
  r.ok = true;
  GetLedgerOpeningBalance(account, r.md, r.dal);
  // A cash account kept in a currency: the currency's opening state is that
  // of the first account its link names.
  if (AccountLinksOpen()) {
    const TAccountCurrency link = LookupAccountCurrency(account);
    if (link.foreign && !common::IsBlankOrZero(link.controlling))
      GetLedgerOpeningBalance(link.controlling, r.currencyMd, r.currencyDal);
  }
  TDocumentWorkArea& w = DocumentWorkArea();
  const std::string wanted = common::TrimText(account);
  recfile::ClearKeyPosition(w.HeaderFile, 4);
  TAccountingDocumentHeader h{};
  int32_t n = 0;
  std::string key;
  while (recfile::ReadNextByKey(w.HeaderFile, Bytes(h), 4, n, key)) {
    if (common::TrimText(h.SUAUR.view()) != wanted) continue;
    r.md += double(h.KC_MADATI);
    r.dal += double(h.KC_DAL);
    if (double(h.KURZMENY3) != 1.0) {
      r.currencyMd += double(h.MENAMD);
      r.currencyDal += double(h.MENADAL);
    }
  }
  recfile::ResetEngineStatus();
  r.balance = r.md - r.dal;
  common::RoundToHundredths(r.balance);
  r.currencyBalance = r.currencyMd - r.currencyDal;
  common::RoundToHundredths(r.currencyBalance);
  if (!common::IsZeroAmount(r.balance) && !common::IsZeroAmount(r.currencyBalance))
    r.rate = r.balance / r.currencyBalance;
  CloseGeneralLedger();
  return r;
}

}  // namespace orb::ledger
