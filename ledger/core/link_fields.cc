/*
 * Words labels and protocol lines, and fills and searches the period table. The label, page header
 * and table take the current period from the shared settings at each call, but a table already
 * filled keeps its periods.
 */
#include "ledger/core/link_fields.h"

#include <cstring>

#include "base/kamenicky.h"
#include "ledger/core/link_files.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/report_hooks.h"

namespace orb::ledger {

// An empty text gives a space, so text[0] is not read out of range.
char UpcaseFirstLetter(std::string_view text) { return text.empty() ? ' ' : common::KamUpCase(text[0]); }

std::string FormatPeriodLabel(uint8_t kind) {
  const std::string& period = common::PeriodSettings.ucetniObdobi;
  if (kind == lfAllYears) return std::string("víceleté"_kam);
  if (kind == lfYear) return "roku " + common::PeriodYearPart(period);
  return period;
}

void WriteProcessingStopped(std::string_view reason) {
  common::WriteReportLine("");
  common::WriteReportLine("[!]                      [!]");
  common::WriteReportLine(std::string("[!] Zpracování zastaveno [!]"_kam));
  common::WriteReportLine("[!]                      [!]");
  common::WriteReportLine(std::string("=== důvod : "_kam) + std::string(reason.substr(0, 80)));
}

void PrintProcessingProtocolHeader() {
  common::PrintPageHeaderWide("", std::string("Období ["_kam) + common::PeriodSettings.ucetniObdobi + "]",
                              std::string("Protokol o průběhu zpracování"_kam));
}

void ListPeriodsForMerge(TPeriodTable& table) {
  std::memset(static_cast<void*>(table.data()), 0, sizeof table);
  std::string p = common::FiscalYearFirstPeriod(common::PeriodSettings.ucetniObdobi);
  for (TPeriodTableEntry& e : table) {
    // Stored before stepping, so the first period lands at index 0 and the one computed after the
    // last entry is dropped.
    e.Period = p;
    p = common::NextPeriodWithClosing(p);
  }
}

uint8_t FindPeriodInList(const TPeriodTable& table, std::string_view period) {
  // Index 0 is answered as 1 and index 13 as 14, which leaves 0 free for not found.
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].Period.view() == period) return uint8_t(i + 1);
  return 0;
}

}  // namespace orb::ledger
