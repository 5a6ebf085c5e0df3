// The chart of accounts ("Účtová osnova"): every account of the unit, six
// characters (the synthetic part and the analytic part), kept in UCET (UC
// and the year's two digits while yearly account lists apply; PREDPISY in
// the tax-records mode). Modules read it for account names, check typed
// accounts against it (limited to one account kind where a form asks) and
// browse it; a companion chart holds the names in the document language.
// The chart is exchanged as fixed-column text, as UCET.DBF and as SQL. Its
// browse, form and field check are in codelists/screens/chart_of_accounts_screen.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/codelists/chart_of_accounts.h"

namespace orb::codelists {

struct TChartState {
  recfile::PRecordFile File = nullptr;
  TAccountRecord Record{};
  TAccountRecord Saved{};
  std::string ThirdLine;                   // the foreign name or the kind text (120)
  recfile::PRecordFile Foreign = nullptr;  // open only during the browse
  int FilterKind = 0;                      // 1..32 while a kind limits browse and fields
  std::string BrowseTitle;                 // at most 50
  // The browse's row test kept while a kind limits the browse.
  std::function<bool(recfile::TFileBlock*, int, int32_t, const std::string&)> SavedMarkTest;
  bool SavedSelectionRows = false;
  bool SavedStartStandard = true;
  int32_t MarkCount = 0;
};
TChartState& Chart();

std::string MaxAccount();  // "999999"
// "Účtová osnova" and the language suffix.
std::string ChartTitle();

void SetupAccountFile(recfile::PRecordFile& file);
// Run-time error 501 when the chart cannot be opened.
void OpenChartOfAccounts();
void CloseChartOfAccounts();
bool IsChartOpen();
void ClearAccountRecord();
// For a form whose accounts are checked against the chart: opens the chart
// and the synthetic accounts (the pick list's new account needs them) when
// they are not open, and closes what it opened.
class TChartOpenScope {
 public:
  TChartOpenScope();
  ~TChartOpenScope();
  TChartOpenScope(const TChartOpenScope&) = delete;
  TChartOpenScope& operator=(const TChartOpenScope&) = delete;

 private:
  bool chart_ = false, synthetic_ = false;
};

// The stored name (120), blanks when missing or the chart is not allocated;
// the account is used as passed.
std::string GetAccountName(std::string_view account);
// digits 0..6 (0 counts as 1, more than 6 as 6): 6 the account's name,
// otherwise the synthetic list's name of the first digits characters.
std::string GetAccountNameWidth(std::string_view account, uint8_t digits);

// Writes a saved record of the main chart into the foreign chart (the
// third line as its name), replacing the record of the account there.
void MirrorToForeignChart(const TAccountRecord& saved, std::string_view foreignName);
// Opens the companion chart of the document language (1..3) for the browse
// and closes it again.
bool OpenForeignChart(int language);
void CloseForeignChart();
// The name of a synthetic account (60) in the synthetic list of the
// document language, opened for the look-up and closed again.
std::string ForeignSyntheticName(std::string_view code);

void PrintAccountListHeader();
bool PrintAccountListLine(recfile::TRecordFile* file, const uint8_t* record);

// UCET.DBF: CISUCET C6, NAZUCET C120.
void ImportAccountsDbf(recfile::TRecordFile* file);
void ExportAccountsDbf(recfile::TRecordFile* file);
void ExportAccountsForReports(recfile::TRecordFile* file);

// A text line of the import: account (characters 1..6, "0" on the left)
// and name (8..127).
void ParseAccountTextLine(std::string_view line, TAccountRecord& r);
void ImportAccountsText(recfile::TRecordFile* file);
void ExportAccountsText(recfile::TRecordFile* file);

// The SQL folder: "\!_SQL" of the data; a folder set by a batch action is
// taken inside it (a folder that would leave it is not used).
extern std::string SqlExportFolderSetting;
std::string SqlExportFolder();
// The SQL literal of a text: apostrophes doubled, control bytes dropped.
std::string SqlQuoted(std::string_view text);
// The SQL export of the open chart. True when it failed (reported).
bool ExportAccountsSql(int32_t& count);

}  // namespace orb::codelists
