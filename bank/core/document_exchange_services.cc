/*
 * Bridges the ledger's documents to the bank's exchange-difference dialog, converting the record
 * and the posting fields both ways.
 */
#include "bank/core/document_exchange_services.h"

#include "ledger/core/document_services.h"

namespace orb::bank {

bool EditDocumentExchangeDifference(ledger::TExchangeDifferenceRecord& d, ledger::TExchangeDifferencePosting& p) {
  TExchangeDifferenceRecord r = ledger::ExchangeComputationOf(d);
  // Filled by position, so the order here must follow the members of TExchangePosting.
  TExchangePosting posting{p.gain, p.loss, p.costCentre, p.performance, p.order, p.machine, p.plot, p.unit};
  // A refusal leaves before the copying back, so d and p take no edited values.
  if (!ComputeExchangeRateDifferences(p.account, p.text, p.updateMode, p.kind, r, posting)) return false;
  ledger::StoreExchangeComputation(r, d);
  p.gain = posting.GainAccount;
  p.loss = posting.LossAccount;
  p.costCentre = posting.CostCentre;
  p.performance = posting.Performance;
  p.order = posting.Order;
  p.machine = posting.Machine;
  p.plot = posting.Plot;
  p.unit = posting.Oj2;
  return true;
}

void InstallDocumentExchangeServices() {
  ledger::DocumentServices.ComputeExchangeRateDifferences.Set(EditDocumentExchangeDifference);
}

}  // namespace orb::bank
