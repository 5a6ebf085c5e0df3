/*
 * Turns ledger records into an opening state, and builds the complete-key level from another level
 * of the same file. Both builders ask the user before they change anything, then let LiveRecords
 * list the record numbers to work on and read each record again by its number. Because the list is
 * fixed beforehand, records deleted or added during the pass do not disturb it. The file is
 * flushed once, after the last change.
 */
#include "ledger/core/matrix_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/ledger/general_ledger.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::ledger {

namespace {

// A text in a mark-up colour of the message boxes.
std::string Coloured(int colour, std::string_view text) {
  const std::string c(1, char(colour));
  return c + std::string(text) + c;
}

// The live records of the file that pass the test, by record number, as
// they are when the pass begins.
std::vector<int32_t> LiveRecords(recfile::TRecordFile* file, int level) {
  // Level 0 takes the records of every level, another value only those with that TYPMATSOUB. Slot
  // 0 is left out: a size of 5 gives the numbers 1 to 4.
  std::vector<int32_t> out;
  TLedgerRecord r;
  const int32_t size = recfile::FileSizeInRecords(file);
  for (int32_t n = 1; n < size; ++n)
    if (recfile::ReadRecordAt(file, LedgerBytes(r), n) && !recfile::IsPointerSet(LedgerBytes(r)) &&
        (level == 0 || r.TYPMATSOUB == level))
      out.push_back(n);
  // An unreadable slot is only left off the list, so the status it may leave must not reach the
  // later calls.
  recfile::ResetEngineStatus();
  return out;
}

// The destructor closes the window, so a loop left early by break takes it down as well.
struct TProgressScope {
  TProgressScope(std::string_view title, std::string_view line2) {
    progress::Open(title);
    progress::SetLine2(line2);
    progress::SetLine3(common::PeriodSettings.ucetniObdobi);
  }
  ~TProgressScope() { progress::Close(); }
};

}  // namespace

bool CreateLedgerOpeningState(recfile::TRecordFile* file) {
  if (file == nullptr || recfile::UsedRecordCount(file) <= 0) return false;
  const std::string question =
      Coloured(1,
               "Program zruší věty, které mají nulový roční počáteční stav. U všech vět s ročním počátečním stavem "
               "provede vynulování obratů."_kam) +
      "~~" + Coloured(3, "Tímto způsobem lze získat MS hlavní knihy, kdykoliv v průběhu roku."_kam) + "~~" +
      Coloured(2, "Chcete pokračovat?"_kam);
  if (!WarningQuestionHook(question)) return false;
  {
    TProgressScope progress("HLAVNÍ KNIHA"_kam, "Vytvoření počátečního stavu"_kam);
    const std::vector<int32_t> records = LiveRecords(file, 0);
    uint32_t counter = 0;
    for (int32_t n : records) {
      progress::Step(counter, uint32_t(records.size()));
      TLedgerRecord r;
      if (!recfile::ReadRecordAt(file, LedgerBytes(r), n)) continue;
      // The two sides are tested apart, not their balance: 500 against 500 keeps the record, 0
      // against 0 deletes it.
      if (common::IsZeroAmount(r.PSR_MADATI) && common::IsZeroAmount(r.PSR_DAL)) {
        recfile::DeleteRecordWithKeys(file, LedgerBytes(r), n);
        continue;
      }
      // UpdateRecord takes the image before the change beside the new one. The yearly pair
      // PSR_MADATI and PSR_DAL is not in the list below and keeps its amounts.
      const TLedgerRecord old = r;
      for (TReal48* x :
           {&r.PS_MADATI, &r.PS_DAL, &r.MO_MADATI, &r.MO_DAL, &r.CO_MADATI, &r.CO_DAL, &r.MO_MNOZS, &r.MO_KUSY})
        *x = 0.0;
      recfile::UpdateRecord(file, LedgerBytes(old), LedgerBytes(r), n);
    }
    recfile::ResetEngineStatus();
    recfile::FlushRecordFile(file);
  }
  return true;
}

bool CreateCompleteKeyOpeningState(recfile::TRecordFile* file) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  if (!ins.InsVyslStrVyk && !ins.InsVyslVykon) {
    WarningHook(HighlightedLineHook("MS - středisko výkon nebo výkon není nastaven."_kam) +
                std::string("Matriční soubor komplexního klíče může být vytvořen pouze z MS <"_kam) +
                Coloured(2, "STR-VYK") + "> nebo z MS <" + Coloured(2, "VYK") + ">!");
    return false;
  }
  if (!ins.InsKomplKlic)
    ReportHook(HighlightedLineHook("MS - nebyl nastaven") + std::string("Vytváření MS-KK povoleno."_kam));
  if (file == nullptr || recfile::UsedRecordCount(file) <= 0) return false;
  // With both levels set, level 3 is the source; level 4 serves only when the first is off.
  const int source = ins.InsVyslStrVyk ? 3 : 4;
  const std::string sourceName =
      "MS<" + Coloured(2, source == 3 ? std::string("Středisko+Výkon"_kam) : std::string("Výkon"_kam)) + ">";
  const std::string question = Coloured(1, std::string("Program vytvoří z "_kam) + sourceName +
                                               std::string(" počáteční stav souboru komplexního klíče, "_kam) +
                                               std::string("který je používán pro automatické výpočty."_kam)) +
                               "~~" + Coloured(3, "Tímto způsobem lze získat MS-KK, kdykoliv v průběhu roku."_kam) +
                               "~~" + Coloured(2, "Chcete pokračovat?"_kam);
  if (!WarningQuestionHook(question)) return false;
  bool ok = true;
  {
    TProgressScope progress("Nulování MS-KK"_kam, "");
    // The old level 17 goes first, so that the new copies do not end up beside the earlier ones.
    // One failure ends the loop, and the second stage is then not started.
    const std::vector<int32_t> old = LiveRecords(file, 17);
    for (int32_t n : old) {
      TLedgerRecord r;
      if (!recfile::ReadRecordAt(file, LedgerBytes(r), n) || !recfile::DeleteRecordWithKeys(file, LedgerBytes(r), n)) {
        ok = false;
        break;
      }
    }
  }
  if (ok) {
    TProgressScope progress("Vytvoření MS-KK"_kam, "");
    const std::vector<int32_t> records = LiveRecords(file, source);
    for (int32_t n : records) {
      TLedgerRecord r;
      if (!recfile::ReadRecordAt(file, LedgerBytes(r), n)) {
        ok = false;
        break;
      }
      // The record read becomes the template of a new one, while its source stays stored. The
      // level is set before NormalizeLedgerKey and AddRecordWithKeys, so that both work on the
      // level 17 form.
      std::memset(r.Link, 0, sizeof r.Link);
      r.TYPMATSOUB = 17;
      NormalizeLedgerKey(r);
      if (!recfile::AddRecordWithKeys(file, LedgerBytes(r))) {
        ok = false;
        break;
      }
    }
  }
  // Runs after a failure too, for the deletions and additions already made; the closing message
  // needs a full run.
  recfile::FlushRecordFile(file);
  if (ok) ReportHook(HighlightedLineHook("Hotovo"));
  return ok;
}

}  // namespace orb::ledger
