// The print of the marked bank statements (F9 of the list): the payment
// document through the form "PRN-BANK" and, for the standard print, the
// posting protocol "ZAÚČTOVÁNÍ VÝPISU BANKY" that lists for every line the
// ledger postings it produces.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "bank/screens/bank_documents.h"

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

// The value of a variable of the form "PRN-BANK" for line `line` (0 and -1:
// the header); "???" for an unknown variable or one without a value.
std::string BankPrintVariable(std::string_view variable, std::string_view picture, int line);

// The protocol of the marked statements (or of the current one) into the
// list file of code 22, then the viewer.
void PrintStatementPosting();

// The whole print command of the list.
void PrintBankDocuments();

}  // namespace orb::bank
