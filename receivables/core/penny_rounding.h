// "Zaúčtování haléřových rozdílů": every account and invoice of the period
// saldokonto whose balance is not above a chosen maximum is settled by a
// line of a generated bank document (through the internal-settlement
// account) and a B entry that clears the balance; each document ends with a
// balancing line on the account for other costs or other revenues. A
// protocol lists every settled group.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/hooks.h"
#include "records/receivables/saldo_record.h"

namespace orb::receivables {

struct TPennyRoundingSettings {
  bool Generate = false;  // store the bank documents and the entries
  bool Report = true;     // write the protocol
  bool HomeDifferences = true;
  bool ForeignDifferences = true;
  double MaximumDeviation = 1.00;
  int32_t MaximumLines = 999;  // lines per document, the balancing line included
  std::string BankCode = "0", BankAccount = "395048", SettlementAccount = "395048";
  std::string StatementNumber;
  std::string FirstDocument = "     1";
  int32_t Date = 0;
  std::string DifferenceText, GroupText;  // "Haléřové vyrovnání", "Převod h.vyrovnání"
  std::string CostAccount = "548048", RevenueAccount = "648048";
  std::string Dimensions[6];  // cost centre, performance, order, machine, plot, OJ2 of the balancing line
  std::string AccountFilter = "0..999999";
};
// The defaults of a run (texts, working date).
TPennyRoundingSettings DefaultPennyRoundingSettings();

struct TPennyBankLine {
  std::string Key;  // document number followed by the line number in 3
  std::string VarSymbol, Invoice, Account, Text;
  std::string Dimensions[6];
  int32_t Date = 0;
  double Amount = 0;  // CASTKA
  uint8_t Side = 0;
};
struct TPennyBankDocument {
  std::string Document, Statement, Period, BankCode, BankAccount, Account;
  int32_t Date = 0;
  int32_t LineCount = 0;
  double Debet = 0, Kredit = 0;
  std::vector<TPennyBankLine> Lines;
};

// The bank documents of the bank and cash subsystem: a generated document
// is stored whole. The stand-in stores nothing and logs it.
extern THook<bool(const TPennyBankDocument& document)> StorePennyBankDocumentHook;

struct TPennyRoundingRun {
  std::vector<TPennyBankDocument> Documents;
  std::vector<TSaldoRecord> Entries;  // the B entries made
  int32_t SettledGroups = 0;
  std::vector<std::string> Protocol;  // the lines under the page header
};

// The page header of the protocol "_SALDO_X": title, subtitle, column line.
std::vector<std::string> PennyProtocolHeader(const TPennyRoundingSettings& s);
// Settles the entries (in key 1 order) of the period; with Generate on the
// documents go to the hook and the entries into the open saldokonto.
TPennyRoundingRun SettlePennyDifferences(const TPennyRoundingSettings& s, const std::vector<TSaldoRecord>& entries);
// The run over the open period saldokonto (key 1, the account filter); the
// protocol goes to the report output while the report switch is on.
TPennyRoundingRun PostSaldoPennyDifferences(const TPennyRoundingSettings& s);

// The bank-document numbering: the message that refuses a document number
// (empty when the number can be used; where it is taken, the number series
// may offer another number and change it).
extern THook<std::string(std::string& document)> PennyDocumentNumberCheckHook;
// The post-edit check of the first document number: a refused number is
// shown in "Záznam nelze uložit" and the field stays current (false).
bool CheckPennyDocumentNumber(std::string& document);
// The dialog "SALDO - haléřové vyrovnání" over the defaults; true when it
// was confirmed.
bool EditPennyRoundingSettings(TPennyRoundingSettings& s);
// The list file of the protocol: list folder + "_SALDO_X" + the period's
// list extension.
std::string PennyProtocolName();
// The command of the saldokonto menu: the dialog, the run over the period
// saldokonto with the protocol in its list file, the protocol in the viewer.
void PostSaldoPennyDifferencesCommand();

}  // namespace orb::receivables
