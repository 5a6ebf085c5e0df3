/*
 * Turns saldokonto entries into linking records in the open global linking file. One path
 * classifies an exchange-rate difference, tells the invoice hook and hands a prepared base record
 * to WriteExchangeDifferencePairs; the other writes a correction as one or two signed copies of
 * the entry. Both end with a log line and no posting when the file is not open.
 */
#include "closing/core/saldo_link_postings.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/document_transfer.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "records/shell/install_record.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/periods.h"

namespace orb::closing {
namespace {

using ledger::TLinkRecord;

// The postings need the open global linking file.
bool LinkFileOpen(std::string_view what) {
  if (ledger::LinkFiles().File != nullptr) return true;
  WriteProgramLogLine(std::string(what) + std::string(" - neprovedeno: spojovací soubor není otevřen"_kam));
  return false;
}

std::string Typ(char letter) { return {letter, shell::InstallationRecord().PlaceOfEntryCode, '+'}; }

// The fields every record of an entry shares.
void FillFromEntry(TLinkRecord& r, const TSaldoEntry& e) {
  r.CM_KOD = e.CM_KOD;
  r.CM_KURZ = e.CM_KURZ;
  PutLinkText(r.FAKTURA, e.FAKT);
}

}  // namespace

// With this default in place only the invoice is left alone; the difference itself is still
// posted.
THook<void(const TSaldoEntry&, double)> BalanceDayInvoiceHook(
    [](const TSaldoEntry&, double) {
      WriteProgramLogLine(
          "Kurzový rozdíl faktury k rozvahovému dni - neprovedeno: tato část programu zatím není k dispozici"_kam);
    },
    TStandIn{"BalanceDayInvoiceHook", "trade"});

// MD 0 and DAL -120 give a credit-side gain of 120; MD -50 and DAL 0 a debit-side loss of 50. As
// soon as MD is not zero, DAL is ignored.
TBalanceDayDifference ClassifyBalanceDayDifference(const TSaldoEntry& e) {
  TBalanceDayDifference d;
  if (e.MD == 0 && e.DAL != 0) {
    d.Credit = true;
    d.Gain = e.DAL < 0;
    d.Amount = std::fabs(e.DAL);
  } else {
    d.Gain = e.MD > 0;
    d.Amount = std::fabs(e.MD);
  }
  return d;
}

void PostBalanceDayExchangeDifferences(const TSaldoEntry& e, const TBalanceDayParams& p) {
  if (!LinkFileOpen("Kurzové rozdíly k rozvahovému dni"_kam)) return;
  TLinkRecord base;
  ledger::ClearLinkRecord(base);
  const std::string suffix = std::string(" k rozvahovému dni "_kam) + common::DateToText("dd.mm.rrrr", e.DATUM);
  const TBalanceDayDifference d = ClassifyBalanceDayDifference(e);
  // The hook gets a signed value: with one side zero, a gain is positive on either side, as 0 -
  // (-120) = 120 shows.
  BalanceDayInvoiceHook(e, e.MD - e.DAL);
  FillFromEntry(base, e);
  // The pair keeps the entry's CM_KOD and CM_KURZ but no CM_ amounts, because a rate difference
  // changes only the value in home currency.
  base.CM_MADATI = 0.0;
  base.CM_DAL = 0.0;
  // In such an entry DATUM is the balance-sheet day, so the record's dates come from DATUM_EVID;
  // the balance-sheet day goes into DENSPLAT and the texts.
  base.DATUM = e.DATUM_EVID;
  base.DATUM_VYST = e.DATUM_EVID;
  base.DENSPLAT = common::DayNumberToShortDate(e.DATUM);
  base.OBDOBI = uint16_t(common::PeriodNumber(common::PeriodSettings.ucetniObdobi));
  PutLinkText(base.DOKLAD, p.Document);
  PutLinkText(base.VYKON, p.Performance);
  PutLinkText(base.STREDISKO, p.CostCentre);
  PutLinkText(base.STROJ, p.Machine);
  PutLinkText(base.POZEMEK, p.Plot);
  PutLinkText(base.ZAKAZKA, p.Order);
  PutLinkText(base.OJ2, p.Oj2);
  TDifferencePairTexts t;
  t.TypeLetter = 'R';
  t.Transfer = p.TransferAccount;
  t.Gain = std::string("Kurzový zisk"_kam) + suffix;
  t.Loss = std::string("Kurzová ztráta"_kam) + suffix;
  t.Move = std::string("Přeúčtování kurzových rozdílů - zaúčtováno programem."_kam) + suffix;
  TExchangeDifference x;
  x.Kind = d.Gain ? dkGain : dkLoss;
  x.Side = d.Credit ? psCredit : psDebit;
  x.Amount = d.Amount;
  WriteExchangeDifferencePairs(x, base, e.SUAU, p.GainAccount, p.LossAccount, t);
}

void RecordSaldoCorrection(const TSaldoEntry& old, const TSaldoEntry& now, uint8_t kind) {
  if (!LinkFileOpen("Neúčetní oprava saldokonta"_kam)) return;
  ledger::TLinkFilesState& s = ledger::LinkFiles();
  // Builds each record in the shared link record, which is cleared first so that nothing of the
  // previous one remains.
  auto write = [&s](const TSaldoEntry& e, bool negate, bool addition) {
    TLinkRecord& r = s.Record;
    ledger::ClearLinkRecord(r);
    // Only an addition gets 1; replacements and removals both get 2.
    r.CorrectionKind = addition ? 1 : 2;
    r.DATUM = e.DATUM;
    r.DATUM_VYST = e.DATUM_EVID;
    r.OBDOBI = uint16_t(common::PeriodNumber(e.OBDOBI));
    r.DENSPLAT = common::DayNumberToShortDate(e.DATUM);
    PutLinkText(r.TYP, Typ(e.TYP));
    PutLinkText(r.DOKLAD, e.DOKLAD);
    PutLinkText(r.SUAU_R, e.SUAU);
    PutLinkText(r.SUAU_S, "395999");
    PutLinkText(r.TEXT, e.TEXT);
    PutLinkText(r.VARSYMBOL, e.VARSYMBOL);
    r.ICO = e.ICO;
    // Negating all four amounts makes a copy cancel its original in sums: MD 100 becomes -100.
    const double sign = negate ? -1 : 1;
    r.MD = e.MD * sign;
    r.DAL = e.DAL * sign;
    r.CM_MADATI = e.CM_MADATI * sign;
    r.CM_DAL = e.CM_DAL * sign;
    FillFromEntry(r, e);
    ledger::AppendLinkRecordPair(s.File, r);
  };
  // Numbering is on only around these appends, so postings made later through the same shared
  // state are not numbered.
  s.Numbering = true;
  if (kind == 0) {
    write(now, false, true);
  } else if (kind == 1) {
    // The old state is cancelled before the new one is written, so a replay in record order meets
    // them in that sequence.
    write(old, true, false);
    write(now, false, false);
  } else if (kind == 2) {
    write(now, true, false);
  }
  s.Numbering = false;
}

}  // namespace orb::closing
