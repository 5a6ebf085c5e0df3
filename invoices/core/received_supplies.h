// The VAT classification of a received supply: the exchange record of the
// dialog "Přijatá plnění", the VAT classes and their names, the allowed
// classes and subject kinds and the rules that narrow them, and the rules
// the dialog applies to its fields (protection, remainder, the move of the
// amounts between the claim groups, the fill key, the after-field rules).
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "records/invoices/received_supplies.h"

namespace orb::invoices {

// The name of a class (24 characters), "???" for other values.
std::string ReceivedSupplyClassName(uint8_t vatClass);

struct TReceivedSuppliesState {
  std::bitset<11> AllowedClasses;
  // Whether the date of the supply lies after the EU accession, and the
  // setting "Omezení výběru: subjekty podle zemí, doklady podle subjektů".
  bool AfterEuAccession = true;
  bool RestrictByCountry = false;
};
TReceivedSuppliesState& ReceivedSuppliesState();
void InitReceivedSuppliesUnit();  // classes 0..9
void AllowPreEuSupplyClasses();   // classes 0..3
// The restriction of choice counts as switched off while the allowed
// subject kinds hold 255.
bool SupplyChoiceRestrictionOff();
void SwitchOffSupplyChoiceRestriction();
void SetAllowedSupplyClasses(std::string_view country, uint8_t subjectKind);
bool SupplyClassAllowsSelfAssessment(uint8_t vatClass);
// Steps the value through the allowed classes in a ring (a value outside
// them counts as the first allowed one) and names the new value.
std::string StepSupplyClass(uint8_t& value, int direction);

// ---- The dialog's field rules ----
double SuppliesRemainder(const TReceivedSuppliesData& d);
struct TSuppliesProtection {
  bool subject = false, total = false, declare = false, bases = false, vat = false, classAndDocument = false;
};
TSuppliesProtection SuppliesProtection(const TReceivedSuppliesData& d);
// F6: full claim -> no claim -> coefficient -> full claim.
void MoveSuppliesClaimGroups(TReceivedSuppliesData& d);
// The fill key on an amount of a group: the remainder into a zero field
// (a base as the remainder without VAT of its rate unless the tax is
// declared on input); false when nothing was filled.
bool FillSuppliesAmount(TReceivedSuppliesData& d, int group, int amount);
// After a changed amount field: a base computes its VAT, a VAT amount with
// a zero base is split as an amount including VAT.
void AfterSuppliesAmountChanged(TReceivedSuppliesData& d, int group, int amount);
// The rules after every field (class-dependent clearing and the VAT payer).
void AfterSuppliesField(TReceivedSuppliesData& d, bool vatPayer);

// The keypad's "+" as the fill command of the entry screens for the
// lifetime of the scope; the key bindings are put back afterwards.
inline constexpr uint8_t kFillKeyCommand = 46;
class TFillKeyScope {
 public:
  TFillKeyScope();
  ~TFillKeyScope();
  TFillKeyScope(const TFillKeyScope&) = delete;
  TFillKeyScope& operator=(const TFillKeyScope&) = delete;

 private:
  std::vector<uint8_t> kept_;
};

// The dialog "Přijatá plnění" on the data; true (and the data changed) when
// the user saved.
bool EditReceivedSupplies(TReceivedSuppliesData& data);
// The button "Nastavení DPH" of the dialog: the VAT settings dialog of the
// VAT reporting, which stands above the invoices and stores it.
extern THook<void()> VatSettingsDialogHook;

}  // namespace orb::invoices
