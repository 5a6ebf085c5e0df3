#include "stock/screens/stock_init.h"

#include "stock/core/production_run.h"
#include "stock/core/stock_write_off.h"
#include "stock/screens/order_realisation.h"
#include "stock/screens/production_screens.h"
#include "stock/screens/stock_document_number_dialog.h"
#include "trade/screens/document_lists.h"
#include "base/kamenicky.h"
#include "base/stand_ins.h"
#include "codelists/screens/kind_tree.h"
#include "common/number_text.h"
#include "partners/core/price_list.h"
#include "partners/screens/stock_item_checks.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"
#include "stock/core/item_number_texts.h"
#include "stock/core/movement_documents.h"
#include "stock/core/movement_services.h"
#include "stock/core/stock_card.h"
#include "stock/core/transfer_documents.h"
#include "stock/core/posting_rules.h"
#include "stock/core/sales_posting_groups.h"
#include "stock/screens/posting_rules_screens.h"
#include "stock/screens/price_levels_dialog.h"
#include "stock/screens/stock_cards_browser.h"
#include "stock/core/stock_list.h"
#include "stock/screens/stock_item_list.h"
#include "stock/screens/movement_browser.h"
#include "stock/screens/stock_settings_dialog.h"
#include "stock/screens/station_exchange_screen.h"
#include "stock/screens/stock_service_screens.h"
#include "stock/screens/turnover_list_screen.h"
#include "stock/screens/stock_reports_screen.h"
#include "recfile/engine_status.h"
#include "base/program_hooks.h"
#include "stock/core/movement_engine.h"
#include "stock/screens/movement_editor.h"
#include "platform/console.h"
#include "stock/screens/stock_item_card.h"
#include "stock/core/sale_prices.h"
#include "stock/core/movement_dbf.h"
#include "stock/core/stock_item_dbf.h"
#include "trade/core/record_helpers.h"
#include "trade/screens/document_entry_screen.h"
#include "ui/tools/number_series.h"

namespace orb::stock {

namespace {

// The stock items the kind tree (kinds and goods categories) corrects when
// a node is recoded or deleted: key 11 begins with the kind code.
bool StockItemTreeHost(codelists::PTreeHostLink& link) {
  return codelists::MakeTreeHostLink(
      link, &StockItems().File, 11, kStockItemLength,
      [](int direction, uint8_t* record, std::string& code) { StockItemKindCode(direction != 0, record, code); },
      [] { OpenStockItemFile(); }, [] { CloseStockItemFile(); });
}

// The stock's record of the number-series register (code 5000, key "0"),
// read and written with the register opened for it when it is closed.
constexpr int32_t kStockSeriesIndex = 5000;

template <typename F>
bool WithStockSeries(const TStockDocumentWork* chosen, F&& use) {
  const bool opened = !ui::IsNumberSeriesOpen();
  if (opened) ui::OpenNumberSeriesFile(kStockSeriesIndex);
  ui::TNumberSeries r{};
  r.index = kStockSeriesIndex;
  r.station = chosen != nullptr ? chosen->ChosenSeriesStation : ui::NumberSeriesHooks.Station();
  r.owner = chosen != nullptr ? chosen->ChosenSeriesOwner : ui::NumberSeriesHooks.Owner();
  r.key = "0";
  ui::NormalizeNumberSeries(r);
  int32_t number = 0;
  const bool found = ui::IsNumberSeriesOpen() &&
                     recfile::ReadRecordByKeyRef(ui::NumberSeriesState.File, reinterpret_cast<uint8_t*>(&r), 1, number);
  if (!found) recfile::ResetEngineStatus();
  const bool ok = use(r, found);
  if (ui::IsNumberSeriesOpen()) recfile::FlushRecordFile(ui::NumberSeriesState.File);
  if (opened) ui::CloseNumberSeriesFile();
  return ok;
}

void StoreStockSeriesAccess() {
  StockSeriesAccess().Read.Set([](std::string& first, std::string& second) {
    return WithStockSeries(nullptr, [&](ui::TNumberSeries& r, bool found) {
      if (!found) return false;
      first = r.series[0].str();
      second = r.series[1].str();
      return true;
    });
  });
  StockSeriesAccess().Write.Set([](std::string_view first, std::string_view second, const TStockDocumentWork* chosen) {
    return WithStockSeries(chosen, [&](ui::TNumberSeries& r, bool) {
      r.key = "0";
      r.series[0] = common::RightAlignNumber(first, 10);
      r.series[1] = common::RightAlignNumber(second, 10);
      r.description = "Zásoby"_kam;
      return ui::WriteNumberSeries(r);
    });
  });
}

// The transfer stack beside the yearly files.
void OpenTransferStack() {
  TTransferStackFiles& f = TransferStackFiles();
  OpenTransferDocumentFiles(f.Headers, f.Lines);
}
void CloseTransferStack() {
  TTransferStackFiles& f = TransferStackFiles();
  CloseTransferDocumentFiles(f.Headers, f.Lines);
}

// The stock's commands of the trade document lists.
void StoreStockListCommands() {
  trade::StockListCommandHook.Set([](trade::TStockListCommand command, recfile::TRecordFile* f, uint8_t orderKind) {
    using C = trade::TStockListCommand;
    switch (command) {
      case C::RealiseOrders: trade::RunOrderRealisation(f, orderKind); break;
      case C::RealiseImportedOrders: trade::RunOrderRealisation(f, orderKind, true); break;
      case C::CorrectOrders: trade::OrderCorrectionMenu(f, [f] { trade::DeleteCurrentListDocument(f); }); break;
      case C::SelectOpenOrders: trade::SelectOpenOrders(f); break;
      case C::SelectDeliveredOrders: trade::SelectDeliveredOrders(f); break;
      case C::RealisationProtocols: trade::SelectRealisationProtocols(orderKind); break;
      case C::FillProductionRequirements: trade::FillProductionRequirementsCommand(f); break;
      case C::Production: trade::ProductionCommand(f); break;
      case C::WriteOff: trade::WriteOffCommand(f); break;
    }
  });
  // The number dialog of the stock documents made from trade documents.
  trade::InstallStockDocumentNumberDialog();
}

}  // namespace

void InitStock() {
  ResetStockItemFile();
  ResetMovementFiles();
  StockModuleInUse() = true;
  shell::ApplyStockItemNumberMaskHook.Set([](shell::TInstallationRecord& r) { ApplyStockItemNumberMask(r); });
  shell::RegisterPlainFileSet("ST", OpenStockItemFile, CloseStockItemFile, [] { return StockItems().File; });
  shell::RegisterPlainFileSet("ML", OpenMovementLines, CloseMovementLines, [] { return MovementLines().File; });
  shell::RegisterPlainFileSet("MH", OpenMovementHeaders, CloseMovementHeaders, [] { return MovementHeaders().File; });
  // The trade documents move stock through the stock's services while the
  // year's stock files are open.
  StoreStockServices();
  StoreStockListCommands();
  // The checks of the stock-item and barcode fields of the trade documents
  // look in the store of the item work record.
  trade::TTradeStockFieldChecks& checks = trade::TradeStockFieldChecks();
  checks.ItemNumber.Set(ValidateStockItemNumber);
  checks.Barcode.Set(ValidateStockItemEan);
  checks.WorkStore.Set([](std::string_view store, bool filter) {
    StockItems().Current.SKLAD = common::RightAlignNumberOrZero(common::TrimText(store), 5);
    if (filter) ApplyStoreFilter();
  });
  checks.CheckedItem.Set([](TStockItem& item) {
    if (!StockItemFileIsOpen()) return false;
    item = StockItems().Current;
    return true;
  });
  // The same check on the stock-item fields of the price corrections and
  // the packaging.
  partners::TPartnerStockItemChecks& partnerChecks = partners::PartnerStockItemChecks();
  partnerChecks.ItemNumber.Set(ValidateStockItemNumber);
  partnerChecks.WorkStore.Set([](std::string_view store) {
    StockItems().Current.SKLAD = common::RightAlignNumberOrZero(common::TrimText(store), 5);
  });
  partnerChecks.CheckedItemStore.Set([](std::string& store) {
    if (!StockItemFileIsOpen()) return false;
    store = StockItems().Current.SKLAD.str();
    return true;
  });
  // The counterpart of a transfer, and the movement kinds it reads.
  // The card's action "C" opens the price-levels dialog.
  StoreStockPriceLevelsDialog();
  // A movement line is stored only when a posting rule covers it, with the
  // dimensions a revenue or cost posting needs; without a rule the user may
  // open the rules (his own movement kind's, or all of them).
  MovementLinePostingCheckHook.Set(
      [](const TStockMovementHeader& h, const TStockMovementLine& l, const TStockItem& item) {
        bool cancelled = false;
        const bool found = FindStockPostingRule(
            h.CISDRPOH.view(), item.MATSKUP.view(), l.CISVYKON.view(), [&](const TStockPostingRule& r, int) {
              if (cancelled) return;
              const std::string missing = MissingPostingDimension(r, l.CISZAVSTRE.view(), l.CISVYKON.view());
              if (missing.empty()) return;
              WarningHook(BoxedLineHook("Chyba v řádku dokladu."_kam) + missing +
                          std::string("~\x04Zaúčtování : "_kam) + r.SUAUMD.str() + "-MD, " + r.SUAUDAL.str() + "-DAL");
              cancelled = true;
            });
        if (found) return !cancelled;
        if (QuestionHook(BoxedLineHook("Chybí předpis pro zaúčtování"_kam) + std::string("Druh pohybu : [\x01"_kam) +
                         h.CISDRPOH.str() + "\x01] ~" + std::string("Materiálová skupina : [\x01"_kam) +
                         item.MATSKUP.str() + "\x01] ~" + std::string("Výkon : [\x01"_kam) + l.CISVYKON.str() +
                         "\x01]~~ " + "\x02" + std::string("Chcete nabídnout číselník zaúčtování ?"_kam))) {
          if (shell::InstallationRecord().UserLevel <= 1) BrowseStockPostingRulesOfKind(h.CISDRPOH.view());
          else StockPostingRulePicker(StockPostingRules().File, false);
        }
        return false;
      });
  // A movement line's item: the typed number in the line's store, else the
  // stock item list of that store to pick from.
  StockItemPickHook.Set([](TStockMovementLine& line, TStockItem& item) {
    int32_t n = 0;
    if (StockItems().File != nullptr && FindStockItemOfLine(StockItems().File, item, line, n)) return true;
    recfile::ResetEngineStatus();
    item = TStockItem{};
    item.SKLAD = line.SKLAD;
    item.SKLPOL = line.SKLPOL;
    return PickStockItem(item, true);
  });
  // The item list's form procedure: the card is an editor of its own, so
  // nothing is built below the list when the list opens (the list shows its
  // items); each new, copied or edited item (F3, F5, F4) opens the card
  // beside the list, a new or copied one as a new item. An empty list is not
  // drawn: its first item's card takes the screen's rows 2 to 23.
  StockItemCardHook().Set([](recfile::TRecordFile* file, bool create) {
    if (create || file == nullptr) return;
    EditStockItemCard(file->UpdateMode == 1 ? scmEdit : scmNew, StockItems().Current,
                      StockItemCardPlace(recfile::HasRecords(file), 0, platform::ScreenRows()));
  });
  codelists::TreeHostHooks()[codelists::tkStockKinds] = StockItemTreeHost;
  codelists::TreeHostHooks()[codelists::tkCategories] = StockItemTreeHost;
  // The trade documents keep stock records and store item numbers in the
  // form the stock settings give.
  trade::StockItemNumberSettings().StockKept = true;
  shell::RegisterModuleEntry("StockSettingsDialog", [](const shell::TCommandCall&) { StockSettingsDialog(); });
  // The posting rules (SR) and the sales posting groups (SG) with their
  // lists; the stock item list "Stav zásob" (the web shop's as "eshop").
  shell::RegisterPlainFileSet("SR", OpenStockPostingRules, CloseStockPostingRules,
                              [] { return StockPostingRules().File; });
  shell::RegisterPlainFileSet("SG", OpenStockSalesPostingGroups, CloseStockSalesPostingGroups,
                              [] { return StockSalesGroups().File; });
  shell::RegisterModuleEntry("StockItemsBrowser", [](const shell::TCommandCall& c) {
    StockItemsBrowser(StockItems().File, false, c.args == "eshop" ? 2 : 0);
  });
  // The stock cards (127): the items with the movements that updated them.
  shell::RegisterModuleEntry("StockCardsBrowser",
                             [](const shell::TCommandCall&) { StockCardsBrowser(StockItems().File); });
  shell::RegisterModuleEntry("StockPostingRulePicker", [](const shell::TCommandCall&) {
    StockPostingRulePicker(StockPostingRules().File, false);
  });
  shell::RegisterModuleEntry("StockSalesPostingGroupTitle", [](const shell::TCommandCall&) {
    BrowseStockSalesPostingGroups(StockSalesGroups().File, false);
  });
  shell::RegisterModuleEntry("RevalueStockItems", [](const shell::TCommandCall&) { RevalueStockItems(); });
  StoreStockTotals();
  InitStockPosting();
  // The movement documents (126) and the transfer stack (144): TL and TH
  // open the stack into the yearly files' variables, TR beside them.
  shell::RegisterPlainFileSet("TL", OpenTransferLines, CloseMovementLines, [] { return MovementLines().File; });
  shell::RegisterPlainFileSet("TH", OpenTransferHeaders, CloseMovementHeaders, [] { return MovementHeaders().File; });
  shell::RegisterPlainFileSet("TR", OpenTransferStack, CloseTransferStack, [] { return TransferStackFiles().Headers; });
  StoreStockSeriesAccess();
  shell::RegisterModuleEntry("StockMovementDocumentsBrowser", [](const shell::TCommandCall& c) {
    StockMovementDocumentsBrowser(MovementHeaders().File, c.args == "1" ? 1 : 0);
  });
  // The service menu: checks and repairs, the year change, the VAT rates,
  // the renumbering and the closing and export flags (173, 174).
  StoreStockServiceRoutines();
  // The turnover list (131), the map of stock states (129) and the monthly
  // turnovers (132): the kind in the arguments.
  shell::RegisterModuleEntry("StockTurnoverList", [](const shell::TCommandCall& c) {
    StockTurnoverList(uint8_t(c.args.empty() ? 0 : c.args[0] - '0'));
  });
  // The reports of the stock menu: the movement of selected items (133),
  // the consumption analysis (134), the sales analysis and the realization
  // overview (135, 345, 351, 346, 352), the raw-material comparison (136)
  // and the stock movement cards (139).
  RegisterStockReportEntries();
  // The exchanges: between stations (142, 143, 145) and in dBASE form, the
  // movements (151, 152) and the stock items (153, 154), also run by the
  // batch actions; the trade documents' master-data export and order import
  // reach the stock items through their exchange hooks.
  RegisterStationExchangeEntries();
  shell::RegisterModuleEntry("ExportStockDocumentsDbf", [](const shell::TCommandCall&) { ExportStockDocumentsDbf(); });
  shell::RegisterModuleEntry("ImportStockMovementsCommand",
                             [](const shell::TCommandCall&) { ImportStockMovementsCommand(); });
  shell::RegisterModuleEntry("ExportStockItemsDbf", [](const shell::TCommandCall&) { ExportStockItemsDbf(); });
  shell::RegisterModuleEntry("ImportStockItemsDbf", [](const shell::TCommandCall&) { ImportStockItemsDbf(); });
  StoreDocumentExchangeStockRoutines();
}

// Every part of the stock module is in place: no seam of the module waits
// for a later part.
void RegisterStockModule() {
  DeclareBuiltModule("stock");
  shell::AddModuleInit(shell::isModules, "stock", InitStock);
}

}  // namespace orb::stock
