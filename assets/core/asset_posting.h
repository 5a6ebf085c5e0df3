// The posting of the asset movements and of the cards' monthly depreciation
// into the current linking file: every posting is a pair of "MA+" linking
// records (debit and its mirror) made by the posting rules of the movement
// kind ("90" for the depreciation). Before the postings the run settles the
// period's technical improvements (activated into the prices at the
// minimum price, cancelled at the year's end through a "92" document) and,
// in the period of a transfer to a successor organisation, writes the "65"
// disposal document of every card.
//
// The asset data processing builds the period's asset linking file (kind 8)
// anew around one run; the monthly processing of the ledger runs it into its
// own linking file, or copies the stored asset linking file of a closed
// asset period.
#pragma once
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "records/assets/asset_movements.h"
#include "records/ledger/link_record.h"

namespace orb::assets {

// The month of a period text, 13 and 14 counted as 12 and 0 as 1.
int PostingMonthOfPeriod(std::string_view period);

// The amount of a posting type for a movement posting: card is the card the
// document belongs to, after and before the document's images, documentMonth
// and currentMonth as PostingMonthOfPeriod gives them. Types 0 and any
// unknown type give 0.
double MovementPostingAmount(uint8_t type, const TAssetCard& card, const TAssetCard& after, const TAssetCard& before,
                             int documentMonth, int currentMonth);
// The amount of a depreciation posting: only types 5, 6 and 7.
double DepreciationPostingAmount(uint8_t type, const TAssetCard& card, int currentMonth);

// The linking record of a movement posting or a depreciation posting by the
// rule (cleared first, its fields filled, the amount and the signs set);
// false when nothing is to be written (type 0 or an amount within 0.0095
// of zero).
bool FillMovementPosting(const TAssetPostingRule& rule, const TAssetMovement& m, const TAssetCard& card,
                         std::string_view kindName, ledger::TLinkRecord& r);
bool FillDepreciationPosting(const TAssetPostingRule& rule, const TAssetCard& card, ledger::TLinkRecord& r);

// The state of one run: the error flag and whether the linking file refused
// a record.
struct TAssetPostingRun {
  bool Error = false;
  bool WriteFailed = false;
  uint32_t Postings = 0;  // pairs appended in this run
};
TAssetPostingRun& AssetPostingRunState();

// The two passes over the open tables into the current linking file
// (ledger::LinkFiles().File).
void PostAssetMovements();
void PostAssetDepreciation();

// The technical improvements of every live card decided for the period.
void SettleTechnicalImprovements();
// The threshold reached (or AZ set): activated, with a "91" document when
// an amount is pending; else cancelled through a "92" document in December
// or after a disposal. The card changes; its documents are written.
void DecideTechnicalImprovement(TAssetCard& card);
void ActivateImprovement(TAssetCard& card);
void CancelPendingImprovement(TAssetCard& card);

// The "65" disposal document of every live card in the period of the
// successor transfer date, once.
void GenerateSuccessorDisposals();

// Every live record of the source appended to the target, unless the
// monthly processing was interrupted before (Esc stops the copy and marks
// it so).
void CopyStoredAssetLinkFile(recfile::TRecordFile* source, recfile::TRecordFile* target);

// The run: monthProcessing from the monthly processing of the ledger (a
// closed asset period copies its stored asset linking file), recalculate
// runs the depreciation first. False when the run's error flag is set.
bool AssetsPostingRun(bool monthProcessing, bool recalculate);

// The asset data processing: the period's asset linking file made anew
// around AssetsPostingRun, the error protocol shown when it holds faults,
// the DAXO export on request. True when the posting ran without an error.
bool AssetDataProcessing(bool reportClosedPeriod, bool writeErrorProtocol, bool exportLinkFiles, bool recalculate);

// Whether the unit keeps fixed assets (its asset folder exists): the calls
// of the ledger's processing make no asset file in a unit without it.
bool UnitKeepsFixedAssets();

// The monthly processing's step: AssetsPostingRun(true, false); false only
// when the linking file refused a record.
bool PostFixedAssetsInMonthlyRun();

}  // namespace orb::assets
