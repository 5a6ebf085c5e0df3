/*
 * Runs the document editor's side dialogs on the shared document work area and keeps the cash
 * number series in step with saved documents. Partner pick and VAT table go through the hooks in
 * DocumentServices and touch the header's data only after a confirmed result, apart from the VAT
 * type preset for a new document. The payment and exchange-difference calls go directly to the
 * ledger's own screens. The cash balance leaves its figures and the user's choice in the work
 * area, where the editor can read them after the call.
 */
#include "ledger/screens/document_services_screen.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "records/codelists/account_kinds.h"
#include "ledger/screens/document_currency_screen.h"
#include "ledger/screens/document_module.h"
#include "ledger/screens/document_payments_screen.h"
#include "ledger/core/document_save.h"
#include "recfile/engine_status.h"
#include "shell/main/macros.h"
#include "common/currency.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"

namespace orb::ledger {

// The header passed in is not used: the payment routine takes no argument, so a caller cannot
// point it at another header this way.
void PayInvoiceFromHeader(TAccountingDocumentHeader&) { PayDocumentInvoiceFromHeader(); }

void PayInvoiceFromLine(int line) {
  TDocumentWorkArea& w = DocumentWorkArea();
  // Accepts 1 to kMaxDocumentLines and passes the number on unchanged. Zero, a larger number or
  // missing lines do nothing.
  if (w.Lines == nullptr || line < 1 || line > kMaxDocumentLines) return;
  PayDocumentInvoiceFromLine(line, true);
}

// Takes the update mode from the work area's header file, which must therefore be set before the
// call.
void ShowExchangeDifferenceTable(TAccountingDocumentHeader& h) {
  EditHeaderExchangeDifference(h, DocumentWorkArea().HeaderFile->UpdateMode);
}

int DocumentMacroNumber(int step) {
  const uint8_t mode = DocumentMode();
  if (mode == 1) return 3000 + step;
  if (mode == 2) return 4000 + step;
  return 0;
}

void PlayEditorMacro() {
  // Step 1 of the current mode: 3001 or 4001. In other modes the number is 0 and no macro is
  // played.
  const int n = DocumentMacroNumber(1);
  if (n != 0) shell::PlayMacro(n);
}

void PickDocumentPartner() {
  TAccountingDocumentHeader& h = DocumentWorkArea().Header;
  const uint8_t side = DocumentSide(h);
  // Side 2 ends the pick before any list opens; side 1 asks for suppliers and what remains for
  // customers.
  if (side == 2) return;
  const bool supplier = side == 1;
  const uint8_t keep = ui::LastEntryCommand();
  TDocumentPartner p;
  if (DocumentServices.PickPartner(supplier, p)) ApplyDocumentPartner(h, p, supplier);
  ui::LastEntryCommand() = keep;
}

void EditDocumentVatTable(TAccountingDocumentHeader& h, bool existing) {
  const std::string title = BoxedLineHook("Tabulka DPH");
  // Type 7 is tested before the side, so such a document gets the message about returned tax
  // whichever side it is posted on.
  if (h.TYPUNIVDOK == 7) {
    WarningHook(title + std::string("Vrácená daň není přijaté plnění."_kam));
    return;
  }
  if (DocumentSide(h) != 1) {
    WarningHook(title + std::string("Pro DPH na vstupu musí být účtováno na stranu DAL."_kam));
    return;
  }
  if (!existing) h.TYPVSTDPH = UnitIsVatPayer() ? 1 : 0;
  // The dialog edits a copy, and the header receives it only when the hook returns true.
  TReceivedSuppliesWork w = VatTableWork(h, DocumentMode());
  if (DocumentServices.EditReceivedSupplies(w)) ApplyVatTableWork(h, w);
}

uint8_t ShowCashBalance() {
  TDocumentWorkArea& w = DocumentWorkArea();
  w.BalanceResult = 0;
  w.BalanceHome = w.BalanceCurrency = w.BalanceRate = 0;
  const std::string account = w.Header.SUAUR.str();
  progress::Open("Zjišťuji stav pokladny"_kam);
  progress::SetLine2(std::string("Účet : "_kam) + account);
  const TCashBalance b = ComputeCashBalance(account);
  progress::Close();
  // A failed computation ends here without a dialog. The result is 0, the same as for a cancelled
  // dialog, and the balances stay at zero.
  if (!b.ok) return 0;
  w.BalanceHome = b.balance;
  w.BalanceCurrency = b.currencyBalance;
  w.BalanceRate = b.rate;
  const bool foreign = IsForeignCurrencyDocument(w.Header);
  static TReal48 rate;
  rate = b.rate;
  bool useRate = false;
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Dík za informaci"_kam, 1);
  if (foreign) ui::AddButton(bar, count, "Chci použít vypočtený kurz"_kam, 11);
  const auto keptHook = ui::DialogState().DialogButtonHook;
  // RunDialog installs its own button hook before the set-up, so the set-up
  // stores this one.
  auto storeButtons = [&useRate] {
    // Only tag 11 is handled here; the flag is needed because RunDialog's true or false cannot
    // tell which button was chosen.
    ui::DialogState().DialogButtonHook = [&useRate](ui::TEntryScreen&, uint8_t tag, int&) {
      if (tag != 11) return;
      useRate = true;
      ui::LastEntryCommand() = 63;
    };
  };
  const std::string name = w.Header.TEXTSUAUR.str();
  const std::string home = common::FormatRealByPicture("###,###,###.##", "###,###,###.##", b.balance);
  const std::string currency = GetDocumentCurrencyCode(w.Header);
  const std::string inCurrency = common::FormatRealByPicture("###,###,###.##", "###,###,###.##", b.currencyBalance);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddActionField(s, std::string("Účet pokladny : "_kam) + account + "  " + name, 1, 2, "", 1, 56, 1, 0);
    ui::SetFieldProtection(s, 0, true);
    ui::AddActionField(s, std::string("Aktuální stav : "_kam) + common::CurrencyPrefix() + " " + home, 3, 2, "", 3, 56,
                       1, 0);
    ui::SetFieldProtection(s, 1, true);
    // The buttons start at row 5, or at row 7 when the currency balance and the rate take two more
    // lines; the dialog height grows to match, from 8 to 10.
    row = 5;
    if (foreign) {
      ui::AddActionField(s, currency + " " + inCurrency, 4, 18, "", 4, 56, 1, 0);
      ui::SetFieldProtection(s, 2, true);
      ui::AddRealField(s, "Vypočtený kurz : "_kam, 5, 2, "99.99999999", 5, 19, 0, 0, 0, 8, rate);
      ui::SetFieldProtection(s, 3, true);
      row = 7;
    }
    column = 3;
    storeButtons();
  };
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 60, foreign ? 10 : 8, "Výpis stavu pokladny"_kam);
  ui::DialogState().DialogButtonHook = keptHook;
  w.BalanceResult = useRate ? 2 : accepted ? 1 : 0;
  if (useRate) w.Header.KURZMENY3 = b.rate;
  return w.BalanceResult;
}

// Works on a copy of the fresh record and lets UpdateNumberSeries call back with the record to
// change. The work area travels through the untyped pointer; the const_cast serves only that, as
// the callback reads it as const again.
void UpdateCashDocumentSeries(const TDocumentWorkArea& w) {
  ui::OpenNumberSeriesFile(kCashSeriesKind);
  ui::NewNumberSeriesRecord();
  ui::TNumberSeries rec = *ui::NumberSeriesState.Work;
  ui::UpdateNumberSeries(
      rec,
      [](ui::TNumberSeries& r, void* a) {
        const TDocumentWorkArea& x = *static_cast<const TDocumentWorkArea*>(a);
        TDocumentNumberSeries s = ReadDocumentNumberSeries(r);
        s.account = x.Header.SUAUR.str();
        s.lastNumber = x.Header.DOKLAD.str();
        s.name = x.Header.TEXTSUAUR.str();
        // Only a DAL-side document writes its deduction group; for the others the one already in
        // the series stays.
        if (DocumentSide(x.Header) == 1) s.deductionGroup = x.Header.TYPODPOCTU;
        if (!x.SeriesCode.empty()) s.code = x.SeriesCode;
        if (x.SeriesValue != 0) s.value = x.SeriesValue;
        s.vatDocumentType = x.Header.TYPUNIVDOK;
        StoreDocumentNumberSeries(s, r);
      },
      const_cast<TDocumentWorkArea*>(&w));
  ui::CloseNumberSeriesFile();
  recfile::ResetEngineStatus();
}

// Must mirror StoreDocumentNumberSeries byte for byte. The code is taken as two raw bytes, and a
// zero first byte turns it into an empty string, which the update treats as not chosen.
TDocumentNumberSeries ReadDocumentNumberSeries(const ui::TNumberSeries& r) {
  TDocumentNumberSeries s;
  s.account = common::TrimText(r.series[0].view());
  s.lastNumber = common::TrimText(r.series[1].view());
  s.name = r.description.str();
  s.deductionGroup = r.module[0];
  s.code = std::string(reinterpret_cast<const char*>(r.module + 1), 2);
  if (s.code[0] == 0) s.code.clear();
  s.value = GetLEI32(r.module + 3);
  s.vatDocumentType = r.module[7];
  return s;
}

void StoreDocumentNumberSeries(const TDocumentNumberSeries& s, ui::TNumberSeries& r) {
  r.series[0] = common::RightAlignNumber(s.account, 10);
  r.series[1] = common::RightAlignNumber(s.lastNumber, 10);
  // The name is cut to 40 characters. An empty code writes two zero bytes, so it reads back as
  // empty.
  r.description = s.name.substr(0, std::min<size_t>(s.name.size(), 40));
  r.module[0] = s.deductionGroup;
  r.module[1] = s.code.size() > 0 ? uint8_t(s.code[0]) : 0;
  r.module[2] = s.code.size() > 1 ? uint8_t(s.code[1]) : 0;
  PutLE32(r.module + 3, uint32_t(s.value));
  r.module[7] = s.vatDocumentType;
}

}  // namespace orb::ledger
