/*
 * Copies saldokonto records and exchange posting parameters into the plain structs the closing's
 * linking postings take, text as strings and amounts as doubles.
 */
#include "receivables/core/saldo_link_entry.h"

namespace orb::receivables {

closing::TSaldoEntry SaldoLinkEntryOf(const TSaldoRecord& r) {
  closing::TSaldoEntry e;
  e.SUAU = r.SuAu.str();
  e.TYP = r.TYP;
  e.OBDOBI = r.OBDOBI.str();
  e.DOKLAD = r.DOKLAD.str();
  e.DATUM = r.DATUM;
  e.DATUM_EVID = r.DATUM_EVID;
  e.MD = r.MD.ToDouble();
  e.DAL = r.DAL.ToDouble();
  e.TEXT = r.TEXT.str();
  e.ICO = r.ICO.str();
  e.VARSYMBOL = r.VARSYMBOL.str();
  e.FAKT = r.FAKT.str();
  e.CM_KOD = r.CM_KOD.str();
  e.CM_MADATI = r.CM_MADATI.ToDouble();
  e.CM_DAL = r.CM_DAL.ToDouble();
  e.CM_KURZ = r.CM_KURZ.ToDouble();
  return e;
}

closing::TBalanceDayParams BalanceDayParamsOf(const TExchangePostingParams& p) {
  // The list is positional: its ten values must keep the order in which TBalanceDayParams takes
  // them, or an account lands in another parameter.
  return {p.Document.str(),   p.GainAccount.str(), p.LossAccount.str(), p.TransferAccount.str(),
          p.CostCentre.str(), p.Performance.str(), p.Order.str(),       p.Machine.str(),
          p.Plot.str(),       p.Oj2.str()};
}

}  // namespace orb::receivables
