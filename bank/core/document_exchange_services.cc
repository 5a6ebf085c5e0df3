#include "bank/core/document_exchange_services.h"

#include "ledger/core/document_services.h"

namespace orb::bank {

TExchangeDifferenceRecord BankExchangeRecord(const ledger::TExchangeDifferenceRecord& d) {
  TExchangeDifferenceRecord r;
  r.Currency = d.Currency.str();
  r.DebitAccount = d.AccountA.str();
  r.CreditAccount = d.AccountB.str();
  r.SeparatelyValued = d.ThirdRate != 0;
  r.SourceKind = d.Kind;
  r.Side = d.Side;
  r.K1 = double(d.Rate1);
  r.CM1 = double(d.Amount1);
  r.K2 = double(d.Rate2);
  r.CM2 = double(d.Amount2);
  r.K3 = double(d.Rate3);
  r.CM3 = double(d.Amount3);
  r.UB = double(d.HomeAmount);
  return r;
}

void StoreDocumentExchangeRecord(const TExchangeDifferenceRecord& r, ledger::TExchangeDifferenceRecord& d) {
  d.AccountA = std::string_view(r.DebitAccount);
  d.AccountB = std::string_view(r.CreditAccount);
  d.ThirdRate = r.SeparatelyValued ? 1 : 0;
  d.Rate1 = r.K1;
  d.Amount1 = r.CM1;
  d.Rate2 = r.K2;
  d.Amount2 = r.CM2;
  d.Rate3 = r.K3;
  d.Amount3 = r.CM3;
  d.HomeAmount = r.UB;
  d.DifferenceKind = r.Result;
  d.Difference = r.KR;
}

void ComputeDocumentExchangeDifference(ledger::TExchangeDifferenceRecord& d) {
  TExchangeDifferenceRecord r = BankExchangeRecord(d);
  ComputeExchangeDifferenceCore(r);
  StoreDocumentExchangeRecord(r, d);
}

bool EditDocumentExchangeDifference(ledger::TExchangeDifferenceRecord& d, ledger::TExchangeDifferencePosting& p) {
  TExchangeDifferenceRecord r = BankExchangeRecord(d);
  TExchangePosting posting{p.gain, p.loss, p.costCentre, p.performance, p.order, p.machine, p.plot, p.unit};
  if (!ComputeExchangeRateDifferences(p.account, p.text, p.updateMode, p.kind, r, posting)) return false;
  StoreDocumentExchangeRecord(r, d);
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
  ledger::ComputeExchangeDifferenceCore.Set(ComputeDocumentExchangeDifference);
  ledger::DocumentServices.ComputeExchangeRateDifferences.Set(EditDocumentExchangeDifference);
}

}  // namespace orb::bank
