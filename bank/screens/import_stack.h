// The import stack BANKY_IM.TXT: fixed text records of 200 characters + CR
// LF, statement headers "074" and items "075" (after the GPC records the
// Czech banks publish) with their processing mark in character 1 and "!" in
// character 200; record n starts at byte 202 x (n - 1). Here the records are
// built from a line of the bank's file by the import sections, read back
// into typed fields, and the stack file is read and marked record by record.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/core/bank_accounts.h"
#include "bank/screens/bank_import_parameters.h"
#include "common/dates.h"

namespace orb::bank {

inline constexpr size_t kStackRecordLength = 200;
inline constexpr size_t kStackRecordBytes = 202;

// Kinds: 0 other, 1 "074", 2 "075", 3 "*74", 4 "*75", 5 "!74", 6 "!75".
enum TStackRecordKind : uint8_t {
  srOther = 0,
  srHeader = 1,
  srItem = 2,
  srHeaderDone = 3,
  srItemDone = 4,
  srHeaderStopped = 5,
  srItemStopped = 6
};
uint8_t ClassifyStackRecord(std::string_view text);
inline bool IsStackHeader(uint8_t kind) { return kind == srHeader || kind == srHeaderDone || kind == srHeaderStopped; }
inline bool IsStackItem(uint8_t kind) { return kind == srItem || kind == srItemDone || kind == srItemStopped; }

struct TStackHeader {
  uint8_t Kind = 1;
  std::string Account;      // 16
  std::string AccountName;  // 20
  common::TDayNumber OldBalanceDate = 0;
  double OldBalance = 0, NewBalance = 0, DebitTurnover = 0, CreditTurnover = 0;
  int16_t StatementNumber = 0;
  common::TDayNumber StatementDate = 0;
  std::string BankCode;  // 4
};

struct TStackItem {
  uint8_t Kind = 2;
  std::string Account;          // 16
  std::string BankCode;         // 4
  std::string CounterAccount;   // 16
  std::string CounterBankCode;  // 4
  std::string Transaction;      // 13
  double Amount = 0;            // signed by ItemAmountSign
  uint8_t PostingCode = 0;
  std::string VariableSymbol;  // 10
  std::string ConstantSymbol;  // 4
  std::string SpecificSymbol;  // 10
  std::string Text;            // 20
  char DataKind1 = 0, DataKind2 = 0;
  uint8_t Operation = 0;
  common::TDayNumber DueDate = 0;
};

TStackHeader ParseStackHeaderRecord(std::string_view record);
TStackItem ParseStackItemRecord(std::string_view record);
// The 200 characters of a record buffer (shorter buffers padded with blanks).
std::string StackRecordToText(std::string_view buffer);
// '+', '-' or 0 for a posting code, by InsBankaTxtStrany.
char ItemAmountSign(uint8_t postingCode);
// A 16-digit account in the internal GPC digit order in the standard form.
std::string InternalToStandardAccount(std::string_view internal);
// An amount text of the bank's file as hundredths in the width (14 or 12):
// every "." and ",", one "+" and one "-" removed, 0-padded. False when
// anything but digits is left.
bool StackAmountText(std::string_view text, size_t width, std::string& result);
// The digits read back as an amount, signed when the sign is "-".
double StackAmountToReal(std::string_view digits, char sign);

// The state a conversion run writes records with: the definitions, the
// account being imported, the records built (each with its CR LF) and the
// counters of records written and of records of an unknown account.
struct TStackConversion {
  const TBankImportParameters* Parameters = nullptr;
  const TImportDefinitionTable* Table = nullptr;
  TBankAccountWork* Work = nullptr;  // the import error flag
  std::string BankCode;              // the account's bank code
  std::string FormName, FileName;    // for the messages
  std::string Output;
  int32_t Written = 0, Unknown = 0;
  int32_t LineNumber = 0;
};
// Builds one record from the line of the section and adds it to the output.
// False (after the message) when an amount text cannot be read.
bool WriteStackHeaderRecord(TStackConversion& c, std::string_view line, int section);
bool WriteStackItemRecord(TStackConversion& c, std::string_view line, int section);

// The stack as the import keeps it open: its name and whether it opened.
struct TImportStackFile {
  std::string Name;
  bool Open = false;
};
// An already open stack counts as success.
bool OpenStackFile(TImportStackFile& stack, std::string_view name);
void CloseStackFile(TImportStackFile& stack);
// Every 202-byte record of the stack as its text (the last one may be
// shorter); false when the file cannot be read.
bool ReadStackRecords(std::string_view name, std::vector<std::string>& records);
// Character 1 of records first..last (from 1) set to the mark; false at the
// first record that cannot be written (the ones before keep the mark).
bool MarkStackRange(std::string_view name, int32_t first, int32_t last, char mark);
// The file-error box of the stack, under "Bankovní operace".
void ReportStackFileError(std::string_view name);

// The warning that the account cannot be imported, with the reason.
void ShowCannotImport(std::string_view reason, std::string_view account, std::string_view bankCode);

// Same bank code and account, compared in their normalised forms.
bool SameStackAccount(std::string_view bankCode1, std::string_view account1, std::string_view bankCode2,
                      std::string_view account2);

}  // namespace orb::bank
