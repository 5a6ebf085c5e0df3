// The movement documents of the small-asset register while a command has
// them open (DM_POH<RR>), and what a saved document does to the cards: the
// source card it leaves and the target card it fills (made when missing),
// the change by the movement type and the kind's access flags, the cards'
// document counter and, after a correction, the card's later documents
// applied again in their order. Also the document's defaults, its fill from
// a card, the save check with the posting-rule test, the per-card step of
// bulk generation and the deletion rule.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/smallassets/small_asset_movements.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::smallassets {

// The most documents of one card the re-application collects.
inline constexpr int32_t kMaxSmallAssetCardMovements = 64000;

// The looked-up names of the document on screen, and the entry's switches.
struct TSmallAssetMovementWork {
  std::string Location1Name, Location2Name, Location3Name, CostCentreName, PersonName, KindName;
  bool BulkGeneration = false;  // F6 in the inventory number: documents for the marked cards
  bool CorrectionMode = false;  // the document under entry is a correction
};

TSmallAssetTable<TSmallAssetMovement>& SmallAssetMovements();
TSmallAssetMovementWork& SmallAssetMovementWork();

// The procedures of the movement file the screens bring (print, marks,
// special command).
struct TSmallAssetMovementProcs {
  recfile::TPlainProc printHeader = nullptr;
  recfile::TListPrintProc printLine = nullptr;
  recfile::TAfterMarkProc mark = nullptr;
};
TSmallAssetMovementProcs& SmallAssetMovementProcs();

void SetupSmallAssetMovementFile(recfile::PRecordFile& file);
// Nothing when open; a file that cannot be opened ends the program.
bool OpenSmallAssetMovements();
void CloseSmallAssetMovements();
// The PeriodNumber of the first document's period by key 2 (0 without
// documents); the file is closed afterwards.
int FirstSmallAssetMovementPeriod();

// Deletion: reason 0 allowed, 1 another period, 2 closed.
bool CanCancelSmallAssetMovement(const TSmallAssetMovement& m, uint8_t& reason);
// The delete test of the file: the box "Rušení" with the reason; an allowed
// deletion removes the period's update flag.
bool CheckSmallAssetMovementDelete(const uint8_t* record);
// Both card numbers of a document set to 0 (the special command
// "Nulování" runs it over the marked documents).
bool ZeroSmallAssetMovement(recfile::TRecordFile* file, uint8_t* record);

// A new document: version 5, the current period, the next free number, the
// working date, invoice "0", kind " 1", the codes "0"; normalised.
void NewSmallAssetMovementDefaults(TSmallAssetMovement& m);
// The document from a card (its new and old state, orders, source card).
void FillMovementFromCard(const TSmallAssetCard& card, TSmallAssetMovement& m);
// A generated document: the kind of its DP loaded, the next free number,
// the card's inventory number, the card's value of each field the kind does
// not leave to the user, the card as the old state and source card.
void TakeKindFieldsFromCard(TSmallAssetMovement& m, const TSmallAssetCard& card);

// The card lookups: true when found, the card in SmallAssetCards().Record and
// .Saved, the card file positioned on it (CurrentRecord).
bool FindTargetCard(const TSmallAssetMovement& m);
bool FindSourceCard(const TSmallAssetMovement& m);
// The card lookups the conversion of the older document layouts uses (the
// module's start-up installs them).
void InstallSmallAssetMovementConversion();

// The change of one card by one document, by the kind in the movement-kind
// buffer (LoadSmallAssetMovementKind).
void ApplyMovementToCard(TSmallAssetCard& card, TSmallAssetMovement& m);
void StampAndApplyMovement(TSmallAssetCard& card, TSmallAssetMovement& m);
void ReleaseSourceCard(TSmallAssetCard& card, TSmallAssetMovement& m);
void RestoreCardFromMovement(TSmallAssetCard& card, const TSmallAssetMovement& m);
// The card's documents stored after the order `afterOrder` (the document of
// record `own` left out) applied again in their order and rewritten; false
// when a later document was expected and none is found, when the card has
// more than kMaxSmallAssetCardMovements of them (nothing is applied then)
// or a rewrite is refused.
bool ReapplyLaterMovements(TSmallAssetCard& card, int32_t afterOrder, int32_t own, bool expected);

// The document applied as new / as a correction of the stored image (the
// record `number`); false leaves the card as it was.
bool ApplyNewMovement(TSmallAssetMovement& m);
bool ApplyCorrectedMovement(TSmallAssetMovement& m, const TSmallAssetMovement& stored, int32_t number);
// The document buffer applied (the wait box unless generating in bulk).
bool SaveSmallAssetMovement(bool correction);

// The document's movement kind loaded into the buffer, and the DP its
// posting rules are found under: the kind's "Účtovat jako", else its own.
std::string LoadPostingMovementKind(const TSmallAssetMovement& m);

// What the save check does when no posting rule fits: the question and the
// rule lists belong to the screens. Default: nothing.
extern THook<void(std::string_view dp, std::string_view kind)> MissingSmallAssetRuleHook;
// The save check of the document buffer and its application to the cards;
// false with the message and the field to go on at.
bool CheckAndApplySmallAssetMovement(int& field, std::string& message);
// The checks of the document alone, the posting rule's question included;
// nothing is written.
bool CheckSmallAssetMovementDocument(int& field, std::string& message);
// The entry's save of the document buffer: the save check with the document
// applied to the cards, and the document stored in the movement file (added,
// or written over the table's Saved image at its current record in
// correction mode) with the record layer's checks of its keys. All in one
// save unit: a refusal after the cards were changed, a failure or a crash
// half-way leaves the cards, the document and their indexes as they were.
bool SaveSmallAssetMovementDocument(int& field, std::string& message);
// One card of bulk generation: the template document (the buffer) filled
// for the card, checked and applied, added to the movement file whatever
// the check said, in one save unit; the buffer is the template again, with
// the generated document's number. False when the document could not be
// added (its cards are then left as they were).
bool GenerateSmallAssetMovement(const TSmallAssetCard& card);

}  // namespace orb::smallassets
