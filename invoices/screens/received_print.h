// The print of received invoices through their form PRN-DOFA: the values of
// the form's print variables for the current invoice and its lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "invoices/screens/received_invoice.h"
#include "partners/core/suppliers.h"
#include "print/core/form_interp.h"
#include "recfile/record_file.h"

namespace orb::invoices {

class TReceivedInvoicePrint : public print::IPrintModule {
 public:
  explicit TReceivedInvoicePrint(recfile::TRecordFile* header, recfile::TRecordFile* lines)
      : header_(header), lines_(lines) {}
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override;
  bool Document(int32_t record, std::string& auxName, int32_t& items) override;
  std::vector<print::TMarkedRecord> MarkedRecords() override;

  // The record procedure: the header at the record number, the VAT rates of
  // its supply date and its supplier; the number of lines, or -1 when the
  // header cannot be read.
  int32_t PrepareReceivedInvoicePrint(int32_t record);
  // The variable procedure: the text of a variable for the invoice (line 0
  // or -1) or one of its lines; false for a line that is missing.
  bool ReceivedInvoicePrintVariable(std::string_view name, int32_t line, std::string_view picture, std::string& value);

  const TReceivedInvoiceHeader& Invoice() const { return h_; }

 private:
  recfile::TRecordFile* header_;
  recfile::TRecordFile* lines_;
  TReceivedInvoiceHeader h_{};
  TReceivedInvoiceLine l_{};
  partners::TSupplierRecord s_{};
};

// The name of an own bank account (bank code, account number) in the
// bank-account register; false when the register does not hold it. The bank
// stores its look-up here; until it does, no account is found (logged).
extern THook<bool(std::string_view bankCode, std::string_view account, std::string& name)> FindOwnBankAccountNameHook;

// F9 in the entry and archive modes: the marked invoices, or the current
// one marked for the print and unmarked again.
void PrintReceivedInvoice(recfile::TRecordFile* header);

}  // namespace orb::invoices
