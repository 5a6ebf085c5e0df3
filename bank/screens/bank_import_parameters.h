// The import sections of a bank account's data-link form: the general
// settings of how the bank writes its statement files ([Imp_Parametry],
// [Imp_KodUctovani], [Imp_KodOperace]) and up to ten record-type sections
// ([Imp_Typ...]) that say how a line of the bank's file is recognised and
// where each '@' variable stands in it; the lookups the conversion makes on
// one line of the bank's file.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "bank/core/bank_accounts.h"

namespace orb::bank {

struct TBankImportParameters {
  uint8_t AccountFormat = 1;           // FormatUctu: 0 "Vnitrni" (internal digit order), 1 standard
  uint8_t RecordStructure = 1;         // StruktZaznamu: 0 "SHlavickami" (header lines), 1 data in every line
  uint8_t ContinuityOff = 0;           // KontrolaNavaznosti: 0 "Ano"
  char FieldSeparator = ',';           // OddelovacProm
  char TextDelimiter = '"';            // OddelovacText
  int16_t DelimitedStart = 1;          // PocatekVariabFormatu
  std::string DebitCode = "1";         // 20: [Imp_KodUctovani] Debet
  std::string CreditCode = "2";        // Kredit
  std::string StornoDebitCode = "4";   // StornoDebet
  std::string StornoCreditCode = "5";  // StornoKredit
  std::string PaymentCode = "01";      // 2: [Imp_KodOperace] Uhrada
  std::string CollectionCode = "02";   // Inkaso
};

inline constexpr int kImportSections = 10;
inline constexpr int kImportSectionRows = 20;

struct TImportRowDefinition {
  std::string Section;  // 30: the header line up to its first "]"
  std::string Key;      // 15: a variable "@..." or a literal (identification rows)
  char WordType = 0;    // 'P' position, 'V' delimited field, 'K' empty type, '?' unreadable
  int16_t Length = 0;
  int16_t Position = 0;  // P: first character; V: field number
  std::string Picture;   // 20: date picture
};

struct TImportDefinitionTable {
  std::array<std::array<TImportRowDefinition, kImportSectionRows>, kImportSections> Sections{};
  int Count = 0;  // sections read
};

// Reads the general sections of forms folder + fileName. The after-load mode
// of the work record is set to 1 before reading and then by ImpSoubor.
// False, after the file-error box and the missing-form message, when the
// file cannot be opened.
bool ReadBankImportParameters(std::string_view fileName, TBankImportParameters& parameters, TBankAccountWork& work);
// Clears the table and reads every section whose header contains the
// prefix (the import uses "[Imp_Typ"). Limit and row errors are warned
// about; what was read stays usable.
void ReadImportRowDefinitions(std::string_view fileName, std::string_view prefix, TImportDefinitionTable& table);

// The section (0-based) whose identification row matches the line; -1 when
// none does.
int IdentifyImportLine(std::string_view line, const TImportDefinitionTable& table,
                       const TBankImportParameters& parameters);
// The row of the variable in the section; nullptr when it has none.
const TImportRowDefinition* FindImportRow(const TImportDefinitionTable& table, int section, std::string_view name);
// The value of the variable in the line of the section, cleaned; empty when
// the section has no row for it or the row cannot give it.
std::string GetImportVariable(std::string_view line, std::string_view name, int section,
                              const TImportDefinitionTable& table, const TBankImportParameters& parameters);
// Trimmed, then one leading and one trailing text delimiter removed.
std::string CleanImportField(std::string_view text, char delimiter);

}  // namespace orb::bank
