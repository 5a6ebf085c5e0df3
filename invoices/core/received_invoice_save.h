// Saving and deleting a received invoice as a whole: header, lines and
// mikrosaldo entries inside write sections of both tables. A repair deletes
// the stored invoice and adds it anew; when the add fails the stored invoice
// is put back.
#pragma once
#include <cstdint>

#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_lines.h"
#include "recfile/record_file.h"

namespace orb::invoices {

// Write sections on two tables for the length of one operation.
class TWriteSections {
 public:
  TWriteSections(recfile::TRecordFile* a, recfile::TRecordFile* b);
  ~TWriteSections();
  TWriteSections(const TWriteSections&) = delete;
  TWriteSections& operator=(const TWriteSections&) = delete;
  bool Open() const { return openA_ && openB_; }

 private:
  recfile::TRecordFile *a_, *b_;
  bool openA_ = false, openB_ = false;
};

// Update mode of the header table: a repair of the invoice described by the
// before image; otherwise the header is added. The header is normalised and
// gets VETYB141, DOKLA141 and DATLIKVI from its lines. False when nothing
// (or, after a failed add, the restored stored invoice) is in the tables.
bool SaveReceivedInvoice(TReceivedInvoiceLines& a, TReceivedInvoiceHeader& h, const TReceivedInvoiceHeader& before,
                         recfile::TRecordFile* lineTable, recfile::TRecordFile* headerTable);

// The delete method of the header table: the lines, the mikrosaldo entries
// and the header by its main key. False when the header was not deleted.
bool DeleteReceivedInvoice(recfile::TRecordFile* headerTable, uint8_t* record, int32_t number);

}  // namespace orb::invoices
