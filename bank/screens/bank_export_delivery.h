// The export of payment orders to the bank as the payment-order list runs
// it: the rows checked (one payer bank, the account's export allowed), the
// file written by the definition's sections (bank_export.h) and handed on
// (the follow-up program, or the copy into the transfer folder after the
// question on the files found there), then the bank's web page offered.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "bank/core/bank_export.h"

namespace orb::bank {

// The export run over the rows of the work file in their key order; the
// current row is the one the file header sections take. True when the file
// was written and delivered; its full name in fileName.
bool ExportPaymentOrderRows(const std::vector<TExportRow>& rows, const TPaymentOrderRecord& current, int32_t issueDate,
                            std::string& fileName);
// The same over a work file (its index 1).
bool ExportPaymentOrders(recfile::TRecordFile* workFile, const TPaymentOrderRecord& current, int32_t issueDate,
                         std::string& fileName);

// Hands the written file on: the follow-up program on the hard disk, or the
// copy into the transfer folder.
bool DeliverBankExportFile(std::string_view fileName, bool hardDisk, std::string_view program);

}  // namespace orb::bank
