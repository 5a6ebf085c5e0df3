// The movement documents of the asset cards (MA_POH<yy>) while they are
// open, and what a document does to its card: the card brought into the
// document's after state by the movement type and the kind's access flags,
// its validity and planned depreciation, the cards and generated movements
// of splits, separations and classification changes, and the roll-back of
// an edited or deleted document with the card's later movements applied
// again in their order.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/assets/asset_movements.h"

namespace orb::assets {

// The end code of a movement table that cannot be opened.
inline constexpr int kAssetMovementHaltCode = 1;
// The most movements of one card the re-application collects.
inline constexpr int32_t kMaxCardMovements = 64000;

struct TAssetMovementFiles {
  recfile::PRecordFile File = nullptr;
  TAssetMovement Current{};    // the shared movement buffer (the document saved)
  TAssetMovement Old{};        // its image as read
  TAssetMovement Saved{};      // the new document as it was handed over
  bool Quiet = false;          // no wait line while saving
  bool Editing = false;        // re-applied documents keep their generated numbers
  bool MassSelection = false;  // cards were marked with F6 in the entry's inventory number
  // The card as the entry loaded it for the document (its inventory number
  // chosen): the save refuses to apply the document when the stored card is
  // no longer this image (another station changed it meanwhile).
  TAssetCard Held{};
  bool HeldValid = false;
};
TAssetMovementFiles& AssetMovements();

// The table set up under AssetMovementFileName and opened; one that
// cannot be opened ends the program with kAssetMovementHaltCode.
void OpenAssetMovements();
void CloseAssetMovements();
bool AssetMovementsOpen();

// The period number (PeriodNumber) of the earliest period that has a
// document, by key 2; the table is opened and closed around it (unless it
// is open already); 0 when the key cannot be positioned.
int FirstMovementPeriod();

// The note an application writes for an inventory number (replacing its
// earlier lines); stored by the module's screens, which keep the notes.
extern THook<void(std::string_view inventoryNumber, std::string_view note)> AssetCardNoteHook;

// A new document: version 6, the current period, the next free number, the
// working date, invoice "0" and the defaults of the after image.
void ClearAssetMovement(TAssetMovement& m);
// A new document of the kind from a card: the card's fields whose flags are
// not full access are copied into the after image.
void NewMovementFromCard(TAssetMovement& m, const TAssetCard& card);

// The amount set (prices, totals, starts of the year and the 24 months).
void ScaleCardAmounts(TAssetCard& target, const TAssetCard& source, double ratio);
void SubtractCardAmounts(TAssetCard& target, const TAssetCard& card, const TAssetCard& part);
void SubtractTwoCardAmounts(TAssetCard& target, const TAssetCard& card, const TAssetCard& part1,
                            const TAssetCard& part2);

// The card of the document's after-image inventory number read into card
// (and prev); false when it is missing (the second form says so).
bool ReadMovementCard(const TAssetMovement& m, TAssetCard& card, TAssetCard& prev, int32_t& number);
bool ReadMovementCardOrReport(const TAssetMovement& m, TAssetCard& card, TAssetCard& prev, int32_t& number);
// The card set back to the state before the document.
void RestoreCardFromMovement(TAssetCard& card, const TAssetMovement& m);
// Whether a key-4 text belongs to the card (its first 8 characters).
bool KeyBelongsToCard(const TAssetCard& card, std::string_view key);

// One document applied to the card (number: its record); card, prev and the
// document change. Splits, separations and classification changes write
// further cards and movements; the card's own writes keep prev equal to the
// stored record.
bool ApplyMovementToCard(TAssetCard& card, TAssetCard& prev, TAssetMovement& m, int32_t number);
// The card's movements from the sequence number on applied again in their
// order and rewritten; false when the first is missing, one fails, or the
// card has more than kMaxCardMovements of them (nothing is applied then).
bool ApplyAssetMovementsToCards(TAssetCard& card, TAssetCard& prev, int32_t firstSequence);
// The edited document applied anew to its card and the later movements
// after it; the deleted one rolled back. False leaves the card unwritten.
bool ReplaceMovement(TAssetMovement& m);
bool DeleteMovementWithRollback(TAssetMovement& m);
// The movements a split, separation or classification change generated,
// deleted with their cards when these are left empty.
bool DeleteGeneratedMovements(const TAssetMovement& m);

// The card the entry shows for the document, as read; dropped by the next
// save and by DropHeldMovementCard.
void HoldMovementCard(const TAssetCard& card);
void DropHeldMovementCard();

// The shared document applied to its card and the card stored (editing: an
// existing document replaced). The caller stores the movement record. A card
// held by the entry that another station changed since it was read refuses
// the save with 8101 (reported), and nothing is applied.
bool SaveMovementDocument(bool editing);
// The entry's save of the shared document: applied to its card as
// SaveMovementDocument does, and the document stored in the movement file
// (added, or written over asRead, its image as read, at the file's current
// record when editing) with the record layer's checks of its keys. Both in
// one save unit: a refusal, a failure or a crash half-way leaves the card,
// the document and their indexes as they were.
bool SaveAndStoreMovementDocument(bool editing, const TAssetMovement& asRead);
// The generated document of a mass generation: applied to its card when
// apply, and added to the movement file whatever apply says, in one save
// unit. False when the document could not be applied or added (an applied
// document that could not be added leaves its card as it was).
bool SaveGeneratedMovementDocument(bool apply);
// Refusals of a deletion.
enum TMovementDeleteRefusal : uint8_t { mdNone = 0, mdEarlierPeriod = 1, mdClosed = 2, mdPeriodClosed = 3 };
// The document deleted with its roll-back, its card deleted when left
// empty; refusal says why not. One save unit: a crash half-way leaves the
// document and every card it touched as they were.
bool DeleteMovementDocument(TAssetMovement& m, uint8_t& refusal);

}  // namespace orb::assets
