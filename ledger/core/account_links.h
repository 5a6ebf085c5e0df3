// The account links ("Účtové vazby", UCET_VAZ in the program folder): to an
// account two further accounts and, for a cash or bank account kept in a
// foreign currency (type 0), its currency and the two off-balance accounts
// on which the foreign amount is followed; types 1 to 3 the allowances for
// receivables with their cost and revenue accounts. Documents, bank, cash
// and the saldokonto look an account up here. A member of the code-list
// family with its print and UCEX.DBF exchange; the list and the form are in
// account_links_screen.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "records/ledger/account_links.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr uint16_t kAccountLinksCommand = 429;

// The list's block while it is open.
struct TAccountLinksContext {
  recfile::PRecordFile File = nullptr;
  TAccountLink Record{};
  TAccountLink Saved{};
  int32_t MarkCount = 0;
};
// Run-time error 502 when the list is not open.
TAccountLinksContext& GetAccountLinks();
bool AccountLinksOpen();
// Run-time error 501 when the file cannot be opened.
void OpenAccountLinks();
void CloseAccountLinks();
void ClearAccountLinkRecord();
// The mark counter of the list's file: the count of marked links.
void CountAccountLinkMark(bool marked);

std::string AccountLinkTypeText(uint8_t type);  // padded to 60, "???" for others
void NormalizeAccountLink(TAccountLink& r);
bool ConvertAccountLinkRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void BuildAccountLinkKey(std::string& result, const uint8_t* record, int keyNumber);
std::string AccountLinksFileName();
void SetupAccountLinkFile(recfile::PRecordFile& file);

// What the callers learn of an account: a type-0 link gives its currency
// and off-balance accounts; anything else is a home-currency account with
// the linked accounts "000000".
struct TAccountCurrency {
  bool foreign = false;
  std::string currency = "CZK";
  std::string controlling = "000000";
  std::string contra = "000000";
};
TAccountCurrency LookupAccountCurrency(std::string_view account);

std::string FormatAccountLinkLine(const TAccountLink& r, int order);
std::string AccountLinkHeaderText(int order);
std::string AccountLinkMarkCountText(int32_t count);

// The UCEX.DBF exchange (key 1, "účtu", "000000").
void ExportAccountLinksDbf(recfile::TRecordFile* file);
void ImportAccountLinksDbf(recfile::TRecordFile* file);

// What a save refuses in a field (2 the controlling account, 3 the contra
// account, 4 the currency): a zero account, the zero currency of a type-0
// link. Empty when the field may stay as it is.
std::string AccountLinkFieldFault(const TAccountLink& r, int field);

// The first fault a save of the link meets, in the order the form checks
// them (controlling account, contra account, currency): its field, the
// box title and the message. field 0 and empty texts when it may be saved.
struct TAccountLinkSaveFault {
  int field = 0;
  std::string title, message;
};
TAccountLinkSaveFault AccountLinkSaveFault(const TAccountLink& r);

}  // namespace orb::ledger
