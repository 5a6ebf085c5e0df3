/*
 * Carries a small-asset register from one period to the next and back. A period's cards are
 * rebuilt by copying its initial state over the state table and applying the period's documents
 * again in order; closing stamps the documents, writes the flag and copies the resulting state as
 * the next period's initial state. December also starts the next year's card file and converts the
 * posting-rule accounts. Nearly every step works on the current period, a shared setting from
 * which file names and flags follow, so the order of period switches matters as much as the order
 * of calls.
 */
#include "smallassets/core/small_asset_period.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "assets/core/asset_code_lists.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "closing/core/period_closing.h"
#include "closing/core/processing_state.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/table_passes.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/record_file_copy.h"
#include "ledger/core/link_fields.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/header_check.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_posting.h"
#include "smallassets/core/small_asset_posting_rules.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::smallassets {

namespace {

std::string S(std::string_view t) { return std::string(t); }
std::string Current() { return shell::Naming().UcetniObdobi; }
void SetCurrent(std::string_view p) { closing::SetCurrentPeriod(p); }
int16_t Number(std::string_view p) { return common::PeriodNumber(p); }
// Months 13 and 14 fail this test, so they are neither stamped with closing dates nor closed.
bool Ordinary(std::string_view p) {
  const int m = common::PeriodMonth(p);
  return m >= 1 && m <= 12;
}

bool Exists(const std::string& name) {
  platform::TDosError e{};
  return platform::FileExists(name, e);
}

std::string Rule(std::string_view c, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += c;
  return s;
}

// The error protocol of the period while a pass writes into it: opened
// here unless a report output is already open (the monthly processing's
// protocol, a recalculation's), which then takes the lines.
class TProtocolScope {
 public:
  // OpenReportOutput answers true when it fails; the scope then owns nothing and Finish leaves the
  // report output alone. Nested scopes work the same way: the year-end's scope inside a
  // recalculation over several periods finds an output open, and its lines go there.
  explicit TProtocolScope(std::string_view title) {
    if (print::ReportOutput().file >= 0) return;
    print::ResetReportOutput();
    print::ReportOutput().ReportFileName = shell::GetErrorProtocolName();
    if (print::OpenReportOutput(ledger::PrintProcessingProtocolHeader)) return;
    name_ = print::ReportOutput().ReportFileName;
    own_ = true;
    // The title is cut to 80 characters, and the rule beneath takes its length from the cut text,
    // so the two stay equally wide.
    std::string t(title.substr(0, std::min<size_t>(title.size(), 80)));
    print::WriteReportLine(t);
    print::WriteReportLine(Rule("─"_kam, t.size()));
  }
  // Closed and shown, or deleted.
  void Finish(bool show) {
    // Clearing own_ first makes a second call do nothing. Without it the destructor's
    // Finish(false) would delete the protocol after an explicit Finish(true) had shown it.
    if (!own_) return;
    own_ = false;
    print::CloseReportOutput();
    if (show) recfile::ViewReportHook(name_);
    else platform::DeleteFile(name_);
  }
  // Leaving the scope early, without an explicit Finish, closes the protocol and deletes it
  // unseen.
  ~TProtocolScope() { Finish(false); }
  TProtocolScope(const TProtocolScope&) = delete;
  TProtocolScope& operator=(const TProtocolScope&) = delete;

 private:
  std::string name_;
  bool own_ = false;
};

// Every document of the current period gets the count's date as its
// closing date and is counted; false when the pass was interrupted.
bool StampPeriodClosingDates(TSmallAssetClosingCount& count) {
  recfile::TRecordFile* file = SmallAssetMovements().File;
  // No open file means nothing to stamp, which does not count as an interruption.
  if (file == nullptr) return true;
  const std::string period = Current();
  bool stop = false;
  // A document of another period answers false and is neither changed nor counted. Count is added
  // to, not reset, so a caller that reports it must start from a fresh count.
  common::ProcessAllRecords(file, &count, stop, [&](uint8_t* record, void*) {
    auto& m = *reinterpret_cast<TSmallAssetMovement*>(record);
    if (m.POOBDOBI.str() != period) return false;
    m.PODATUZA = count.Date;
    ++count.Count;
    return true;
  });
  return !stop;
}

// The stamp over the movement file, opened for the pass when not open.
bool StampWithMovementsOpen(TSmallAssetClosingCount& count) {
  // The file is closed here only if it was opened here; a caller in the middle of its own pass
  // keeps its open file.
  const bool own = SmallAssetMovements().File == nullptr;
  if (own) OpenSmallAssetMovements();
  const bool ok = StampPeriodClosingDates(count);
  if (own) CloseSmallAssetMovements();
  return ok;
}

bool NextPeriodClosed() {
  // The closed test takes no period and looks at the current one, so the scope object has to stay
  // alive until the test has run.
  shell::TPeriodScope next(common::NextPeriodToMonth14(Current()));
  return SmallAssetPeriodClosed();
}

void DeleteUpdateFlagOf(std::string_view period) {
  shell::TPeriodScope scope(period);
  DeleteSmallAssetUpdateFlag();
}

std::string Backup(int code) { return SmallAssetFileName(code); }

// A table that is not open counts as a failed rebuild; otherwise the engine status after the
// rebuild decides.
bool RebuildTable(recfile::TRecordFile* file) {
  if (file == nullptr) return false;
  recfile::RebuildOpenTable(file);
  return recfile::EngineStatus().ok;
}

}  // namespace

TSmallAssetPeriodHooks& SmallAssetPeriodHooks() {
  static TSmallAssetPeriodHooks h;
  return h;
}

// ---- Recalculation of the current period ---------------------------------------------------

bool ApplyPeriodMovements(bool rebuild, bool ownFiles, bool silent) {
  // With ownFiles the cards and movements are opened and closed here, together with the lookup
  // lists the pass needs; without it the caller must have them open. The card file has to hold the
  // period's initial state already, because the pass adds the documents to whatever the cards
  // contain.
  if (ownFiles) {
    if (!OpenSmallAssetCards(false, false, silent)) return false;
    OpenSmallAssetMovements();
  }
  TSmallAssetTable<TSmallAssetMovement>& mv = SmallAssetMovements();
  bool ok = true;
  // A failed rebuild skips the whole pass, yet control still runs down to the closing of the files
  // opened above.
  if (rebuild && (!RebuildTable(mv.File) || !RebuildTable(SmallAssetCards().File))) ok = false;
  bool interrupted = false;
  if (ok) {
    DeleteSmallAssetUpdateFlag();
    // A closed period's state is rebuilt for viewing only: its documents
    // keep their closing date (a cancelling deletes the flag first).
    TSmallAssetClosingCount cleared;
    // An interrupted clearing of the dates does not stop the documents from being applied, but it
    // stays remembered and makes the result false.
    if (!SmallAssetPeriodClosed()) interrupted = !StampPeriodClosingDates(cleared);
    if (ownFiles) {
      OpenSmallAssetMovementKinds();
      assets::OpenAssetList(assets::TAssetListId::Kinds);
    }
    progress::Open(" Aktualizace stavu drobného majetku "_kam);
    // Every document by card and order of update, then each of the period
    // applied in that order.
    std::vector<int32_t> numbers;
    std::string key;
    int32_t n = 0;
    // The record numbers are collected before anything is applied, since the loop below rewrites
    // documents and the walk through key 4 should not run over an index that is changing.
    for (bool found = recfile::ClearKeyPosition(mv.File, 4) && recfile::NextKeyEntry(mv.File, key, n, 4); found;
         found = recfile::NextKeyEntry(mv.File, key, n, 4))
      numbers.push_back(n);
    // The walk ends with a NextKeyEntry that finds nothing; its status is cleared so that it is
    // not taken for an error of the pass.
    recfile::ResetEngineStatus();
    const std::string period = Current();
    uint32_t done = 0;
    for (int32_t number : numbers) {
      progress::Show(++done, uint32_t(numbers.size()));
      if (progress::AskInterruptOnKey()) {
        interrupted = true;
        break;
      }
      if (!recfile::ReadRecordAt(mv.File, mv.Bytes(), number)) {
        recfile::ResetEngineStatus();
        continue;
      }
      if (recfile::IsPointerSet(mv.Bytes()) || mv.Record.POOBDOBI.str() != period) continue;
      // UpdateRecord needs the image as read as well as the changed one. Applying changes m alone,
      // so asRead still matches the stored record.
      const TSmallAssetMovement asRead = mv.Record;
      TSmallAssetMovement m = asRead;
      // The change of a card follows the kind in the movement-kind buffer, so the kind must be
      // loaded before each document is applied.
      LoadSmallAssetMovementKind(m.PODDRPO.view());
      // A document that is refused is not rewritten, and the pass goes on with the next one.
      if (ApplyNewMovement(m) && !recfile::UpdateRecord(mv.File, reinterpret_cast<const uint8_t*>(&asRead),
                                                        reinterpret_cast<const uint8_t*>(&m), number))
        recfile::ResetEngineStatus();
    }
    progress::Close();
    if (ownFiles) {
      assets::CloseAssetList(assets::TAssetListId::Kinds);
      CloseSmallAssetMovementKinds();
    }
    if (rebuild) {
      RebuildTable(mv.File);
      RebuildTable(SmallAssetCards().File);
    }
  }
  if (ownFiles) {
    CloseSmallAssetMovements();
    CloseSmallAssetCards();
  }
  // The result tells whether the pass ran to its end: it is false after a failed first rebuild or
  // an interruption. Refused documents do not change it.
  return ok && !interrupted;
}

// Copies the period's initial state over the state table and applies the period's documents to it.
// Starting from the initial state is what makes repeating it harmless: applied to the already
// updated cards, each document would count twice.
bool RecalculateSmallAssets(bool silent, bool post, bool protocol) {
  const std::string initial = SmallAssetPeriodStateName();
  const bool dat = Exists(initial + ".DAT"), ix = Exists(initial + ".IX");
  if (!dat && !ix) {
    if (!silent)
      WarningHook(BoxedLineHook("Přepočet drobného majetku"_kam) + S("V období ["_kam) + Current() +
                  S("] neexistuje počáteční stav."_kam) + S(" Obnovu z počátečních stavů nelze provést !"_kam));
    return false;
  }
  const std::string state = SmallAssetStateTableName();
  if (dat && ix) {
    if (!exchange::CopyRecordFilePair(initial, state)) return false;
  } else if (dat) {
    if (!exchange::CopyFileTo(initial + ".DAT", state + ".DAT", false)) return false;
    // The engine builds the index anew from the records.
    if (Exists(state + ".IX")) platform::DeleteFile(state + ".IX");
  }
  // The block ends the defect protocol before the posting below asks whether a report output is
  // open. Were it still open, the postings would be written into it instead of their own protocol.
  bool ok = false;
  {
    std::unique_ptr<TProtocolScope> scope;
    if (!silent && protocol)
      scope = std::make_unique<TProtocolScope>("Závady v dokladech při přepočtu drobného majetku"_kam);
    ok = ApplyPeriodMovements(false, true, silent);
    if (scope) scope->Finish(!ok);
  }
  // The postings go into their own protocol unless a report output is
  // open already (the closing inside the monthly processing).
  if (post) PostSmallAssetsWithProtocol(print::ReportOutput().file < 0);
  return ok;
}

// ---- Closing ----------------------------------------------------------------------------------

TSmallAssetCancelResult CancelSmallAssetClosingFlag(uint8_t mode, bool silent, TSmallAssetClosingCount& count) {
  // Mode 0 is the closing side: it stamps the documents of the current period with the working
  // date. Any other mode cancels a closing: it deletes the flag, recalculates the period and sets
  // the documents' closing date back to 0.
  count.Mode = mode;
  if (mode == 0) {
    if (silent && SmallAssetPeriodClosed()) return scDone;
    count.Date = common::WorkingDate();
    count.Marker = 255;
    if (Ordinary(Current())) StampWithMovementsOpen(count);
    return scDone;
  }
  const std::string kept = Current();
  if (silent) {
    // Tested before anything is changed: a period whose successor is closed cannot be cancelled
    // silently, as the successor's state was built on it.
    if (NextPeriodClosed()) return scNextPeriodClosed;
    DeleteUpdateFlagOf(common::NextPeriodToMonth14(kept));
  } else {
    count = TSmallAssetClosingCount{};
    count.Mode = mode;
    DeleteSmallAssetUpdateFlag();
    // The register's periods run from December to January.
    std::string period = common::PreviousPeriod(kept, 12);
    if (!SmallAssetPeriodHooks().AskPeriod(period, "Zrušit příznak uzávěrky za"_kam)) {
      SetCurrent(kept);
      return scEscaped;
    }
    SetCurrent(period);
  }
  // The flag must go before the recalculation, which leaves the closing dates alone while the
  // period counts as closed. The live table is chosen because the period is open again.
  DeleteSmallAssetClosingFlag();
  SmallAssetStateTable() = TSmallAssetStateTable::Live;
  if (!RecalculateSmallAssets(silent, true, true)) {
    SetCurrent(kept);
    return scRecalculationFailed;
  }
  // On success the current period stays at the cancelled one; the two failure exits above put the
  // earlier period back.
  const std::string period = Current();
  // The recalculation has cleared the dates with a count of its own; this pass fills the caller's
  // count, from which the message takes its number.
  count.Date = 0;
  count.Marker = 0;
  if (Ordinary(period)) StampWithMovementsOpen(count);
  if (!silent)
    ReportHook(BoxedLineHook("Hotovo") + S("Zrušení příznaku uzávěrky provedeno pro [\x01"_kam) +
               std::to_string(count.Count) + S("\x01] vět."_kam));
  // The opposite of the closing. Closing 05-24 records 05-24 as the last closed period and 06-24
  // as the open one; cancelling it records 04-24 and 05-24.
  SmallAssetConfig().Period = Number(period);
  shell::InstallationRecord().PoslUzaObdobi = common::PreviousPeriodToMonth14(period);
  SaveSmallAssetConfig();
  count.Done = true;
  return scDone;
}

bool MarkSmallAssetPeriodClosed(bool silent) {
  TSmallAssetClosingCount count;
  CancelSmallAssetClosingFlag(0, silent, count);
  const std::string period = Current();
  // Both values are taken from the period being closed, before FinishSmallAssetClosing moves the
  // current period on. They are changed in memory here; saving the configuration is left to the
  // caller.
  shell::InstallationRecord().PoslUzaObdobi = period;
  SmallAssetConfig().Period = Number(common::NextPeriodToMonth14(period));
  FinishSmallAssetClosing();
  return true;
}

// The flag is written first, while the closed period is still current. The live state is then
// copied as the next period's initial state: after 03-24 that is 04-24. After 12-24 the copy goes
// to 13-24, and the current period moves on to 01-25.
void OpenNextSmallAssetPeriod() {
  WriteSmallAssetClosingFlag();
  SetCurrent(common::NextPeriodToMonth14(Current()));
  exchange::CopyRecordFilePair(SmallAssetStateFileName(), SmallAssetPeriodStateName());
  if (common::PeriodMonth(Current()) == 13) SetCurrent(common::NextFiscalYearFirstPeriod(Current()));
  // The period just entered has a new initial state, so an earlier closing of it no longer holds.
  if (SmallAssetPeriodClosed()) DeleteSmallAssetClosingFlag();
}

void FinishSmallAssetClosing() {
  const std::string period = Current();
  if (!Ordinary(period)) return;
  if (common::PeriodMonth(period) == 12) {
    SmallAssetYearEnd();
    // The year-end leaves the first period of the new year current; December has to be current
    // again for its flag and its copied state.
    SetCurrent(period);
  }
  // A period without an initial state that lies before the first document is not closed: no flag
  // is written and the current period stays. With no documents at all the first period is 0, so
  // the comparison fails and the closing goes on.
  if (!Exists(SmallAssetPeriodStateName() + ".DAT") && Number(period) < FirstSmallAssetMovementPeriod()) return;
  OpenNextSmallAssetPeriod();
}

// Reads the cards of the old year through the open card table while writing a new file set up for
// the period now current. The caller therefore opens the cards before it switches the year and
// closes them after this call.
void CreateSmallAssetInitialState() {
  TSmallAssetTable<TSmallAssetCard>& old = SmallAssetCards();
  recfile::PRecordFile made = nullptr;
  SetupSmallAssetCardFile(made);
  // A state file that cannot be made leaves the year without cards: the
  // program ends with a failure code.
  if (!recfile::CreateAndOpenRecordFile(made)) Halt(kSmallAssetHaltCode);
  progress::Open("Vytvoření počátečního stavu drobného majetku"_kam);
  TSmallAssetCard c{};
  const int32_t slots = old.File != nullptr ? recfile::FileSizeInRecords(old.File) : 0;
  // Slots are counted from 1, and slot 0 is not read as a card; a file of 50 slots gives at most
  // 49 cards.
  for (int32_t i = 1; i < slots; ++i) {
    progress::Show(uint32_t(i), uint32_t(slots - 1));
    if (progress::AskInterruptOnKey()) break;
    if (!recfile::ReadRecordAt(old.File, reinterpret_cast<uint8_t*>(&c), i)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // Cards whose DMMNOZSTVI has fallen to 0 are not carried into the new year. The others start
    // it with no counted documents and with empty links, as both refer to the old year's files.
    if (recfile::IsPointerSet(&c) || c.DMMNOZSTVI.ToDouble() == 0) continue;
    c.DMPOCETDOK = 0;
    std::memset(c.Link, 0, sizeof c.Link);
    if (!recfile::AddRecordWithKeys(made, reinterpret_cast<const uint8_t*>(&c))) {
      recfile::ResetEngineStatus();
      break;
    }
  }
  progress::Close();
  recfile::CloseRecordFile(made);
  recfile::DisposeRecordFile(made);
}

// An empty Line means that the bridge did not touch the account, and the caller leaves the field
// as it is. The two amounts are zero because a rule carries an account and no sums. For a DP of 1
// and order 3 the line ends with both numbers right-aligned to two places, under the headings the
// caller prints.
TConvertedRuleAccount ConvertRuleAccount(const closing::TConversionBridge& bridge, std::string_view account, bool md,
                                         std::string_view dp, uint8_t order) {
  TConvertedRuleAccount out{std::string(account), {}};
  bool hit = false;
  double t1 = 0, t2 = 0;
  closing::ConvertAccountByBridge(bridge, out.Account, 0, 0, t1, t2, "", [&](std::string_view) { hit = true; });
  if (!hit) return out;
  out.Line = "   " + std::string(account) + " => " + out.Account + "  " + (md ? "MD " : "DAL") + std::string(12, ' ') +
             common::RightAlignNumber(dp, 2) + std::string(7, ' ') + common::RightAlignNumber(std::to_string(order), 2);
  return out;
}

void ConvertSmallAssetPostingAccounts(const closing::TConversionBridge& bridge) {
  recfile::TRecordFile* file = SmallAssetPostingRules().File;
  if (file == nullptr) return;
  progress::Open("Převod účtů"_kam);
  const std::string rule = "   " + Rule("─"_kam, 45);
  print::WriteReportLine("");
  print::WriteReportLineEmphasized("[Převody účtů v číselníku zaúčtování v dr.majetku]"_kam);
  print::WriteReportLine("");
  print::WriteReportLineEmphasized("    STARÝ      NOVÝ        Druh pohybu   Pořadí"_kam);
  print::WriteReportLine(rule);
  TSmallAssetPostingRule r{};
  const int32_t slots = recfile::FileSizeInRecords(file);
  for (int32_t i = 1; i < slots; ++i) {
    progress::Show(uint32_t(i), uint32_t(slots - 1));
    if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&r), i)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (recfile::IsPointerSet(&r)) continue;
    // The image as read is kept for UpdateRecord, because the loop below changes r in place, first
    // the MD account and then the DAL one.
    const TSmallAssetPostingRule asRead = r;
    for (bool md : {true, false}) {
      TStr<6>& field = md ? r.AccountMD : r.AccountDAL;
      const TConvertedRuleAccount c = ConvertRuleAccount(bridge, field.view(), md, r.DP.view(), r.Order);
      if (c.Line.empty()) continue;
      field = c.Account;
      print::WriteReportLine(c.Line);
    }
    if (!recfile::UpdateRecord(file, reinterpret_cast<const uint8_t*>(&asRead), reinterpret_cast<const uint8_t*>(&r),
                               i)) {
      recfile::ResetEngineStatus();
      print::WriteReportLineEmphasized("!!! Chyba převodového můstku, při zápisu do souboru !!! "_kam);
    }
  }
  print::WriteReportLine(rule);
  progress::Close();
}

// The steps depend on their order: the old year's cards are opened first, then the period moves to
// the new year, the new card file is made from the open cards, and the posting rules are opened
// with the new year current. The period is not put back here.
void SmallAssetYearEnd() {
  if (!OpenSmallAssetCards(false, true, true)) return;
  TProtocolScope protocol("Protokol o převodu účtů podle načteného převodového můstku"_kam);
  closing::TConversionBridge bridge;
  bool loaded = false;
  if (Exists(closing::ConversionBridgeFileName())) {
    bool error = false;
    const closing::TBridgeProtocol write = [](std::string_view line) { print::WriteReportLine(line); };
    loaded = closing::LoadConversionBridge(bridge, write, error);
    if (loaded) closing::CheckConversionBridge(bridge, write, error);
    if (loaded && error) {
      WarningHook(S("Chyba při zpracování převodového můstku v Drobném majetku."_kam) + " \x01" +
                  S("Uzávěrka pokračuje."_kam) + "\x01 " + S("Opravte převodový můstek a akci zopakujte."_kam));
      // A faulty bridge is dropped as a whole: the year-end goes on and the posting rules keep
      // their accounts.
      closing::FreeConversionBridge(bridge);
      loaded = false;
    }
  }
  SetCurrent(common::NextPeriod(Current(), 12));
  SmallAssetStateTable() = TSmallAssetStateTable::Live;
  CreateSmallAssetInitialState();
  CloseSmallAssetCards();
  OpenSmallAssetPostingRules();
  if (loaded) ConvertSmallAssetPostingAccounts(bridge);
  CloseSmallAssetPostingRules();
  if (loaded) closing::FreeConversionBridge(bridge);
  protocol.Finish(loaded);
}

bool CloseSmallAssetPeriod(bool silent) {
  const std::string period = Current();
  if (!Ordinary(period)) return false;
  if (silent) {
    // Silently, a period already closed counts as success and one without an initial state as
    // failure. With the user's consent a closed period is closed anew, after its old flag is
    // removed.
    if (SmallAssetPeriodClosed()) return true;
    if (!Exists(SmallAssetPeriodStateName() + ".DAT")) return false;
  } else {
    if (!QuestionHook(S(" Uzavřít období drobného majetku ["_kam) + period + "] ? ")) return false;
    if (SmallAssetPeriodClosed()) DeleteSmallAssetClosingFlag();
  }
  // The period being closed is open: its state is the year's card file.
  SmallAssetStateTable() = TSmallAssetStateTable::Live;
  const bool ok = MarkSmallAssetPeriodClosed(silent);
  // January is current here once December has been closed. MarkSmallAssetPeriodClosed had recorded
  // month 13 as the open period, so the number is corrected, and the new year's card file becomes
  // January's initial state.
  if (common::PeriodMonth(Current()) == 1) {
    exchange::CopyRecordFilePair(SmallAssetStateFileName(), SmallAssetPeriodStateName());
    SmallAssetConfig().Period = Number(Current());
  }
  // The newly opened period is now current; documents already entered in it are applied to its new
  // initial state.
  RecalculateSmallAssets(silent, true, true);
  SaveSmallAssetConfig();
  return ok;
}

// ---- Recalculation over several periods -------------------------------------------------------

void DeleteSmallAssetBackups() {
  // Code 1 is the copy of the state and code 2 that of the movements; the mask takes the data file
  // and the index together.
  for (int code : {1, 2}) {
    const std::string name = Backup(code);
    if (!Exists(name + ".DAT")) continue;
    shell::DeleteFilesByMask(name + ".*");
  }
}

void RecalculateSmallAssetsFromPeriod() {
  const std::string p0 = Current();
  std::string start = p0;
  if (!SmallAssetPeriodHooks().AskPeriod(start, "Přepočítat stav dr.majetku od období "_kam)) return;
  SmallAssetStateTable() = TSmallAssetStateTable::Live;
  const std::string state = SmallAssetStateFileName(), movements = SmallAssetMovementFileName();
  auto abandon = [&] {
    DeleteSmallAssetBackups();
    SetCurrent(p0);
  };
  // A run that ends normally deletes both copies, so finding them means that the last one did not
  // finish. State and movements are put back whatever the answer; the question decides just
  // whether a new run follows.
  if (Exists(Backup(1) + ".DAT") && Exists(Backup(2) + ".DAT")) {
    const bool goOn = WarningQuestionHook(BoxedLineHook("Dotaz") +
                                          S("Minulý přepočet stavu skončil s chybou nebo byl přerušen."_kam) + "~" +
                                          S("Přejete si pokračovat ve zpracování ?"_kam));
    exchange::CopyRecordFilePair(Backup(1), state);
    exchange::CopyRecordFilePair(Backup(2), movements);
    if (!goOn) return abandon();
  }
  if (!exchange::CopyRecordFilePair(state, Backup(1)))
    WarningHook(S("Nelze zkopírovat aktuální stav drobného majetku do zálohy."_kam));
  if (!exchange::CopyRecordFilePair(movements, Backup(2)))
    WarningHook(S("Nelze zkopírovat aktuální pohyby do zálohy."_kam));
  bool found = false;
  std::string p = start;
  // Looks for an initial state in twelve periods from the chosen one and begins at the first that
  // has it. From 11-24 the search runs over 12-24 and 01-25 up to 10-25.
  for (int i = 0; i < 12 && !found; ++i, p = common::NextPeriod(p, 12)) {
    shell::TPeriodScope scope(p);
    if (!Exists(SmallAssetPeriodStateName() + ".DAT")) continue;
    exchange::CopyRecordFilePair(SmallAssetPeriodStateName(), SmallAssetStateFileName());
    found = true;
    start = p;
  }
  if (found) {
    SetCurrent(start);
  } else {
    if (!WarningQuestionHook(BoxedLineHook("Dotaz") + S("Počáteční stavy zadaného období neexistují."_kam) + "~" +
                             S("Přejete si pokračovat ve zpracování ?"_kam)))
      return abandon();
    // Without any initial state the cards are built from nothing, from January of the year that
    // was current. start keeps the period the user chose, so the months before it are applied but
    // not posted.
    SetCurrent("01-" + common::PeriodYearPart(p0));
    recfile::PRecordFile empty = nullptr;
    SetupSmallAssetCardFile(empty);
    if (!recfile::CreateRecordFile(empty)) Halt(kSmallAssetHaltCode);
    recfile::DisposeRecordFile(empty);
  }
  TProtocolScope protocol("Závady v dokladech při přepočtu drobného majetku"_kam);
  bool failed = false;
  const int16_t from = Number(start), last = Number(p0);
  // Each round reopens a period, applies its documents and closes it, which makes it the base of
  // the next. With start 04-24, no initial states and 06-24 current, the rounds run from 01-24 to
  // 06-24, posting begins at 04-24, and 06-24 is left open because the loop ends before closing
  // it.
  while (true) {
    const int16_t now = Number(Current());
    DeleteSmallAssetClosingFlag();
    if (!ApplyPeriodMovements(true, true, false)) failed = true;
    if (now >= from) PostSmallAssetsWithProtocol(false);
    if (now >= last) break;
    MarkSmallAssetPeriodClosed(false);
    // A closing that could not move on would repeat the same period.
    if (Number(Current()) <= now) break;
  }
  protocol.Finish(failed);
  DeleteSmallAssetBackups();
}

bool EnsureSmallAssetInitialState() {
  if (!Exists(SmallAssetPeriodStateName() + ".DAT"))
    exchange::CopyRecordFilePair(SmallAssetStateTableName(), SmallAssetPeriodStateName());
  // The answer comes from looking for the file again, so it also holds when the copy failed.
  return Exists(SmallAssetPeriodStateName() + ".DAT");
}

// ---- Processing state ---------------------------------------------------------------------------

std::vector<std::string> SmallAssetProcessingPeriods() {
  std::vector<std::string> periods;
  // Twenty years of twelve months, 240 entries: with a period of 2024 current, from 01-14 to
  // 12-33. SmallAssetPeriodAfterLastClosed relies on this rising order.
  const int first = common::YearOfPeriod(Current()) - 10;
  for (int y = first; y < first + 20; ++y)
    for (int m = 1; m <= 12; ++m) {
      char b[32];
      std::snprintf(b, sizeof b, "%02d-%02d", m, y % 100);
      periods.push_back(b);
    }
  return periods;
}

std::string SmallAssetProcessingStateRow(std::string_view period, bool& closed) {
  static const std::string kMissing = "  .  .       :  :  ";
  shell::TPeriodScope scope(period);
  std::string updated = kMissing;
  std::tm tm{};
  int io = 0;
  if (closing::GetFileModificationTime(SmallAssetFileName(4), tm, io)) {
    char b[96];
    // std::tm counts months from 0 and years from 1900, so tm_mon 4 and tm_year 124 print as
    // 05.2024.
    std::snprintf(b, sizeof b, "%02d.%02d.%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    updated = b;
  }
  std::string closing = kMissing;
  closed = closing::ReadFirstLine(SmallAssetFileName(5), closing);
  if (closing.size() > 50) closing.resize(50);
  return "  " + common::PeriodWithCentury(period) + "  " + updated + "   " + closing;
}

// The last closed period in the list wins, even after a gap: with 03-24 and 05-24 closed and 04-24
// open the answer is 06-24. Without a closed period it is empty.
std::string SmallAssetPeriodAfterLastClosed(const std::vector<std::string>& periods) {
  std::string last;
  for (const std::string& p : periods) {
    bool closed = false;
    SmallAssetProcessingStateRow(p, closed);
    if (closed) last = p;
  }
  return last.empty() ? std::string() : common::NextPeriod(last, 12);
}

void CloseSmallAssetPeriodOfLedger() {
  LoadSmallAssetConfig();
  CloseSmallAssetPeriod(true);
}

bool CancelSmallAssetClosingOfLedger() {
  LoadSmallAssetConfig();
  TSmallAssetClosingCount count;
  // False just when the following period is closed, the one case in which the cancelling is
  // refused before it starts.
  return CancelSmallAssetClosingFlag(1, true, count) != scNextPeriodClosed;
}

}  // namespace orb::smallassets
