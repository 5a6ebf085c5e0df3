// The payment export: the export sections of a bank account's data-link
// form, the grammar of one definition line (shared with the import
// sections), the allowed-character sets, the export variables, the naming of
// the payment file by the issue date with at most nine files a day, the
// bank's per-day code table and the delivery of the file.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/core/bank_accounts.h"
#include "bank/core/payment_orders.h"

namespace orb::bank {

using TCharacterSet = std::bitset<256>;

struct TBankExportParameters {
  char Separator = ',';
  std::array<TCharacterSet, 6> Sets{};
  bool UpperCase = false;
};

// The separator of the line parser (program-wide while an export reads its
// form; "," otherwise).
char& DefinitionSeparator();

// The grammar of one definition line. False when the line gives no value
// (no name, a command, a missing "=" or a wrong first character); the
// messages are shown by the parser, under the title given (empty: the
// export's title).
bool ParseDefinitionLine(std::string_view line, std::string& name, char& kind, int& width, int& set,
                         std::string& picture, std::string_view title = {});

// The set syntax of PovoleneZnaky_n; false with the position (from 0) of the
// first character it does not allow.
bool ParseAllowedCharacters(std::string_view value, TCharacterSet& set, size_t& errorPosition);
// Replaces or removes the characters outside the set.
std::string FilterAllowedCharacters(std::string_view text, const TCharacterSet& set);

// The lines of a definition file in the forms folder, each classified: empty
// and comment lines dropped, comments cut, trimmed, reading ended at the
// "[Konec]" line. False (after the file-error box) when it cannot be read.
bool ReadDefinitionFile(std::string_view fileName, std::vector<std::string>& lines, std::string_view title);
// [Exp_Parametry] of the lines.
void ReadBankExportParameters(const std::vector<std::string>& lines, TBankExportParameters& parameters);

// A row of the work file with its record number.
struct TExportRow {
  TPaymentOrderRecord Row{};
  int32_t Number = 0;
};

// The state of one export run.
struct TBankExportRun {
  const TBankAccountRecord* Account = nullptr;
  const TBankExportParameters* Parameters = nullptr;
  int32_t IssueDate = 0;
  int FileNumber = 0;
  double GroupSum = 0;
  double FileSum = 0;
  int32_t Written = 0;
  bool DayCodeRead = false;
  std::string DayCode;
};

// The value of one variable (found = false for a name not in the list).
std::string ExportVariableValue(std::string_view name, const TPaymentOrderRecord& row, int32_t counter,
                                std::string_view picture, TBankExportRun& run, bool& found);
// The value one definition line adds to the output line.
std::string ExportLineValue(std::string_view line, const TPaymentOrderRecord& row, int32_t counter,
                            TBankExportRun& run);
// Writes a section of the lines onto out (nothing when it is missing).
void WriteExportSection(std::string& out, const std::vector<std::string>& lines, std::string_view section,
                        const TPaymentOrderRecord& row, int32_t counter, TBankExportRun& run);

// The code of the day from the bank's code table; empty when no table is
// named or it cannot be read.
std::string ReadBankDayCode(const TBankAccountRecord& account, int32_t date);

// The rows of the next group from index `from`: the count, the sum.
int CountGroupRows(const std::vector<TExportRow>& rows, size_t from, int maximum, double& sum);

// The full name of the next export file, the account's counter advanced.
// False after the message when the export may not go on.
bool BuildExportFileName(TBankAccountRecord& account, int32_t issueDate, std::string& fileName, int& fileNumber);

// The warning that a file of the export cannot be written or read (the
// small dialogs' file error when they show one), with the DOS error: 2
// (not found) unless another is given.
void ReportBankExportFileError(std::string_view title, std::string_view path, int error = 2);

// The folder that stands for the diskette of the delivery and of the
// import: the folder of the settings' diskette drive (A or B, DISKY.INI).
std::string BankTransferFolder();

}  // namespace orb::bank
