// More records of the form tests of the real program (called with the
// program started in the unit, so the records go into its files): the
// small-asset cards in a register whose cards are edited through the
// state, two received invoices whose costs are posted, two account links, two rates of the main rate list, and two tax
// depreciation groups with the user level at which they are edited.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <utility>

#include "assets/core/asset_code_lists.h"
#include "base/kamenicky.h"
#include "codelists/core/exchange_rates.h"
#include "invoices/core/received_invoice_lines.h"
#include "common/dates.h"
#include "common/periods.h"
#include "ledger/core/account_links.h"
#include "list_records.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/smallassets/small_asset_records.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::testing {

// Two small-asset cards held in the current period, quantity 1, in a
// register that takes changes through the state ("Pořizovat změny přes
// stav" Ano), so that F4 opens a card editable.
inline void AddSmallAssetCards() {
  smallassets::LoadSmallAssetConfig();
  smallassets::SmallAssetConfig().Period = int16_t(common::PeriodNumber(shell::Naming().UcetniObdobi));
  smallassets::SmallAssetConfig().EditThroughState = smallassets::syYes;
  smallassets::SaveSmallAssetConfig();
  ASSERT_TRUE(smallassets::OpenSmallAssetCards(true, false, true));
  int32_t internal = 0;
  for (auto [number, name] : {std::pair{"1", "Alfa stůl"}, std::pair{"2", "Beta židle"}}) {
    smallassets::TSmallAssetCard c{};
    c.Version = 2;
    c.DMDRUH = "1";
    c.DMINVCIS = number;
    c.DMNAZEV = Utf8ToKamenicky(name);
    c.DMMNOZSTVI = TReal48(1.0);
    c.DMJEDNCENA = TReal48(100.0);
    c.DMDZARAZEN = common::WorkingDate();
    c.DMDZMENY = common::WorkingDate();
    c.DMINTCIS = ++internal;
    c.DMPOCETDOK = 1;
    c.DMOBDOBIOD = int16_t(common::PeriodNumber(shell::Naming().UcetniObdobi));
    c.DMOBDOBIDO = 19999;
    smallassets::ComputeSmallAssetCardTotal(c);
    smallassets::NormaliseSmallAssetCard(c);
    EXPECT_TRUE(recfile::AddRecordWithKeys(smallassets::SmallAssetCards().File, Bytes(c)));
  }
  smallassets::CloseSmallAssetCards();
}

// Two received invoices of the current period whose 100.00 is posted on
// one line (the account 501000).
inline void AddPostedReceivedInvoices() {
  AddReceivedInvoices();
  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  invoices::TReceivedInvoiceFiles& f = invoices::ReceivedInvoiceFiles();
  auto lines = std::make_unique<invoices::TReceivedInvoiceLines>();
  for (const char* number : {"17", "18"}) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    invoices::NormalizeReceivedInvoiceHeader(h);
    int32_t at = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(f.Header, reinterpret_cast<uint8_t*>(&h), at));
    const invoices::TReceivedInvoiceHeader old = h;
    h.DOKLA141 = number;
    h.DATLIKVI = common::WorkingDate();
    invoices::NormalizeReceivedInvoiceHeader(h);
    invoices::ClearReceivedInvoiceLines(*lines);
    lines->Slots[0].SUAUB = "501000";
    lines->Slots[0].KCS = TReal48(100.0);
    EXPECT_TRUE(invoices::SaveReceivedInvoiceLines(*lines, h, f.Lines));
    EXPECT_TRUE(recfile::UpdateRecord(f.Header, Bytes(old), Bytes(h), at));
  }
  recfile::ResetEngineStatus();
  invoices::CloseReceivedInvoiceFiles();
}

// The tax depreciation groups are edited from the user level 2 on (below it
// the list is only looked at).
inline void AllowTaxGroupEdits() { shell::InstallationRecord().UserLevel = 2; }

// The groups "001 " and "002 ", edited.
inline void AddTaxDepreciationGroups() {
  AllowTaxGroupEdits();
  assets::OpenAssetList(assets::TAssetListId::TaxGroups);
  for (auto [number, name] : {std::pair{"001 ", "Alfa stroje"}, std::pair{"002 ", "Beta auta"}}) {
    assets::TTaxDepreciationGroup g{};
    g.Version = 1;
    g.Number = number;
    g.Name = name;
    g.Rates[0] = TReal48(20.0);
    g.Rates[1] = TReal48(40.0);
    assets::NormalizeTaxDepreciationGroup(g);
    EXPECT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::TaxGroups).File, Bytes(g)));
  }
  assets::CloseAssetList(assets::TAssetListId::TaxGroups);
}

// A foreign-currency bank account (type 0, EUR, two off-balance accounts)
// and an allowance for receivables (type 1).
inline void AddAccountLinks() {
  ledger::OpenAccountLinks();
  for (auto [type, account, currency, name] : {std::tuple{uint8_t(0), "221100", "EUR", "Alfa banka EUR"},
                                               std::tuple{uint8_t(1), "391000", "0", "Beta opravné položky"}}) {
    ledger::TAccountLink r{};
    r.TYP_SUAU = type;
    r.SUAU = account;
    r.SUAU1 = type == 0 ? "771000" : "558000";
    r.SAUA2 = type == 0 ? "772000" : "658000";
    r.KODMENY = currency;
    r.POPIS = Utf8ToKamenicky(name);
    ledger::NormalizeAccountLink(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(ledger::GetAccountLinks().File, Bytes(r)));
  }
  ledger::CloseAccountLinks();
}

// The rates of EUR and USD in the main rate list, valid from the working
// date.
inline void AddExchangeRates() {
  codelists::OpenExchangeRateList(codelists::kMainRateList);
  for (auto [code, rate] : {std::pair{"EUR", 25.125}, std::pair{"USD", 21.5}}) {
    codelists::TExchangeRateRecord r{};
    // The first of the working month: the form's test types the day "02"
    // over it, which must change the date whatever the day of the run.
    r.Datum = common::DMYToDate(1, common::WorkingMonth(), common::WorkingYear());
    r.Kod = code;
    r.Kurz = TReal48(rate);
    codelists::NormalizeExchangeRateRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::ExchangeRates().Files[codelists::kMainRateList], Bytes(r)));
  }
  codelists::CloseExchangeRateList(codelists::kMainRateList);
}

}  // namespace orb::testing
