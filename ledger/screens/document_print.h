// Printing accounting and cash documents through their forms: F9 in the
// document list prints the marked documents (or the current one) with the
// form "PRN-PDOK" in the cash mode and "PRN-UDOK" in the accounting mode.
// The form print asks this unit for the documents (a record callback) and
// for the values of the form's @-variables.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/core/accounting_documents.h"
#include "print/core/form_interp.h"

namespace orb::ledger {

// The exchange-difference postings of a document's print.
struct TExchangePrintPostings {
  double amount1 = 0;
  std::string md1 = "      ", dal1 = "      ";
  double amount2 = 0;
  std::string md2 = "      ", dal2 = "      ";
};
void BuildExchangePrintPostings(TExchangePrintPostings& p, const TAccountingDocumentHeader& h);

// KC_MADATI when KC_DAL is zero, else KC_DAL, rounded to hundredths.
double DocumentPrintAmount(const TAccountingDocumentHeader& h);
// MENAMD when MENADAL is zero, else MENADAL.
double DocumentPrintForeignAmount(const TAccountingDocumentHeader& h);
// The hundredths of an amount as two digits, "-" in front for a negative one.
std::string HundredthsText(double amount);

// The record callback: the header of that record into the work area, the
// VAT rates of its taxable date selected; its line count.
bool ReadDocumentForPrint(int32_t record, int32_t& lineCount);
// The variable callback (line 0 or -1: no line read).
bool GetDocumentPrintVariable(std::string_view name, int16_t line, std::string_view picture, std::string& value);
bool UnitAndTypePrintVariable(std::string_view name, std::string_view picture, std::string& value);
bool DocumentHeaderPrintVariable(std::string_view name, std::string_view picture, std::string& value);
bool DocumentLinePrintVariable(std::string_view name, std::string_view picture, std::string& value);

// The form print's view of the documents of the list.
class TDocumentPrintModule : public print::IPrintModule {
 public:
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override;
  bool Document(int32_t record, std::string& auxName, int32_t& items) override;
  std::vector<print::TMarkedRecord> MarkedRecords() override;
};

// Prints the marked documents of the list, or the current one when none
// is marked, with the form of that name (at most 8 characters).
void PrintListDocuments(recfile::TRecordFile* file, std::string_view formName);
void PrintAccountingDocument(recfile::TRecordFile* file);
void PrintCashDocument(recfile::TRecordFile* file);

}  // namespace orb::ledger
