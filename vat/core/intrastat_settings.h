// The Intrastat settings: the defaults of receipts and dispatches kept in
// the global register's section "IntraStat", the two switches that choose
// the directions a run covers, and the current direction that the movement
// files, the entry screens and the dialogs serve.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/vat/intrastat.h"

namespace orb::vat {

// The defaults of one direction, or the working copy of one invoice's
// Intrastat data (texts in Kamenický, each at most its field's length).
struct TIntrastatDirectionData {
  std::string partnerCountry, partnerCountryName;    // 2, 30
  std::string dispatchCountry, dispatchCountryName;  // 2, 30 (receipts only)
  std::string originCountry, originCountryName;      // 2, 30: origin (receipts) / destination (dispatches)
  std::string region, regionName;                    // 2, 40
  std::string transaction, transactionName;          // 2, 60
  std::string deliveryTerms, deliveryTermsName;      // 3, 50
  std::string transportKind, transportKindName;      // 1, 40
  std::string movementCode, movementCodeName;        // 2, 40
  std::string stockMovementKinds;                    // 40: set of two-digit movement kinds
};

struct TIntrastatSettings {
  uint8_t runDirection = 0;
  bool errorFlag = false;
  bool originFromStockCard = false;  // IntrastatPuvodPodleSklPol
  bool originCheck = false;          // IntrastatStatPuvoduKontrola
  uint8_t headingState = 0;
  TIntrastatDirectionData receipts, dispatches;
  TIntrastatDirectionData& Of(uint8_t direction) { return direction == idDispatches ? dispatches : receipts; }
};

// The program-wide switches of the module.
struct TIntrastatSwitches {
  bool keepReceipts = true;    // IntrastatPrijeti
  bool keepDispatches = true;  // IntrastatOdeslani
  bool protocol = false;       // "Protokol zpracování", not stored
  uint8_t currentDirection = idNone;
};
TIntrastatSwitches& IntrastatSwitches();
void ResetIntrastatSwitches();

// At most one settings block: allocated zero-filled (nothing when one
// exists), freed with the pointer cleared.
void AllocIntrastatSettings();
void FreeIntrastatSettings();
TIntrastatSettings* IntrastatSettingsBlock();

// The sixteen keys in their reading order, with their defaults and the
// descriptions stored beside them.
struct TIntrastatKey {
  std::string_view key, defaultValue, description;
};
const std::vector<TIntrastatKey>& IntrastatRegisterKeys();
inline constexpr std::string_view kIntrastatSection = "IntraStat";

// Reads (missing keys written with their defaults) or writes every key of
// the section into or from the block and the two switches; nothing without
// a block.
void LoadIntrastatSettings();
void SaveIntrastatSettings();
// Only IntrastatPrijeti and IntrastatOdeslani, the register opened for the
// moment when it is not open.
void LoadIntrastatDirectionSwitches();
void SaveIntrastatDirectionSwitches();

// The zero form of an invoice's Intrastat field: empty or only blanks and
// zeros means "the direction's default applies".
bool IsIntrastatZero(std::string_view value);

}  // namespace orb::vat
