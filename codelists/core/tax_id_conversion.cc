/*
 * Converts the tax numbers of a whole table in place, after the user has confirmed a warning.
 * Records are visited by number, changed in memory by the caller's convert function and written
 * back only if their bytes differ. The closing report gives the number of records actually
 * updated.
 */
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/payment_forms.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::codelists {

void ConvertTaxIdsInFile(const TTaxIdConvertProc& convert, recfile::TRecordFile* table) {
  if (table == nullptr || !convert) return;
  const std::string question = BoxedLineHook("Převod formátu daňových identifikačních čísel"_kam) +
                               std::string("Program provede konverzi DIČ:~"_kam) +
                               "\x03"
                               "XXX-\x03"
                               "12345678.. na \x03"
                               "CZ\x03" +
                               "12345678..~\x01" +
                               std::string("Převedená DIČ nelze vrátit zpět do původního tvaru."_kam) + "\x01~\x02" +
                               std::string("Pokračovat v akci?"_kam) + "\x02";
  if (!WarningQuestionHook(question)) return;
  std::vector<uint8_t> record(table->RecordLength), copy(table->RecordLength);
  // The loop runs from 1 to the file size less one, so a file with a single slot has nothing to
  // convert.
  const int32_t n = recfile::FileSizeInRecords(table) - 1;
  recfile::ProgressHooks.Open("Konverze DIČ"_kam);
  uint32_t converted = 0;
  for (int32_t i = 1; i <= n; ++i) {
    recfile::ProgressHooks.Step();
    if (!recfile::ReadRecordAt(table, record.data(), i)) {
      // An unreadable record is skipped and its status cleared, so that one failure does not end
      // the run.
      recfile::ResetEngineStatus();
      continue;
    }
    if (record[0] != 0 || record[1] != 0 || record[2] != 0 || record[3] != 0) continue;  // a deleted slot
    // The old image serves twice: to detect that nothing changed, and as the previous state that
    // UpdateRecord receives with the new one.
    copy = record;
    convert(record.data(), true);
    if (record == copy) continue;
    // Failed updates are not counted, so the report can show fewer records than were changed in
    // memory.
    if (recfile::UpdateRecord(table, copy.data(), record.data(), i)) ++converted;
  }
  recfile::ProgressHooks.Close();
  const std::string heading = BoxedLineHook("Konverze DIČ"_kam);
  if (converted > 0)
    ReportHook(heading + std::string("Převedeno "_kam) + "\x01" + std::to_string(converted) + "\x01" +
               std::string(" záznamů."_kam));
  else ReportHook(heading + std::string("Žádné vyhovující číslo pro převod."_kam));
}

}  // namespace orb::codelists
