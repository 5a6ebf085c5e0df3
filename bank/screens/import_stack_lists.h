// The two lists of the import stack: "Zásobník importovaných dokladů", the
// accounts found in the stack with their documents, processed and stopped
// counts (choose the account to import, stop or release it, clear the
// stack), and "Pohyby na účtě", the documents of one account with the
// movements of the document under the cursor (stop, release or mark
// selected documents).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/screens/import_stack.h"

namespace orb::bank {

struct TStackAccountSummary {
  std::string Mark;      // "*" when every document is processed
  std::string BankCode;  // 4
  std::string Account;   // 16
  std::string Name;      // 20
  int32_t Documents = 0, Processed = 0, Stopped = 0;
  bool Known = false, CommunicationForbidden = false;
};

struct TStackDocumentEntry {
  TStackHeader Header;
  char State = '0';  // '0' free, '*' processed, '!' stopped
  bool Selected = false;
  int32_t First = 0, Last = 0;
};

// The accounts of the stack's headers with their counts and names.
std::vector<TStackAccountSummary> CollectStackAccounts(const std::vector<std::string>& records);
// The documents of one account.
std::vector<TStackDocumentEntry> CollectStackDocuments(const std::vector<std::string>& records,
                                                       std::string_view bankCode, std::string_view account);

// 0 an account was chosen (returned in bankCode and account), 1 nothing to
// show, 2 cancelled. Empty bankCode and account: every account, browse only.
uint8_t SummarizeImportStack(TImportStackFile& stack, std::string& bankCode, std::string& account);
// The list while a conversion's result is previewed (no clearing offered).
uint8_t PreviewImportStack(TImportStackFile& stack, std::string& bankCode, std::string& account);
// The stack shown browse-only.
void ShowImportStack(TImportStackFile& stack);
// The same from a module: the stack opened and shown, or the warning that
// it holds no data.
void ViewImportStackFromModule();
// The documents of the account; the processed and stopped counts after.
void BrowseStackAccountMovements(TImportStackFile& stack, std::string_view bankCode, std::string_view account,
                                 int32_t& processed, int32_t& stopped);
// Character 1 of every header and item record of the account set to mark.
bool MarkStackAccountRecords(TImportStackFile& stack, std::string_view bankCode, std::string_view account, char mark);

}  // namespace orb::bank
