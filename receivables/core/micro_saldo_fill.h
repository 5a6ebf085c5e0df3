// "Aktualizace mikrosalda" and "Kontrola mikrosalda": the mikrosaldo rebuilt
// from everything the books hold (invoices with their lines, then the bank
// statements and accounting documents of every period file found in the
// working folder, the archive and the mikrosaldo data folders), and every
// received and issued invoice compared with its entries, reported or
// corrected on one side or the other by the mode of the settings; the
// unpaid-invoice indexes rebuilt after both. The dialog and the menu
// commands are micro_saldo_fill_screen.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/trade/document_files.h"

namespace orb::receivables {

// ---- Settings (ORB.INI, section [Mikrosaldo]) ----
struct TMicroSaldoFillSettings {
  uint8_t Mode = 0;  // 0 ... 3
  uint8_t Kind = 0;  // 0 the fill, 1 the check of payments
  std::string Period;
};
std::string MicroSaldoModeName(uint8_t mode);
// Folded comparison with the four names; no match gives mode 3.
uint8_t MicroSaldoModeFromText(std::string_view text);
void LoadMicroSaldoFillSettings(TMicroSaldoFillSettings& s);
void SaveMicroSaldoFillSettings(const TMicroSaldoFillSettings& s);

// ---- The trade documents' books ----
// A header and line file pair of the trade documents (records/trade),
// opened around a run when it is not open.
class TTradeDocumentBooks {
 public:
  TTradeDocumentBooks(trade::TTradeDocumentFilePair& pair, uint8_t headerCode, uint8_t lineCode)
      : pair_(pair), headerCode_(headerCode), lineCode_(lineCode) {}
  // Opens the pair of the working folder; false when it is open already.
  bool Open();
  void Close();
  recfile::TRecordFile* Header() const { return pair_.Header; }
  recfile::TRecordFile* Lines() const { return pair_.Lines; }

 private:
  trade::TTradeDocumentFilePair& pair_;
  uint8_t headerCode_, lineCode_;
};
// The issued invoices (FAKTURYH/FAKTURYR) in the trade documents' current
// pair.
TTradeDocumentBooks& IssuedInvoiceBooks();

// ---- Period files ----
enum : uint8_t { kPeriodFileBank = 2, kPeriodFileDocuments = 3 };
struct TPeriodFileItem {
  std::string Name;  // without extension, "UHR0324H"
  std::string Path;  // without extension
  uint8_t Kind = 0;
  uint8_t Folder = 0;  // 0 working or archive folder, 1 ... 9 DATA_n
  std::string SortKey;
};
// The period "MM-RR" of a file name (characters 4 to 7), empty when they
// are not digits or the month is not accepted in this accounting mode.
std::string PeriodOfPeriodFileName(std::string_view name);
// The files of the kind in the folder, by exact name pattern.
void FindPeriodFiles(std::vector<TPeriodFileItem>& items, std::string_view folder, uint8_t kind, uint8_t folderNumber,
                     uint32_t& records, bool& stop);

// The received and the issued invoice books opened when they are not open
// yet, and closed again by what was opened.
struct TOpenedBooks {
  bool received = false, issued = false;
};
TOpenedBooks OpenInvoiceBooks();
void CloseInvoiceBooks(const TOpenedBooks& opened);

// ---- Import of accounting documents ----
// While the mikrosaldo is kept: the payment history and the invoice books
// opened (each only when it is not open) around an import, and closed
// again after it.
bool OpenImportPaymentFiles();
void CloseImportPaymentFiles();
// The record hook of the import: the payments of an imported line (its
// number the last two characters of RADEKCISLO) go into the payment
// history, with the header's own payment at line 1, as a save of the
// document writes them; false for a record without a line number.
bool RecordImportedDocumentPayments(const uint8_t* header, const uint8_t* line);

// ---- Runs ----
struct TMicroSaldoRunCounters {
  uint32_t Progress = 0, Total = 0;
  uint32_t Errors = 0, Created = 0, Changed = 0;
  bool Stop = false;
};
// The fill without its dialogs: the mikrosaldo must be open; the protocol
// goes to protocolName. The counters of the run.
TMicroSaldoRunCounters RunMicroSaldoFill(const TMicroSaldoFillSettings& s, const std::string& protocolName);
// The check without its dialogs (the same conditions).
TMicroSaldoRunCounters RunMicroSaldoCheck(const TMicroSaldoFillSettings& s, const std::string& protocolName);
// The protocol: the list folder + "MSALDO_X" + the period's list extension.
std::string MicroSaldoProtocolName();

// The payment checks and the index rebuilds of one invoice book (the
// invoice files, the mikrosaldo and the report output open).
void CheckReceivedInvoicePayments(TMicroSaldoRunCounters& c, const TMicroSaldoFillSettings& s);
void CheckIssuedInvoicePayments(TMicroSaldoRunCounters& c, const TMicroSaldoFillSettings& s);
void RebuildUnpaidIndexReceived(TMicroSaldoRunCounters& c);
void RebuildUnpaidIndexIssued(TMicroSaldoRunCounters& c);
// "FAKTURA   SUAU DOKLAD T OBDOBÍ ..." of the mode-0 finding.
std::string PaymentCheckHeaderLine();
std::string FormatCheckAmount(double x);

}  // namespace orb::receivables
