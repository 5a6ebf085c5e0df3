// The print of the marked bank statements (F9 of the list): the payment
// document through the form "PRN-BANK" and, for the standard print, the
// posting protocol "ZAÚČTOVÁNÍ VÝPISU BANKY" that lists for every line the
// ledger postings it produces.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/core/bank_documents.h"
#include "base/hooks.h"

namespace orb::bank {

// One posting row of the protocol.
struct TPostingRow {
  std::string md = "000000", dal = "000000";
  std::string text = std::string(30, ' ');
  std::string currency = "CZK";
  double amount = 0;
};

// The rows of one statement line (foreign currency, payment, exchange
// differences), in order.
std::vector<TPostingRow> LinePostingRows(const TBankDocumentHeader& h, const TBankDocumentLine& l);

// The form section a line of the other payment kind switches to while a
// form is filled (kind 2 the first, kind 1 the second section): the form
// print stores its section readers for the run; by default nothing switches.
extern THook<void(uint8_t kind)> BankPrintSectionHook;
// The value of a variable of the form "PRN-BANK" for line `line` (0 and -1:
// the header); "???" for an unknown variable or one without a value.
std::string BankPrintVariable(std::string_view variable, std::string_view picture, int line);

// The protocol of the marked statements (or of the current one) into the
// list file of code 22, then the viewer.
void PrintStatementPosting();

// The statements the print takes: the marked ones in marking order, or the
// current one.
std::vector<int32_t> BankStatementsToPrint();
// One statement of a form print: its header read into the context (and kept
// as the stored one), the count of its lines; the print's end closes the
// customer file the partner lines opened.
bool StartBankPrintDocument(int32_t record, int32_t& items);
void EndBankDocumentsPrint();

}  // namespace orb::bank
