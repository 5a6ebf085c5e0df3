// Two records in each of the code lists of the list table that the
// Intrastat declaration, the VAT settings and the code-list menu keep: the
// goods movements of the receipts, the Intrastat goods codes, units and
// regions, the five small Intrastat lists, the stock kind tree, the account
// sets, the currencies and the VAT settings by date. Called with the program
// started in the unit, so the records go into its files.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/currencies.h"
#include "codelists/kinds/kind_tree.h"
#include "codelists/screens/intrastat_lists.h"
#include "common/dates.h"
#include "invoices/core/vat_settings.h"
#include "recfile/engine_status.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/vat/intrastat.h"
#include "vat/core/intrastat_code_files.h"
#include "vat/core/intrastat_settings.h"
#include "vat/screens/intrastat_code_lists.h"
#include "vat/screens/intrastat_movements.h"

namespace orb::testing {

// Two goods movements of a direction in the current period, each of 100.
inline void AddIntrastatMovements(uint8_t direction) {
  vat::OpenIntrastatMovementFile(direction);
  for (auto [goods, text] : {std::pair{"84713000", "Alfa počítač"}, std::pair{"85171200", "Beta telefon"}}) {
    vat::TIntrastatMovement m{};
    m.KODZBOZI = goods;
    m.POPIS = Utf8ToKamenicky(text);
    m.DMJ = "ZZZ";
    m.FAKTHODN = TReal48(100.0);
    vat::NormalizeIntrastatMovement(m);
    EXPECT_TRUE(recfile::AddRecordWithKeys(vat::IntrastatMovementFile().File, reinterpret_cast<uint8_t*>(&m)));
  }
  recfile::ResetEngineStatus();
  vat::CloseIntrastatMovementFile();
}
inline void AddIntrastatReceipts() { AddIntrastatMovements(vat::idReceipts); }
inline void AddIntrastatDispatches() { AddIntrastatMovements(vat::idDispatches); }

// Two records of one of the Intrastat code lists of the declaration, each
// given by its text fields in the order of the list's layout.
inline void AddIntrastatListRecords(vat::TIntrastatList list, const std::vector<std::vector<std::string>>& records) {
  vat::OpenIntrastatList(list);
  const vat::TIntrastatListLayout& layout = vat::IntrastatListLayout(list);
  for (const std::vector<std::string>& texts : records) {
    std::vector<uint8_t> r(layout.recordLength, 0);
    for (size_t i = 0; i < texts.size(); ++i) vat::SetIntrastatFieldText(layout.fields[i], r.data(), texts[i]);
    vat::NormalizeIntrastatListRecord(list, r.data());
    EXPECT_TRUE(recfile::AddRecordWithKeys(vat::IntrastatCodeList(list).File, r.data()));
  }
  recfile::ResetEngineStatus();
  vat::CloseIntrastatList(list);
}

inline void AddGoodsCodes() {
  AddIntrastatListRecords(vat::ilGoodsCodes, {{"84713000", Utf8ToKamenicky("Alfa počítače"), "ZZZ"},
                                              {"85171200", Utf8ToKamenicky("Beta telefony"), "KUS"}});
}
inline void AddTransactionCodes() {
  AddIntrastatListRecords(vat::ilTransactions, {{"1", Utf8ToKamenicky("Alfa koupě")}, {"2", "Beta vratka"}});
}
inline void AddDeliveryTerms() {
  AddIntrastatListRecords(vat::ilDeliveryTerms,
                          {{"EXW", Utf8ToKamenicky("Alfa ze závodu")}, {"FOB", Utf8ToKamenicky("Beta vyplaceně")}});
}
inline void AddTransportKinds() {
  AddIntrastatListRecords(vat::ilTransportKinds, {{"1", Utf8ToKamenicky("Alfa námořní")}, {"3", "Beta silnice"}});
}
inline void AddAdditionalGoodsCodes() {
  AddIntrastatListRecords(vat::ilAdditionalGoodsCodes, {{"84713000", "01", Utf8ToKamenicky("Alfa přenosné")},
                                                        {"84713000", "02", Utf8ToKamenicky("Beta stolní")}});
}
inline void AddMovementCodes() {
  AddIntrastatListRecords(vat::ilMovementCodes, {{"ST", "Alfa standard"}, {"NS", Utf8ToKamenicky("Beta zvláštní")}});
}

inline void AddIntrastatUnits() {
  codelists::OpenIntrastatUnits();
  for (auto [code, name] : {std::pair{"KUS", "Alfa kusy"}, std::pair{"PAR", "Beta páry"}}) {
    codelists::TIntrastatUnitRecord u{};
    u.Kod = code;
    u.Nazev = Utf8ToKamenicky(name);
    codelists::NormalizeIntrastatUnitRecord(u);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::IntrastatUnitList().File, reinterpret_cast<uint8_t*>(&u)));
  }
  recfile::ResetEngineStatus();
  codelists::CloseIntrastatUnits();
}

inline void AddRegions() {
  codelists::OpenRegionList();
  for (auto [code, name] : {std::pair{"10", "Alfa kraj"}, std::pair{"20", "Beta kraj"}}) {
    codelists::TRegionRecord r{};
    r.Kod = code;
    r.Nazev = name;
    codelists::NormalizeRegionRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::RegionList().File, reinterpret_cast<uint8_t*>(&r)));
  }
  recfile::ResetEngineStatus();
  codelists::CloseRegionList();
}

// Two top-level nodes of a kind tree.
inline void AddKindTreeNodes(uint8_t kind) {
  codelists::KindTree().CurrentTreeKind = kind;
  codelists::OpenKindTree();
  for (auto [code, name] : {std::pair{"1", "Alfa zboží"}, std::pair{"2", "Beta služby"}}) {
    codelists::TKindTreeRecord k{};
    k.Code = code;
    k.Description = Utf8ToKamenicky(name);
    codelists::NormalizeKindTreeRecord(k);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::KindTree().File, reinterpret_cast<uint8_t*>(&k)));
  }
  recfile::ResetEngineStatus();
  codelists::CloseKindTree();
}
inline void AddStockKinds() { AddKindTreeNodes(codelists::tkStockKinds); }
inline void AddGoodsCategories() { AddKindTreeNodes(codelists::tkCategories); }

// The sets 1 and 2 under names of their own (the list keeps the 32 sets and
// makes the missing ones with their defaults).
inline void AddAccountSets() {
  codelists::OpenAccountSets();
  for (auto [number, name] : {std::pair{1, "Alfa rozvaha"}, std::pair{2, "Beta aktiva"}}) {
    codelists::TAccountSetRecord s{};
    codelists::FillDefaultAccountSet(s, number);
    s.Name = name;
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::AccountSets().File, reinterpret_cast<uint8_t*>(&s)));
  }
  recfile::ResetEngineStatus();
  codelists::CloseAccountSets();
}

inline void AddCurrencies() {
  codelists::OpenCurrencies();
  for (auto [code, number, name] : {std::tuple{"EUR", "978", "Alfa euro"}, std::tuple{"USD", "840", "Beta dolar"}}) {
    codelists::TCurrencyRecord c{};
    c.Kod = code;
    c.CiselnyKod = number;
    c.Nazev = name;
    codelists::NormalizeCurrencyRecord(c);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::CurrencyList().File, reinterpret_cast<uint8_t*>(&c)));
  }
  recfile::ResetEngineStatus();
  codelists::CloseCurrencies();
}

// The settings of two more countries beside the default ones of the home
// country that the file receives when it is opened empty.
inline void AddVatSettings() {
  invoices::OpenVatSettingsFile();
  for (auto [country, rate] : {std::pair{"AT", 20.0}, std::pair{"DE", 19.0}}) {
    invoices::TVatSettingsRecord r{};
    r.Country = country;
    r.ValidFrom = common::WorkingDate();
    r.ReducedRate = TReal48(10.0);
    r.BasicRate = TReal48(rate);
    EXPECT_TRUE(recfile::AddRecordWithKeys(invoices::VatSettings().File, reinterpret_cast<uint8_t*>(&r)));
  }
  recfile::ResetEngineStatus();
  invoices::CloseVatSettingsFile();
}

}  // namespace orb::testing
