// The VAT classification of a received supply as the dialog "Přijatá
// plnění" exchanges it with the received invoice: the subject and document
// kinds, the VAT class and the amounts of the three claim groups.
#pragma once
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::invoices {

#pragma pack(push, 1)
// The three claim groups: full claim, no claim, claim reduced by the
// coefficient; each reduced base, basic base, reduced VAT, basic VAT.
struct TReceivedSuppliesData {
  uint8_t SubjectProtected;  // non-zero: subject fields protected after the EU accession too
  uint8_t ReadOnly;
  uint8_t TotalProtected;  // the invoice is in a foreign currency
  TStr<2> Country;
  uint8_t SubjectKind;  // 0..6
  uint8_t DeclareOnInput;
  uint8_t DocumentKind;  // 0..8, 100
  uint8_t VatClass;      // 0..10
  TReal48 Total;
  TReal48 NonTaxable;
  TReal48 Groups[3][4];
};
#pragma pack(pop)
static_assert(sizeof(TReceivedSuppliesData) == 10 + 6 * 14);

enum : int { gsFullClaim = 0, gsNoClaim = 1, gsCoefficient = 2 };
enum : int { gaReducedBase = 0, gaBasicBase = 1, gaReducedVat = 2, gaBasicVat = 3 };

}  // namespace orb::invoices
