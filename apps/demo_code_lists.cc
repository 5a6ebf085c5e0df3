// The code lists of the demo unit that a unit in use has filled: postal
// codes, units of measure, the organisational dimensions (plants, cost
// centres, performances, machines, plots, orders, second units), the
// workers, the places, acquisition methods and disposal reasons of the
// assets, the received-invoice kinds, the small-asset kinds, the accounting
// depreciation plans, the price list with its corrections and packages, the
// stock kinds and sales posting groups, the phrases, the diary with its
// action kinds and the calendar. Each list gets its records only while it
// is empty, so a unit's own records stay as they are; the records are the
// same in every unit made.
#include "apps/demo_books.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "codelists/kinds/kind_tree.h"
#include "invoices/core/received_invoice_kind.h"
#include "partners/core/price_corrections.h"
#include "partners/core/price_list.h"
#include "partners/screens/packaging.h"
#include "records/assets/asset_code_lists.h"
#include "records/stock/posting_rules.h"
#include "service/core/diary.h"
#include "shell/main/phrase_book.h"
#include "stock/core/sales_posting_groups.h"
#include "ui/tools/calendar.h"
#include "bank/core/posting_codes.h"
#include "base/kamenicky.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/machines.h"
#include "codelists/core/oj2_units.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "codelists/core/units.h"
#include "common/dates.h"
#include "partners/screens/small_lists.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/smallassets/small_asset_records.h"
#include "smallassets/core/small_asset_tables.h"
#include "trade/core/order_form_blocks.h"

namespace orb::apps {

namespace {

using TEntries = std::vector<std::pair<std::string_view, std::string_view>>;

// The records into the open list when it holds none yet.
void AddWhenEmpty(recfile::TRecordFile* file, const std::vector<std::vector<uint8_t>>& records) {
  if (file == nullptr || recfile::KeyCount(file, 1) != 0) return;
  for (const std::vector<uint8_t>& r : records) {
    recfile::ResetEngineStatus();
    recfile::AddRecordWithKeys(file, r.data());
  }
  recfile::ResetEngineStatus();
}

template <class R>
std::vector<uint8_t> Bytes(const R& r) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
  return std::vector<uint8_t>(bytes, bytes + sizeof r);
}

// Records of a code and a name each (the rest as `more` sets it),
// normalised as the list's form normalises them.
template <class R, class C, class N>
std::vector<std::vector<uint8_t>> Records(C R::*code, N R::*name, void (*normalize)(R&), const TEntries& entries,
                                          const std::function<void(R&)>& more = {}) {
  std::vector<std::vector<uint8_t>> records;
  for (const auto& [c, n] : entries) {
    R r{};
    r.*code = c;
    r.*name = n;
    if (more) more(r);
    normalize(r);
    records.push_back(Bytes(r));
  }
  return records;
}

// Records of a list of a code and a name in the list's layout.
std::vector<std::vector<uint8_t>> Records(const assets::TCodeListLayout& layout, const TEntries& entries) {
  std::vector<std::vector<uint8_t>> records;
  for (const auto& [code, name] : entries) {
    std::vector<uint8_t> r(layout.recordLength, 0);
    assets::SetCodeListCode(r.data(), layout, code);
    assets::SetCodeListName(r.data(), layout, name);
    assets::NormalizeCodeListRecord(r.data(), layout);
    records.push_back(std::move(r));
  }
  return records;
}

// The records of a list opened and closed around them.
void Fill(void (*open)(), void (*close)(), recfile::TRecordFile* const& file,
          const std::vector<std::vector<uint8_t>>& records) {
  open();
  AddWhenEmpty(file, records);
  close();
}

// The towns of the demo's partners and one more; the units the stock
// cards are counted in (the Intrastat code left to the list's default).
void WriteDemoPostalCodesAndUnits() {
  using partners::TPostalCodeRecord;
  Fill(partners::OpenPostalCodeFile, partners::ClosePostalCodeFile, partners::PostalCodeList().File,
       Records(&TPostalCodeRecord::Psc, &TPostalCodeRecord::Obec, partners::NormalizePostalCodeRecord,
               {{"11000", "Praha 1"}, {"60200", "Brno"}, {"70200", "Ostrava"}}));
  using codelists::TUnitRecord;
  Fill(codelists::OpenUnitList, codelists::CloseUnitList, codelists::UnitList().File,
       Records(&TUnitRecord::CisMerJed, &TUnitRecord::NazMerJed, codelists::NormalizeUnitRecord,
               {{"1", "ks"}, {"2", "kg"}, {"3", "m"}, {"4", "bal"}}));
}

// Two plants; the administration, the production and the sales as cost
// centres with their performances; the demo's two machines in the
// production; a plot, an order for the first customer and a sales office
// as the second unit, each in its cost centre.
void WriteDemoDimensions() {
  using namespace codelists;
  using partners::TPlantRecord;
  Fill(partners::OpenPlantFile, partners::ClosePlantFile, partners::PlantList().File,
       Records(&TPlantRecord::Cislo, &TPlantRecord::Nazev, partners::NormalizePlantRecord,
               {{"1", "Závod Praha"_kam}, {"2", "Závod Brno"_kam}}));
  Fill(OpenCostCentres, CloseCostCentres, CostCentreList().File,
       Records(&TCostCentreRecord::CisStred, &TCostCentreRecord::NazStred, NormalizeCostCentreRecord,
               {{"1", "Správa"_kam}, {"2", "Výroba"_kam}, {"3", "Prodej"}}));
  Fill(OpenPerformanceList, ClosePerformanceList, PerformanceList().File,
       Records<TPerformanceRecord>(&TPerformanceRecord::CisVykon, &TPerformanceRecord::NazVykon,
                                   NormalizePerformanceRecord, {{"1", "Výroba"_kam}, {"2", "Služby"_kam}},
                                   [](TPerformanceRecord& r) { r.Koef = 1.0; }));
  Fill(OpenMachineList, CloseMachineList, MachineList().File,
       Records<TMachineRecord>(&TMachineRecord::CisStroj, &TMachineRecord::NazStroj, NormalizeMachineRecord,
                               {{"1", "Soustruh"}, {"2", "Frézka"_kam}}, [](TMachineRecord& r) {
                                 r.CisStred = "2";
                                 r.CisVykon = "1";
                               }));
  Fill(OpenPlotList, ClosePlotList, PlotList().File,
       Records<TPlotRecord>(&TPlotRecord::CisPozem, &TPlotRecord::NazPozem, NormalizePlotRecord,
                            {{"1", "Pozemek u závodu"_kam}}, [](TPlotRecord& r) { r.CisStred = "2"; }));
  Fill(OpenOrderList, CloseOrderList, OrderList().File,
       Records<TOrderRecord>(&TOrderRecord::CisZakaz, &TOrderRecord::NazZakaz, NormalizeOrderRecord,
                             {{"1", "Dodávka Alfa"_kam}}, [](TOrderRecord& r) {
                               r.CisStred = "3";
                               r.CisVykon = "1";
                               r.PopZakaz = "Dodávka zboží pro Alfa s.r.o."_kam;
                             }));
  Fill(OpenOj2List, CloseOj2List, Oj2List().File,
       Records<TOj2Record>(&TOj2Record::CisOj2, &TOj2Record::NazOj2, NormalizeOj2Record,
                           {{"1", "Obchodní oddělení"_kam}}, [](TOj2Record& r) {
                             r.CisStred = "3";
                             r.CisVykon = "2";
                           }));
}

// The workers who check invoices and answer for the small assets.
void WriteDemoWorkers() {
  using partners::TWorkerRecord;
  Fill(partners::OpenWorkerFile, partners::CloseWorkerFile, partners::WorkerList().File,
       Records(&TWorkerRecord::Cislo, &TWorkerRecord::Nazev, partners::NormalizeWorkerRecord,
               {{"1", "Novák, Jan, Ing."_kam}, {"2", "Svobodová, Eva"_kam}}));
}

// The pad of order forms the first worker took on the first day of the
// period (not returned yet); the bank's fees and the cash paid into the
// account as bank posting codes, found by the statement's payment text.
void WriteDemoOrderPadsAndBankCodes() {
  trade::TOrderFormBlockRecord pad{};
  pad.CISPRAC = "1";
  pad.NAZPRAC = "Novák, Jan, Ing."_kam;
  pad.DATVYDANI = common::DMYToDate(1, int16_t(shell::PeriodMonth()), int16_t(shell::PeriodYear4()));
  pad.CISOBJED = "1";
  pad.CISOBJEDDO = "50";
  trade::NormalizeOrderFormBlock(pad);
  Fill(trade::OpenOrderFormBlockFile, trade::CloseOrderFormBlockFile, trade::OrderFormBlocks().File, {Bytes(pad)});
  using bank::TBankPostingCodeRecord;
  Fill(bank::OpenBankPostingCodeFile, bank::CloseBankPostingCodeFile, bank::PostingCodes().File,
       Records<TBankPostingCodeRecord>(
           &TBankPostingCodeRecord::Kod, &TBankPostingCodeRecord::Nazev, bank::NormalizeBankPostingCode,
           {{"1", "Poplatky za vedení účtu"_kam}, {"2", "Vklad hotovosti z pokladny"}}, [](TBankPostingCodeRecord& r) {
             const bool fee = r.Kod.view() == "1";
             r.TextUhrady = fee ? "Poplatek" : "Vklad";
             r.SuAu = fee ? "518000" : "211000";
           }));
}

// The places, acquisition methods and disposal reasons of the fixed assets
// and the further places of the small assets.
void WriteDemoAssetCodeLists() {
  using assets::TAssetListId;
  const std::pair<TAssetListId, std::vector<std::vector<uint8_t>>> lists[] = {
      {TAssetListId::Locations, Records(assets::kLocationLayout, {{"1", "Dílna"_kam}, {"2", "Kancelář"_kam}})},
      {TAssetListId::Acquisition,
       Records(assets::kAcquisitionLayout, {{"1", "Nákup"_kam}, {"2", "Vklad společníka"_kam}})},
      {TAssetListId::Disposal, Records(assets::kDisposalLayout, {{"1", "Prodej"}, {"2", "Likvidace"}})},
      {TAssetListId::Location2, Records(assets::kLocation2Layout, {{"1", "Přízemí"_kam}, {"2", "První patro"_kam}})},
  };
  for (const auto& [id, records] : lists) {
    assets::OpenAssetList(id);
    AddWhenEmpty(assets::AssetList(id).File, records);
    assets::CloseAssetList(id);
  }
  Fill(smallassets::OpenLocation3, smallassets::CloseLocation3, smallassets::SmallAssetLocations3().File,
       Records(smallassets::kLocation3Layout, {{"1", "Účtárna"_kam}, {"2", "Obchod"}}));
}

// The kind of the supplier's invoices of material: its texts, the supplier
// account and the material's costs in the production, as the invoice of
// the demo is.
void WriteDemoReceivedInvoiceKinds() {
  invoices::OpenReceivedInvoiceKindFile();
  invoices::TReceivedInvoiceKind k;
  invoices::InitReceivedInvoiceKind(k);
  k.Code = "1";
  k.Name = "Materiál od dodavatele"_kam;
  k.Text = "Materiál"_kam;
  k.CreditAccount = "321000";
  k.Rows[0].CostCentre = "2";
  k.Rows[0].Performance = "1";
  k.Rows[0].DebitAccount = "501000";
  k.Rows[0].Value = 100.0;
  invoices::NormalizeReceivedInvoiceKind(k);
  AddWhenEmpty(invoices::ReceivedInvoiceKindFile().File, {Bytes(k)});
  invoices::CloseReceivedInvoiceKindFile();
}

// The kind of the demo's small-asset cards (the office furniture and
// lamps, up to the tax limit of the long-term assets) and the accounting
// depreciation plan of the machines over five years.
void WriteDemoAssetKindsAndPlans() {
  assets::TSmallAssetKind kind{};
  kind.Code = "1";
  kind.Name = "Inventář"_kam;
  kind.ValueFrom = 0.0;
  kind.ValueTo = 80000.0;
  kind.StateAccount = "022000";
  kind.DepreciationAccount = "082000";
  assets::NormalizeSmallAssetKind(kind);
  assets::TAccountingDepreciationPlan plan{};
  plan.Number = "1";
  plan.Name = "Stroje - pět let"_kam;
  for (int year = 0; year < 5; ++year) plan.Years[year] = 20.0;
  assets::NormalizeAccountingPlan(plan);
  for (const auto& [id, record] :
       {std::pair{assets::TAssetListId::Kinds, Bytes(kind)}, std::pair{assets::TAssetListId::Plans, Bytes(plan)}}) {
    assets::OpenAssetList(id);
    AddWhenEmpty(assets::AssetList(id).File, {record});
    assets::CloseAssetList(id);
  }
}

// The price list of what is invoiced beside the stock: the assembly work
// by the hour and the fixing material by the pack, with a tenth off the
// work for the first customer and the packs sold in boxes of ten.
void WriteDemoPriceList() {
  using partners::TPriceListRecord;
  auto item = [](std::string_view number, std::string_view name, std::string_view unit, double price,
                 std::string_view account) {
    TPriceListRecord r{};
    r.CisCenik = number;
    r.NazCenik = name;
    r.Jednotka = unit;
    r.JednCena = price;
    r.ProcentoDa = 21.0;
    r.UcetTrzeb = account;
    partners::NormalizePriceListRecord(r);
    return Bytes(r);
  };
  Fill(partners::OpenPriceListFile, partners::ClosePriceListFile, partners::PriceList().File,
       {item("1", "Montáž"_kam, "hod", 450.0, "602000"), item("2", "Spojovací materiál"_kam, "bal", 120.0, "604000")});
  partners::TPriceCorrectionRecord c{};
  c.CisOdber = "1";
  c.CisPol = "1";
  c.Sklad = "0";
  c.SklPol = "0";
  c.UpravCenu = 1;
  c.Prirazka = -10.0;
  c.Poznamka = "Stálý odběratel"_kam;
  partners::NormalizePriceCorrectionRecord(c);
  Fill(partners::OpenPriceCorrectionFile, partners::ClosePriceCorrectionFile, partners::PriceCorrections().File,
       {Bytes(c)});
  partners::TPackagingRecord p{};
  p.CisCenik = "2";
  p.Mnozstvi = 10.0;
  p.NazObalu = "Krabice";
  p.Sklad = "0";
  p.SklPol = "0";
  partners::NormalizePackagingRecord(p);
  Fill(partners::OpenPackagingFiles, partners::ClosePackagingFiles, partners::Packaging().File, {Bytes(p)});
}

// The kinds of the stock items: the goods of the demo's cards and tools.
void WriteDemoStockKinds() {
  codelists::KindTree().CurrentTreeKind = codelists::tkStockKinds;
  std::vector<std::vector<uint8_t>> records;
  for (const auto& [code, name] : TEntries{{"1", "Spojovací materiál"_kam}, {"2", "Nářadí"_kam}}) {
    codelists::TKindTreeRecord k{};
    k.Code = code;
    k.Description = name;
    codelists::NormalizeKindTreeRecord(k);
    records.push_back(Bytes(k));
  }
  Fill(codelists::OpenKindTree, codelists::CloseKindTree, codelists::KindTree().File, records);
}

// The sale of goods posted to the goods' revenues in the sales cost centre.
void WriteDemoSalesPostingGroups() {
  stock::TStockSalesPostingGroup g;
  stock::NewStockSalesPostingGroup(g);
  g.CISUCTSKUP = "1";
  g.NAZUCTSKUP = "Prodej zboží"_kam;
  g.SUAU = "604000";
  g.CISSTRED = "3";
  stock::NormalizeStockSalesPostingGroup(g);
  Fill(stock::OpenStockSalesPostingGroups, stock::CloseStockSalesPostingGroups, stock::StockSalesGroups().File,
       {Bytes(g)});
}

// The calendar's first days of the year, every year: the holiday and the
// name days, without a note (a note of the working date is a reminder).
void WriteDemoCalendar() {
  std::vector<std::vector<uint8_t>> days;
  for (const auto& [day, name] :
       {std::pair{1, "Nový rok"_kam}, std::pair{2, "Karina"_kam}, std::pair{3, "Radmila"_kam}}) {
    ui::TCalendarEntry e;
    ui::ClearCalendarEntry(e);
    ui::SetCalendarDate(e, day, 1, 0);
    e.Name = name;
    ui::NormalizeCalendarEntry(e);
    days.push_back(Bytes(e));
  }
  Fill(ui::OpenCalendar, ui::CloseCalendar, ui::CalendarState().table, days);
}

// Two phrases of the letters; the kinds of the diary's actions and the
// handing over of the order pad on the first day, done then (an action
// done is never announced at the start).
void WriteDemoPhrasesAndDiary() {
  if (shell::OpenPhraseBook()) {
    if (recfile::KeyCount(shell::PhraseBook().File, 1) == 0) {
      shell::AddPhrase("1", "S pozdravem"_kam);
      shell::AddPhrase("2", "Děkujeme za Vaši objednávku."_kam);
    }
    shell::ClosePhraseBook();
  }
  service::OpenActionKindsFile();
  std::vector<std::vector<uint8_t>> kinds;
  for (const auto& [code, name] : TEntries{{"1", "Schůzka"_kam}, {"2", "Předání dokladů"_kam}}) {
    service::NewActionKindRecord();
    service::TActionKindRecord& k = service::ActionKinds().Record;
    k.Kod = code;
    k.Nazev = name;
    service::NormaliseActionKindRecord(k);
    kinds.push_back(Bytes(k));
  }
  AddWhenEmpty(service::ActionKinds().File, kinds);
  service::OpenDiaryFile();
  if (service::Diary().File != nullptr && recfile::KeyCount(service::Diary().File, 1) == 0) {
    service::NewDiaryRecord();
    service::TDiaryRecord& r = service::Diary().Record;
    r.DruhAkce = "2";
    service::ApplyActionKind(r, *reinterpret_cast<const service::TActionKindRecord*>(kinds[1].data()));
    r.Popis = "Blok objednávek 1 až 50"_kam;
    r.Pracovnik = "1";
    const int32_t first = common::DMYToDate(1, int16_t(shell::PeriodMonth()), int16_t(shell::PeriodYear4()));
    r.TerminDatum = r.SplnenoDatum = first;
    r.TerminCas = 9 * 3600;
    r.SplnenoCas = 10 * 3600;
    service::ComputeDiaryDates(r);
    service::NormaliseDiaryRecord(r);
    AddWhenEmpty(service::Diary().File, {Bytes(r)});
  }
  service::CloseDiaryFile();
  service::CloseActionKindsFile();
}

}  // namespace

void WriteDemoCodeLists() {
  WriteDemoPostalCodesAndUnits();
  WriteDemoDimensions();
  WriteDemoWorkers();
  WriteDemoOrderPadsAndBankCodes();
  WriteDemoAssetCodeLists();
  WriteDemoReceivedInvoiceKinds();
  WriteDemoAssetKindsAndPlans();
  WriteDemoPriceList();
  WriteDemoStockKinds();
  WriteDemoPhrasesAndDiary();
  WriteDemoSalesPostingGroups();
  WriteDemoCalendar();
}

}  // namespace orb::apps
