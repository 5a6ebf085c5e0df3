// Production from costing documents: the quantities to produce filled from
// the demand of delivery notes or received orders (after every costing was
// zeroed), and the production run over the marked costings, which issues the
// raw materials from stock and receives the products, each step a stock
// movement document made by the stock write-off's per-document routine in
// its production mode. The settings of both live in VYROBA.INI in the
// settings folder.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "ledger/reports/result_statement_levels.h"
#include "recfile/record_file.h"

namespace orb::trade {

// One production run; while it is active (ActiveProductionRun) the
// write-off routine and the movement mapping work in production mode.
struct TProductionRun {
  // 1 consumption of the raw materials, 2 production of the product.
  uint8_t Mode = 0;
  ledger::TPostingKey PostingKey;
  bool ClearKeyAfterRun = false;
  bool QuantityZeroed = false;
  bool TestOnly = true;
  bool Consumption = true;
  bool Production = false;
  std::string ConsumptionKind = "60", ProductionKind = "20";
  std::string ConsumptionNumber = "1", ProductionNumber = "1";
  // Costings (their numbers) whose consumption failed in this run: they get
  // no production.
  std::set<std::string> ConsumptionFailed;
};
TProductionRun*& ActiveProductionRun();

// The settings file and its sections' values.
std::string ProductionIniFileName();
// Reads every value of VYROBA.INI into the run (a missing key is added with
// its default) and writes the file back.
void LoadProductionSettings(TProductionRun& run);
// Writes the run's values (posting key trimmed, switches "0"/"1").
void SaveProductionSettings(const TProductionRun& run);
// "0" into the six keys of the posting-key section.
void ClearProductionPostingKey();
// The stores mask of the filling (key Sklady), read with its default and
// written back; and its writing.
std::string LoadFillingStoresMask();
void SaveFillingStoresMask(std::string_view mask);

// The request of the filling: the source (InsKalkulZ), the date range and
// the stores mask, as the dialog of the filling edits it
// (stock/screens/production_screens.h).
struct TFillingRequest {
  uint8_t FromDeliveryNotes = 1;
  int32_t DateFrom = 0, DateTo = 0;
  std::string StoresMask = "0..99999";
};
TFillingRequest& FillingRequest();
// Before the dialog: the mask read (the settings file written with its
// defaults) and the source from the installation. After it: an empty mask
// is all stores again; when confirmed the source goes back into the
// installation and the mask into the file. The confirmation.
TFillingRequest& PrepareFillingRequest();
bool FinishFillingRequest(bool confirmed);

// The filling over the confirmed request (the costing pair is current and
// the list's selection is open): true when some costing was filled. The
// list file KALKUL.LST is shown when a costing was missing, unless show is
// false.
bool FillProductionRequirements(recfile::TRecordFile* costings, bool show = true);

// Before the production dialog: the run read from the settings, its first
// numbers checked against the movement headers (an empty or taken one moved
// on to a free one of its series). After it was started: the numbers
// aligned, the posting key normalised, the values written back.
void PrepareProductionDialog(TProductionRun& run);
void AcceptProductionDialog(TProductionRun& run);
// The run over the marked costings (the current one when none is marked);
// the protocol ODPIS is shown afterwards unless show is false.
void RunProduction(recfile::TRecordFile* costings, TProductionRun& run, bool show = true);
// The run with the posting rules opened around it (Ctrl+F2 of the costing
// list after its dialog).
void RunProductionWithPostingRules(recfile::TRecordFile* costings, TProductionRun& run);

}  // namespace orb::trade
