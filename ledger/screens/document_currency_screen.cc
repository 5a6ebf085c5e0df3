/*
 * Runs the exchange-difference dialog for a document header or one of its lines, and keeps the
 * header's rate and amount current after a field edit. Both table routines check the last entry
 * command, refuse a document without a side, fill a TExchangeDifferenceRecord and open the dialog.
 * Rates and amounts go back into the document only on confirmation. The confirmed accounts and
 * dimensions are also kept in the shared installation record, which fills blank fields the next
 * time.
 */
#include "ledger/screens/document_currency_screen.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "ledger/core/document_currency.h"
#include "ledger/core/document_services.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "ui/entry/entry_screen.h"

namespace orb::ledger {

namespace {

constexpr uint8_t kCmdEnter = 25, kCmdTab = 19, kCmdScreen7 = 7;

// An empty code field: blanks, or the zero an account or code field keeps.
bool Blank(std::string_view t) { return common::IsBlankOrZero(t); }

// The remembered defaults of exchange differences (installation values).
void FillDefaults(TStr<6>& gain, TStr<6>& loss, TStr<5>& centre, TStr<4>& performance) {
  // Each field is tested on its own: a document with a loss account but no gain account keeps the
  // first and takes just the second from here.
  const auto& ins = shell::InstallationRecord();
  if (Blank(loss.view())) loss = ins.SuAuKurzovniZtrata.view();
  if (Blank(gain.view())) gain = ins.SuAuKurzovniZisk.view();
  if (Blank(centre.view())) centre = ins.KurzStred.view();
  if (Blank(performance.view())) performance = ins.KurzVykon.view();
}

void RememberDefaults(const TStr<6>& gain, const TStr<6>& loss, const TStr<5>& centre, const TStr<4>& performance) {
  auto& ins = shell::InstallationRecord();
  ins.SuAuKurzovniZtrata = loss.view();
  ins.SuAuKurzovniZisk = gain.view();
  ins.KurzStred = centre.view();
  ins.KurzVykon = performance.view();
}

// Side 0: account A the controlling account, B the account of line 1;
// side 1 the other way round.
void FillAccounts(TExchangeDifferenceRecord& r, const TAccountingDocumentHeader& h,
                  const TAccountingDocumentLine& first) {
  if (r.Side == 0) {
    r.AccountA = h.SUAUR.view();
    r.AccountB = first.SUAUS.view();
  } else {
    r.AccountA = first.SUAUS.view();
    r.AccountB = h.SUAUR.view();
  }
}

// Reads the shared last command, so a caller that opens the table from another key has to set
// command 7 beforehand.
bool TableCommandAccepted() {
  const uint8_t c = ui::LastEntryCommand();
  return c == kCmdEnter || c == kCmdTab || c == kCmdScreen7;
}

// Side 2 must stop here, because FillAccounts would treat it like side 1.
bool RefuseZeroDocument(const TAccountingDocumentHeader& h) {
  if (DocumentSide(h) != 2) return false;
  WarningHook(BoxedLineHook("Tabulka kurzových rozdílů"_kam) +
              std::string("Částka na pokladním dokladu je nulová. "_kam));
  return true;
}

template <size_t N>
void Copy(TStr<N>& to, const std::string& from) {
  to = std::string_view(from);
}

// The accounts and dimensions the dialog edits: the header's or a line's.
struct TPostingFields {
  // References into the header or line. Both callers fill them by position, so exchanging two
  // members of the same size would compile and silently swap accounts.
  TStr<6>& gain;
  TStr<6>& loss;
  TStr<5>& centre;
  TStr<4>& performance;
  TStr<4>& order;
  TStr<4>& machine;
  TStr<5>& plot;
  TStr<6>& unit;
};

// Blank accounts and dimensions take the remembered defaults; the dialog
// edits them with the record; confirmed, they come back and become the
// defaults. The last command is Enter when confirmed, else 0.
bool RunExchangeDialog(TExchangeDifferenceRecord& r, const TAccountingDocumentHeader& h, uint8_t updateMode,
                       const TPostingFields& f) {
  // The defaults go straight into the document's own fields, so they remain there even when the
  // dialog is cancelled.
  FillDefaults(f.gain, f.loss, f.centre, f.performance);
  // The dialog edits copies held in p; nothing it changes reaches the document before the Copy
  // calls below.
  TExchangeDifferencePosting p{h.SUAUR.str(), "POKLADNA",      updateMode,     r.Kind,
                               f.gain.str(),  f.loss.str(),    f.centre.str(), f.performance.str(),
                               f.order.str(), f.machine.str(), f.plot.str(),   f.unit.str()};
  const bool confirmed = DocumentServices.ComputeExchangeRateDifferences(r, p);
  ui::LastEntryCommand() = confirmed ? kCmdEnter : 0;
  if (!confirmed) return false;
  Copy(f.gain, p.gain);
  Copy(f.loss, p.loss);
  Copy(f.centre, p.costCentre);
  Copy(f.performance, p.performance);
  Copy(f.order, p.order);
  Copy(f.machine, p.machine);
  Copy(f.plot, p.plot);
  Copy(f.unit, p.unit);
  RememberDefaults(f.gain, f.loss, f.centre, f.performance);
  return true;
}

}  // namespace

void ApplyHeaderCurrencyAfterField(TAccountingDocumentHeader& h, int field, bool changed, bool newDocument,
                                   uint8_t updateMode) {
  if (field == 7 && (changed || newDocument)) {
    // The currency comes first, because the test of CIZIMENA decides whether a rate is looked up.
    TakeCurrencyFromAccount(h);
    if (h.CIZIMENA != 0) {
      LookUpDocumentRate(h);
      h.DATUSKUTZP = 0;
    }
  }
  if (h.CIZIMENA == 0 && common::IsZeroReal(double(h.KURZMENY1))) return;
  // The rate is taken over only while KURZMENY1 is zero: with KURZMENY3 at 25.5 it becomes 25.5,
  // and a later KURZMENY3 of 26 leaves it alone. The amount is refreshed on each call.
  if (h.DRUHFAKTURY == 0) {
    if (common::IsZeroReal(double(h.KURZMENY1))) h.KURZMENY1 = double(h.KURZMENY3);
    h.HODNMENY1 = GetDocumentAmount(h);
  }
  if ((field == 10 && !common::IsZeroAmount(h.KC_MADATI)) || (field == 11 && !common::IsZeroAmount(h.KC_DAL)))
    EditHeaderExchangeDifference(h, updateMode);
}

void EditHeaderExchangeDifference(TAccountingDocumentHeader& h, uint8_t updateMode) {
  if (!TableCommandAccepted()) return;
  if (RefuseZeroDocument(h)) return;
  TDocumentWorkArea& w = DocumentWorkArea();
  const TAccountingDocumentLine first = w.Lines != nullptr ? (*w.Lines)[0] : TAccountingDocumentLine{};
  const bool foreign = IsForeignCurrencyDocument(h);
  TExchangeDifferenceRecord r{};
  r.Side = DocumentSide(h);
  SetExchangeRatesFromHeader(r, h);
  // For a foreign-currency document the document amount is itself the third amount. Otherwise that
  // is the separate foreign amount, and the document amount travels as HomeAmount. The write-back
  // below mirrors this choice.
  if (foreign) {
    r.Amount3 = GetDocumentAmount(h);
    r.HomeAmount = 0.0;
  } else {
    r.Amount3 = GetDocumentForeignAmount(h);
    r.HomeAmount = GetDocumentAmount(h);
  }
  r.Currency = h.KODMENY.view();
  FillAccounts(r, h, first);
  if (!RunExchangeDialog(
          r, h, updateMode,
          {h.KRSUAUZISK, h.KRSUAUZTRA, h.KRSTRED, h.KRVYKON, h.KRZAKAZKA, h.KRSTROJ, h.KRPOZEMSTA, h.KROJ2}))
    return;
  h.KURZMENY1 = double(r.Rate1);
  h.KURZMENY2 = double(r.Rate2);
  h.KURZMENY3 = double(r.Rate3);
  h.HODNMENY1 = double(r.Amount1);
  h.HODNMENY2 = double(r.Amount2);
  if (foreign) {
    StoreDocumentAmount(double(r.Amount3), h);
  } else {
    StoreDocumentForeignAmount(double(r.Amount3), h);
    StoreDocumentAmount(double(r.HomeAmount), h);
  }
  h.TRETIKURZ = r.ThirdRate;
}

void EditLineExchangeDifference(TAccountingDocumentHeader& h, TDocumentLines& lines, int n, uint8_t updateMode) {
  if (n < 1 || n > kMaxDocumentLines) return;
  if (!TableCommandAccepted()) return;
  if (RefuseZeroDocument(h)) return;
  TAccountingDocumentLine& l = lines[size_t(n - 1)];
  // Set before the dialog because r.ThirdRate is copied from it: a header rate of 25.1 against a
  // line rate of 24.9 turns it on.
  l.RTRETIKURZ = !common::RealsEqual(double(h.KURZMENY3), double(l.RKURZMENY2));
  TExchangeDifferenceRecord r{};
  r.Side = DocumentSide(h);
  SetExchangeRatesFromLine(r, h, l);
  r.Amount3 = GetDocumentAmount(h);
  r.ThirdRate = l.RTRETIKURZ;
  r.Currency = h.KODMENY.view();
  // Account B (or A) is that of line 1, as the header's table has it.
  FillAccounts(r, h, lines[0]);
  if (!RunExchangeDialog(r, h, updateMode,
                         {l.RKRSUAUZIS, l.RKRSUAUZTR, l.ZAVSTRED, l.VYKON, l.ZAKAZKA, l.STROJ, l.POZEMSTAJ, l.OJ2}))
    return;
  l.RKURZMENY1 = double(r.Rate1);
  l.RKURZMENY2 = double(r.Rate2);
  l.RHODNMENY1 = double(r.Amount1);
  l.RHODNMENY2 = double(r.Amount2);
  // The third rate is written to the header, so confirming one line's table changes it for the
  // whole document.
  h.KURZMENY3 = double(r.Rate3);
  l.RTRETIKURZ = r.ThirdRate;
}

}  // namespace orb::ledger
