// The list and form tests of the real program: two records in each of the
// lists they open (customers, suppliers, stock items with the stock unit
// records, movement documents, received invoices and their kinds; called
// with the program started in the unit, so the records go into its files),
// the questions of a run, and the fixture.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_state.h"
#include "records/assets/asset_card.h"
#include "bank/core/bank_accounts.h"
#include "bank/screens/constant_symbols.h"
#include "bank/core/payment_orders.h"
#include "records/bank/bank_document_files.h"
#include "base/program_hooks.h"
#include "common/dates.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/machines.h"
#include "codelists/core/oj2_units.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "codelists/core/synthetic_accounts.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "common/periods.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "invoices/core/received_invoice_kind.h"
#include "invoices/core/vat_settings.h"
#include "partners/core/countries.h"
#include "partners/core/customers.h"
#include "partners/core/suppliers.h"
#include "partners/core/price_corrections.h"
#include "partners/core/price_list.h"
#include "partners/screens/packaging.h"
#include "partners/screens/small_lists.h"
#include "recfile/engine_status.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/install_record.h"
#include "records/receivables/saldo_files.h"
#include "records/stock/movement_records.h"
#include "smallassets/core/small_asset_movements.h"
#include "records/stock/stock_item.h"
#include "records/trade/document_files.h"
#include "program_fixture.h"
#include "platform/keys.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "stock_unit_records.h"
#include "trade/core/document_files.h"

namespace orb::testing {

// The received-invoice form keeps the VAT settings open to the program's
// end, whose engine shutdown takes their file: the next program run of the
// test process starts without them.
inline void ForgetVatSettingsFile() {
  // The file is disposed through the settings object, so this must come before the reset of the
  // settings that hold it.
  recfile::DisposeRecordFile(invoices::VatSettings().File);
  invoices::ResetVatSettings();
}

// The questions of the program's run, answered "Ano", kept as plain text.
// The customer list's offer to fill the EU countries into an empty country
// list when it opens is refused, as in a unit that keeps its own.
inline void RecordQuestions(std::vector<std::string>& questions) {
  // The hook keeps a reference to the caller's vector, so the vector must outlive every question
  // the program can still ask. The tests declare it outside the lambda they hand to Run and read
  // it once Run has returned.
  QuestionHook.Set([&questions](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    return true;
  });
  // Warning questions are refused without being recorded, so they never appear in the vector and
  // cannot fail a test that expects it to be empty.
  WarningQuestionHook.Set([](std::string_view) { return false; });
}

// Gives the raw memory of a record for AddRecordWithKeys, without copying. The pointer holds only
// while the record lives, and it carries neither type nor length, so the caller must pair each
// record type with its own file.
template <typename T>
inline const uint8_t* Bytes(const T& r) {
  return reinterpret_cast<const uint8_t*>(&r);
}

// This is the pattern for most seeding functions here: open the file, fill a zeroed record,
// normalize it, add it with its keys, close the file. Normalizing comes after the last field is
// set, so that the stored bytes are the normalized ones. The file is closed again because the list
// command runs only afterwards.
inline void AddCustomers() {
  partners::OpenCustomerFile();
  // The braced pairs form one initializer list, so all of them must have the same type. These
  // names are plain ASCII and go in as they are; names with Czech letters pass through
  // Utf8ToKamenicky first.
  for (auto [number, name] : {std::pair{"1", "Alfa a.s."}, std::pair{"2", "Beta s.r.o."}}) {
    partners::TCustomerRecord r{};
    r.CislOdbe = number;
    r.NazOdbe1 = name;
    r.IcoOdber = number;
    partners::NormalizeCustomerRecord(r);
    // EXPECT rather than ASSERT: a failed add is reported, but the loop goes on and the file is
    // still closed. ASSERT would return from the function before the close.
    EXPECT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, Bytes(r)));
  }
  partners::CloseCustomerFile();
}

inline void AddSuppliers() {
  partners::OpenSupplierFile();
  for (auto [number, name] : {std::pair{"1", "Alfa a.s."}, std::pair{"2", "Beta s.r.o."}}) {
    // Unlike the customers, a supplier is built in the record shared by the supplier file, not in
    // a local one. It is therefore initialized again on each pass, before the second supplier's
    // fields are written over the first's.
    partners::InitNewSupplierRecord();
    partners::TSupplierRecord& r = partners::SupplierFile().Record;
    r.CisDoda = number;
    r.NazDoda1 = name;
    partners::NormalizeSupplierRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(partners::SupplierFile().File, Bytes(r)));
  }
  partners::CloseSupplierFile();
}

inline void AddStockItems() {
  // On failure ASSERT leaves only this function, not the test: the run that called it goes on with
  // whatever records exist.
  ASSERT_TRUE(AddStockUnitRecords());  // item 1 "Hřebíky"
  // A second store, which a card may be moved to (the card checks it).
  ASSERT_TRUE(AddWarehouse("2", "Druhý sklad"_kam));
  // Only item 2 is added here, since item 1 came with the stock unit records. Together they make
  // the two records that the selection by filter counts as "Výběr       2 za".
  stock::OpenStockItemFile();
  stock::TStockItem item{};
  item.SKLAD = "1";
  item.SKLPOL = "2";
  // The text is stored in the Kamenický encoding, as the filter's text is before it is typed:
  // "ŠRO" is converted the same way and so finds "Šrouby", while "Hřebíky" drops out.
  item.NAZEVPOL = "Šrouby"_kam;
  stock::NormalizeStockItemRecord(item);
  EXPECT_TRUE(recfile::AddRecordWithKeys(stock::StockItems().File, Bytes(item)));
  stock::CloseStockItemFile();
}

inline void AddMovementDocuments() {
  // The stock unit records come first because they hold movement kind 10, which both headers below
  // refer to.
  ASSERT_TRUE(AddStockUnitRecords());
  stock::OpenMovementHeaders();
  // The two invoice numbers share no run of digits the filter test could confuse: typing 5822
  // keeps the second document and hides the one with 4711.
  for (auto [number, invoice] : {std::pair{"1", "4711"}, std::pair{"2", "5822"}}) {
    stock::TStockMovementHeader h{};
    // The period is read from the running unit instead of being a fixed text, so the documents
    // belong to the current period whatever the clock says.
    h.OBDOBI = common::PeriodSettings.ucetniObdobi;
    h.CISDRPOH = "10";
    h.TYPPOHYBU = 1;
    h.DOKLAD = number;
    h.FAKTURA = invoice;
    h.DATPOHYB = common::WorkingDate();
    h.ZPRACOVANO = 1;
    stock::NormalizeMovementHeader(h);
    EXPECT_TRUE(recfile::AddRecordWithKeys(stock::MovementHeaders().File, Bytes(h)));
  }
  stock::CloseMovementHeaders();
}

inline void AddReceivedInvoices() {
  // The header and line files are opened as a pair, but only headers are written: these invoices
  // have no lines.
  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  for (auto [number, supplier] : {std::pair{"17", "Alfa a.s."}, std::pair{"18", "Beta s.r.o."}}) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    // The variable symbol repeats the invoice number, so 17 and 18 each identify one invoice in
    // both fields.
    h.VARSYMB = number;
    h.OBDOBI = common::PeriodSettings.ucetniObdobi;
    h.NAZEDODA = supplier;
    h.FAKTKCS = TReal48(100.0);
    h.DENSPLAT = common::WorkingDate();
    invoices::NormalizeReceivedInvoiceHeader(h);
    EXPECT_TRUE(recfile::AddRecordWithKeys(invoices::ReceivedInvoiceFiles().Header, Bytes(h)));
  }
  // Clears the engine status left by the adds, so that it does not carry over into the close and
  // the command that runs next.
  recfile::ResetEngineStatus();
  invoices::CloseReceivedInvoiceFiles();
}

// Two issued invoices of the current period, due on the working date.
inline void AddIssuedInvoices() {
  trade::OpenIssuedInvoiceFiles(shell::GetFileName(69), shell::GetFileName(70));
  for (auto [number, customer] : {std::pair{"17", "Alfa a.s."}, std::pair{"18", "Beta s.r.o."}}) {
    trade::TTradeDocumentHeader h{};
    h.CISLOFA = number;
    h.VARSYMB = number;
    h.OBDOBI = common::PeriodSettings.ucetniObdobi;
    h.NAZODBE1 = customer;
    h.FAKTUKCS = TReal48(100.0);
    h.DENSPLAT = common::WorkingDate();
    trade::NormalizeTradeDocumentHeader(h);
    // The add goes through the shared current trade files, so it relies on the open above having
    // made the issued invoices the current ones.
    EXPECT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Header, Bytes(h)));
  }
  recfile::ResetEngineStatus();
  trade::CloseIssuedInvoiceFiles();
}

// Two accounting documents (on an account that is not a cash account) of
// the current period.
inline void AddAccountingDocuments() {
  // This open reports success as 0, while the bank and saldokonto opens report it as true; hence
  // ASSERT_EQ instead of ASSERT_TRUE.
  ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
  for (auto [number, text] : {std::pair{"1", "Alfa faktura"}, std::pair{"2", "Beta mzdy"}}) {
    ledger::TAccountingDocumentHeader d{};
    // One number serves as both record number and document number, so document 1 is also record 1.
    d.CISLOVETY = number;
    d.DOKLAD = number;
    d.TEXTPLATBY = text;
    d.SUAUR = "321000";
    d.KC_MADATI = TReal48(100.0);
    d.UCETOBDOBI = common::PeriodSettings.ucetniObdobi;
    d.DATVYST = common::WorkingDate();
    ledger::NormalizeDocumentHeader(d);
    EXPECT_TRUE(recfile::AddRecordWithKeys(ledger::DocumentWorkArea().HeaderFile, Bytes(d)));
  }
  ledger::CloseAccountingDocumentFiles();
}

// Two bank statements of the current period, without lines.
inline void AddBankStatements() {
  ASSERT_TRUE(bank::OpenBankDocumentFiles());
  // The document numbers are padded by hand to six characters, five blanks and a digit, because
  // this function calls no normalizing step before the add. A bare "1" would be stored unpadded.
  for (auto [number, account] : {std::pair{"     1", "11"}, std::pair{"     2", "22"}}) {
    bank::TBankDocumentHeader h{};
    h.DOKLAD = number;
    h.UCETBANKY = account;
    h.KODBANKY = "0100";
    h.OBDOBI = common::PeriodSettings.ucetniObdobi;
    h.DATZUST = common::WorkingDate();
    EXPECT_TRUE(recfile::AddRecordWithKeys(bank::GetBankContext().HeaderFile, Bytes(h)));
  }
  recfile::ResetEngineStatus();
  bank::CloseBankDocumentFiles();
}

// Two payment orders due on the working date, not processed, in the unit's
// stored payment orders (kept when the installation edits them).
inline void AddPaymentOrders() {
  // Set before the files are opened, and only in the installation record in memory: nothing here
  // saves it or sets it back, so it stays in force for the command that follows.
  shell::InstallationRecord().InsEditacePrikazu = 1;
  bank::OpenPaymentOrderFiles();
  int32_t internal = 0;
  for (auto [number, recipient] : {std::pair{"     1", "Alfa a.s."}, std::pair{"     2", "Beta s.r.o."}}) {
    bank::TPaymentOrderRecord r{};
    // The internal number is counted separately from the document number. The increment comes
    // first, so the orders get 1 and 2, never 0.
    r.INTDOKLAD = ++internal;
    r.DOKLAD = number;
    r.SUBJPLATBY = recipient;
    r.CASTKA = TReal48(100.0);
    r.DATSPLAT = common::WorkingDate();
    bank::NormalizePaymentOrderRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(bank::GetPaymentOrderFile(), Bytes(r)));
  }
  recfile::ResetEngineStatus();
  bank::ClosePaymentOrderFiles();
}

// Two saldokonto entries of the current period.
inline void AddSaldoEntries() {
  ASSERT_TRUE(receivables::OpenSaldo());
  for (auto [invoice, text] : {std::pair{"17", "Alfa a.s."}, std::pair{"18", "Beta s.r.o."}}) {
    receivables::TSaldoRecord r{};
    r.SuAu = "311000";
    r.OBDOBI = common::PeriodSettings.ucetniObdobi;
    r.TYP = 'V';
    // Invoice, variable symbol and document all take the same number, so entry 17 differs from
    // entry 18 in each of them.
    r.FAKT = invoice;
    r.VARSYMBOL = invoice;
    r.DOKLAD = invoice;
    r.TEXT = text;
    // The amount shows up in the list's frame: with one entry marked, the filter test expects "1x"
    // followed by 100.00MD. Changing it here means changing that text too.
    r.MD = TReal48(100.0);
    r.DATUM = common::WorkingDate();
    r.DATUM_EVID = common::WorkingDate();
    receivables::NormalizeSaldoRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(receivables::SaldoFiles().File, Bytes(r)));
  }
  recfile::ResetEngineStatus();
  receivables::CloseSaldo();
}

inline void AddReceivedInvoiceKinds() {
  invoices::OpenReceivedInvoiceKindFile();
  for (auto [code, name] : {std::pair{"1", "Alfa služby"}, std::pair{"2", "Beta materiál"}}) {
    invoices::TReceivedInvoiceKind k;
    // The record is declared without braces, unlike most of the others, so this call has to come
    // before any field is set: it gives the record its starting values, and the code and name are
    // then written over them.
    invoices::InitReceivedInvoiceKind(k);
    k.Code = code;
    k.Name = Utf8ToKamenicky(name);
    invoices::NormalizeReceivedInvoiceKind(k);
    EXPECT_TRUE(recfile::AddRecordWithKeys(invoices::ReceivedInvoiceKindFile().File, Bytes(k)));
  }
  invoices::CloseReceivedInvoiceKindFile();
}

inline void AddWarehouses() {
  codelists::OpenWarehouses();
  for (auto [number, name] : {std::pair{"1", "Alfa sklad"}, std::pair{"2", "Beta sklad"}}) {
    codelists::TWarehouseRecord w{};
    w.CisSklad = number;
    // Both names end in "sklad", so a filter on that word would keep both records. Only the first
    // word tells them apart, which is why the test types "ALF".
    w.NazSklad = name;
    codelists::NormalizeWarehouseRecord(w);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::WarehouseList().File, Bytes(w)));
  }
  codelists::CloseWarehouses();
}

inline void AddMaterialGroups() {
  codelists::OpenMaterialGroups();
  for (auto [number, name] : {std::pair{"1", "Alfa kovy"}, std::pair{"2", "Beta plasty"}}) {
    codelists::TMaterialGroupRecord g{};
    g.CisMaSku = number;
    g.NazMaSku = name;
    // Both groups share one account, so a search or sort by account cannot tell them apart; number
    // and name can.
    g.SuAu = "112";
    codelists::NormalizeMaterialGroupRecord(g);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::MaterialGroupList().File, Bytes(g)));
  }
  codelists::CloseMaterialGroups();
}

inline void AddUnits() {
  codelists::OpenUnitList();
  for (auto [number, name] : {std::pair{"1", "Alfa"}, std::pair{"2", "Beta"}}) {
    codelists::TUnitRecord u{};
    u.CisMerJed = number;
    u.NazMerJed = name;
    codelists::NormalizeUnitRecord(u);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::UnitList().File, Bytes(u)));
  }
  codelists::CloseUnitList();
}

// The movement kinds 10 "Příjem" and 50 "Výdej" of the stock records.
inline void AddMovementKinds() { ASSERT_TRUE(AddStockUnitRecords()); }

// Two fixed-asset movement kinds, numbered as new kinds are.
inline void AddAssetMovementKinds() {
  assets::OpenAssetMovementKinds();
  for (const char* name : {"Alfa nákup", "Beta prodej"}) {
    // Prepares the shared kind record anew for each name. Only the name is set afterwards, so the
    // number is the one this call gives. It runs after the previous kind was added, and the
    // reference to the record is taken after it.
    assets::NewAssetMovementKind();
    assets::TAssetMovementKind& k = assets::AssetMovementKindRecord();
    k.Name = Utf8ToKamenicky(name);
    EXPECT_TRUE(recfile::AddRecordWithKeys(assets::AssetMovementKindFile(), Bytes(k)));
  }
  assets::CloseAssetMovementKinds();
}

// Two small-asset movement documents of the current period.
inline void AddSmallAssetDocuments() {
  ASSERT_TRUE(smallassets::OpenSmallAssetMovements());
  // These numbers must stay six characters long: the inventory number below is built from the
  // character at index 5. No normalizing step follows, so the padding here is what gets stored.
  for (auto [number, name] : {std::pair{"     1", "Alfa stůl"}, std::pair{"     2", "Beta židle"}}) {
    smallassets::TSmallAssetMovement m{};
    m.Version = 5;
    m.POOBDOBI = common::PeriodSettings.ucetniObdobi;
    m.PODDRPO = " 1";
    m.PODOKLAD = number;
    m.PODATUMPO = common::WorkingDate();
    m.POTYPPOHYB = 1;
    // Seven zeros and the document's last digit make an eight-character inventory number: "     1"
    // gives "00000001" and "     2" gives "00000002".
    m.DMINVCIS = std::string("0000000") + number[5];
    m.DMNAZEV = Utf8ToKamenicky(name);
    EXPECT_TRUE(recfile::AddRecordWithKeys(smallassets::SmallAssetMovements().File, Bytes(m)));
  }
  smallassets::CloseSmallAssetMovements();
}

// Two fixed-asset cards standing from the current period on, the asset
// data in the current period.
inline void AddAssetCards() {
  assets::ReadAssetPeriodSettings();
  // The configuration is read before one field is changed and then written back whole, so the
  // other settings keep their values. This happens before the asset state is opened, so that it
  // opens with the period already set.
  assets::ReadAssetConfiguration();
  assets::AssetUnitSettings().AssetPeriod = uint16_t(common::PeriodNumber(common::PeriodSettings.ucetniObdobi));
  assets::WriteAssetConfiguration();
  ASSERT_TRUE(assets::OpenAssetState(0, true, 0));
  for (auto [number, name] : {std::pair{"1", "Alfa soustruh"}, std::pair{"2", "Beta lis"}}) {
    assets::TAssetCard c{};
    c.CardLayoutVersion = 10;
    c.MAINVCIS = number;
    c.MANAZEV = name;
    // The card's validity uses fixed, very wide bounds instead of ones computed from the current
    // period, so the cards stand in the period set above without depending on the clock.
    c.MAOBDOBIOD = 200001;
    c.MAOBDOBIDO = 999912;
    assets::NormalizeAssetCard(c);
    EXPECT_TRUE(recfile::AddRecordWithKeys(assets::AssetState().File, Bytes(c)));
  }
  assets::CloseAssetState();
}

// Two accounts at the head of the chart.
inline void AddAccounts() {
  codelists::OpenChartOfAccounts();
  // The leading zeros put these accounts below ones such as 221000 or 321000 when compared as
  // text, which is what keeps them first in the chart.
  for (auto [number, name] : {std::pair{"000001", "Alfa pokladna"}, std::pair{"000002", "Beta banka"}}) {
    codelists::TAccountRecord a{};
    a.SuAu = number;
    a.Name = name;
    codelists::NormalizeAccountRecord(a);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, Bytes(a)));
  }
  codelists::CloseChartOfAccounts();
}

inline void AddCostCentres() {
  codelists::OpenCostCentres();
  for (auto [number, name] : {std::pair{"1", "Alfa dílna"}, std::pair{"2", "Beta sklad"}}) {
    codelists::TCostCentreRecord c{};
    c.CisStred = number;
    c.NazStred = Utf8ToKamenicky(name);
    codelists::NormalizeCostCentreRecord(c);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::CostCentreList().File, Bytes(c)));
  }
  codelists::CloseCostCentres();
}

inline void AddBankAccounts() {
  bank::OpenBankAccountFile();
  // The same account numbers and bank code 0100 are used by AddBankStatements. Neither function
  // calls the other, so a test that needs both accounts and statements must call both.
  for (auto [number, name] : {std::pair{"11", "Alfa provozní"}, std::pair{"22", "Beta úvěrový"}}) {
    bank::TBankAccountRecord a{};
    a.KodBanky = "0100";
    a.CisloUctu = number;
    a.NazevUctu = Utf8ToKamenicky(name);
    a.SuAu = "221000";
    bank::NormalizeBankAccountRecord(a);
    EXPECT_TRUE(recfile::AddRecordWithKeys(bank::BankAccounts().File, Bytes(a)));
  }
  bank::CloseBankAccountFile();
}

// Two EU countries (the list opens on the order of the EU countries); the
// offer to fill in the EU countries when the list is empty is refused.
inline void AddCountries() {
  // The hook is set here as well as in RecordQuestions because the filter test seeds its records
  // before it calls RecordQuestions. It stays set after this function returns.
  WarningQuestionHook.Set([](std::string_view) { return false; });
  partners::OpenCountryFile();
  for (auto [number, code, name] : {std::tuple{"40", "AT", "Rakousko"}, std::tuple{"276", "DE", "Německo"}}) {
    partners::TCountryRecord r{};
    r.Cislo = number;
    r.Kod = code;
    r.Nazev1 = Utf8ToKamenicky(name);
    r.Eu = 1;
    partners::NormalizeCountryRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(partners::CountryFile().File, Bytes(r)));
  }
  partners::CloseCountryFile();
}

inline void AddMachines() {
  codelists::OpenMachineList();
  for (auto [number, name] : {std::pair{"1", "Alfa lis"}, std::pair{"2", "Beta pila"}}) {
    codelists::TMachineRecord m{};
    m.CisStroj = number;
    m.NazStroj = name;
    codelists::NormalizeMachineRecord(m);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::MachineList().File, Bytes(m)));
  }
  codelists::CloseMachineList();
}

inline void AddOj2Units() {
  codelists::OpenOj2List();
  // The second name has a Czech letter, so both go through the conversion, which leaves the plain
  // ASCII one readable as before.
  for (auto [number, name] : {std::pair{"1", "Alfa provoz"}, std::pair{"2", "Beta správa"}}) {
    codelists::TOj2Record u{};
    u.CisOj2 = number;
    u.NazOj2 = Utf8ToKamenicky(name);
    codelists::NormalizeOj2Record(u);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::Oj2List().File, Bytes(u)));
  }
  codelists::CloseOj2List();
}

inline void AddOrders() {
  codelists::OpenOrderList();
  for (auto [number, name] : {std::pair{"1", "Alfa stavba"}, std::pair{"2", "Beta oprava"}}) {
    codelists::TOrderRecord o{};
    o.CisZakaz = number;
    o.NazZakaz = name;
    codelists::NormalizeOrderRecord(o);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::OrderList().File, Bytes(o)));
  }
  codelists::CloseOrderList();
}

inline void AddPlots() {
  codelists::OpenPlotList();
  for (auto [number, name] : {std::pair{"1", "Alfa pole"}, std::pair{"2", "Beta louka"}}) {
    codelists::TPlotRecord p{};
    p.CisPozem = number;
    p.NazPozem = name;
    codelists::NormalizePlotRecord(p);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::PlotList().File, Bytes(p)));
  }
  codelists::ClosePlotList();
}

inline void AddPerformances() {
  codelists::OpenPerformanceList();
  for (auto [number, name] : {std::pair{"1", "Alfa orba"}, std::pair{"2", "Beta setí"}}) {
    codelists::TPerformanceRecord p{};
    p.CisVykon = number;
    p.NazVykon = Utf8ToKamenicky(name);
    codelists::NormalizePerformanceRecord(p);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::PerformanceList().File, Bytes(p)));
  }
  codelists::ClosePerformanceList();
}

// Two account classes at the head of the synthetic accounts.
inline void AddSyntheticAccounts() {
  codelists::OpenSyntheticAccounts();
  // The codes are texts, not numbers: "0" and "00" are two different keys, and the shorter one, a
  // prefix of the other, comes first in text order.
  for (auto [code, name] : {std::pair{"0", "Alfa třída"}, std::pair{"00", "Beta skupina"}}) {
    codelists::TSyntheticAccountRecord a{};
    a.Code = code;
    a.Name = Utf8ToKamenicky(name);
    codelists::NormalizeSyntheticRecord(a);
    EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::SyntheticList().File, Bytes(a)));
  }
  codelists::CloseSyntheticAccounts();
}

inline void AddWorkers() {
  partners::OpenWorkerFile();
  for (auto [number, name] : {std::pair{"1", "Alfa Jan"}, std::pair{"2", "Beta Petr"}}) {
    partners::TWorkerRecord w{};
    w.Cislo = number;
    w.Nazev = name;
    partners::NormalizeWorkerRecord(w);
    EXPECT_TRUE(recfile::AddRecordWithKeys(partners::WorkerList().File, Bytes(w)));
  }
  partners::CloseWorkerFile();
}

inline void AddPostalCodes() {
  partners::OpenPostalCodeFile();
  // The postal codes are kept as text of five digits without a space.
  for (auto [code, town] : {std::pair{"11000", "Alfov"}, std::pair{"60200", "Betov"}}) {
    partners::TPostalCodeRecord p{};
    p.Psc = code;
    p.Obec = town;
    partners::NormalizePostalCodeRecord(p);
    EXPECT_TRUE(recfile::AddRecordWithKeys(partners::PostalCodeList().File, Bytes(p)));
  }
  partners::ClosePostalCodeFile();
}

inline void AddPlants() {
  partners::OpenPlantFile();
  for (auto [number, name] : {std::pair{"1", "Alfa závod"}, std::pair{"2", "Beta závod"}}) {
    partners::TPlantRecord p{};
    p.Cislo = number;
    p.Nazev = Utf8ToKamenicky(name);
    partners::NormalizePlantRecord(p);
    EXPECT_TRUE(recfile::AddRecordWithKeys(partners::PlantList().File, Bytes(p)));
  }
  partners::ClosePlantFile();
}

inline void AddPriceListItems() {
  partners::OpenPriceListFile();
  // AddPriceCorrections and AddPackaging refer to these items by the numbers 1 and 2, so a change
  // here must be made there too.
  for (auto [number, name] : {std::pair{"1", "Alfa šroub"}, std::pair{"2", "Beta matice"}}) {
    partners::TPriceListRecord r{};
    r.CisCenik = number;
    r.NazCenik = Utf8ToKamenicky(name);
    r.UcetTrzeb = "604000";
    partners::NormalizePriceListRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(partners::PriceList().File, Bytes(r)));
  }
  partners::ClosePriceListFile();
}

// Corrections of the price-list items 1 and 2 for the customers 1 and 2.
inline void AddPriceCorrections() {
  // The records the corrections point to are added first. Each of these calls opens and closes its
  // own file, so nothing of theirs is left open when the correction file is opened.
  AddCustomers();
  AddPriceListItems();
  partners::OpenPriceCorrectionFile();
  // One number fills both the customer and the item: customer 1 gets a correction of item 1,
  // customer 2 one of item 2, and there are no crossed pairs.
  for (const char* number : {"1", "2"}) {
    partners::TPriceCorrectionRecord r{};
    r.CisOdber = number;
    r.CisPol = number;
    // Store and stock item are set to the text "0" instead of being left empty; the packages below
    // do the same.
    r.Sklad = "0";
    r.SklPol = "0";
    r.UpravCenu = 1;
    partners::NormalizePriceCorrectionRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(partners::PriceCorrections().File, Bytes(r)));
  }
  partners::ClosePriceCorrectionFile();
}

// Packages of the price-list items 1 and 2.
inline void AddPackaging() {
  // Seeds the price list first, since each package names its item by number: "Alfa krabice"
  // belongs to "Alfa šroub", "Beta paleta" to "Beta matice".
  AddPriceListItems();
  partners::OpenPackagingFiles();
  for (auto [number, name] : {std::pair{"1", "Alfa krabice"}, std::pair{"2", "Beta paleta"}}) {
    partners::TPackagingRecord r{};
    r.CisCenik = number;
    r.Mnozstvi = TReal48(10.0);
    r.NazObalu = name;
    r.Sklad = "0";
    r.SklPol = "0";
    partners::NormalizePackagingRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(partners::Packaging().File, Bytes(r)));
  }
  partners::ClosePackagingFiles();
}

inline void AddConstantSymbols() {
  bank::OpenConstantSymbolFile();
  // The filter test searches this list by symbol, not by name: it types 308 and expects "Alfa
  // služby" to stay and "Beta platba", whose symbol is 558, to go.
  for (auto [symbol, name] : {std::pair{"308", "Alfa služby"}, std::pair{"558", "Beta platba"}}) {
    bank::TConstantSymbolRecord r{};
    r.Symbol = symbol;
    r.Name = Utf8ToKamenicky(name);
    bank::NormalizeConstantSymbol(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(bank::ConstantSymbols().File, Bytes(r)));
  }
  bank::CloseConstantSymbolFile();
}

// The program run of the list and form tests, on a fresh demo unit.
class TListProgramTest : public TProgramTest {
 protected:
  // The state cleared here belongs to the whole process, so it would otherwise pass from one
  // test's program run to the next. GoogleTest calls TearDown after a failed test body too, and
  // the base fixture's own cleanup comes last.
  void TearDown() override {
    ForgetVatSettingsFile();
    shell::ResetMenuTree();
    TProgramTest::TearDown();
  }
  // Command `command` run on the unit after `records` (and `before`), the
  // keys pressed there, the screen taken, then Esc and `closeKeys`: every
  // key must be used. The program's end code.
  int RunKeysOnList(uint32_t command, const std::function<void()>& records, const std::vector<uint16_t>& keys,
                    const std::vector<uint16_t>& closeKeys, std::string& screen,
                    const std::function<void()>& before = {}) {
    // The keys and the screen capture are queued in order before the command starts, and the
    // command then uses them up as it runs. The lambda captures by reference, so the caller's
    // screen text is filled by the time Run returns.
    return Run([&] {
      records();
      // An empty function tests as false and is skipped. It runs after the records, so a question
      // hook set here replaces one left by the seeding, and questions asked during the seeding are
      // not recorded.
      if (before) before();
      for (uint16_t k : keys) Press({k});
      // Queued between the keys and the Esc, so the screen is taken while whatever the keys opened
      // is still showing.
      con.Call([&] { screen = ScreenText(); });
      Press({platform::kKeyEsc});
      for (uint16_t k : closeKeys) Press({k});
      // Everything must be queued before this call, because it returns only when the command has
      // ended.
      shell::CommandDispatcher(command);
      // A key left over means the command ended sooner than the script assumed. With one key and
      // one closing key, the queue holds the key, the capture, Esc and the closing key, and all
      // four must be gone.
      EXPECT_EQ(con.Pending(), 0u) << ScreenText();
    });
  }
};

}  // namespace orb::testing
