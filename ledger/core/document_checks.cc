/*
 * Works out how much of a document's amount its lines and its VAT data leave uncovered. Each sum
 * runs on plain doubles and is rounded only once at the end.
 */
#include "ledger/core/document_checks.h"

#include <cmath>

#include "common/amounts.h"

namespace orb::ledger {

namespace {

double Hundredths(double x) {
  common::RoundToHundredths(x);
  return x;
}

}  // namespace

double RemainingAmount(const TAccountingDocumentHeader& h, const TDocumentLines& lines) {
  double sum = double(h.KC_MADATI) + double(h.KC_DAL);
  for (const TAccountingDocumentLine& l : lines) sum -= double(l.CASTKA);
  return Hundredths(sum);
}

double VatDifference(const TAccountingDocumentHeader& h) {
  if (h.DATUSKUTZP == 0) return 0;
  // KC_MADATI wins when it is not zero, otherwise KC_DAL counts. With 121 on the side, a base of
  // 100 and a tax of 21 leave 0.
  double d = common::IsZeroAmount(h.KC_MADATI) ? double(h.KC_DAL) : double(h.KC_MADATI);
  for (const TReal48* f : {&h.ZAKL_DPH_0, &h.ZAKL_DPH_5, &h.DPH_5, &h.ZAKL_DPH_2, &h.DPH_23, &h.ZDPH_SS_0, &h.HDPH_SS_0,
                           &h.ZDPH_ZS_0, &h.HDPH_ZS_0, &h.ZDPH_SS_1, &h.HDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_ZS_1})
    d -= double(*f);
  return Hundredths(d);
}

double VatCheckDifference(const TAccountingDocumentHeader& h) {
  if (h.TYPUNIVDOK >= 4) return 0;
  const double d = VatDifference(h);
  // The difference is already in hundredths; compare with a margin for the
  // binary form of 0.1.
  return std::fabs(d) < 0.1 - 1e-9 ? 0 : d;
}

}  // namespace orb::ledger
