// The account sets: 32 numbered, named account-set expressions that give
// accounts their roles (balance sheet, costs, revenues, saldokonto, cash,
// bank, customers, suppliers, VAT ...). They are kept in the file CI..KONT
// (one record a set); a set that is missing is created with its default
// definition, which follows the Czech chart of accounts in a variant for
// periods before 2002 and one from 2002. The definitions are held in the
// account-set text cache so that the account kinds do not read the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/le.h"
#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/codelists/account_sets.h"

namespace orb::codelists {

inline constexpr int kAccountSetsHalt = 501;  // the file cannot be opened
// The menu command of the list, whose right the user's access gives.
inline constexpr uint16_t kAccountSetsAccessCommand = 424;

// The program-wide state of the account sets.
struct TAccountSetsState {
  recfile::PRecordFile File = nullptr;
  TAccountSetRecord Record{};  // the record buffer
  TAccountSetRecord Old{};     // the old image
  int32_t Marked = 0;          // the list's marked-record counter
  // While true, LoadAccountSets asks about every set whose definition is
  // empty; the answer is its new value.
  bool CheckAccountSetDefinitions = false;
  // Set when such a question was asked (reports and the main screen warn).
  bool AccountSetDefinitionMissing = false;
};
TAccountSetsState& AccountSets();
void ResetAccountSets();

// True when the current period's year is 2002 or later.
bool IsNewChartYear();
// Zero-fills the record and gives it number n with the default name and
// definition of set n (the number alone outside 1 ... 32).
void FillDefaultAccountSet(TAccountSetRecord& record, int n);
// The non-empty parts, trimmed, joined with "," (at most 255 characters).
std::string JoinAccountSetDefinition(const TAccountSetRecord& record);

void AccountSetKeyBuilder(std::string& result, const uint8_t* record, int keyNumber);
void SetupAccountSetFile(recfile::PRecordFile& table);
// Opens the file (created when missing); a file that cannot be opened ends
// the program with exit code 501.
void OpenAccountSets();
void CloseAccountSets();
// Makes sure all 32 sets exist and, unless checkOnly, stores their
// definitions in the account-set text cache. The file must be open.
void LoadAccountSets(bool checkOnly);

// The list of the sets over the open file (command 424's browse).
bool BrowseAccountSets(recfile::TRecordFile* file, bool selectMode);
// Command 424: the list, with the check of empty definitions before and
// after it.
void RunAccountSetsCommand();

}  // namespace orb::codelists
