// The payment of an invoice asked from the document editor: the header's or
// a line's variable symbol matched to an invoice, the document filled from
// it, and the editor's areas drawn again.
#include "ledger/screens/document_payments_screen.h"

#include <string>

#include "base/kamenicky.h"
#include "ledger/core/document_currency.h"
#include "ledger/screens/document_currency_screen.h"
#include "ledger/screens/document_editor.h"
#include "ledger/core/document_lines.h"
#include "ledger/screens/document_lines_screen.h"
#include "ledger/core/document_payments.h"
#include "ledger/core/document_services.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"

namespace orb::ledger {

namespace {

// Left in LastEntryCommand only once a payment has been taken over; the early returns below never
// set it.
constexpr uint8_t kCmdDown = 27;

bool Blank(std::string_view t) { return common::IsBlankOrZero(t); }

}  // namespace

void PayDocumentInvoiceFromHeader() {
  TDocumentWorkArea& w = DocumentWorkArea();
  TAccountingDocumentHeader& h = w.Header;
  TPaymentMatch m;
  // Without a match the function ends here, before it has changed the header, the lines or the
  // last command.
  if (!DocumentServices.MatchPaymentToInvoice(h.VARSYMBOL.view(), m, false, int32_t(h.DATVYST))) return;
  FillHeaderFromMatch(h, *w.Lines, m);
  // With no header screen open the document is still filled and only the drawing is left out. The
  // account name and field states come before the lines area so that it is drawn from the new
  // values.
  if (w.HeaderScreen != nullptr) {
    FillAccountName();
    SetLineFieldStates();
    DrawLinesArea();
  }
  ui::LastEntryCommand() = kCmdDown;
}

void PayDocumentInvoiceFromLine(int n, bool ask) {
  TDocumentWorkArea& w = DocumentWorkArea();
  if (w.Lines == nullptr || n < 1 || n > kMaxDocumentLines) return;
  TAccountingDocumentHeader& h = w.Header;
  TAccountingDocumentLine& l = (*w.Lines)[size_t(n - 1)];
  // A copy: the dialog edits it and the offer clears it, while RVARSYMBOL in the line stays as it
  // was unless FillLineFromMatch changes it.
  std::string symbol = common::TrimText(l.RVARSYMBOL.view());
  if (ask) {
    enum { kNone, kSearch, kOffer } choice = kNone;
    ui::TButtonBar bar;
    int count = 0;
    ui::ClearButtonBar(bar, count);
    if (!Blank(symbol)) ui::AddButton(bar, count, "OK", 1);
    // Offered only when the line already has a rate, as there is otherwise no exchange difference
    // to edit.
    if (!common::IsZeroReal(double(l.RKURZMENY1))) ui::AddButton(bar, count, "Kurzy", 11);
    ui::AddButton(bar, count, "Hledej VS", 12);
    ui::AddButton(bar, count, "Nabídka faktur"_kam, 13);
    ui::AddButton(bar, count, "Zpět"_kam, 3);
    // The dialog puts an empty button procedure in place before its set-up:
    // the buttons' own is installed there.
    auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
      ui::AddStringField(s, "Variabilní symbol : "_kam, 1, 2, "##########", 1, 22, 10, 0, nullptr, symbol);
      row = 3;
      column = 3;
      ui::DialogState().DialogButtonHook = [&](ui::TEntryScreen&, uint8_t tag, int&) {
        // Editing the exchange difference is a side step: the handler returns with choice
        // untouched, so by itself it starts no match. Tag 12 keeps the symbol for the search, tag
        // 13 selects the offer.
        if (tag == 11) {
          ui::LastEntryCommand() = 25;
          EditLineExchangeDifference(h, *w.Lines, n, w.HeaderFile != nullptr ? w.HeaderFile->UpdateMode : 0);
          ui::LastEntryCommand() = 0;
          return;
        }
        choice = tag == 12 ? kSearch : kOffer;
        ui::LastEntryCommand() = 63;
      };
    };
    ui::RunDialog(nullptr, setup, bar, 66, 6, std::string("Řádek číslo : "_kam) + std::to_string(n));
    if (choice == kNone) return;
    if (choice == kOffer) symbol.clear();
  }
  TPaymentMatch m;
  if (!DocumentServices.MatchPaymentToInvoice(symbol, m, false, int32_t(h.DATVYST))) return;
  // A match that cannot be put into the line stops here, before the exchange editor and the
  // redrawing.
  if (!FillLineFromMatch(l, m)) return;
  // Tested after the fill, so it is the rate the line holds now that decides, not the one it had
  // when the dialog opened.
  if (!common::IsZeroReal(double(l.RKURZMENY1))) {
    ui::LastEntryCommand() = 25;
    EditLineExchangeDifference(h, *w.Lines, n, w.HeaderFile != nullptr ? w.HeaderFile->UpdateMode : 0);
  }
  if (w.LinesScreen != nullptr) {
    SetLineFieldStates();
    DrawLinesArea();
  }
  ui::LastEntryCommand() = kCmdDown;
}

}  // namespace orb::ledger
