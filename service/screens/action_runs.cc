/*
 * Carries out the operations action files ask for and starts the files themselves, from the menu
 * or the command line. A request holds an entry name, an argument text and file-set tags;
 * RunActionOperation looks the name up in its own table first and then turns to the dispatcher.
 * The menu path picks a file, gives it to ProcessActionFile and repeats it while a waiting time is
 * set; the command-line path runs it once and returns the result code. Both work on the state
 * behind BatchActions, which keeps waiting time, result code and protocol between calls.
 * InstallActionRuns connects all this to the shell's hooks.
 */
#include "service/screens/action_runs.h"

#include <chrono>
#include <map>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "bank/screens/constant_symbols.h"
#include "base/progress.h"
#include "closing/core/link_export.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/account_sets_dbf.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "codelists/kinds/kind_tree.h"
#include "codelists/core/machines.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/oj2_units.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "codelists/core/synthetic_accounts.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "common/number_text.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/user_dbf.h"
#include "ledger/reports/ledger_dbf_exchange.h"
#include "ledger/core/micro_saldo.h"
#include "ledger/core/micro_saldo_dbf_exchange.h"
#include "ledger/screens/annual_plan.h"
#include "partners/core/customers.h"
#include "partners/core/customers_dbf.h"
#include "partners/core/price_list.h"
#include "partners/core/suppliers.h"
#include "partners/core/suppliers_dbf.h"
#include "partners/screens/small_lists.h"
#include "ledger/screens/yearly_ledger_commands.h"
#include "platform/file.h"
#include "print/core/viewer.h"
#include "print/screens/print_choice_screen.h"
#include "receivables/core/saldo_dbf.h"
#include "records/receivables/saldo_files.h"
#include "records/ledger/micro_saldo.h"
#include "records/shell/folders.h"
#include "records/shell/user_record.h"
#include "service/screens/action_files.h"
#include "service/core/data_backup.h"
#include "shell/main/command_files.h"
#include "stock/core/posting_rules.h"
#include "stock/core/sales_posting_groups.h"
#include "trade/core/order_form_blocks.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "shell/startup/startup.h"
#include "records/shell/command_line.h"
#include "records/shell/services.h"
#include "shell/users/station_file.h"
#include "ui/kit/programs.h"

namespace orb::service {

namespace {

using TOperation = std::function<void(const std::string& args)>;

// The DBF export or import of a list: the list is opened for the operation
// when it is not open, and closed again only when it was opened here. A list
// that cannot be opened runs nothing.
struct TListFiles {
  // Returns a reference to the list's own pointer, so a second call after open sees the file that
  // open has put there.
  recfile::PRecordFile& (*file)();
  std::function<void()> open, close;
};

// A pointer alone does not prove an open file; the record must also carry the engine's open mark.
bool IsOpen(recfile::PRecordFile file) { return file != nullptr && file->Magic == recfile::RecordFileOpenMagic; }

// Wraps a table routine as an operation that ignores its argument text. The list and the routine
// are captured by value, so the result does not depend on the caller's objects.
TOperation OnList(const TListFiles& list, recfile::TTableProc operation) {
  return [list, operation](const std::string&) {
    // Remembered before the open, because afterwards a list opened here looks the same as one the
    // user already had open.
    const bool openedHere = !IsOpen(list.file());
    if (openedHere) list.open();
    // Asked again after the open: when that failed, the routine is skipped instead of being given
    // a file that is not open.
    if (IsOpen(list.file())) operation(list.file());
    // A list that was open before the call stays open, since other code may still be working with
    // it.
    if (openedHere && list.file() != nullptr) list.close();
  };
}

// The file of a list state: its record file.
#define ORB_LIST_FILE(state) [](void) -> recfile::PRecordFile& { return state().File; }

// The lists of the batch actions' dBASE sections, each with its export and
// import.
struct TListOperations {
  // The middle part of the entry names: "Accounts" yields "ExportAccountsDbf" and
  // "ImportAccountsDbf" in OwnOperations. Changing it changes the names by which the executor
  // finds the operation.
  const char* name;
  TListFiles files;
  recfile::TTableProc exportDbf, importDbf;
};

// Built once on the first call and shared afterwards. A new list needs just one row here;
// OwnOperations makes both of its entries from it.
const std::vector<TListOperations>& ListOperations() {
  static const std::vector<TListOperations> lists = {
      {"Accounts",
       {ORB_LIST_FILE(codelists::Chart), codelists::OpenChartOfAccounts, codelists::CloseChartOfAccounts},
       codelists::ExportAccountsDbf,
       codelists::ImportAccountsDbf},
      {"SyntheticAccounts",
       {ORB_LIST_FILE(codelists::SyntheticList), codelists::OpenSyntheticAccounts, codelists::CloseSyntheticAccounts},
       codelists::ExportSyntheticAccountsDbf,
       codelists::ImportSyntheticAccountsDbf},
      {"AccountSet",
       {ORB_LIST_FILE(codelists::AccountSets), codelists::OpenAccountSets, codelists::CloseAccountSets},
       codelists::ExportAccountSetDbf,
       codelists::ImportAccountSetDbf},
      {"Saldo",
       {ORB_LIST_FILE(receivables::SaldoFiles), [] { receivables::OpenSaldo(); }, receivables::CloseSaldo},
       receivables::ExportSaldoDbf,
       receivables::ImportSaldoDbf},
      {"MicroSaldo",
       {ORB_LIST_FILE(ledger::MicroSaldo), ledger::OpenMicroSaldoFile, ledger::CloseMicroSaldoFile},
       ledger::ExportMicroSaldoDbf,
       ledger::ImportMicroSaldoDbf},
      {"Customers",
       {ORB_LIST_FILE(partners::CustomerFile), [] { partners::OpenCustomerFile(); }, partners::CloseCustomerFile},
       partners::ExportCustomersDbf,
       partners::ImportCustomersDbf},
      {"Suppliers",
       {ORB_LIST_FILE(partners::SupplierFile), [] { partners::OpenSupplierFile(); }, partners::CloseSupplierFile},
       partners::ExportSuppliersDbf,
       partners::ImportSuppliersDbf},
      {"Plants",
       {ORB_LIST_FILE(partners::PlantList), partners::OpenPlantFile, partners::ClosePlantFile},
       partners::ExportPlantDbf,
       partners::ImportPlantDbf},
      {"CostCentre",
       {ORB_LIST_FILE(codelists::CostCentreList), codelists::OpenCostCentres, codelists::CloseCostCentres},
       codelists::ExportCostCentreDbf,
       codelists::ImportCostCentreDbf},
      {"Performance",
       {ORB_LIST_FILE(codelists::PerformanceList), codelists::OpenPerformanceList, codelists::ClosePerformanceList},
       codelists::ExportPerformanceDbf,
       codelists::ImportPerformanceDbf},
      {"Machine",
       {ORB_LIST_FILE(codelists::MachineList), codelists::OpenMachineList, codelists::CloseMachineList},
       codelists::ExportMachineDbf,
       codelists::ImportMachineDbf},
      {"Plot",
       {ORB_LIST_FILE(codelists::PlotList), codelists::OpenPlotList, codelists::ClosePlotList},
       codelists::ExportPlotDbf,
       codelists::ImportPlotDbf},
      {"Order",
       {ORB_LIST_FILE(codelists::OrderList), codelists::OpenOrderList, codelists::CloseOrderList},
       codelists::ExportOrderDbf,
       codelists::ImportOrderDbf},
      {"Oj2",
       {ORB_LIST_FILE(codelists::Oj2List), codelists::OpenOj2List, codelists::CloseOj2List},
       codelists::ExportOj2Dbf,
       codelists::ImportOj2Dbf},
      {"Workers",
       {ORB_LIST_FILE(partners::WorkerList), partners::OpenWorkerFile, partners::CloseWorkerFile},
       partners::ExportWorkerDbf,
       partners::ImportWorkerDbf},
      {"OrderFormBlocks",
       {ORB_LIST_FILE(trade::OrderFormBlocks), trade::OpenOrderFormBlockFile, trade::CloseOrderFormBlockFile},
       trade::ExportOrderFormBlocksDbf,
       trade::ImportOrderFormBlocksDbf},
      {"PriceList",
       {ORB_LIST_FILE(partners::PriceList), partners::OpenPriceListFile, partners::ClosePriceListFile},
       partners::ExportPriceListDbf,
       partners::ImportPriceListDbf},
      {"PostalCodes",
       {ORB_LIST_FILE(partners::PostalCodeList), partners::OpenPostalCodeFile, partners::ClosePostalCodeFile},
       partners::ExportPostalCodeDbf,
       partners::ImportPostalCodeDbf},
      {"ConstantSymbols",
       {ORB_LIST_FILE(bank::ConstantSymbols), bank::OpenConstantSymbolFile, bank::CloseConstantSymbolFile},
       bank::ExportConstantSymbolsDbf,
       bank::ImportConstantSymbolsDbf},
      {"Warehouse",
       {ORB_LIST_FILE(codelists::WarehouseList), codelists::OpenWarehouses, codelists::CloseWarehouses},
       codelists::ExportWarehouseDbf,
       codelists::ImportWarehouseDbf},
      {"MaterialGroup",
       {ORB_LIST_FILE(codelists::MaterialGroupList), codelists::OpenMaterialGroups, codelists::CloseMaterialGroups},
       codelists::ExportMaterialGroupDbf,
       codelists::ImportMaterialGroupDbf},
      {"Unit",
       {ORB_LIST_FILE(codelists::UnitList), codelists::OpenUnitList, codelists::CloseUnitList},
       codelists::ExportUnitDbf,
       codelists::ImportUnitDbf},
      {"MovementKind",
       {ORB_LIST_FILE(codelists::MovementKindList), codelists::OpenMovementKinds, codelists::CloseMovementKinds},
       codelists::ExportMovementKindDbf,
       codelists::ImportMovementKindDbf},
      // The stock-item kinds tree: the tree selector is 1 while it is open.
      {"KindTree",
       {ORB_LIST_FILE(codelists::KindTree),
        [] {
          // The selector is set before the open and cleared only after the close, so both calls
          // run with the stock kinds selected.
          codelists::KindTree().CurrentTreeKind = codelists::tkStockKinds;
          codelists::OpenKindTree();
        },
        [] {
          codelists::CloseKindTree();
          codelists::KindTree().CurrentTreeKind = codelists::tkNone;
        }},
       codelists::ExportKindTreeDbf,
       codelists::ImportKindTreeDbf},
      {"StockPostingRules",
       {ORB_LIST_FILE(stock::StockPostingRules), stock::OpenStockPostingRules, stock::CloseStockPostingRules},
       stock::ExportStockPostingRulesDbf,
       stock::ImportStockPostingRulesDbf},
      {"StockSalesPosting",
       {ORB_LIST_FILE(stock::StockSalesGroups), stock::OpenStockSalesPostingGroups,
        stock::CloseStockSalesPostingGroups},
       stock::ExportStockSalesPostingDbf,
       stock::ImportStockSalesPostingDbf},
  };
  return lists;
}
#undef ORB_LIST_FILE

// The book type an action run passes to a ledger export (1 when none).
int BookTypeArgument(const std::string& args) {
  const std::string t = common::TrimText(args);
  // Blank text, a character that is not a digit or more than two digits give 1, which also keeps
  // stoi from throwing. So " 2 " gives 2, "12" gives 12, and "123" or "-1" gives 1.
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 2) return 1;
  return std::stoi(t);
}

// Operations the modules offer as routines rather than dispatcher entries.
const std::map<std::string, TOperation>& OwnOperations() {
  // The table is filled inside the initializer on first use and never changed later, so iterators
  // into it stay valid.
  static const std::map<std::string, TOperation> ops = [] {
    std::map<std::string, TOperation> m = {
        // The book type of the action run chooses the ledger's level.
        {"ExportAnnualLedgerDbf", [](const std::string& a) { ledger::ExportAnnualLedgerDbf(BookTypeArgument(a)); }},
        {"ExportGeneralLedgerDbf", [](const std::string& a) { ledger::ExportGeneralLedgerDbf(BookTypeArgument(a)); }},
        {"ExportLinkFileDbf", [](const std::string& a) { closing::ExportLinkFileDbf(uint8_t(a == "6" ? 6 : 0)); }},
    };
    // The annual plan opens and closes around its own routines.
    const auto onPlan = [](void (*operation)()) -> TOperation {
      return [operation](const std::string&) {
        // The same rule as in OnList: the plan is closed at the end only if it was not open at the
        // start.
        const bool openedHere = !IsOpen(ledger::AnnualPlan().File);
        if (openedHere) ledger::OpenAnnualPlan();
        operation();
        if (openedHere) ledger::CloseAnnualPlan();
      };
    };
    m["ExportAnnualPlanDbf"] = onPlan(ledger::ExportAnnualPlanDbf);
    m["ImportAnnualPlanDbf"] = onPlan(ledger::ImportAnnualPlanDbf);
    // Adds an export and an import entry for each list row, so these names need no lines of their
    // own above.
    for (const TListOperations& l : ListOperations()) {
      m[std::string("Export") + l.name + "Dbf"] = OnList(l.files, l.exportDbf);
      m[std::string("Import") + l.name + "Dbf"] = OnList(l.files, l.importDbf);
    }
    return m;
  }();
  return ops;
}

}  // namespace

// The codes are told apart in a fixed order: an unknown entry gives 1 before the file sets are
// looked at, and a file set that cannot be used gives 2 before anything has run.
int RunActionOperation(const TActionOperation& op) {
  shell::TFileSetList sets = shell::ParseFileSets(op.files);
  // An own operation wins over a dispatcher entry of the same name. Comparing with end() later is
  // valid because each call returns the same static map.
  const auto own = OwnOperations().find(op.entry);
  if (own == OwnOperations().end() && !shell::ModuleEntryRegistered(op.entry)) return 1;
  // Checked for both kinds of operation, so a missing file set is answered with 2 and not left to
  // the dispatcher step.
  if (shell::FirstUnavailableFileSet(sets) != nullptr) return 2;
  if (own != OwnOperations().end()) {
    // Only own operations need their sets opened here; for a dispatcher entry the tags are passed
    // on to RunCommandStep.
    if (!shell::OpenFileSets(sets)) return 2;
    own->second(op.args);
    shell::CloseFileSets(sets);
    return 0;
  }
  // The entry reports its own failures (into the protocol or its box).
  shell::RunCommandStep(0, op.entry, op.args, op.files, 18);
  // For a dispatcher entry 0 means that the step was handed over, not that its work succeeded.
  return 0;
}

bool WithActionFiles(std::string_view files, const std::function<void()>& work) {
  shell::TFileSetList sets = shell::ParseFileSets(files);
  // The availability test stands first, so no set is opened when one of them is already known to
  // be unavailable.
  if (shell::FirstUnavailableFileSet(sets) != nullptr || !shell::OpenFileSets(sets)) return false;
  work();
  shell::CloseFileSets(sets);
  return true;
}

// AKCE.BAT: its command lines run word by word, each exit code protocolled.
void RunActionBatchFile(const std::string& batch) {
  // A command that fails does not stop the following ones; its code goes into the protocol and the
  // loop continues.
  for (const std::vector<std::string>& argv : BatchCommands(ReadBatchLines(batch))) {
    const uint16_t started = ui::RunProgram(argv);
    // A start error takes precedence, because without a started program the last exit code would
    // belong to an earlier one.
    const int code = started != 0 ? started : ui::ProgramsState.LastExitCode;
    WriteProtocolLine(code != 0, argv[0] + std::string(" : návratový kód "_kam) + std::to_string(code));
  }
}

namespace {

// Installed as the shell's hook for saving the user record; it takes folder and file name from the
// parameters of the batch exchange in progress.
void SaveUserRecordForBatch() {
  const exchange::TBatchDbfParams* p = exchange::DbfExchange().BatchDbfParams;
  // Without batch parameters there is no target to write to, so the call does nothing.
  if (p == nullptr) return;
  std::string folder = p->Folder;
  // An empty folder stays empty; adding a backslash would turn it into the root folder.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  exchange::WriteUserRecordDbf(folder, p->FileName.empty() ? std::string(exchange::kUserDbfName) : p->FileName,
                               BatchActions().specialDbfExport, exchange::ExchangeCodePage());
}

// The folder with a closing backslash, ready to have a file name appended; an empty folder stays
// empty.
std::string FormsFolder() {
  std::string f = shell::GetFormsFolder();
  if (!f.empty() && f.back() != '\\') f += '\\';
  return f;
}

}  // namespace

// Works as a waiting loop that ends when the user interrupts it or a run fails. The result is only
// ever lowered to false, so a failure of the first run is not covered up by later good ones.
void RepeatActionFile(const std::string& name, bool& result) {
  TBatchActionState& b = BatchActions();
  if (b.repeatSeconds == 0) return;
  using clock = std::chrono::steady_clock;
  auto start = clock::now();
  bool open = false;
  // Cleared first, or an interruption left over from the run before would end the loop at once.
  progress::Interrupted() = false;
  while (!progress::Interrupted()) {
    if (!open) {
      progress::Open("Opakování akce"_kam);
      progress::SetLine2(std::string("Doba opakování akce : "_kam) + std::to_string(b.repeatSeconds) + " [sek].");
      open = true;
    }
    const int32_t elapsed = int32_t(std::chrono::duration_cast<std::chrono::seconds>(clock::now() - start).count());
    // The test is strictly greater: with 10 seconds set, elapsed 10 still shows a countdown of 0
    // and the run starts at 11.
    if (elapsed > b.repeatSeconds) {
      // The waiting window is taken down before the run and opened again by the next pass, so it
      // does not stand on the screen while the action works.
      progress::Close();
      open = false;
      const bool ok = ProcessActionFile(FormsFolder() + name, 0);
      // Dropped after each repetition, otherwise the viewer would wait for a key and hold up the
      // unattended cycle. The protocol is shown once at the end.
      b.viewProtocol = false;
      if (!ok) {
        result = false;
        break;
      }
      // Counted from the end of the run, so a long action does not shorten the pause that follows
      // it.
      start = clock::now();
    } else {
      progress::SetLine3(std::string("Akce bude provedena za : "_kam) + std::to_string(b.repeatSeconds - elapsed) +
                         " [sek].");
      progress::Show(uint32_t(elapsed), uint32_t(b.repeatSeconds));
    }
  }
  if (open) progress::Close();
  b.repeatSeconds = 0;
  // A protocol may stay open across the repetitions; it is closed here, which adds its total
  // duration, and then shown.
  if (b.protocolOpen) {
    CloseActionProtocol();
    print::ViewReport(b.lastProtocolPath);
  }
}

bool RunActionFile(std::string_view stem) {
  std::string s = common::TrimText(stem).substr(0, 8);
  for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  TBatchActionState& b = BatchActions();
  // Cleared so that only the file chosen now can ask for repetition, not one that ran earlier.
  b.repeatSeconds = 0;
  std::string name;
  if (!print::PickFormForBatch(FormsFolder() + s + ".F??", name)) return false;
  // Keeps what follows the last separator. When there is none, npos + 1 wraps to 0 and the whole
  // name is taken.
  const std::string file = name.substr(name.find_last_of("\\/:") + 1);
  bool result = ProcessActionFile(FormsFolder() + file, 0);
  // The flag is taken back before the viewer opens, so the same protocol is not offered a second
  // time.
  if (b.viewProtocol) {
    b.viewProtocol = false;
    print::ViewReport(b.lastProtocolPath);
  }
  // Returns at once unless the run has set a waiting time.
  RepeatActionFile(file, result);
  // The next menu run must not inherit the exchange folder of this one.
  b.exchangeFolder.clear();
  b.repeatSeconds = 0;
  return result;
}

// The truth value of the run is dropped because the result code carries the outcome. It is cleared
// first so that a code from an earlier run cannot be returned.
int RunCommandLineActionFile(const std::string& file) {
  BatchActions().batchErrorCode = 0;
  ProcessActionFile(file, 1);
  return BatchActions().batchErrorCode;
}

void InstallActionRuns() {
  shell::SaveUserRecordDbfHook.Set(SaveUserRecordForBatch);
  shell::BatchActionRunHook.Set(RunCommandLineActionFile);
  // Without a screen the shell's plain main loop stands: a batch run goes
  // through the action file there too (the command line is read later, so
  // the mode is asked when the loop runs).
  auto plain = shell::MainLoopHook.Get();
  // The former loop was fetched before this call and is captured by value; fetched inside, it
  // would be this function itself and call itself without end.
  shell::MainLoopHook.Set([plain] {
    if (shell::StartOptions().BatchMode)
      shell::SetBatchResultCode(RunCommandLineActionFile(shell::StartOptions().BatchActionFile));
    else if (plain) plain();
  });
  // One chooser and at most one run a call: the dispatcher brings the
  // chooser back while the run answers true and ends on Esc.
  shell::RegisterModuleStep("RunActionFile", [](const shell::TCommandCall& call) {
    // Without arguments the standard stem is offered. The answer decides whether the dispatcher
    // calls the step again.
    return RunActionFile(call.args.empty() ? std::string_view("AKCE_ORB") : call.args);
  });
}

}  // namespace orb::service
