// The lists of the demo unit, written with the program started in the unit:
// stock, fixed and small assets, customers with issued invoices, a received
// invoice with the bank statement that pays it, and accounting documents.
#include "apps/demo_books.h"

#include "base/program_hooks.h"
#include "partners/core/countries.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "bank/core/bank_accounts.h"
#include "base/kamenicky.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/currencies.h"
#include "invoices/core/vat_settings.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "shell/install/install_wiring.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "trade/core/screen_definition.h"
#include "vat/core/vat_return_default_forms.h"
#include "apps/program_modules.h"
#include "assets/core/annual_depreciation.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_periods.h"
#include "bank/core/bank_documents.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/synthetic_accounts.h"
#include "codelists/core/warehouses.h"
#include "records/invoices/document_line.h"
#include "invoices/core/received_invoice.h"
#include "invoices/screens/received_invoice_rules.h"
#include "invoices/screens/received_filters.h"
#include "invoices/core/services.h"
#include "records/invoices/received_invoice_files.h"
#include "bank/core/statement_entry.h"
#include "bank/core/statement_save.h"
#include "trade/screens/document_setup.h"
#include "ledger/core/accounting_documents.h"
#include "partners/core/customers.h"
#include "partners/core/suppliers.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "records/assets/asset_card.h"
#include "records/shell/plain_console.h"
#include "records/shell/services.h"
#include "records/stock/posting_rules.h"
#include "records/stock/stock_item.h"
#include "records/stock/item_numbers.h"
#include "shell/startup/startup.h"
#include "smallassets/core/small_asset_period.h"
#include "smallassets/core/small_asset_posting_rules.h"
#include "smallassets/core/small_asset_tables.h"
#include "records/smallassets/small_asset_records.h"
#include "stock/core/posting_rules.h"
#include "stock/core/sale_prices.h"
#include "trade/core/document_archive.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "ui/kit/colors.h"
#include "ui/tools/number_series.h"
#include "ui/kit/kit_window.h"

namespace orb::apps {

// The lists of the demo unit hold records, as a unit in use does ------------

namespace {

using trade::dkDodaciList;
using trade::dkFaktura;
using trade::dkKalkulace;
using trade::dkNabidka;
using trade::dkPrijataObjednavka;
using trade::dkProdejka;
using trade::dkVystavenaObjednavka;

bool Add(recfile::TRecordFile* file, const void* record) {
  if (file == nullptr) return false;
  recfile::ResetEngineStatus();
  const bool ok = recfile::AddRecordWithKeys(file, static_cast<const uint8_t*>(record));
  recfile::ResetEngineStatus();
  return ok;
}

// The unit's bank account (the books' one).
constexpr std::string_view kDemoBankCode = "0100", kDemoBankAccount = "19-2000145399";

// A day of the current period.
int32_t PeriodDay(int day) {
  return common::DMYToDate(int16_t(day), int16_t(shell::PeriodMonth()), int16_t(shell::PeriodYear4()));
}

std::string PeriodText() { return shell::Naming().UcetniObdobi; }

// Number n of a year's series (the current period's by default).
std::string YearNumber(int n, int year = 0) {
  std::string y = std::to_string((year != 0 ? year : shell::PeriodYear4()) % 100);
  if (y.size() < 2) y = "0" + y;
  std::string t = std::to_string(n);
  return y + std::string(5 - std::min<size_t>(5, t.size()), '0') + t;
}

// The warehouse, the movement kinds of a receipt and an issue, a material
// group, the posting rules of both kinds and two stock cards.
void WriteDemoStock() {
  // The cards' numbers take the unit's item-number settings.
  UseDemoTradeSwitches(shell::InstallationRecord());
  codelists::OpenWarehouses();
  codelists::TWarehouseRecord w{};
  w.CisSklad = "1";
  w.NazSklad = "Hlavní sklad"_kam;
  w.CisStred = "0";
  codelists::NormalizeWarehouseRecord(w);
  if (recfile::KeyCount(codelists::WarehouseList().File, 1) == 0) {
    Add(codelists::WarehouseList().File, &w);
    // The shop the goods are transferred to.
    w.CisSklad = "2";
    w.NazSklad = "Prodejna";
    codelists::NormalizeWarehouseRecord(w);
    Add(codelists::WarehouseList().File, &w);
  }
  codelists::CloseWarehouses();

  codelists::OpenMovementKinds();
  if (recfile::KeyCount(codelists::MovementKindList().File, 1) == 0) {
    auto kind = [](std::string_view number, std::string_view name, uint8_t type) {
      codelists::TMovementKindRecord k{};
      k.CisDrPoh = number;
      k.NazDrPoh = name;
      k.TypPohybu = type;
      codelists::SetDefaultFieldAccess(k, type);
      codelists::MovementKindFlag(k, codelists::mkHFaktura) = 0;
      codelists::NormalizeMovementKindRecord(k);
      Add(codelists::MovementKindList().File, &k);
    };
    kind("10", "Příjem"_kam, 1);
    kind("50", "Výdej"_kam, 2);
    // A transfer: an issue into a target store and item, whose receipt
    // there is its mirror kind.
    kind("20", "Příjem převodem"_kam, 1);
    codelists::TMovementKindRecord k{};
    k.CisDrPoh = "70";
    k.NazDrPoh = "Převod"_kam;
    k.TypPohybu = 2;
    k.CisDrPohPr = "20";
    k.NazDrPohPr = "Příjem převodem"_kam;
    codelists::SetDefaultFieldAccess(k, 2);
    codelists::MovementKindFlag(k, codelists::mkHFaktura) = 0;
    codelists::MovementKindFlag(k, codelists::mkRNSklad) = 1;
    codelists::MovementKindFlag(k, codelists::mkRNSklPol) = 1;
    codelists::NormalizeMovementKindRecord(k);
    Add(codelists::MovementKindList().File, &k);
  }
  codelists::CloseMovementKinds();

  codelists::OpenMaterialGroups();
  if (recfile::KeyCount(codelists::MaterialGroupList().File, 1) == 0) {
    codelists::TMaterialGroupRecord g{};
    g.CisMaSku = "1";
    g.NazMaSku = "Zboží"_kam;
    g.SuAu = "132000";
    codelists::NormalizeMaterialGroupRecord(g);
    Add(codelists::MaterialGroupList().File, &g);
  }
  codelists::CloseMaterialGroups();

  stock::OpenStockPostingRules();
  if (recfile::KeyCount(stock::StockPostingRules().File, 1) == 0) {
    auto rule = [](std::string_view kind, std::string_view md, std::string_view dal, uint8_t type = 1) {
      stock::TStockPostingRule r;
      stock::NewStockPostingRule(r);
      r.CISDRPOH = kind;
      r.TYP = type;
      r.CISMASKUOD = "0";
      r.CISMASKUDO = "99";
      r.SUAUMD = md;
      r.SUAUDAL = dal;
      stock::NormalizeStockPostingRule(r);
      Add(stock::StockPostingRules().File, &r);
    };
    rule("10", "132000", "321000");
    rule("50", "504000", "132000");
    // Goods moved between the stores stay on the same account: the
    // transfer and its receipt post nothing.
    rule("20", "132000", "132000", 3);
    rule("70", "132000", "132000", 3);
  }
  stock::CloseStockPostingRules();

  stock::OpenStockItemFile();
  if (recfile::KeyCount(stock::StockItems().File, 1) == 0) {
    // The purchase price and the sale price without VAT; the goods bear
    // the basic rate in force.
    auto item = [](std::string_view number, std::string_view name, double quantity, double price, double sale) {
      stock::TStockItem i{};
      i.SKLAD = "1";
      i.SKLPOL = number;
      i.NAZEVPOL = name;
      i.MATSKUP = "1";
      i.POCMNOZS = i.AKTUMNOZS = quantity;
      i.POCCENA = i.AKTUCENA = price;
      i.POCHODNOTA = i.AKTUHODNOT = quantity * price;
      i.JEDNCENA = i.UPRJEDCENA = sale;
      i.SAZBADPH = 21.0;
      stock::ComputeGrossSalePrice(i);
      stock::NormalizeStockItemRecord(i);
      Add(stock::StockItems().File, &i);
    };
    item("1", "Hřebíky"_kam, 100, 2, 3);
    item("2", "Šrouby"_kam, 50, 5, 8);
  }
  stock::CloseStockItemFile();

  // The unit's record, which later stations start from.
  UseDemoTradeSwitches(shell::InstallationRecord());
  shell::SaveInstallationRecord();
}

// A tax depreciation group, a receipt kind with its posting rule, the
// classification of machines and two asset cards.
void WriteDemoAssets() {
  std::error_code ec;
  std::filesystem::create_directories("MAJ", ec);
  const int year = shell::PeriodYear4();
  // The six tax depreciation groups: the straight-line rates of the first
  // year, the further years and a raised price, then the accelerated
  // coefficients of the same three.
  assets::OpenAssetList(assets::TAssetListId::TaxGroups);
  if (recfile::KeyCount(assets::AssetList(assets::TAssetListId::TaxGroups).File, 1) == 0) {
    struct TDemoGroup {
      const char* number;
      std::string_view name;
      double rates[6];
    };
    static const TDemoGroup groups[] = {
        {"001 ", "Stroje", {20, 40, 33.3, 3, 4, 4}},
        {"002 ", "Automobily, stroje", {11, 22.25, 20, 5, 6, 5}},
        {"003 ", "Technologie", {5.5, 10.5, 10, 10, 11, 10}},
        {"004 ", "Lehké stavby"_kam, {2.15, 5.15, 5, 20, 21, 20}},
        {"005 ", "Budovy a stavby", {1.4, 3.4, 3.4, 30, 31, 30}},
        {"006 ", "Správní budovy"_kam, {1.02, 2.02, 2, 50, 51, 50}},
    };
    for (const TDemoGroup& d : groups) {
      assets::TTaxDepreciationGroup g{};
      g.Version = assets::kTaxGroupVersion;
      g.Number = d.number;
      g.Name = d.name;
      for (int i = 0; i < 6; ++i) g.Rates[i] = d.rates[i];
      assets::NormalizeTaxDepreciationGroup(g);
      Add(assets::AssetList(assets::TAssetListId::TaxGroups).File, &g);
    }
  }
  assets::CloseAssetList(assets::TAssetListId::TaxGroups);

  assets::OpenAssetList(assets::TAssetListId::Classification);
  if (recfile::KeyCount(assets::AssetList(assets::TAssetListId::Classification).File, 1) == 0) {
    assets::TProductClassification cl{};
    cl.Version = 2;
    cl.Skp = "310000";
    cl.Os = "1";
    cl.Name = "Stroje";
    assets::NormalizeClassification(cl);
    Add(assets::AssetList(assets::TAssetListId::Classification).File, &cl);
  }
  assets::CloseAssetList(assets::TAssetListId::Classification);

  assets::OpenAssetMovementKinds();
  if (recfile::KeyCount(assets::AssetMovementKindFile(), 1) == 0) {
    assets::TAssetMovementKind k{};
    k.Version = assets::kMovementKindVersion;
    k.Number = "1";
    k.Name = "Nákup"_kam;
    k.Type = assets::mtReceipt;
    assets::NormalizeAssetMovementKind(k);
    assets::SetDefaultFieldAccess(k);
    Add(assets::AssetMovementKindFile(), &k);
  }
  assets::CloseAssetMovementKinds();

  // A receipt posts the card's total accounting price to the supplier, the
  // month's accounting depreciation (kind "90") goes to the costs.
  assets::OpenAssetPostingRules();
  if (recfile::KeyCount(assets::AssetPostingRuleFile(), 1) == 0) {
    auto rule = [](const char* kind, uint8_t type, const char* md, const char* dal) {
      assets::TAssetPostingRule r{};
      assets::NewAssetPostingRule(r);
      r.CISMDRPO = kind;
      r.TYPMADO = 3;
      r.CISSKPOD = "000000";
      r.CISSKPDO = "999999";
      r.PORADI = 1;
      r.TYPUCTOVAN = type;
      r.SUAUMD = md;
      r.SUAUDAL = dal;
      assets::NormalizeAssetPostingRule(r);
      Add(assets::AssetPostingRuleFile(), &r);
    };
    rule("1", 8, "022000", "321000");
    rule("90", 6, "551000", "082000");
  }
  assets::CloseAssetPostingRules();

  recfile::PRecordFile cards = nullptr;
  assets::SetUpAssetCardFile(cards, assets::AssetStateFileName());
  if (recfile::OpenRecordFile(cards)) {
    if (recfile::KeyCount(cards, 1) == 0) {
      auto card = [&](const char* number, std::string_view name, double price, int since, double writtenOff) {
        assets::TAssetCard c;
        assets::ClearAssetCard(c, false);
        c.MAINVCIS = number;
        c.MANAZEV = name;
        c.MAOS = "1 ";
        c.MASKP = "310000";
        c.MATYPDANO = 1;
        c.MACELKDCEN = c.MACELKUCEN = c.MADPORICEN = c.MAUPORICEN = price;
        c.MADZARAZEN = c.MADNAKUPU = common::DMYToDate(1, 1, int16_t(since));
        c.MAROKYDANO = c.MAROKYUCTO = int16_t(year - since);
        c.MADOKPR = c.MAUOKPR = writtenOff;
        c.MAOBDOBIOD = since * 100 + 1;
        c.MAOBDOBIDO = assets::kOpenEndPeriod;
        Add(cards, &c);
      };
      card("       1", "Soustruh", 100000.0, year - 2, 60000.0);
      card("       2", "Frézka"_kam, 50000.0, year - 1, 10000.0);
    }
    recfile::CloseRecordFile(cards);
  }
  recfile::DisposeRecordFile(cards);
  recfile::ResetEngineStatus();
  // The machines stood before the period began: the period's opening state
  // holds them, so the recalculations of the period start from them.
  assets::EnsurePeriodOpeningSnapshot();
  recfile::ResetEngineStatus();
}

// A receipt kind with its posting rule and two small-asset cards.
void WriteDemoSmallAssets() {
  // A purchase goes to the costs; a move to another place and a disposal
  // are kept in the register only and post nothing.
  smallassets::OpenSmallAssetMovementKinds();
  if (recfile::KeyCount(smallassets::SmallAssetMovementKinds().File, 1) == 0) {
    auto kind = [](const char* code, std::string_view name, uint8_t type) {
      smallassets::TSmallAssetMovementKind k{};
      k.Code = code;
      k.Name = name;
      k.Type = type;
      smallassets::DefaultKindAccess(k);
      smallassets::NormaliseSmallAssetMovementKind(k);
      Add(smallassets::SmallAssetMovementKinds().File, &k);
    };
    kind("1", "Nákup"_kam, smallassets::smReceipt);
    kind("2", "Vyřazení"_kam, smallassets::smIssue);
    kind("3", "Přemístění"_kam, smallassets::smChange);
  }
  smallassets::CloseSmallAssetMovementKinds();
  if (smallassets::OpenSmallAssetPostingRules()) {
    if (recfile::KeyCount(smallassets::SmallAssetPostingRules().File, 1) == 0) {
      auto rule = [](const char* dp, const char* md, const char* dal, uint8_t amount) {
        smallassets::TSmallAssetPostingRule r{};
        smallassets::NewSmallAssetPostingRuleDefaults(r);
        r.DP = dp;
        r.KindTo = "99";
        r.AccountMD = md;
        r.AccountDAL = dal;
        r.Amount = amount;
        smallassets::NormaliseSmallAssetPostingRule(r);
        Add(smallassets::SmallAssetPostingRules().File, &r);
      };
      rule("1", "501000", "321000", smallassets::paTotal);
      rule("2", "", "", smallassets::paNone);
      rule("3", "", "", smallassets::paNone);
    }
    smallassets::CloseSmallAssetPostingRules();
  }
  // The buildings the small assets stand in (location 1).
  assets::OpenAssetList(assets::TAssetListId::Location1);
  assets::TAssetListState& places = assets::AssetList(assets::TAssetListId::Location1);
  if (places.File != nullptr && recfile::KeyCount(places.File, 1) == 0) {
    for (const auto& [code, name] : {std::pair<const char*, std::string_view>{" 1", "Kancelář"_kam},
                                     std::pair<const char*, std::string_view>{" 2", "Sklad"}}) {
      std::vector<uint8_t> r(assets::kLocation1Layout.recordLength, 0);
      const std::string c = code, n = std::string(name) + std::string(30 - name.size(), ' ');
      const size_t at = assets::kCodeListCodeOffset, nameAt = assets::CodeListNameOffset(assets::kLocation1Layout);
      r[at] = uint8_t(c.size());
      std::copy(c.begin(), c.end(), r.begin() + long(at) + 1);
      r[nameAt] = uint8_t(n.size());
      std::copy(n.begin(), n.end(), r.begin() + long(nameAt) + 1);
      Add(places.File, r.data());
    }
  }
  assets::CloseAssetList(assets::TAssetListId::Location1);
  if (smallassets::OpenSmallAssetCards(true, false, true)) {
    if (recfile::KeyCount(smallassets::SmallAssetCards().File, 1) == 0) {
      int32_t internal = 1;
      auto card = [&](const char* number, std::string_view name, double quantity, double price) {
        smallassets::TSmallAssetCard c{};
        c.Version = smallassets::kSmallAssetCardVersion;
        c.DMDRUH = "1";
        c.DMINVCIS = number;
        c.DMNAZEV = name;
        c.DMMNOZSTVI = quantity;
        c.DMJEDNCENA = price;
        c.DMDZARAZEN = PeriodDay(1);
        c.DMINTCIS = internal++;
        c.DMOBDOBIOD = common::PeriodNumber(PeriodText());
        c.DMOBDOBIDO = smallassets::kSmallAssetHeldPeriod;
        smallassets::NormaliseSmallAssetCard(c);
        smallassets::ComputeSmallAssetCardTotal(c);
        Add(smallassets::SmallAssetCards().File, &c);
      };
      card("1", "Židle"_kam, 3, 250);
      card("2", "Lampa", 1, 400);
    }
    smallassets::CloseSmallAssetCards();
    // The cards stood before the period began: they are its initial state,
    // from which the period's update rebuilds them.
    smallassets::EnsureSmallAssetInitialState();
    recfile::ResetEngineStatus();
  }
}

// A trade document of one line of goods to a customer of the demo's list,
// written into the open pair of its kind, on day `day` of the month `month`
// of `year` (the current period's by default); a new document of the kind
// is proposed after it when it is the kind's latest.
struct TDemoTradeDocument {
  uint8_t kind = dkFaktura;
  std::string number;
  const char *customer, *ico;
  std::string_view name, goods;
  double quantity, price;
  int day = 2, month = 0, year = 0;
  bool paid = false;
  bool latest = true;
  uint8_t paymentForm = 0;  // 0 the transfer order, 4 cash
  bool ownAccount = false;  // the firm's bank account printed on it
};

trade::TTradeDocumentHeader WriteDemoTradeDocument(recfile::TRecordFile* header, recfile::TRecordFile* lines,
                                                   const TDemoTradeDocument& d) {
  const int month = d.month != 0 ? d.month : shell::PeriodMonth(), year = d.year != 0 ? d.year : shell::PeriodYear4();
  const int32_t date = common::DMYToDate(int16_t(d.day), int16_t(month), int16_t(year));
  trade::TTradeDocumentHeader h{};
  h.CISLOFA = d.number;
  h.VARSYMB = d.number;
  // The accounting number follows the document number, as for a new one.
  h.DOKLA143 = common::NormalizeCodeTail6(common::RightAlignNumberOrZero(d.number, 10));
  h.OBDOBI = d.month == 0 && d.year == 0 ? PeriodText() : trade::FormatPeriodMMRR(date);
  h.ROK = int16_t(year);
  h.DENODESL = h.DENPOVIN = date;
  // Cash is due at once, other forms in two weeks.
  h.DENSPLAT = d.paymentForm == 4 ? date : date + 14;
  const double base = d.quantity * d.price;
  h.ZAKL23PR = base;
  h.DPH_23PR = base * 0.21;
  h.FAKTUKCS = base + h.DPH_23PR;
  h.SUMATRZEB = base;
  h.NAZODBE1 = d.name;
  h.CISLODBE = d.customer;
  h.ICOODBER = d.ico;
  h.SUAUODBE = "311000";
  h.TEXTFAKT = "Zboží"_kam;
  h.POCRADK = 1;
  h.FORMAUHR = d.paymentForm;
  if (d.ownAccount) {
    h.KODBANKY = kDemoBankCode;
    h.UCTBANKY = kDemoBankAccount;
  }
  h.LIKVI143 = d.kind == dkFaktura ? 1 : 0;
  if (d.paid) {
    // Settled: paid in full by the due date.
    h.UHRADKCS = h.SUM_UHRADA = h.FAKTUKCS;
    h.DATUHRAD = h.DENSPLAT;
  }
  invoices::TDocumentLine l{};
  l.CISRADKU = trade::TradeDocumentLineKey(d.number, 1);
  l.TEXRADKU = d.goods;
  l.JEDNOTKA = "ks";
  l.FAKTMNOZ = l.MNOZSTVI = d.quantity;
  l.JEDNCENA = l.UPRJCENA = d.price;
  l.KCS = base;
  l.PROCDANE = 21.0;
  if (d.kind == dkFaktura) l.SUAU = "604000";  // posted: the revenue account of the goods
  Add(lines, &l);
  trade::NormalizeTradeDocumentHeader(h);
  recfile::ResetEngineStatus();
  recfile::AddRecordWithKeys(header, trade::HeaderBytes(h));
  recfile::ResetEngineStatus();
  // The next new document of the kind is proposed after this one.
  trade::RememberDocumentDefaults(header, d.kind, h, d.latest);
  recfile::ResetEngineStatus();
  return h;
}

// The documents of one kind's pair (by the data-file codes of its header
// and lines), written when the pair holds none.
void WriteDemoTradeDocuments(uint8_t headerCode, uint8_t lineCode, const std::vector<TDemoTradeDocument>& docs) {
  recfile::PRecordFile header = nullptr, lines = nullptr;
  trade::OpenTradeDocumentFiles(header, lines, shell::GetFileName(headerCode), shell::GetFileName(lineCode));
  if (header != nullptr && lines != nullptr && recfile::KeyCount(header, 1) == 0)
    for (const TDemoTradeDocument& d : docs) WriteDemoTradeDocument(header, lines, d);
  trade::CloseTradeDocumentFiles(header, lines);
}

// Two customers and an invoice issued to each; an invoice of the last
// December, paid, moved into the invoice archive as the transfer into the
// archive moves it; an order each customer sent, an order issued, a
// delivery note, a sale paid in cash, an offer and a price calculation.
void WriteDemoCustomersAndInvoices() {
  if (partners::OpenCustomerFile()) {
    partners::TCustomerFileState& s = partners::CustomerFile();
    if (recfile::KeyCount(s.File, 1) == 0) {
      auto customer = [&s](const char* number, std::string_view name, const char* ico, std::string_view town) {
        partners::PrepareNewCustomer();
        partners::TCustomerRecord& r = s.Record;
        r.CislOdbe = number;
        r.NazOdbe1 = name;
        r.IcoOdber = ico;
        r.Adresa2 = town;
        partners::NormalizeCustomerRecord(r);
        Add(s.File, &r);
      };
      customer("1", "Alfa s.r.o.", "11111111", "Praha");
      customer("2", "Beta a.s.", "22222222", "Brno");
    }
    partners::CloseCustomerFile();
  }
  trade::TradeDocumentHelpersInit();
  trade::OpenIssuedInvoiceFiles(shell::GetFileName(trade::kFileFakturyH), shell::GetFileName(trade::kFileFakturyR));
  recfile::TRecordFile* header = trade::CurrentTradeFiles().Header;
  recfile::TRecordFile* lines = trade::CurrentTradeFiles().Lines;
  if (header != nullptr && lines != nullptr && recfile::KeyCount(header, 1) == 0) {
    WriteDemoTradeDocument(header, lines,
                           {dkFaktura, YearNumber(1), "1", "11111111", "Alfa s.r.o.", "Hřebíky"_kam, 10, 20});
    WriteDemoTradeDocument(header, lines,
                           {dkFaktura, YearNumber(2), "2", "22222222", "Beta a.s.", "Hřebíky"_kam, 4, 50});
    // Last year's invoice, numbered in last year's series, leaves this
    // year's series as it is.
    recfile::PRecordFile archive = nullptr, archiveLines = nullptr;
    trade::OpenTradeDocumentFiles(archive, archiveLines, shell::GetFileName(trade::kFileFaktArchiveH),
                                  shell::GetFileName(trade::kFileFaktArchiveR));
    if (archive != nullptr && archiveLines != nullptr && recfile::KeyCount(archive, 1) == 0) {
      const int last = shell::PeriodYear4() - 1;
      const trade::TTradeDocumentHeader h =
          WriteDemoTradeDocument(header, lines,
                                 {dkFaktura, YearNumber(1, last), "1", "11111111", "Alfa s.r.o.", "Šrouby"_kam, 20, 8,
                                  2, 12, last, true, false});
      trade::MoveTradeDocument(h, header, lines, archive, archiveLines);
      recfile::ResetEngineStatus();
    }
    trade::CloseTradeDocumentFiles(archive, archiveLines);
  }
  if (header != nullptr) trade::CloseIssuedInvoiceFiles();
  WriteDemoTradeDocuments(
      trade::kFileObjednH, trade::kFileObjednR,
      {{dkPrijataObjednavka, YearNumber(1), "1", "11111111", "Alfa s.r.o.", "Šrouby"_kam, 10, 8, 1},
       {dkPrijataObjednavka, YearNumber(2), "2", "22222222", "Beta a.s.", "Hřebíky"_kam, 20, 3, 3}});
  WriteDemoTradeDocuments(
      trade::kFileObjedvH, trade::kFileObjedvR,
      {{dkVystavenaObjednavka, YearNumber(1), "2", "22222222", "Beta a.s.", "Šrouby"_kam, 30, 5, 3}});
  WriteDemoTradeDocuments(trade::kFileDodlistH, trade::kFileDodlistR,
                          {{dkDodaciList, YearNumber(1), "1", "11111111", "Alfa s.r.o.", "Šrouby"_kam, 10, 8, 3}});
  WriteDemoTradeDocuments(
      trade::kFileProdejH, trade::kFileProdejR,
      {{dkProdejka, YearNumber(1), "2", "22222222", "Beta a.s.", "Hřebíky"_kam, 5, 3, 4, 0, 0, true, true, 4}});
  // An offer of the screws to the second customer and the price worked
  // out for the first one's nails.
  WriteDemoTradeDocuments(
      trade::kFileNabidkH, trade::kFileNabidkR,
      {{dkNabidka, YearNumber(1), "2", "22222222", "Beta a.s.", "Šrouby"_kam, 100, 8, 6, 0, 0, false, true, 0, true}});
  WriteDemoTradeDocuments(trade::kFileKalkulH, trade::kFileKalkulR,
                          {{dkKalkulace, YearNumber(1), "1", "11111111", "Alfa s.r.o.", "Hřebíky"_kam, 50, 3, 6, 0, 0,
                            false, true, 0, true}});
}

// The supplier of the received invoice: a domestic VAT payer with its
// bank account, by which a new received invoice finds it.
constexpr std::string_view kDemoSupplierAccount = "1234560005", kDemoSupplierBank = "0300";

void WriteDemoSupplier() {
  if (!partners::OpenSupplierFile()) return;
  partners::TSupplierFileState& s = partners::SupplierFile();
  if (recfile::KeyCount(s.File, 1) == 0) {
    partners::InitNewSupplierRecord();
    partners::TSupplierRecord& r = s.Record;
    r.CisDoda = "1";
    r.NazDoda1 = "Dodavatel s.r.o.";
    r.IcoDoda = "12345678";
    r.DicDoda = "CZ12345678";
    r.SuAuDoda = "321000";
    r.UcetBa = kDemoSupplierAccount;
    r.KodBanky = kDemoSupplierBank;
    r.Adresa1 = "Dlouhá 1"_kam;
    r.Psc = "11000";
    r.Adresa2 = "Praha";
    r.Zeme = "CZ";
    r.Typ = 0;
    partners::NormalizeSupplierRecord(r);
    Add(s.File, &r);
  }
  partners::CloseSupplierFile();
}

// The supplier's invoice of material number `number` of the month `month`
// of `year` with its two lines, into the open register; a paid one paid in
// full by its due date.
invoices::TReceivedInvoiceHeader WriteDemoReceivedInvoiceOf(const std::string& number, int month, int year,
                                                            bool paid = false) {
  invoices::TReceivedInvoiceFiles& r = invoices::ReceivedInvoiceFiles();
  auto day = [month, year](int d) { return common::DMYToDate(int16_t(d), int16_t(month), int16_t(year)); };
  invoices::TReceivedInvoiceHeader h{};
  h.CISLOFA = number;
  h.OBDOBI = invoices::FormatPeriodMMRR(month, year);
  h.DOKLA141 = "501";
  h.VARSYMB = number;
  h.SUAUDODA = "321000";
  h.ICO = "12345678";
  h.DIC_DODA = "CZ12345678";
  h.NAZEDODA = "Dodavatel s.r.o.";
  h.ADRESA1 = "Dlouhá 1"_kam;
  h.ADRESA2 = "Praha";
  h.PSC = "11000";
  h.UCTBANKY = kDemoSupplierAccount;
  h.KODBANKY = kDemoSupplierBank;
  h.H_KOD_ZEME = "CZ";
  h.TYPSUBJDPH = 0;
  h.KONSTSYM = "8";
  h.TEXTFAKT = "Materiál"_kam;
  h.FAKTKCS = 1210.0;
  h.TYPFAKT = 1;
  h.ZDPH_ZS_1 = 1000.0;
  h.HDPH_ZS_1 = 210.0;
  h.DENVYSTA = h.DATUSKUT = day(4);
  h.DATLIKVI = day(5);
  h.DENSPLAT = day(18);
  h.VERZE = 1;
  h.VETYB141 = 2;
  if (paid) {
    h.UHRADKCS = h.SUM_UHRADA = h.FAKTKCS;
    h.DATUHRAD = h.DENSPLAT;
  }
  invoices::NormalizeReceivedInvoiceHeader(h);
  Add(r.Header, &h);
  const std::pair<const char*, double> lines[] = {{"501000", 1000.0}, {"343021", 210.0}};
  for (int i = 0; i < 2; ++i) {
    invoices::TReceivedInvoiceLine l{};
    l.CISRADKU = invoices::ReceivedInvoiceLineKey(h.CISLOFA.view(), i + 1);
    l.SUAUB = lines[i].first;
    l.KCS = lines[i].second;
    invoices::NormalizeReceivedInvoiceLine(l);
    Add(r.Lines, &l);
  }
  return h;
}

// The supplier's invoice of the month, into the open received-invoice
// files when they hold none; the next new invoice follows it.
void WriteDemoReceivedInvoice() {
  invoices::TReceivedInvoiceFiles& r = invoices::ReceivedInvoiceFiles();
  if (r.Header != nullptr && recfile::KeyCount(r.Header, 1) == 0) {
    const invoices::TReceivedInvoiceHeader h =
        WriteDemoReceivedInvoiceOf(YearNumber(1), shell::PeriodMonth(), shell::PeriodYear4());
    invoices::StoreReceivedInvoiceNumberSeries(h);
    recfile::ResetEngineStatus();
  }
}

// The supplier's invoice of the last December, paid by its due date, moved
// from the register into the archive as the transfer into the archive
// moves it, when the archive holds none; this year's series stays as it is.
void WriteDemoReceivedInvoiceArchive() {
  invoices::TReceivedInvoiceFiles& r = invoices::ReceivedInvoiceFiles();
  if (r.Header == nullptr || r.Lines == nullptr) return;
  invoices::OpenSecondReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceYearHeaderFileCode),
                                           shell::GetFileName(invoices::kReceivedInvoiceYearLineFileCode));
  invoices::TReceivedInvoiceFiles& archive = invoices::SecondReceivedInvoiceFiles();
  if (archive.Header != nullptr && archive.Lines != nullptr && recfile::KeyCount(archive.Header, 1) == 0) {
    const int last = shell::PeriodYear4() - 1;
    const invoices::TReceivedInvoiceHeader h = WriteDemoReceivedInvoiceOf(YearNumber(1, last), 12, last, true);
    recfile::ResetEngineStatus();
    invoices::MoveReceivedInvoice(h, r, archive);
    recfile::ResetEngineStatus();
  }
  invoices::CloseSecondReceivedInvoiceFiles();
}

// The statement that pays the invoice goes in as the statement entry
// stores it: the payment reaches the invoice (or the mikrosaldo), the bank
// account takes the statement as its last one, so the next statement
// follows it. The received-invoice files are open.
void WriteDemoBankStatement() {
  bank::OpenBankAccountFile();
  if (bank::OpenBankDocumentFiles()) {
    bank::TBankContext& c = bank::GetBankContext();
    if (recfile::KeyCount(c.HeaderFile, 1) == 0) {
      bank::TBankAccountRecord account{};
      const bool known = bank::IsBankAccountFileOpen() && recfile::KeyCount(bank::BankAccounts().File, 1) > 0 &&
                         bank::FindBankAccount(kDemoBankCode, kDemoBankAccount, account);
      recfile::ResetEngineStatus();
      bank::TBankDocumentHeader& h = c.Header;
      h = bank::TBankDocumentHeader{};
      h.DOKLAD = "601";
      h.DATZUST = PeriodDay(20);
      h.PORADOVECI = "1";
      h.SDOKLAD = "0";
      h.SPORADOVEC = "0";
      h.KODBANKY = known ? account.KodBanky.view() : kDemoBankCode;
      h.UCETBANKY = known ? account.CisloUctu.view() : kDemoBankAccount;
      h.NAZEVUCTU = "Běžný účet"_kam;
      h.NAZEVBANKY = "Banka"_kam;
      h.SUAU = "221000";
      h.KODMENY = "CZK";
      h.KURZMENY = 1.0;
      h.OBDOBI = PeriodText();
      h.DEBET = -1210.0;
      h.ZUSTATEK = -1210.0;
      h.TYPDAT = 1;
      bank::TBankDocumentLine l{};
      l.DOKLADPORADI = bank::BankLineKey(h.DOKLAD.view(), 1);
      l.DRUHUHRADY = 1;
      l.SUAU = "321000";
      l.STRANA = 1;
      l.CASTKA = -1210.0;
      l.FAKTURA = YearNumber(1);
      l.VARSYMBOL = YearNumber(1);
      l.TEXTUHR = "Úhrada faktury"_kam;
      l.DATUHRADY = PeriodDay(20);
      l.TYPDAT = 1;
      bank::NormalizeBankDocumentLine(l);
      bank::ResetStatementEntry();
      bank::StatementEntry().Items.push_back(bank::LineToPaymentItem(h, l));
      bank::SaveStatement();
      recfile::ResetEngineStatus();
    }
    bank::CloseBankDocumentFiles();
  }
  if (bank::IsBankAccountFileOpen()) bank::CloseBankAccountFile();
}

// One accounting or cash document: its header on the account with the
// lines against it.
struct TDemoAccountingDocument {
  const char *internal, *number, *account;
  double md, dal;
  std::vector<std::pair<const char*, double>> lines;
};

// The document with its lines into the open document files; the next new
// document of its kind (a cash document on the cash account, an accounting
// document otherwise) follows it.
void WriteDemoAccountingDocument(const TDemoAccountingDocument& d) {
  ledger::TAccountingDocumentHeader h{};
  h.CISLOVETY = d.internal;
  h.DOKLAD = d.number;
  h.SUAUR = d.account;
  h.KC_MADATI = d.md;
  h.KC_DAL = d.dal;
  h.DATVYST = PeriodDay(d.md == 1000 ? 1 : 15);
  h.TEXTPLATBY = d.md == 1000 ? "Vklad základního kapitálu"_kam : "Doklad"_kam;
  if (d.dal == 605) {
    h.DATUSKUTZP = PeriodDay(15);
    h.ZDPH_ZS_1 = 500.0;
    h.HDPH_ZS_1 = 105.0;
  }
  h.POCETRADKU = uint8_t(d.lines.size());
  ledger::NormalizeDocumentHeader(h);
  Add(ledger::DocumentWorkArea().HeaderFile, &h);
  // The next new cash document (the cash account) and accounting
  // document follow the demo's own.
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  if (d.account == std::string_view("211000")) {
    ins.PosledniDoklad_UD_P = h.DOKLAD.view();
    ins.SuAuR_UD_P = h.SUAUR.view();
  } else {
    ins.PosledniDoklad_UD = h.DOKLAD.view();
    ins.SuAuR_UD = h.SUAUR.view();
  }
  for (size_t i = 0; i < d.lines.size(); ++i) {
    ledger::TAccountingDocumentLine l{};
    l.RADEKCISLO = ledger::DocumentLineKey(h.CISLOVETY.view(), int(i) + 1);
    l.SUAUS = d.lines[i].first;
    l.CASTKA = d.lines[i].second;
    ledger::NormalizeDocumentLine(l);
    Add(ledger::DocumentWorkArea().LineFile, &l);
  }
}

// Three accounting documents (the capital paid into the cash, cash out,
// bank in), when the document files hold none.
void WriteDemoAccountingDocuments() {
  if (ledger::OpenAccountingDocumentFiles() != 0) return;
  if (recfile::KeyCount(ledger::DocumentWorkArea().HeaderFile, 1) == 0) {
    // The cash takes the capital first, so it pays the purchase from what
    // it holds.
    const TDemoAccountingDocument docs[] = {{"1", "700", "211000", 1000, 0, {{"411000", 1000}}},
                                            {"2", "701", "211000", 0, 605, {{"501000", 500}, {"343021", 105}}},
                                            {"3", "801", "221000", 3000, 0, {{"602000", 3000}}}};
    for (const TDemoAccountingDocument& d : docs) WriteDemoAccountingDocument(d);
  }
  ledger::CloseAccountingDocumentFiles();
  shell::SaveInstallationRecord();
}

// A received invoice of the supplier, last year's one in the archive, the
// bank statement that pays this month's and the accounting documents.
void WriteDemoReceivedAndPaid() {
  WriteDemoSupplier();
  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  WriteDemoReceivedInvoice();
  WriteDemoReceivedInvoiceArchive();
  WriteDemoBankStatement();
  invoices::CloseReceivedInvoiceFiles();
  WriteDemoAccountingDocuments();
}

}  // namespace

void WriteDemoLists() {
  WriteDemoStock();
  WriteDemoAssets();
  WriteDemoSmallAssets();
  WriteDemoOpeningStates();
  WriteDemoCodeLists();
  WriteDemoCustomersAndInvoices();
  WriteDemoReceivedAndPaid();
}

bool WriteDemoListsInProgram(const std::string& folder, int station) {
  // The program's own start-up, run without a screen in the unit, names
  // the files of the unit's period and yearly lists as it names them when
  // a user works; the records go in instead of the main loop.
  platform::THeadlessConsole console;
  platform::InitConsole(&console, 80, 25);
  ui::InitScreenKit();
  ui::InitColorSchemes();
  shell::PlainWriteHook.Set([](uint8_t, std::string_view) {});
  shell::PlainLineEndHook.Set([] {});
  shell::PlainReadKeyHook.Set([] { return uint16_t(0x1C0D); });
  RegisterProgramModules(true);
  shell::AddModuleInit(shell::isMainScreen, "demo lists", [] { shell::MainLoopHook.Set(WriteDemoLists); });
  // As the station the unit is made for: what its documents leave for the
  // next one (the next numbers, the series) is that station's.
  std::vector<std::string> args = {"orb_32", "/B=" + folder};
  if (station > 0) args.push_back("/L" + std::to_string(station));
  std::vector<char*> av;
  for (auto& a : args) av.push_back(a.data());
  const int code = shell::RunProgram(int(av.size()), av.data());
  platform::ResetConsole();
  return code == 0;
}

}  // namespace orb::apps
