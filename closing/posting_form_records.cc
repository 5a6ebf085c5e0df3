#include "closing/posting_form_records.h"

#include "codelists/normalisers.h"
#include "ledger/general_ledger.h"

namespace orb::closing {

std::string BaseItemDimension(const TBaseItem& item, int dimension) {
  switch (dimension) {
    case fdStred: return item.Stred.str();
    case fdVykon: return item.Vykon.str();
    case fdZakaz: return item.Zakaz.str();
    case fdStroj: return item.Stroj.str();
    case fdPozem: return item.Pozem.str();
    case fdOj2: return item.Oj2.str();
    default: return {};
  }
}

ledger::TLedgerRecord BaseItemLedgerKeyRecord(const TBaseItem& item, std::string_view account) {
  ledger::TLedgerRecord r{};
  r.PS_UCET = codelists::NormalizeAccount(account);
  r.XZAVSTRED = item.Stred.view();
  r.XVYKON = item.Vykon.view();
  r.XZAKAZ = item.Zakaz.view();
  r.XSTROJ = item.Stroj.view();
  r.XPOZEM = item.Pozem.view();
  r.XOJ2 = item.Oj2.view();
  r.TYPMATSOUB = 17;
  ledger::NormalizeLedgerKey(r);
  return r;
}

std::string BaseItemKeyText(const TBaseItem& item) {
  return ledger::BuildLedgerKey(BaseItemLedgerKeyRecord(item, item.Account.view()), 17);
}

}  // namespace orb::closing
