// The processing overview (menu command 314): a pull-down " Zpracování dat "
// whose first lines show which periods of the fiscal year have data, with
// the choices to process the current period, the whole year or a range of
// periods, and the closing settings. Multi-period runs end with the list of
// periods that had errors and the offer of their protocols; when the
// overview closes, the saldokonto findings of its runs are handed to the
// caller (the dispatcher offers them to the user).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runs/processing_periods.h"
#include "ledger/core/link_fields.h"

namespace orb::closing {

// The choices of the overview.
inline constexpr uint32_t kOverviewCurrentPeriod = 101;
inline constexpr uint32_t kOverviewWholeYear = 103;
inline constexpr uint32_t kOverviewRange = 104;
inline constexpr uint32_t kOverviewSettings = 100;

// The fourteen periods of the current fiscal year, each with whether its
// linking data file exists, and the newest period with data ("xx-xx" when
// none has).
struct TOverviewPeriods {
  ledger::TPeriodTable Table{};
  std::array<bool, ledger::kFiscalYearPeriods> HasData{};
  std::string Newest;
};
TOverviewPeriods BuildOverviewPeriods();

// The display-only lines of the overview's head: a blank line, the title,
// the rule, the months, the status blocks ("█" with data, "▒" without) and
// the two-digit years. Kamenický.
std::vector<std::string> OverviewHeadLines(const TOverviewPeriods& periods);

// The table positions (1 ... 14) of the periods with errors, as "1, 2, 3".
std::string ErrorPositionsText(const TPeriodErrors& errors);

// Makes a period the current one (the station's period and the one file
// names are built from).
void SetCurrentPeriod(const std::string& period);

// The single-period choice: the run with its checks, then a key when it
// finished.
void ProcessCurrentPeriod();

// The window " Průběh zpracování dat " of a finished run, while it stands,
// until a key; then it closes.
void WaitInProcessingWindow();
// The multi-period choices from the current period on: the runs, then the
// report of errors or "Hotovo".
void ProcessPeriodRange(const ledger::TPeriodTable& table, int count);

// The saldokonto findings (bits 1, 2, 4 of the runs) collected while the
// overview was open, as the dispatcher's kOverview... bits.
uint32_t OverviewFindings(uint8_t saldoFindings);

// Command 314; returns the findings (kOverview... bits).
uint32_t ShowProcessingOverview();

}  // namespace orb::closing
