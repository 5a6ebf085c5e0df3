// The input and output bases of a posting form: the level-17 ledger records
// that pass a definition's filters, valued by its method and summed into
// base items under their analytic key. Pass 1 builds and sums the items,
// pass 2 adds, as foreign items of value 0, the records of the posting
// account that the base no longer covers, so that their postings reverse.
#pragma once
#include "closing/core/automatic_posting.h"
#include "records/closing/posting_form_records.h"
#include "records/ledger/general_ledger.h"

namespace orb::closing {

// A base item of the ledger record's account and dimensions (normalised).
TBaseItem BaseItemFromLedgerRecord(const ledger::TLedgerRecord& record);
// Whether the record's account is in the account set and each dimension in
// its set (an empty set lets everything pass).
bool LedgerRecordPasses(const ledger::TLedgerRecord& record, std::string_view accounts, const TFormSets6& sets);

bool FilterInputBase(TFormContext& c, const TInputDefinition& input, int inputNumber, int pass);
bool FilterOutputBase(TFormContext& c, const TInputDefinition& input, const TOutputDefinition& output, int inputNumber,
                      int outputNumber, int pass);

}  // namespace orb::closing
