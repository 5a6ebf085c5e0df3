/*
 * Connects the bank statements to the period closing, in two ways. MarkBankDocuments opens the
 * files itself, stamps the headers and closes them again. InstallBankClosingSources fills the
 * closing's Bank entry with callbacks through which the closing opens the files, counts and walks
 * the statements and closes them. Both work on the files of the shared bank context, so Open has
 * to succeed before LiveCount or Walk is called.
 */
#include "bank/core/bank_closing_sources.h"

#include "bank/core/bank_documents.h"
#include "closing/core/closing_marks.h"
#include "closing/core/external_accounting.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/number_text.h"
#include "common/table_passes.h"

namespace orb::bank {

// The closing marks of the current period's statements: every header gets
// the closing date and flag (both 0 when a closing is cancelled). A period
// without statement files has nothing to mark.
void MarkBankDocuments(closing::TClosingMarksWork& w) {
  // Files that are already open stay untouched, because the close at the end would take them from
  // whoever uses them.
  if (!closing::DocumentFileExists(kBankHeaderFileCode) || BankDocumentFilesOpen() || !OpenBankDocumentFiles()) return;
  common::ProcessAllRecords(GetBankContext().HeaderFile, &w, w.Stopped, [](uint8_t* record, void* data) {
    auto& work = *static_cast<closing::TClosingMarksWork*>(data);
    auto& h = *reinterpret_cast<TBankDocumentHeader*>(record);
    h.DATUZA = work.Date;
    h.CISUZA = work.Flag;
    // Counts each header stamped, also one that already had this date and flag.
    ++work.Changed;
    return true;
  });
  CloseBankDocumentFiles();
}

// The callbacks capture nothing and fetch the bank context when they run, so this can be called
// before any bank file is open.
void InstallBankClosingSources() {
  closing::TClosingSource& s = closing::ExternalClosingSources.Bank;
  s.ClearedDate = 0;
  s.Open = [] { return OpenBankDocumentFiles(); };
  s.Close = [] { CloseBankDocumentFiles(); };
  s.LiveCount = [] { return recfile::UsedRecordCount(GetBankContext().HeaderFile); };
  s.Walk = [](const closing::TClosingVisit& visit) {
    closing::TClosingSourceLayout layout;
    layout.Read = [](const uint8_t* image) {
      const TBankDocumentHeader& h = *reinterpret_cast<const TBankDocumentHeader*>(image);
      closing::TClosingDocument doc;
      // Trimmed here, while the items below carry the number as the header stores it.
      doc.Number = common::TrimText(h.DOKLAD.view());
      doc.LineCount = h.POCETVET;
      doc.Mark = h.CISUZA;
      doc.MarkDate = h.DATUZA;
      return doc;
    };
    layout.Items = [](const uint8_t* image) {
      const TBankDocumentHeader& h = *reinterpret_cast<const TBankDocumentHeader*>(image);
      // As many lines are asked for as the header counts, each by the key of document number and
      // position. The inner lambdas refer to the header inside the image, so they are valid only
      // during this call.
      return closing::ReadClosingItems<TBankDocumentLine>(
          GetBankContext().LineFile, int(h.POCETVET),
          [&](TBankDocumentLine& l, int j) { l.DOKLADPORADI = BankLineKey(h.DOKLAD.view(), j); },
          [&](const TBankDocumentLine& l) {
            closing::TClosingItem i;
            i.Type = closing::kBankItem;
            i.Document = h.DOKLAD.str();
            i.IssueDate = h.DATZUST;
            // The bank's own account from the header is the partner side; the line's account is
            // the item's account.
            i.PartnerAccount = h.SUAU.str();
            i.Account = l.SUAU.str();
            i.Invoice = l.FAKTURA.str();
            i.PaymentDate = l.DATUHRADY;
            // Only side 1 stays 1; other values become 0.
            i.Side = l.STRANA == 1 ? 1 : 0;
            i.Amount = l.CASTKA.ToDouble();
            return i;
          });
    };
    // Writes back just the two closing fields that Read took out; the rest of the header image
    // stays as it was.
    layout.Write = [](const closing::TClosingDocument& doc, uint8_t* image) {
      TBankDocumentHeader& h = *reinterpret_cast<TBankDocumentHeader*>(image);
      h.CISUZA = doc.Mark;
      h.DATUZA = doc.MarkDate;
    };
    closing::WalkClosingSource(GetBankContext().HeaderFile, visit, layout);
  };
}

}  // namespace orb::bank
