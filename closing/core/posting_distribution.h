// The recapitulation of one input of a posting form: what is already posted
// is valued, coefficients, blocking and reversal applied, the input
// distributed over its outputs in proportion to their values, and the
// differences posted as linking records into the month's linking file and
// at once into the level-17 ledger records. The last unblocked item of each
// side takes the penny remainder; the input must balance MD against DAL.
#pragma once
#include <vector>

#include "closing/core/automatic_posting.h"
#include "records/ledger/link_record.h"

namespace orb::closing {

// Fills the first and last output numbers of each input definition.
bool LinkOutputsToInputs(recfile::TRecordFile* inputs, recfile::TRecordFile* outputs);

// The amounts a side posts: each amount rounded half up to hundredths, the
// last one also taking target minus the sum of the rounded amounts. The
// remainder is returned in remainder.
std::vector<double> DistributeWithRemainder(const std::vector<double>& amounts, double target, double& remainder);

bool RecapitulateInput(TFormContext& c, const TInputDefinition& input, int inputNumber);

// Adds the record's MD and DAL to the month turnovers of the ledger's
// level-17 record of its account and dimensions (added when missing).
bool PostIntoLedgerLevel17(const ledger::TLinkRecord& record);

}  // namespace orb::closing
