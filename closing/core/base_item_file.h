// The base items of automatic posting under their ledger keys: the key text
// of an item in the form of the ledger's level-17 key, and the file of the
// base items of a form in the period data folder.
#pragma once
#include <string_view>

#include "records/closing/posting_form_records.h"
#include "records/ledger/general_ledger.h"
#include "recfile/record_file.h"

namespace orb::closing {

// The 35-character key of an item in the form of the ledger's level-17 key:
// cost centre (5), performance (4), order (4), machine (4), plot (5), OJ2
// (6), account (6) and the level 17 as one byte; parts normalised (a blank
// or zero part "0", right-aligned; the account padded with "0" to 6).
std::string BaseItemKeyText(const TBaseItem& item);
// The level-17 ledger record (amounts zero) of the item's dimensions with
// another account, normalised as the ledger keys it.
ledger::TLedgerRecord BaseItemLedgerKeyRecord(const TBaseItem& item, std::string_view account);

// The base items of form n: "Relace hlavní knihy", period data folder +
// "\A" + n + "R" + suffix, 5 keys of 35 without duplicates (1 every item,
// 2 input items, 3 output items by their key text; 4 and 5 filled by
// hand with the ledger records taken into the input and output bases).
void SetupBaseItemFile(recfile::PRecordFile& file, int n);
// Opens it (created empty with create); false, the control record freed,
// on failure.
bool OpenBaseItemFile(recfile::PRecordFile& file, int n, bool create);
// Closes and deletes it.
void CloseBaseItemFile(recfile::PRecordFile& file);

}  // namespace orb::closing
