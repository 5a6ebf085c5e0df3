// The firm's bank accounts BANKA ("Peněžní ústavy"): number and bank code,
// names, IBAN and BIC, the ledger account, the running balances and the
// last statement and document, the payment-order forms and the data-link
// parameters of the exchange with the bank; the open file with its record
// buffers and work record, the lookup by code and number, the list, the
// entry form and the data-link dialog of menu command 441.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"
#include "records/bank/bank_accounts.h"

namespace orb::bank {

inline constexpr uint16_t kBankAccountCommand = 441;

// What the screens show besides the record, and two bytes of the import.
struct TBankAccountWork {
  std::string LinkedAccount;   // 6: first target account of a foreign-currency link
  std::string Currency;        // 3
  std::string CurrencySymbol;  // 3
  std::string ForeignCode;     // 3
  int32_t MarkCount = 0;
  double MarkSum = 0;
  std::string FormTitle;      // 35
  uint8_t AfterLoadMode = 1;  // 1 rename, 2 delete, 3 keep
  bool ImportError = false;
};

struct TBankAccountFileState {
  recfile::PRecordFile File = nullptr;
  TBankAccountRecord Record{};
  TBankAccountRecord Saved{};
  TBankAccountWork Work;
};
TBankAccountFileState& BankAccounts();

// The host of the default internet-banking address; a setting of the bank
// module, "localhost" until it is set.
std::string& BankInternetBankingHost();
inline constexpr std::string_view kDefaultBrowser = "C:\\PROGRA~1\\INTERN~1\\IEXPLORE.EXE";

void NormalizeBankAccountRecord(TBankAccountRecord& r);
void BuildBankAccountKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeBankAccountKeys(recfile::TKeyDescriptors& keys);
bool ConvertBankAccountRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void SetupBankAccountFile(recfile::PRecordFile& file);

// 501 when the file cannot be opened.
void OpenBankAccountFile();
void CloseBankAccountFile();
bool IsBankAccountFileOpen();
void InitNewBankAccountRecord();
// The account of code and number (cut to 4 and 16) into the caller's buffer.
bool FindBankAccount(std::string_view bankCode, std::string_view account, TBankAccountRecord& record);

// The form kind of a data-link form name: its last character 0..4, else 0.
uint8_t DataLinkFormKind(std::string_view formName);
// After the form field of the data-link dialog: the kind from the name, and
// for kinds 2 to 4 (unless the field was only stepped) 999, 1 and 999; kind
// 4 on a new account codes diacritics for Windows.
void ApplyDataLinkFormKind(TBankAccountRecord& r, bool newAccount, bool stepped);
// "Z" and "Přenos" exclude each other: the field left set clears the other.
void LeaveOffsettingFlag(TBankAccountRecord& r);
void LeaveTransferFlag(TBankAccountRecord& r);

// The currency the SuAu's account link gives, into the work record.
void LoadBankAccountCurrency(const TBankAccountRecord& r, TBankAccountWork& w);

std::string GetBankImportFileName();
bool IsLongExportFileName(std::string_view fileName);
std::string ReadBankFormTitle(std::string_view formName);

std::string BankAccountListRow(const TBankAccountRecord& r, int order);
std::string BankAccountListHeader(int order);
// " Výběr :" + count + "účet"/"účty"/"účtů" + " za" + sum + " " + symbol.
std::string BankAccountSelectionText(int32_t count, double sum, std::string_view symbol);

// The sum of the balances of every account, and its frame text
// "[Celkem :" + sum + " " + symbol + "]" shown while nothing is selected.
double TotalBankAccountBalance(recfile::TRecordFile* file);
std::string BankAccountTotalText(double sum, std::string_view symbol);

bool BrowseBankAccounts(recfile::TRecordFile* file, bool selectMode);
uint8_t EditBankAccount(recfile::TRecordFile* file, bool dialog, bool existing);
void EditBankDataLinkParameters();
// Menu command 441 (the dispatcher opens the file around it).
void RunBankAccountsCommand();

}  // namespace orb::bank
