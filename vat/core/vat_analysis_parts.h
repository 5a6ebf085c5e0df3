// The parts of the VAT lists' run kept in units of their own: the posting
// check (vat_analysis_types.cc), the months of the range and the work file
// of the list sorted by document type (vat_type_sort_file.cc).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/pstring.h"
#include "common/number_text.h"
#include "invoices/core/received_invoice.h"
#include "records/ledger/accounting_documents.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "vat/core/vat_analysis.h"

namespace orb::vat {

// True when the document's lines post its VAT (difference: declared less
// posted); a received invoice without lines or of type 0 or 3, a document
// without a tax date or lines, is not checked (true, difference 0).
bool CheckReceivedInvoiceVatPosting(const invoices::TReceivedInvoiceHeader& h, double& difference);
bool CheckAccountingDocumentVatPosting(const ledger::TAccountingDocumentHeader& h, double& difference);

// The periods from o.from to o.to, twelve at the most.
std::vector<std::string> RangeMonths(const TVatAnalysisOptions& o);

// The work file of the list sorted by type: one record a document, its
// type, source and number the key, its header's image behind.
struct TVatSortRecord {
  uint8_t Link[4];
  uint8_t Type;
  TStr<10> Number;
  uint8_t Source;
  uint8_t Image[1307];
};
static_assert(sizeof(TVatSortRecord) == 1324);

// Created empty (a temporary file of the sort work name); nullptr when it
// cannot be created.
recfile::PRecordFile OpenVatTypeSortFile();
// Closed, erased and disposed; file nullptr after.
void CloseVatTypeSortFile(recfile::PRecordFile& file);

// Adds a document (its header h) under its type, source and number.
template <typename H>
void AddSorted(recfile::TRecordFile* file, int type, int source, std::string_view number, const H& h) {
  TVatSortRecord r{};
  r.Type = uint8_t(type);
  r.Source = uint8_t(source);
  r.Number = common::RightAlignNumber(number, 10);
  std::memcpy(r.Image, &h, sizeof h);
  if (!recfile::AddRecordWithKeys(file, reinterpret_cast<uint8_t*>(&r))) recfile::ResetEngineStatus();
}

}  // namespace orb::vat
