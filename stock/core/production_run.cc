/*
 * Fills the quantity to produce of costings from the lines of delivery notes or orders, and drives
 * the run that books consumption and production for the marked costings. The filling goes from
 * PrepareFillingRequest through FinishFillingRequest to FillProductionRequirements, which also
 * marks the costings it filled. The run goes from PrepareProductionDialog through
 * AcceptProductionDialog to RunProduction. Both halves keep their settings in one INI file and
 * rest on shared state: the filling request, the installation record, the list's selection and the
 * write-off state. The per-document callbacks get just a costing, so RunProduction publishes its
 * run through ActiveProductionRun while they work.
 */
#include "stock/core/production_run.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/dimension_texts.h"
#include "common/date_text.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "trade/core/computed_values.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "records/stock/stock_files.h"
#include "stock/core/movement_documents.h"
#include "stock/core/posting_rules.h"
#include "trade/core/stock_services.h"
#include "stock/core/stock_write_off.h"

namespace orb::trade {

namespace {

constexpr const char* kFilling = "_Naplneni_";
constexpr const char* kPosting = "_Zauctovani_";
constexpr const char* kStart = "_Start_";
constexpr const char* kConsumption = "_Spotreba_";
constexpr const char* kProduction = "_Produkce_";
// Stands in both when the settings file has no mask and when the dialog leaves the mask empty.
constexpr const char* kDefaultMask = "0..99999";

std::string Trimmed(std::string_view t) { return common::TrimText(t); }
std::string Cut(std::string t, size_t n) { return t.size() > n ? t.substr(0, n) : t; }
// Only the exact text "1" after trimming switches on; "0", an empty value or any other text is
// off.
bool Switch(common::TIniFile& ini, const char* key, const char* def) {
  return Trimmed(common::ReadIniValue(ini, kStart, key, def)) == "1";
}
const char* SwitchText(bool on) { return on ? "1" : "0"; }

// The dimensions in use: their installation switches, in the order of the
// posting key.
struct TDimensionUse {
  // True when at least one entry of On is set; RunProduction then prints the block of posted
  // dimensions.
  bool Any = false;
  bool On[6] = {};
};
TDimensionUse DimensionsInUse() {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  TDimensionUse u;
  // This order is shared with the captions, paddings and key parts in RunProduction. A dimension
  // moved here must be moved in those arrays too, or a value is printed under the wrong caption.
  const uint8_t s[6] = {ins.PovinyStred, ins.PovinyVykon, ins.PovinyZakaz,
                        ins.PovinyStroj, ins.PovinyPozem, ins.PovinyOJ2};
  for (int i = 0; i < 6; ++i) {
    u.On[i] = s[i] != 0;
    u.Any = u.Any || u.On[i];
  }
  return u;
}

// A record is live when its first four bytes are all zero. The loops by record number need this
// test, because they visit the records without going through a key.
bool LiveRecord(const uint8_t* r) { return r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0; }

// "Nulování kalkulací": every live costing's quantity to produce is zeroed
// in place.
void ZeroCostings(recfile::TRecordFile* costings) {
  // Record 0 is left out and the size counts it: a size of 5 means records 1 to 4.
  const int32_t size = recfile::FileSizeInRecords(costings);
  recfile::ProgressHooks.Open("Nulování kalkulací"_kam);
  for (int32_t n = 1; n < size; ++n) {
    TTradeDocumentHeader h{};
    // A record that cannot be read is passed over, and the engine status is reset so that the next
    // read does not start with the old error.
    if (!recfile::ReadRecordAt(costings, HeaderBytes(h), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // Costings already at zero are not rewritten, which spares a write for each of them.
    if (!LiveRecord(HeaderBytes(h)) || h.POZADAVEK == 0) continue;
    h.POZADAVEK = 0;
    if (!recfile::WriteRecordAt(costings, HeaderBytes(h), n)) recfile::ResetEngineStatus();
  }
  recfile::ProgressHooks.Close();
}

// The costing of a stock item: by store and product (key 17), else by the
// item number taken as the document number (key 1).
bool FindCostingOf(recfile::TRecordFile* costings, const invoices::TDocumentLine& l, int32_t& number) {
  // One probe serves both searches: the store and product fields for key 17, the number field for
  // key 1. An empty item becomes "0", so the number field is filled in either case. The probe is
  // normalised before the first search, so that its fields have the stored form the keys are built
  // from.
  TTradeDocumentHeader probe{};
  std::string item = Trimmed(l.SKLPOLOZ.view());
  probe.CISLOFA = common::RightAlignNumberOrZero(item.empty() ? std::string("0") : item, 10);
  probe.SKLPOLKALK = l.SKLPOLOZ.view();
  probe.SKLADPREVO = l.SKLAD.view();
  NormalizeTradeDocumentHeader(probe);
  if (recfile::FindRecordByKey(costings, HeaderBytes(probe), number, 17)) return true;
  // A miss leaves an engine status behind; it is cleared before the second search and again before
  // returning false.
  recfile::ResetEngineStatus();
  if (recfile::FindRecordByKey(costings, HeaderBytes(probe), number, 1)) return true;
  recfile::ResetEngineStatus();
  return false;
}

std::string DateText(int32_t d) { return common::DateToText("dd.mm.rrrr", d); }

}  // namespace

// Returns a reference to the pointer itself, so that RunProduction can set and clear it. The
// pointer does not own the run and is null outside RunProduction.
TProductionRun*& ActiveProductionRun() {
  static TProductionRun* run = nullptr;
  return run;
}

// One request for the whole program: the preparing, finishing and filling functions pass it on
// through here instead of as an argument.
TFillingRequest& FillingRequest() {
  static TFillingRequest r;
  return r;
}

std::string ProductionIniFileName() { return shell::GetIniFolder() + "VYROBA.INI"; }

// Values are trimmed and then cut to the width of their field, so a hand-edited file cannot bring
// in longer ones: a document number "1234567" is taken as "123456".
void LoadProductionSettings(TProductionRun& run) {
  common::TIniFile ini;
  common::LoadIniFile(ini, ProductionIniFileName());
  ledger::TPostingKey& k = run.PostingKey;
  k.stred = Cut(Trimmed(common::ReadIniValue(ini, kPosting, "Stred", "0")), 5);
  k.vykon = Cut(Trimmed(common::ReadIniValue(ini, kPosting, "Vykon", "0")), 4);
  k.zakaz = Cut(Trimmed(common::ReadIniValue(ini, kPosting, "Zakaz", "0")), 4);
  k.stroj = Cut(Trimmed(common::ReadIniValue(ini, kPosting, "Stroj", "0")), 4);
  k.pozem = Cut(Trimmed(common::ReadIniValue(ini, kPosting, "Pozem", "0")), 5);
  k.oj2 = Cut(Trimmed(common::ReadIniValue(ini, kPosting, "OJ2", "0")), 6);
  // With no settings yet, the run is a test of the consumption alone: Test and Spotreba default to
  // on, Produkce to off.
  run.TestOnly = Switch(ini, "Test", "1");
  run.Production = Switch(ini, "Produkce", "0");
  run.Consumption = Switch(ini, "Spotreba", "1");
  run.ClearKeyAfterRun = Switch(ini, "Vymaz_PK", "1");
  run.ConsumptionKind = Cut(Trimmed(common::ReadIniValue(ini, kConsumption, "Pohyb", "60")), 2);
  run.ConsumptionNumber = Cut(Trimmed(common::ReadIniValue(ini, kConsumption, "Doklad", "1")), 6);
  run.ProductionKind = Cut(Trimmed(common::ReadIniValue(ini, kProduction, "Pohyb", "20")), 2);
  run.ProductionNumber = Cut(Trimmed(common::ReadIniValue(ini, kProduction, "Doklad", "1")), 6);
  common::SaveIniFileWhenChanged(ini);
}

// The file is loaded before the values are set, so that entries not written here, such as the
// stores mask of the filling, stay in it.
void SaveProductionSettings(const TProductionRun& run) {
  common::TIniFile ini;
  common::LoadIniFile(ini, ProductionIniFileName());
  const ledger::TPostingKey& k = run.PostingKey;
  common::WriteIniValue(ini, kPosting, "Stred", Trimmed(k.stred));
  common::WriteIniValue(ini, kPosting, "Vykon", Trimmed(k.vykon));
  common::WriteIniValue(ini, kPosting, "Zakaz", Trimmed(k.zakaz));
  common::WriteIniValue(ini, kPosting, "Stroj", Trimmed(k.stroj));
  common::WriteIniValue(ini, kPosting, "Pozem", Trimmed(k.pozem));
  common::WriteIniValue(ini, kPosting, "OJ2", Trimmed(k.oj2));
  common::WriteIniValue(ini, kStart, "Test", SwitchText(run.TestOnly));
  common::WriteIniValue(ini, kStart, "Produkce", SwitchText(run.Production));
  common::WriteIniValue(ini, kStart, "Spotreba", SwitchText(run.Consumption));
  common::WriteIniValue(ini, kStart, "Vymaz_PK", SwitchText(run.ClearKeyAfterRun));
  common::WriteIniValue(ini, kConsumption, "Pohyb", Trimmed(run.ConsumptionKind));
  common::WriteIniValue(ini, kConsumption, "Doklad", Trimmed(run.ConsumptionNumber));
  common::WriteIniValue(ini, kProduction, "Pohyb", Trimmed(run.ProductionKind));
  common::WriteIniValue(ini, kProduction, "Doklad", Trimmed(run.ProductionNumber));
  common::SaveIniFileWhenChanged(ini);
}

// Changes the file alone. A run in memory keeps its posting key, and the zeros appear at the next
// LoadProductionSettings.
void ClearProductionPostingKey() {
  common::TIniFile ini;
  common::LoadIniFile(ini, ProductionIniFileName());
  for (const char* key : {"Stred", "Vykon", "Zakaz", "Stroj", "Pozem", "OJ2"})
    common::WriteIniValue(ini, kPosting, key, "0");
  common::SaveIniFileWhenChanged(ini);
}

std::string LoadFillingStoresMask() {
  common::TIniFile ini;
  common::LoadIniFile(ini, ProductionIniFileName());
  // The mask is cut to 30 characters after trimming.
  std::string mask = Cut(Trimmed(common::ReadIniValue(ini, kFilling, "Sklady", kDefaultMask)), 30);
  common::SaveIniFileWhenChanged(ini);
  return mask;
}

void SaveFillingStoresMask(std::string_view mask) {
  common::TIniFile ini;
  common::LoadIniFile(ini, ProductionIniFileName());
  common::WriteIniValue(ini, kFilling, "Sklady", Trimmed(mask));
  common::SaveIniFileWhenChanged(ini);
}

// The two dates are not touched, so they keep what the request held before, which is 0 at first.
// Any nonzero InsKalkulZ is turned into 1.
TFillingRequest& PrepareFillingRequest() {
  TFillingRequest& r = FillingRequest();
  r.StoresMask = LoadFillingStoresMask();
  r.FromDeliveryNotes = shell::InstallationRecord().InsKalkulZ != 0 ? 1 : 0;
  return r;
}

bool FinishFillingRequest(bool confirmed) {
  TFillingRequest& r = FillingRequest();
  // Done before the confirmation is looked at, so even a cancelled dialog leaves a usable mask in
  // the shared request.
  if (Trimmed(r.StoresMask).empty()) r.StoresMask = kDefaultMask;
  if (!confirmed) return false;
  // Reached after a confirmation only; a cancelled dialog changes neither the installation record
  // nor the file.
  shell::InstallationRecord().InsKalkulZ = r.FromDeliveryNotes != 0 ? 1 : 0;
  SaveFillingStoresMask(r.StoresMask);
  return true;
}

// Zeroes the costings, then walks the source documents by record number and their lines by key,
// adding each accepted line to its costing. The zeroing comes first because the quantities are
// added up: without it a second filling would double them. It also means that a filling which
// finds no documents leaves the costings at zero.
bool FillProductionRequirements(recfile::TRecordFile* costings, bool show) {
  if (costings == nullptr) return false;
  const TFillingRequest& r = FillingRequest();
  ZeroCostings(costings);
  recfile::FlushRecordFile(costings);

  const std::string listName = shell::GetListFolder() + "KALKUL.LST";
  print::ReportOutput().ReportFileName = listName;
  print::ReportOutput().AppendOutput = false;
  // OpenReportOutput answers true on failure, hence the negation. Without a list the filling still
  // goes on, and just the writing and closing of the list are skipped.
  const bool reportOpen = !print::OpenReportOutput(print::EmptyProcedure);
  if (reportOpen) print::WriteReportLineEmphasized("Naplnění požadavků na výrobu"_kam);

  const bool fromNotes = r.FromDeliveryNotes != 0;
  // The sources are opened as the second pair, because the costings are the current pair and must
  // stay open.
  OpenSecondIssuedInvoiceFiles(shell::GetFileName(fromNotes ? kFileDodlistH : kFileObjednH),
                               shell::GetFileName(fromNotes ? kFileDodlistR : kFileObjednR));
  recfile::TRecordFile* sources = SecondTradeFiles().Header;
  recfile::TRecordFile* sourceLines = SecondTradeFiles().Lines;
  const double scale = ProductionScaleFactor();
  int filled = 0;
  bool missing = false;
  if (sources != nullptr && sourceLines != nullptr) {
    const int32_t size = recfile::FileSizeInRecords(sources);
    recfile::ProgressHooks.Open("Naplnění požadavků na výrobu"_kam);
    for (int32_t n = 1; n < size; ++n) {
      recfile::ProgressHooks.Step();
      TTradeDocumentHeader h{};
      if (!recfile::ReadRecordAt(sources, HeaderBytes(h), n)) {
        recfile::ResetEngineStatus();
        continue;
      }
      // Both ends of the date range count: a document dated exactly DateFrom or DateTo is taken.
      if (!LiveRecord(HeaderBytes(h)) || h.DENPOVIN < r.DateFrom || h.DENPOVIN > r.DateTo) continue;
      // The line keys are built from the document number and the ordinals 1 to POCRADK; an ordinal
      // without a stored line is skipped.
      for (int i = 1; i <= int(h.POCRADK); ++i) {
        invoices::TDocumentLine l{};
        l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), i);
        int32_t ln = 0;
        if (!recfile::ReadRecordByMainKeyRef(sourceLines, reinterpret_cast<uint8_t*>(&l), ln)) {
          recfile::ResetEngineStatus();
          continue;
        }
        // Lines without a stock item, and lines whose store lies outside the mask, ask for no
        // production. They are not reported as missing a costing.
        if (common::IsBlankOrZero(l.SKLPOLOZ.view()) ||
            !codelists::AccountInSetExpression(Trimmed(l.SKLAD.view()), r.StoresMask))
          continue;
        int32_t found = 0;
        // A stock item without a costing does not stop the filling; it is listed and the flag
        // makes the list be shown at the end.
        if (!FindCostingOf(costings, l, found)) {
          if (reportOpen)
            print::WriteReportLine(std::string("U skladové položky : ["_kam) + Trimmed(l.SKLPOLOZ.view()) +
                                   std::string("] chybí kalkulace ..."_kam));
          missing = true;
          continue;
        }
        // The costing is read afresh for each line, so several lines of one product add up in the
        // stored record. With a scale of 10, a quantity of 2.57 gives 25.7 and adds 25. The 1e-7
        // added before the truncation keeps a product such as 28.99999999 at 29 instead of 28.
        TTradeDocumentHeader c{};
        if (!recfile::ReadRecordAt(costings, HeaderBytes(c), found)) {
          recfile::ResetEngineStatus();
          continue;
        }
        // Truncated to whole units of the production decimals.
        c.POZADAVEK += int32_t(std::trunc(double(l.FAKTMNOZ) * scale + 1e-7));
        if (!recfile::WriteRecordAt(costings, HeaderBytes(c), found)) {
          recfile::ResetEngineStatus();
          continue;
        }
        // Counts the lines that were added, not the costings: two lines of one product count as
        // two.
        ++filled;
        // The mark is a toggle, so it is tested first; otherwise the second line of the same
        // costing would take the mark away again. The marks left here are the selection that
        // RunProduction works through.
        if (!recfile::IsRecordMarked(recfile::SelectionState.Selection, found))
          recfile::ToggleRecordMark(costings, found, recfile::SelectionState.Selection);
      }
    }
    recfile::ProgressHooks.Close();
  }
  CloseSecondIssuedInvoiceFiles();
  recfile::FlushRecordFile(costings);
  if (reportOpen) print::CloseReportOutput();
  if (missing && show) recfile::ViewReportHook(listName);
  // This message does not depend on show, which governs the list of missing costings alone.
  if (filled == 0) {
    ReportHook(BoxedLineHook("Naplnění požadavků na výrobu"_kam) + "Datum od : \x02" + DateText(r.DateFrom) +
               "\x02~Datum do : \x02" + DateText(r.DateTo) + "\x02~Sklady : \x02" + r.StoresMask + "\x02~~\x02" +
               std::string("Pro uvedená omezení nebyly nalezeny žádné doklady."_kam) + "\x02");
    return false;
  }
  return true;
}

void PrepareProductionDialog(TProductionRun& run) {
  // Must come first, since it overwrites the numbers that the loop then checks.
  LoadProductionSettings(run);
  // An empty or taken first number is moved on to a free one of its series.
  for (std::string* number : {&run.ProductionNumber, &run.ConsumptionNumber}) {
    // An empty number becomes "0", which the test below treats like a blank one. A number such as
    // 1 is kept when no movement header has it; otherwise a new header seeded with it is used to
    // step to a free number.
    std::string t = Trimmed(*number);
    *number = common::RightAlignNumberOrZero(t.empty() ? std::string("0") : t, 6);
    TStockMovementHeader existing{};
    if (common::IsBlankOrZero(*number) || stock::FindMovementHeader(*number, existing)) {
      TStockMovementHeader m{};
      stock::NewMovementHeader(m);
      m.DOKLAD = *number;
      stock::ChangeNumberSeries(m);
      *number = m.DOKLAD.str();
    }
    // Looking for a free number normally ends in a failed search, whose status must not reach the
    // next call.
    recfile::ResetEngineStatus();
  }
}

// The numbers and the key get their final form before they are saved, so the run and the file hold
// the same values. It belongs before RunProduction, which takes the numbers as they stand.
void AcceptProductionDialog(TProductionRun& run) {
  run.ProductionNumber = common::RightAlignNumberOrZero(Trimmed(run.ProductionNumber), 6);
  run.ConsumptionNumber = common::RightAlignNumberOrZero(Trimmed(run.ConsumptionNumber), 6);
  ledger::NormalizePostingKey(run.PostingKey);
  SaveProductionSettings(run);
}

// Tests first and books afterwards: TestWriteOff and the production test run before a document is
// written, and the words they share in the write-off state decide whether the steps go ahead.
// Consumption comes before production, because the costings whose consumption failed are left out
// of production.
void RunProduction(recfile::TRecordFile* costings, TProductionRun& run, bool show) {
  if (costings == nullptr) return;
  TWriteOffRun& w = WriteOffRun();
  // The delivery number is the one value carried over the reset of the write-off state; an empty
  // one becomes "0".
  const std::string delivery = w.DeliveryNumber;
  w = TWriteOffRun{};
  w.DeliveryNumber = delivery.empty() ? std::string("0") : delivery;
  run.ConsumptionFailed.clear();
  run.QuantityZeroed = false;
  print::ReportOutput().ReportFileName = shell::GetFileName(113);
  print::ReportOutput().AppendOutput = false;
  // True means that the protocol could not be opened. The run ends here, before it is published
  // and before a costing is touched.
  if (print::OpenReportOutput(WriteOffProtocolHeader)) return;
  ActiveProductionRun() = &run;
  // Clears the pointer on leaving the function by whatever path, so that it cannot outlive the
  // caller's run.
  struct TEnd {
    ~TEnd() { ActiveProductionRun() = nullptr; }
  } end;
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  if (run.Consumption) TestWriteOff(costings);
  if (run.Production) {
    // The production test of the current costing, or of every marked one.
    print::WriteReportLine("=== Test : produkce ===");
    // Set before the callbacks start, since they read the step from the active run and get no
    // argument for it.
    run.Mode = 2;
    TTradeDocumentHeader buffer{};
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", costings, HeaderBytes(buffer),
                                   TestCostingProduction);
    recfile::ResetEngineStatus();
    if (w.ProductionWord != 0) print::WriteReportLine("Vytvoření dokladů produkce nelze provést [!]"_kam);
    else print::WriteReportLine("*** Vytvoření dokladů produkce lze provést automaticky ***"_kam);
    print::WriteReportLine("");
  }
  if (run.Consumption) {
    run.Mode = 1;
    // A test run stops short of the documents, and so does a nonzero CheckWord.
    if (!run.TestOnly && w.CheckWord == 0) {
      // Each step has its own first number, so StartDoklad is set anew just before its pass.
      ins.StartDoklad = run.ConsumptionNumber;
      TTradeDocumentHeader buffer{};
      recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Odpis ze stavu zásob"_kam, costings,
                                     HeaderBytes(buffer), WriteOffDocument);
      recfile::ResetEngineStatus();
    }
  }
  if (run.Production) {
    run.Mode = 2;
    // Production needs both words at zero, while consumption looks at CheckWord alone. So an
    // obstacle in CheckWord holds back both steps, one in ProductionWord just this one.
    if (!run.TestOnly && w.CheckWord == 0 && w.ProductionWord == 0) {
      ins.StartDoklad = run.ProductionNumber;
      TTradeDocumentHeader buffer{};
      recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Produkce výroby"_kam, costings,
                                     HeaderBytes(buffer), WriteOffDocument);
      recfile::ResetEngineStatus();
    }
  }
  recfile::FlushRecordFile(costings);
  const TDimensionUse use = DimensionsInUse();
  if (use.Any) {
    print::WriteReportLine("Zaúčtováno na podnikové jednotky :"_kam);
    // Text numbers, blanks after the caption, and values run in parallel, in the order of
    // DimensionsInUse. The blanks differ because the captions differ in length.
    static const int kTexts[6] = {3, 4, 6, 9, 12, 15};
    static const int kFill[6] = {5, 2, 4, 2, 3, 1};
    const ledger::TPostingKey& k = run.PostingKey;
    const std::string parts[6] = {k.stred, k.vykon, k.zakaz, k.stroj, k.pozem, k.oj2};
    for (int i = 0; i < 6; ++i)
      if (use.On[i])
        print::WriteReportLine(codelists::CapitalizeFirst(Trimmed(codelists::GetDimensionText(kTexts[i]))) +
                               std::string(size_t(kFill[i]), ' ') + parts[i]);
    print::WriteReportLine("");
    // The stored key is cleared only if the switch asks for it and the run set QuantityZeroed,
    // which starts as false above. The values were printed before, so the protocol still shows
    // what was used.
    if (run.ClearKeyAfterRun && run.QuantityZeroed) {
      print::WriteReportLine("Podnikové jednotky vynulovány ..."_kam);
      print::WriteReportLine("");
      ClearProductionPostingKey();
    }
  }
  // The name is copied before the output is closed, so that the viewer does not depend on the
  // report state afterwards.
  const std::string name = print::ReportOutput().ReportFileName;
  print::CloseReportOutput();
  if (show) recfile::ViewReportHook(name);
}

void RunProductionWithPostingRules(recfile::TRecordFile* costings, TProductionRun& run) {
  // Remembers whether this call opened the rules. Rules that were already open belong to the
  // caller and are left open.
  const bool opened = stock::OpenStockPostingRulesForRun();
  RunProduction(costings, run);
  if (opened) stock::CloseStockPostingRules();
}

}  // namespace orb::trade
