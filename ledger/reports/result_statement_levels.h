// The analytic levels of the result statements and what the statements
// share about them: the posting key other modules ask for, the group key and
// heading of a level, its captions from the variables file, the selection of
// ledger records by the listing conditions, the state of an order group and
// the four kinds of turnover sums.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/ledger/general_ledger.h"
#include "ledger/reports/report_conditions.h"

namespace orb::ledger {

// The analytic key of automatic postings: cost centre (5), performance (4),
// order (4), machine (4), plot (5), OJ2 unit (6), each right-aligned with
// "0" in the last position when empty.
struct TPostingKey {
  std::string stred, vykon, zakaz, stroj, pozem, oj2;
};
void NormalizePostingKey(TPostingKey& key);
// The company-number range of the listings (InsIcoOd .. InsIcoDo): empty
// bounds become eight "0" and eight "9", others are zero-padded to eight
// digits; a lower bound above the upper one makes the upper equal to it.
void NormalizeEightCharRange();

// The current period of the station (the screens' and the file names'
// copy) := period; SetCurrentPeriodMonth changes its
// month and keeps the year. For the passes over several months.
void SetStationPeriod(std::string_view period);
void SetCurrentPeriodMonth(int month);

// The ledger key length of the level (0 outside 1..17).
int LevelKeyLength(int level);
// The first (key length - 7) characters of a ledger key of the level.
std::string GroupKeyOf(std::string_view key, int level);
std::string CurrentGroupKey(std::string_view key);
// The centre of levels 2, 3 and 8..13, the centre group of 16, else empty.
std::string CentrePageKey(std::string_view groupKey, int level);
// Levels 5, 10 and 11.
bool LevelHasOrders(int level);

// The caption of a caption number 0..15 (PjPodnik ...), any other number
// under the key "??????????"; GetLevelCaption: of the level's number.
std::string GetCaptionByNumber(int number);
std::string GetLevelCaption(int level);
// The heading of a group of the current level.
std::string BuildGroupHeading(std::string_view groupKey);
std::string BuildGroupHeadingAt(std::string_view groupKey, int level);

// The name of a one-part group (levels 2, 4..7, 14, 15) from the code
// list of its dimension; empty for other levels.
std::string GroupDimensionName(int level, std::string_view groupKey);

// Whether a record of the current level passes the conditions; the codes
// of the record are right-aligned in place first.
bool RecordPassesListingConditions(TLedgerRecord& record, const TKeyRange& from, const TKeyRange& to,
                                   const TKeyFlags& flags, const TKeyConditionSets& sets);

// Whether the order group of the record is completed (see the statement's
// order-state choice). byDocument: orders are completed by a posting on the
// completion account. The walk of the level's index is put back on the
// record's key before the answer.
bool IsOrderGroupCompleted(recfile::TRecordFile* file, const TLedgerRecord& record, int level, bool justInPeriod,
                           bool byDocument);

// The four kinds of turnover sums.
enum TypSouctu : uint8_t { moMdDal, moDalMd, coMdDal, coDalMd };
double TurnoverBySumKind(const TLedgerRecord& r, TypSouctu kind);
// sum += the value of the kind for the record in the unit's ledger buffer.
void AddTurnoverBySumKind(TReal48& sum, TypSouctu kind);

}  // namespace orb::ledger
