// The synthetic accounts, classes and groups ("Syntetické účty, třídy,
// skupiny"): the levels above the analytic account, a class "5", a group
// "50", a synthetic account "501" (codes up to six characters), kept in the
// chart file's companion UCETX (the chart's stem and "X"). The chart checks
// the synthetic part of a new account against it and takes the proposed
// name from it; the browse and print show the codes as a tree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/codelists/synthetic_accounts.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

struct TSyntheticListState {
  recfile::PRecordFile File = nullptr;
  TSyntheticAccountRecord Record{};
  TSyntheticAccountRecord Saved{};
  int32_t MarkCount = 0;
};
TSyntheticListState& SyntheticList();

void SetupSyntheticFile(recfile::PRecordFile& file);
// Opens the list (run-time error 501 when it cannot); a yearly list offers
// the previous year's records when its file is empty.
void OpenSyntheticAccounts();
void CloseSyntheticAccounts();
bool IsSyntheticListOpen();

// The name (60 characters, blanks when missing or the list is closed).
std::string GetSyntheticAccountName(std::string_view code);
// The first three characters of an account, blank-padded to 6.
std::string SyntheticCodeOfAccount(std::string_view account);

// The tree label of a code (at most 20 characters) given whether a later
// sibling follows: the same length under the same parent (for codes longer
// than three, any longer code under the same synthetic account) before the
// parent's codes end.
std::string SyntheticTreeLabel(std::string_view code, bool siblingFollows);
// The label of a code of the open list, the following entries of index 1
// read for the sibling test.
std::string SyntheticTreeLabelInList(std::string_view code);

void ClearSyntheticRecord();

void PrintSyntheticListHeader();
bool PrintSyntheticListLine(recfile::TRecordFile* file, const uint8_t* record);

// UCETX.DBF: CISUCET C6, NAZUCET C60.
void ImportSyntheticAccountsDbf(recfile::TRecordFile* file);
void ExportSyntheticAccountsDbf(recfile::TRecordFile* file);
// The silent export into the statement-data folder for outside report tools
// (the marked records only when the program's selection holds marks).
void ExportSyntheticAccountsForReports(recfile::TRecordFile* file);
// The line of the free-format text import: code and name of a line.
void ParseSyntheticTextLine(std::string_view line, TSyntheticAccountRecord& r);
void ImportSyntheticAccountsText(recfile::TRecordFile* file);
void ExportSyntheticAccountsText(recfile::TRecordFile* file);

}  // namespace orb::codelists
