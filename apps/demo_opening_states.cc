// The states the demo unit's books start from: the accounts' opening states
// at the start of the year in the general ledger, and the annual
// depreciation of the machines in the years before, as the asset cards have
// written them off. Each list gets its records only while it is empty.
#include "apps/demo_books.h"

#include <string_view>

#include "assets/core/annual_depreciation.h"
#include "base/kamenicky.h"
#include "ledger/core/ledger_balances.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/assets/annual_depreciation.h"
#include "records/assets/asset_card.h"
#include "records/ledger/general_ledger.h"
#include "records/ledger/link_record.h"
#include "records/shell/folders.h"

namespace orb::apps {

namespace {

void Add(recfile::TRecordFile* file, const void* record) {
  recfile::ResetEngineStatus();
  recfile::AddRecordWithKeys(file, static_cast<const uint8_t*>(record));
  recfile::ResetEngineStatus();
}

// The machines at their prices less what was written off before the year
// and the cash in hand, against the capital: the state the year's
// documents start from (the bank starts empty, its statement brings what
// it holds). The accounts' states at the start of the year go in as the
// ledger's opening-state form stores them; the cash's as the form of the
// cash's opening state stores it, in the opening state of the month.
void WriteDemoLedgerOpeningStates() {
  ledger::SetCurrentMonthType(1);
  if (!ledger::OpenGeneralLedger()) return;
  ledger::TGeneralLedgerUnit& u = ledger::GeneralLedger();
  if (recfile::KeyCount(u.File, 1) == 0) {
    struct TOpening {
      std::string_view account;
      double md, dal;
      bool month = false;
    };
    static const TOpening openings[] = {
        {"022000", 150000.0, 0.0}, {"082000", 0.0, 70000.0}, {"211000", 5000.0, 0.0, true}, {"411000", 0.0, 85000.0}};
    for (const TOpening& o : openings) {
      ledger::ResetLedgerRecord();
      ledger::TLedgerRecord& r = u.Record;
      r.PS_UCET = o.account;
      (o.month ? r.PS_MADATI : r.PSR_MADATI) = o.md;
      (o.month ? r.PS_DAL : r.PSR_DAL) = o.dal;
      ledger::NormalizeLedgerKey(r);
      Add(u.File, &r);
    }
    ledger::ResetLedgerRecord();
  }
  ledger::CloseGeneralLedger();
  recfile::ResetEngineStatus();
}

// The years the demo's two machines were written off in before this one:
// the lathe (100 000, since two years) 20 % in its first year and 40 % in
// its second, the milling machine (50 000, since last year) 20 %, straight
// line in the tax group 001; the accounting depreciation follows the tax one.
// Each year's record is the card as the year's opening archives it: the
// years it was written off before that year, its prices, what it had
// written off before the year and the year's depreciation.
void WriteDemoAnnualDepreciation() {
  assets::OpenAnnualDepreciation();
  recfile::TRecordFile* file = assets::AnnualDepreciationFile();
  if (file != nullptr && recfile::KeyCount(file, 1) == 0) {
    assets::TAssetCard card;
    assets::ClearAssetCard(card, false);
    const int year = shell::PeriodYear4();
    struct TYear {
      const char* number;
      int year, yearsBefore;
      double price, before, of;
    };
    const TYear years[] = {{"1", year - 2, 0, 100000.0, 0.0, 20000.0},
                           {"1", year - 1, 1, 100000.0, 20000.0, 40000.0},
                           {"2", year - 1, 0, 50000.0, 0.0, 10000.0}};
    for (const TYear& y : years) {
      assets::TAnnualDepreciation a{};
      a.INVCIS = y.number;
      a.ROKODP = int16_t(y.year);
      a.TYPUO = card.MATYPUCTO;
      a.TYPDO = 1;
      a.ROKYUO = a.ROKYDO = uint8_t(y.yearsBefore);
      a.CUCENA = a.CDCENA = y.price;
      a.UOKPR = a.DOKPR = y.before;
      a.UOOPR = a.DOOPR = y.of;
      assets::NormalizeAnnualDepreciation(a);
      Add(file, &a);
    }
  }
  assets::CloseAnnualDepreciation();
  recfile::ResetEngineStatus();
}

}  // namespace

void WriteDemoOpeningStates() {
  WriteDemoLedgerOpeningStates();
  WriteDemoAnnualDepreciation();
}

}  // namespace orb::apps
